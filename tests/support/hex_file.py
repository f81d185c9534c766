"""Intel HEX as the producers write it, for the Python suites and the
benchmark: records in upper case with their checksums, and files of them."""


def record(address, kind, data=b""):
    """One record without its line end."""
    body = bytes([len(data), (address >> 8) & 0xFF, address & 0xFF, kind]) + bytes(data)
    return ":" + (body + bytes([-sum(body) & 0xFF])).hex().upper()


END = record(0, 1)


def hex_text(lines, line_end="\n", last_line_end=True):
    """The lines as a file's bytes."""
    return (line_end.join(lines) + (line_end if last_line_end else "")).encode("ascii")
