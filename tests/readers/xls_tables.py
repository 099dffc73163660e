"""An independent reading of the tables of a binary workbook stream: each
Feature11 or Feature12 record's range and table data (its name, header and
totals rows, and each column's identifier, field name and caption), walked
with struct from the record layouts, skipping every counted part by its
byte count. Nothing here shares code with the engine."""

import struct

FEATURE11, FEATURE12, CONTINUE_FRT11, CONTINUE_FRT = 0x0872, 0x0878, 0x0875, 0x0812


class Cut(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if n < 0 or self.at + n > len(self.data):
            raise Cut("past the body at %d (+%d of %d)" % (self.at, n, len(self.data)))
        part = self.data[self.at:self.at + n]
        self.at += n
        return part

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def text(self):
        cch, flags = self.u16(), self.u8()
        if flags & 1:
            return self.take(2 * cch).decode("utf-16-le")
        return self.take(cch).decode("latin-1")


def column(r, flags, lt, header, formats):
    id_field = r.u32()
    r.take(12)
    cb_agg = r.u32()
    r.take(4)
    own = r.u32()
    cb_insert = r.u32()
    r.take(4)
    name = r.text()
    caption = None if flags & 0x200 else r.text()
    for count in (cb_agg, cb_insert):
        if count:
            formats.append(r.at)
            r.take(count)
    if flags & 0x2:
        cb = r.u32()
        r.take(2 + cb)
    if own & 0x4:
        for _ in range(r.u16()):
            r.take(8)
            r.text()
    if own & 0x8:
        r.take(r.u16())
    if own & 0x80:
        r.take(r.u16())
    total = r.text() if own & 0x400 else None
    if lt == 1:
        r.take(12)
        flags2, kind = r.u8(), r.u8()
        r.take(2)
        if flags2 & 0x10:
            if kind == 1:
                r.text()
            elif kind == 2:
                r.take(4)
            elif kind == 3:
                r.take(8)
        if flags2 & 0x40:
            r.text()
        r.take(4)
    elif lt == 3:
        r.take(4)
    if not header and not flags & 0x200:
        cached = r.u32()
        if cached:
            formats.append(r.at)
            r.take(cached)
        if own & 0x200:
            r.text()
    return {"id": id_field, "name": name, "caption": caption, "total": total}


def table(body, formats=None):
    """{"range": (rw1, rw2, col1, col2), "name", "header", "totals",
    "columns": [...]} of one table record's body (continuations joined);
    where its column items' DXFNs start is appended to formats."""
    formats = [] if formats is None else formats
    r = Reader(body)
    r.take(4)
    rw1, rw2, col1, col2 = struct.unpack("<HHHH", r.take(8))
    r.take(7)
    cref2 = r.u16()
    r.take(6 + 8 * cref2)
    out = {"range": (rw1, rw2, col1, col2), "columns": []}
    if r.at == len(body):
        return out
    lt = r.u32()
    r.take(4)
    out["header"] = r.u32() != 0
    out["totals"] = r.u32() != 0
    r.take(12)
    flags = r.u32()
    r.take(32)
    out["name"] = r.text()
    count = r.u16()
    if flags & 0x4000:
        r.text()
    if flags & 0x100000:
        r.text()
    for _ in range(count):
        out["columns"].append(column(r, flags, lt, out["header"], formats))
    return out


def format_offsets(body):
    """Where the DXFNs of a table record's column items start, up to the
    first part that does not fit."""
    formats = []
    try:
        table(bytes(body), formats)
    except (Cut, struct.error, UnicodeDecodeError):
        pass
    return formats


def tables(records):
    """The tables of (offset, number, body, depth) records of one sheet."""
    out = []
    for i, (_, number, body, _) in enumerate(records):
        if number not in (FEATURE11, FEATURE12):
            continue
        follow = CONTINUE_FRT11 if number == FEATURE11 else CONTINUE_FRT
        # A ContinueFrt11 body opens with a 12-byte future-record header, a
        # ContinueFrt body with a 4-byte one.
        skip = 12 if number == FEATURE11 else 4
        for _, more, part, _ in records[i + 1:]:
            if more != follow:
                break
            body += part[skip:]
        out.append(table(body))
    return out
