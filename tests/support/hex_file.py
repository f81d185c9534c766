"""Intel HEX as the producers write it, for the Python suites and the
benchmark: records in upper case with their checksums, and files of them,
by hand or by srec_cat."""

from suite import check, run


def record(address, kind, data=b""):
    """One record without its line end."""
    body = bytes([len(data), (address >> 8) & 0xFF, address & 0xFF, kind]) + bytes(data)
    return ":" + (body + bytes([-sum(body) & 0xFF])).hex().upper()


END = record(0, 1)


def data_records(data, address, size):
    """Type-00 records of `size` data bytes (the last one shorter if need be)
    for `data` lying at `address`."""
    return [record(address + i, 0, data[i:i + size]) for i in range(0, len(data), size)]


def hex_text(lines, line_end="\n", last_line_end=True):
    """The lines as a file's bytes."""
    return (line_end.join(lines) + (line_end if last_line_end else "")).encode("ascii")


def srec_hex(ctx, name, bank, options=(), crlf=False):
    """Writes NAME.hex in ctx.tmp from the bank's bytes with srec_cat, 4
    bytes per record."""
    (ctx.tmp / f"{name}.bin").write_bytes(bank)
    result = run(["srec_cat", f"{name}.bin", "-Binary", *options,
                  "-o", f"{name}.hex", "-Intel", "-Output_Block_Size=4"], ctx.tmp)
    check(result.returncode == 0, f"srec_cat failed: {result.stderr.decode()}")
    path = ctx.tmp / f"{name}.hex"
    text = path.read_bytes()
    check(b"\r" not in text, "srec_cat wrote CR bytes; line ends are set here")
    if crlf:
        path.write_bytes(text.replace(b"\n", b"\r\n"))
    return path
