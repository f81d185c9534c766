"""C headers as the FV-1 assembler writes them, for the Python suites: per
program "const unsigned char progN[] = {", rows of eight byte literals, no
comma after the last, "};"."""

PROGRAM_SIZE = 512  # bytes of one program: 128 instructions of four
PROGRAMS = 8  # programs in a bank
BANK_SIZE = PROGRAM_SIZE * PROGRAMS  # the 24LC32A's 4096 bytes
ROW_VALUES = 8  # byte literals per row


def fv1_header_lines(bank, values_on_declaration=(), comments=None):
    """The header's lines for the bank's programs, without line ends. Programs
    in values_on_declaration start their values on the declaration line.
    comments maps a program number to comment lines written before it."""
    comments = comments or {}
    lines = ["// FV-1 program bank", ""]
    for program in range(len(bank) // PROGRAM_SIZE):
        values = bank[program * PROGRAM_SIZE:(program + 1) * PROGRAM_SIZE]
        literals = [f"0x{b:02X}" for b in values]
        rows = [",".join(literals[i:i + ROW_VALUES]) + ","
                for i in range(0, len(literals), ROW_VALUES)]
        rows[-1] = rows[-1][:-1]
        declaration = f"const unsigned char prog{program}[] = {{"
        if program in values_on_declaration:
            declaration += rows.pop(0)
        lines += comments.get(program, [])
        lines += [declaration, *rows, "};", ""]
    return lines
