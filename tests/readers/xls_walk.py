"""A record walker for binary workbook streams, independent of the engine:
cuts a Workbook stream into its substreams (the globals from offset 0, each
sheet from its BoundSheet8's lbPlyPos, BOF/EOF nesting counted) of (number,
body) records, and brings one into the form in which a save through the
record-level workbook may differ from what was read, so that two streams
compare equal exactly when nothing else changed."""

import struct

import xls_tables

BOF, EOF, CONTINUE = 0x0809, 0x000A, 0x003C
SST, EXTSST, WINDOW1, BOUNDSHEET8, FILEPASS = 0x00FC, 0x00FF, 0x003D, 0x0085, 0x002F
ROW, COLINFO, DBCELL, INDEX, DIMENSIONS, UNCALCED = 0x0208, 0x007D, 0x00D7, 0x020B, 0x0200, 0x005E
FORMULAS = (0x0006, 0x0206, 0x0406)
CELLS = (0x00FD, 0x0201, 0x0203, 0x0205, 0x027E)
MULRK, MULBLANK, SIINDEX = 0x00BD, 0x00BE, 0x1065
FOLLOWERS = (0x04BC, 0x0221, 0x0236, 0x0207, CONTINUE)
WINDOW2_GROUP = (0x023E, 0x088B, 0x00A0, 0x0041, 0x001D)


class Unwalkable(Exception):
    pass


def records(stream, start):
    """(offset, number, body, depth) of the substream at start, to the EOF
    closing its BOF (or the stream's end)."""
    out, at, depth = [], start, 0
    if len(stream) - at < 4 or struct.unpack_from('<H', stream, at)[0] != BOF:
        raise Unwalkable('no BOF at %d' % start)
    while len(stream) - at >= 4:
        number, length = struct.unpack_from('<HH', stream, at)
        if length > len(stream) - at - 4:
            break
        if number in (BOF, 0x0409):
            depth += 1
        out.append((at, number, bytes(stream[at + 4:at + 4 + length]), depth))
        at += 4 + length
        if number == EOF:
            depth -= 1
            if depth == 0:
                break
    return out


def bound_sheets(globals_records):
    sheets = []
    for _, number, body, depth in globals_records:
        if number == BOUNDSHEET8 and depth == 1 and len(body) >= 8:
            pos, state, dt, cch, flags = struct.unpack_from('<IBBBB', body)
            raw = body[8:8 + cch * (2 if flags & 1 else 1)]
            name = raw.decode('utf-16-le' if flags & 1 else 'latin-1', 'replace')
            sheets.append((pos, state & 3, dt, name))
    return sheets


def substreams(stream):
    """[(kind dt or 'globals', name, records)]."""
    glob = records(stream, 0)
    out = [('globals', '', glob)]
    for pos, state, dt, name in bound_sheets(glob):
        out.append((dt, name, records(stream, pos)))
    return out


# --- the record classes' own normalisations (tests/XLS/tool/XLSNormalisations.h)

FIXED = {0x0201: 6, 0x0205: 8, 0x0203: 14, 0x027E: 10, 0x00FD: 10, 0x0236: 16, 0x0208: 16, 0x0200: 14,
         0x0225: 4, 0x0055: 2, 0x003D: 18, 0x00E0: 20, 0x087C: 20, 0x0042: 2, 0x008C: 4, 0x088C: 16}


def class_normalised(number, body):
    b = bytearray(body)
    fixed = FIXED.get(number)
    if number == BOF:
        fixed = 16 if len(b) >= 16 else 8
    if number == COLINFO:
        fixed = 12
    if fixed is not None and len(b) > fixed:
        del b[fixed:]
    n = len(b)

    def change(at, value):
        if at < n:
            b[at] = value & 0xFF
    if number in FORMULAS and n > 14:
        change(14, b[14] | 1)
    elif number in (0x0221, 0x0236) and n > 6:
        change(6, b[6] | 1)
    elif number == ROW and n > 13:
        change(13, b[13] | 1)
    elif number == 0x0031 and n >= 14:
        change(2, b[2] & 0xFA)
        change(3, 0)
        change(13, 0)
        if n > 15:
            change(15, b[15] & 1)
    elif number == 0x041E and n > 4:
        change(4, b[4] & 1)
    elif number == BOUNDSHEET8 and n > 7:
        change(7, b[7] & 1)
    elif number == 0x00E0 and n >= 20:
        change(8, b[8] & ~0x20)
        if b[4] & 4:
            change(17, b[17] & ~0x02)
            change(19, b[19] & ~0xC0)
        else:
            change(9, b[9] & ~0x03)
            change(19, b[19] & ~0x80)
    elif number == 0x087C and n >= 20:
        change(2, b[2] & 3)
        change(3, 0)
        change(12, 0)
        change(13, 0)
    elif number == 0x088C and n >= 16:
        change(2, b[2] & 3)
        change(3, 0)
        on = b[12] | b[13] | b[14] | b[15]
        b[12:16] = bytes([1 if on else 0, 0, 0, 0])
    elif number == 0x0225 and n >= 2:
        change(0, b[0] & 0x0F)
        change(1, 0)
    elif number == 0x00EF and n >= 4:
        change(2, b[2] & 0x0F)
        change(3, 0)
    elif number in (0x01B1, 0x087A):
        dxf_normalised(b, number == 0x087A)
    elif number == 0x087B and n >= 16:
        on = b[12] | b[13] | b[14] | b[15]
        b[12:16] = bytes([1 if on else 0, 0, 0, 0])
    elif number in (0x0872, 0x0878) and n >= 27:
        table_normalised(b)
    return bytes(b)


def table_normalised(b):
    """A table record as its writer makes it: header flags bits 2-15 0, a
    non-zero cbFeatData the length of the data after the ranges, the table
    data's header and totals flags 0 or 1, and its column formats' fonts as
    in a rule."""
    n = len(b)
    b[2], b[3] = b[2] & 3, 0
    ranges = 27 + 8 * struct.unpack_from('<H', b, 19)[0]
    if ranges > n:
        return
    if struct.unpack_from('<I', b, 21)[0]:
        struct.pack_into('<I', b, 21, n - ranges)
    for at in (ranges + 8, ranges + 12):
        if at + 4 <= n:
            b[at:at + 4] = bytes([1 if any(b[at:at + 4]) else 0, 0, 0, 0])
    for dxfn in xls_tables.format_offsets(b):
        dxf_font_normalised(b, dxfn)


def dxf_normalised(b, cf12):
    """A rule's differential font as its writer makes it: the name in 8-bit
    characters when every one fits, zeros to the end of its 63-byte area,
    reserved and unused words 0, not-set flags 0 or 1; a CF12's zero cbDxf
    with its two reserved bytes 0."""
    n = len(b)
    dxfn = 6
    if cf12:
        if n < 22:
            return
        if struct.unpack_from('<I', b, 18)[0] == 0:
            b[22:24] = bytes(len(b[22:24]))
            return
        dxfn = 22
    dxf_font_normalised(b, dxfn)


def dxf_font_normalised(b, dxfn):
    """The font of the DXFN at dxfn as its writer makes it."""
    n = len(b)
    if dxfn + 6 > n:
        return
    flags = struct.unpack_from('<I', b, dxfn)[0]
    if not flags & (1 << 26):
        return
    font = dxfn + 6
    if flags & (1 << 25):
        if b[dxfn + 4] & 1:
            if font + 5 > n:
                return
            count = struct.unpack_from('<H', b, font + 2)[0]
            font += 5 + count * (2 if b[font + 4] & 1 else 1)
        else:
            font += 2
    if font + 118 > n:
        return
    area = bytes(b[font:font + 64])
    cch = area[0]
    name = bytearray(64)
    name[0] = cch
    if cch:
        high = area[1] & 1
        chars = area[2:2 + 2 * cch] if high else area[2:2 + cch]
        wide = high and any(chars[1::2])
        name[1] = 1 if wide else 0
        text = chars if wide else (chars[0::2] if high else chars)
        name[2:2 + len(text)] = text[:62]
    b[font:font + 64] = name[:64]
    for at in (84, 104):
        b[font + at:font + at + 4] = bytes(4)
    for at in (92, 96, 100):
        on = any(b[font + at:font + at + 4])
        b[font + at:font + at + 4] = bytes([1 if on else 0, 0, 0, 0])


# --- the shared string table

def sst_strings(pieces, bases=None, starts=None):
    """The strings of the SST body and its Continue bodies: (text, runs,
    phonetic bytes) each, stopping where the bytes end. With bases (the
    stream offset of each piece), starts gets each string's first byte's
    (piece, stream offset)."""
    data = pieces[0]
    total, unique = struct.unpack_from('<II', data)
    out = []
    piece, pos = 0, 8

    def take(n):
        nonlocal piece, pos
        got = b''
        while len(got) < n:
            if pos >= len(pieces[piece]):
                if piece + 1 >= len(pieces):
                    raise IndexError
                piece, pos = piece + 1, 0
                continue
            part = pieces[piece][pos:pos + n - len(got)]
            got += part
            pos += len(part)
        return got
    try:
        while len(out) < unique:
            while pos >= len(pieces[piece]) and piece + 1 < len(pieces):
                piece, pos = piece + 1, 0
            if starts is not None and bases is not None:
                starts.append((piece, bases[piece] + pos))
            cch, flags = struct.unpack('<HB', take(3))
            runs = struct.unpack('<H', take(2))[0] if flags & 8 else 0
            ext = struct.unpack('<I', take(4))[0] if flags & 4 else 0
            parts, got, wide = [], 0, flags & 1
            while got < cch:
                width = 2 if wide else 1
                if len(pieces[piece]) - pos < width:
                    if piece + 1 >= len(pieces):
                        raise IndexError
                    piece, pos = piece + 1, 0
                    wide = take(1)[0] & 1
                    continue
                n = min(cch - got, (len(pieces[piece]) - pos) // width)
                raw = pieces[piece][pos:pos + n * width]
                pos += n * width
                got += n
                parts.append(raw.decode('utf-16-le', 'surrogatepass') if wide else raw.decode('latin-1'))
            chars = parts
            out.append((''.join(chars), take(4 * runs), take(ext)))
    except (IndexError, struct.error):
        pass
    return total, out


def extsst_faults(recs):
    """Where the ExtSST of a globals substream does not point at the strings
    it names: each bucket's ib at the first byte of string k * dsst, and
    cbOffset that byte's offset in its record (header included)."""
    faults = []
    for i, (offset, number, body, depth) in enumerate(recs):
        if number != SST:
            continue
        pieces, bases = [body], [offset + 4]
        j = i + 1
        while j < len(recs) and recs[j][1] == CONTINUE:
            pieces.append(recs[j][2])
            bases.append(recs[j][0] + 4)
            j += 1
        if j >= len(recs) or recs[j][1] != EXTSST:
            return ['no ExtSST after the SST']
        starts = []
        sst_strings(pieces, bases, starts)
        ext = recs[j][2]
        dsst = struct.unpack_from('<H', ext)[0]
        buckets = (len(ext) - 2) // 8
        if dsst == 0 or buckets != (len(starts) + dsst - 1) // dsst:
            return ['ExtSST: %d buckets of %d for %d strings' % (buckets, dsst, len(starts))]
        for b in range(buckets):
            ib, cb = struct.unpack_from('<IH', ext, 2 + 8 * b)
            piece, at = starts[b * dsst]
            if ib != at or cb != at - (bases[piece] - 4):
                faults.append('ExtSST bucket %d: ib %d cbOffset %d, the string is at %d' % (b, ib, cb, at))
                break
        return faults
    return faults


def normalised(kind, recs):
    """The substream as compared: its kept records in order, and for a
    worksheet its cells, rows and columns as maps; for the globals its
    strings."""
    kept, cells, rows, cols, strings = [], {}, {}, {}, None
    window1 = window2 = False
    dropping = False
    chart_data = False
    last_formula = None
    i = 0
    while i < len(recs):
        offset, number, body, depth = recs[i]
        i += 1
        if kind == 'globals' and depth == 1:
            if number == SST and strings is None:
                pieces = [body]
                while i < len(recs) and recs[i][1] == CONTINUE:
                    pieces.append(recs[i][2])
                    i += 1
                if len(body) >= 8:
                    strings = sst_strings(pieces)[1]
                    kept.append((SST, b''))
                    continue
            if number == EXTSST:
                continue
            if number == WINDOW1:
                if window1:
                    continue
                window1 = True
            if number == BOUNDSHEET8:
                body = b'\0\0\0\0' + body[4:]
        elif kind != 'globals' and depth == 1 and kind != 6:
            if number == 0x023E:
                dropping = window2
                window2 = True
            elif number not in WINDOW2_GROUP:
                dropping = False
            if dropping:
                continue
        if kind in (0, 1) and depth == 1:
            if last_formula is not None and number in FOLLOWERS:
                cells[last_formula][2].append((number, class_normalised(number, body)))
                continue
            last_formula = None
            if number in (UNCALCED, DBCELL, INDEX, DIMENSIONS):
                continue
            if number == SIINDEX:
                chart_data = True
            if number in FORMULAS or (number in CELLS and not chart_data):
                if len(body) >= 6:
                    row, col = struct.unpack_from('<HH', body)
                    num = 0x0006 if number in FORMULAS else number
                    cells[(row, col)] = [num, class_normalised(num, body), []]
                    if num == 0x0006:
                        last_formula = (row, col)
                    continue
            if number in (MULRK, MULBLANK) and not chart_data and len(body) >= 6:
                row, first = struct.unpack_from('<HH', body)
                size = 6 if number == MULRK else 2
                for k in range((len(body) - 6) // size):
                    part = body[4 + k * size:4 + (k + 1) * size]
                    cell = struct.pack('<HH', row, first + k) + part
                    num = 0x027E if number == MULRK else 0x0201
                    cells[(row, first + k)] = [num, cell, []]
                continue
            if number == ROW and len(body) >= 16:
                rows[struct.unpack_from('<H', body)[0]] = class_normalised(ROW, body)
                continue
            if number == COLINFO and len(body) >= 10:
                first, last = struct.unpack_from('<HH', body)
                for c in range(first, min(max(first, last), 255) + 1):
                    cols[c] = class_normalised(COLINFO, struct.pack('<HH', c, c) + body[4:])
                continue
        kept.append((number, class_normalised(number, body)))
    return kept, cells, rows, cols, strings


def first_difference(a, b):
    for k, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return 'record %d: 0x%04x %s / 0x%04x %s' % (k, x[0], x[1][:24].hex(), y[0], y[1][:24].hex())
    return 'record counts %d / %d' % (len(a), len(b))


def row_blocks(stream, recs):
    """The faults of a written worksheet's row blocks: Index rgibRw to each
    DBCell, dbRtrw to the block's first Row, rgdb to each row's first cell;
    Dimensions to the cells' extent."""
    faults = []
    at = {offset: (number, body) for offset, number, body, depth in recs}
    index = [(o, b) for o, n, b, d in recs if n == INDEX and d == 1]
    cells = [(struct.unpack_from('<HH', b)) for o, n, b, d in recs
             if d == 1 and (n in FORMULAS or n in CELLS) and len(b) >= 4]
    rows_read = [struct.unpack_from('<H', b)[0] for o, n, b, d in recs if d == 1 and n == ROW]
    rows_with_cells = {r for r, c in cells}
    dims = [b for o, n, b, d in recs if n == DIMENSIONS and d == 1]
    if dims and (cells or rows_read):
        rw_mic, rw_mac, col_mic, col_mac = struct.unpack_from('<IIHH', dims[0])
        all_rows = [r for r, c in cells] + rows_read
        want = (min(all_rows), max(all_rows) + 1,
                min(c for r, c in cells) if cells else 0, max(c for r, c in cells) + 1 if cells else 1)
        if (rw_mic, rw_mac, col_mic, col_mac) != want and not (not cells and (col_mic, col_mac) == (0, 0)):
            faults.append('Dimensions %r, cells say %r' % ((rw_mic, rw_mac, col_mic, col_mac), want))
    if not index:
        return faults
    offset, body = index[0]
    count = (len(body) - 16) // 4
    for k in range(count):
        db = struct.unpack_from('<I', body, 16 + 4 * k)[0]
        if at.get(db, (None,))[0] != DBCELL:
            faults.append('rgibRw[%d] = %d is no DBCell' % (k, db))
            continue
        dbody = at[db][1]
        back = struct.unpack_from('<I', dbody)[0]
        entries = struct.unpack_from('<%dH' % ((len(dbody) - 4) // 2), dbody, 4)
        if not entries:
            continue
        first_row = db - back
        if at.get(first_row, (None,))[0] != ROW:
            faults.append('DBCell at %d: dbRtrw does not reach a Row' % db)
            continue
        block_rows, p = [], first_row
        while at.get(p, (None,))[0] == ROW:
            block_rows.append(struct.unpack_from('<H', at[p][1])[0])
            p += 4 + len(at[p][1])
        base = first_row + 20
        for k2, rel in enumerate(entries):
            cell_at = base + rel
            if cell_at not in at and cell_at != db:
                faults.append('DBCell at %d: rgdb[%d] lands inside a record' % (db, k2))
                break
            number, cbody = at.get(cell_at, (None, b''))
            if number in FORMULAS or number in CELLS:
                if (k2 < len(block_rows) and block_rows[k2] in rows_with_cells
                        and struct.unpack_from('<H', cbody)[0] != block_rows[k2]):
                    faults.append('DBCell at %d: rgdb[%d] reaches a cell of another row' % (db, k2))
            base = cell_at
    return faults
