"""Small BIFF5 workbooks ("Book" stream in a compound file) for the checks:
the globals (CODEPAGE, optional Date1904, fonts, formats, 16 style XFs and
the cell XFs given, one BoundSheet per sheet) and worksheet substreams of
the cell records given, every byte string encoded in the code page named.

    book(codepage, sheets, fonts=..., formats=..., xfs=..., date1904=False)

sheets: [(name, state, cells)], cells [(kind, row, col, value, xf)] with
kind one of 'label', 'rstring', 'number', 'rk', 'bool', 'error', 'blank' and
'fnumber', 'ftext', 'fbool', 'ferror' (a formula with that stored result;
its tokens are B1+1 in BIFF5 form)."""

import struct

import cfb_build

ENCODINGS = {10000: "mac_roman", 32768: "mac_roman", 32769: "cp1252"}
ERRORS = {"#NULL!": 0x00, "#DIV/0!": 0x07, "#VALUE!": 0x0F, "#REF!": 0x17, "#NAME?": 0x1D, "#NUM!": 0x24,
          "#N/A": 0x2A}


def encoding(codepage):
    return ENCODINGS.get(codepage, "cp%d" % codepage)


def rec(kind, body=b""):
    return cfb_build.biff_record(kind, body)


def bof(dt):
    return rec(0x0809, struct.pack("<HHHH", 0x0500, dt, 2412, 1993))


def text_bytes(text, codepage):
    return text.encode(encoding(codepage))


def font(height, bold, italic, name, codepage):
    raw = text_bytes(name, codepage)
    flags = (1 if bold else 0) | (2 if italic else 0)
    return rec(0x0031, struct.pack("<HHHHHBBBB", height, flags, 0x7FFF, 700 if bold else 400, 0, 0, 0, 0, 0)
               + bytes([len(raw)]) + raw)


def format_record(ifmt, code, codepage):
    raw = text_bytes(code, codepage)
    return rec(0x041E, struct.pack("<HB", ifmt, len(raw)) + raw)


def xf(ifnt, ifmt, style=False, align=0x20):
    # No fill, no borders; the used-attribute flags all set on cell XFs.
    return rec(0x00E0, struct.pack("<HHHBBII", ifnt, ifmt, 0xFFF5 if style else 0x0001, align,
                                   0 if style else 0xFC, 0x20C0, 0))


def formula(row, col, ixfe, result):
    tokens = bytes([0x44, 0x00, 0xC0, 0x01, 0x1E, 0x01, 0x00, 0x03])
    return rec(0x0006, struct.pack("<HHH", row, col, ixfe) + result + struct.pack("<HIH", 0, 0, len(tokens)) + tokens)


def cell(kind, row, col, value, ixfe, codepage):
    head = struct.pack("<HHH", row, col, ixfe)
    if kind in ("label", "rstring"):
        raw = text_bytes(value, codepage)
        body = head + struct.pack("<H", len(raw)) + raw
        if kind == "label":
            return rec(0x0204, body)
        return rec(0x00D6, body + bytes([1, 0, 1]))
    if kind == "number":
        return rec(0x0203, head + struct.pack("<d", value))
    if kind == "rk":
        return rec(0x027E, head + struct.pack("<I", (value << 2) | 2))
    if kind == "bool":
        return rec(0x0205, head + bytes([1 if value else 0, 0]))
    if kind == "error":
        return rec(0x0205, head + bytes([ERRORS[value], 1]))
    if kind == "blank":
        return rec(0x0201, head)
    if kind == "fnumber":
        return formula(row, col, ixfe, struct.pack("<d", value))
    if kind == "ftext":
        raw = text_bytes(value, codepage)
        return formula(row, col, ixfe, bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])) + rec(
            0x0207, struct.pack("<H", len(raw)) + raw)
    if kind == "fbool":
        return formula(row, col, ixfe, bytes([1, 0, 1 if value else 0, 0, 0, 0, 0xFF, 0xFF]))
    if kind == "ferror":
        return formula(row, col, ixfe, bytes([2, 0, ERRORS[value], 0, 0, 0, 0xFF, 0xFF]))
    raise ValueError(kind)


DEFAULT_FONTS = [(200, False, False, "Arial")] * 4
DEFAULT_XFS = [(0, 0)]


def book(codepage, sheets, fonts=DEFAULT_FONTS, formats=(), xfs=DEFAULT_XFS, date1904=False):
    """The compound file's bytes."""
    globals_ = [bof(0x0005), rec(0x0042, struct.pack("<H", codepage))]
    if date1904:
        globals_.append(rec(0x0022, struct.pack("<H", 1)))
    globals_ += [font(h, b, i, n, codepage) for h, b, i, n in fonts]
    globals_ += [format_record(ifmt, code, codepage) for ifmt, code in formats]
    globals_ += [xf(0, 0, style=True) for _ in range(15)]
    globals_ += [xf(ifnt, ifmt) for ifnt, ifmt in xfs]
    bound_at = []
    for name, state, _ in sheets:
        raw = text_bytes(name, codepage)
        bound_at.append(sum(len(r) for r in globals_) + 4)
        globals_.append(rec(0x0085, struct.pack("<IBBB", 0, state, 0, len(raw)) + raw))
    globals_.append(rec(0x000A))
    stream = bytearray(b"".join(globals_))
    for (name, state, cells), at in zip(sheets, bound_at):
        struct.pack_into("<I", stream, at, len(stream))
        rows = max([r for _, r, _, _, _ in cells] + [0]) + 1
        cols = max([c for _, _, c, _, _ in cells] + [0]) + 1
        body = [bof(0x0010), rec(0x0200, struct.pack("<HHHHH", 0, rows, 0, cols, 0))]
        body += [cell(kind, r, c, v, x, codepage) for kind, r, c, v, x in cells]
        body += [rec(0x023E, struct.pack("<HHHI", 0x06B6, 0, 0, 0)), rec(0x000A)]
        stream += b"".join(body)
    return cfb_build.build_cfb([("Book", bytes(stream))])
