# kelmo-check
"""One scripted set of kelmo edit format operations on corpus XLS
workbooks (bold and italic, a font size and name, a text colour in the
palette and one outside it, a solid fill, each border side with a colour,
horizontal and vertical alignment, wrap, indent, a date and a custom number
format, unlocked; a row and a column) gives a file xlrd (formatting_info)
reads with every formatted cell as set, the colour outside the palette
exactly (in a palette entry no font or XF of the workbook named; the
nearest only when every entry is named), no colour a font or XF of the
workbook names moved, every other cell with its XF index, and an
XFCRC whose count and MsoCrc32 match the XF records. Every eighth file
under the sanitizers' time; KELMO_XLS_ALL=1 takes every file xlrd opens."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile')
import os, re, struct, xlrd, olefile

import xls_corpus_files as xcf

corpus = kc.corpus()
program = kc.kelmo()
scratch = kc.scratch_dir('kelmo-xls-format-')
every = 1 if os.environ.get('KELMO_XLS_ALL') else 8
quiet = open(os.devnull, 'w')


def crc_table():
    """MS-OSHARED MsoCrc32Compute's table: polynomial 0xAF, high bit first."""
    table = []
    for i in range(256):
        value = i << 24
        for _ in range(8):
            value = ((value << 1) ^ 0xAF) if value & 0x80000000 else value << 1
            value &= 0xFFFFFFFF
        table.append(value)
    return table


TABLE = crc_table()


def mso_crc32(crc, data):
    for byte in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ TABLE[((crc >> 24) ^ byte) & 0xFF]
    return crc


def xfcrc_fault(path):
    """None when the globals' XFCRC (if any) counts the XF records and
    holds their checksum, else what differs."""
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream('Workbook').read()
    at, xfs, record = 0, [], None
    while at + 4 <= len(stream):
        number, length = struct.unpack_from('<HH', stream, at)
        body = stream[at + 4:at + 4 + length]
        if number == 0x00E0:
            xfs.append(body)
        elif number == 0x087C and len(body) >= 20:
            record = struct.unpack_from('<HI', body, 14)
        elif number == 0x000A:
            break
        at += 4 + length
    if record is None:
        return None
    crc = 0
    for body in xfs:
        crc = mso_crc32(crc, body)
    if record != (len(xfs), crc):
        return 'XFCRC cxfs=%d crc=%08x, the XFs give %d and %08x' % (record[0], record[1], len(xfs), crc)
    return None


# (cells, operation keys, what xlrd reads back). Colours by RGB; the one
# outside the palette is checked exactly, or as its nearest palette entry
# where the workbook names every entry.
OUTSIDE = (0x12, 0x34, 0x57)
FORMATS = [
    ('A1:B2', 'bold=1 italic=1 size=14 font=Arial color=#FF0000',
     {'bold': 1, 'italic': 1, 'height': 280, 'font': 'Arial', 'color': (255, 0, 0)}),
    ('C1', 'color=#123457 fill=#00FF00', {'color': OUTSIDE, 'fill': (0, 255, 0)}),
    ('D2', 'border-top=thin:#FF0000 border-bottom=medium:#0000FF border-left=dashed:#00FF00 '
     'border-right=thick:#FFFF00',
     {'borders': [(1, (255, 0, 0)), (2, (0, 0, 255)), (3, (0, 255, 0)), (5, (255, 255, 0))]}),
    ('D4', 'halign=center valign=top wrap=1', {'halign': 2, 'valign': 0, 'wrap': 1}),
    ('D6', 'halign=left indent=2', {'halign': 1, 'indent': 2}),
    ('B4', 'numfmt=yyyy-mm-dd', {'numfmt': 'yyyy-mm-dd'}),
    ('B6', 'numfmt=0.000"x"', {'numfmt': '0.000"x"'}),
    ('A6', 'locked=0', {'locked': 0}),
]
ROW, COLUMN = 8, 'H'            # row 8 italic, column H bold
NEAR = {(r, c) for r in range(0, 3) for c in range(2, 5)}   # D2's neighbours take its sides


def cell_places(spec):
    """(row, col) pairs of A1 or A1:B2, 0-based."""
    def one(ref):
        m = re.match(r'([A-Z]+)(\d+)$', ref)
        return int(m.group(2)) - 1, ord(m.group(1)) - ord('A')
    first, _, last = spec.partition(':')
    r1, c1 = one(first)
    r2, c2 = one(last) if last else (r1, c1)
    return [(r, c) for r in range(r1, r2 + 1) for c in range(c1, c2 + 1)]


def nearest(book, rgb):
    """The smallest squared distance from rgb to a palette colour of 0-63."""
    return min(sum((a - b) ** 2 for a, b in zip(rgb, value))
               for icv, value in book.colour_map.items() if icv < 64 and value)


def named_icvs(book):
    """The palette entries (8-63) the fonts and XFs of a book name."""
    named = {font.colour_index for font in book.font_list}
    for xf in book.xf_list:
        b, g = xf.border, xf.background
        named |= {b.top_colour_index, b.bottom_colour_index, b.left_colour_index, b.right_colour_index,
                  b.diag_colour_index, g.pattern_colour_index, g.background_colour_index}
    return {icv for icv in named if 8 <= icv < 64}


def colour_fault(book, icv, rgb, what, full=False):
    got = book.colour_map.get(icv)
    if got is None:
        return '%s icv %s has no colour' % (what, icv)
    if rgb == OUTSIDE and full:
        if sum((a - b) ** 2 for a, b in zip(rgb, got)) != nearest(book, rgb):
            return '%s icv %d %s is not the nearest palette colour' % (what, icv, got)
        return None
    return None if tuple(got) == rgb else '%s icv %d %s, expected %s' % (what, icv, got, rgb)


def xf_faults(book, xf, want, full):
    faults = []
    font = book.font_list[xf.font_index]
    checks = {
        'bold': lambda: font.bold, 'italic': lambda: font.italic, 'height': lambda: font.height,
        'font': lambda: font.name, 'halign': lambda: xf.alignment.hor_align,
        'valign': lambda: xf.alignment.vert_align, 'wrap': lambda: xf.alignment.text_wrapped,
        'indent': lambda: xf.alignment.indent_level, 'locked': lambda: xf.protection.cell_locked,
        'numfmt': lambda: book.format_map[xf.format_key].format_str,
    }
    for key, value in want.items():
        if key in checks and checks[key]() != value:
            faults.append('%s %r, expected %r' % (key, checks[key](), value))
    if 'color' in want:
        faults.append(colour_fault(book, font.colour_index, want['color'], 'text colour', full))
    if 'fill' in want:
        if xf.background.fill_pattern != 1:
            faults.append('fill pattern %d' % xf.background.fill_pattern)
        faults.append(colour_fault(book, xf.background.pattern_colour_index, want['fill'], 'fill'))
    if 'borders' in want:
        b = xf.border
        got = [(b.top_line_style, b.top_colour_index), (b.bottom_line_style, b.bottom_colour_index),
               (b.left_line_style, b.left_colour_index), (b.right_line_style, b.right_colour_index)]
        for side, (style, icv), (want_style, rgb) in zip(('top', 'bottom', 'left', 'right'), got, want['borders']):
            if style != want_style:
                faults.append('%s style %d, expected %d' % (side, style, want_style))
            faults.append(colour_fault(book, icv, rgb, side))
    return [f for f in faults if f]


plain = re.compile(r'^[A-Za-z][A-Za-z0-9_]*$')
jobs, work = [], []
for at, (name, path) in enumerate(xcf.plain_workbooks(corpus)):
    if at % every:
        continue
    try:
        book = xlrd.open_workbook(path, logfile=quiet, formatting_info=True)
    except Exception:
        continue
    first = book.sheet_names()[0]
    if not plain.match(first):
        continue
    sheet = book.sheet_by_index(0)
    before = {(r, c): sheet.cell_xf_index(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)}
    named = named_icvs(book)
    colours = {icv: book.colour_map.get(icv) for icv in named}
    ops = ['format %s!%s %s' % (first, cells, keys) for cells, keys, _ in FORMATS]
    ops += ['format %s!%d:%d italic=1' % (first, ROW, ROW), 'format %s!%s:%s bold=1' % (first, COLUMN, COLUMN)]
    out = os.path.join(scratch, '%d.xls' % at)
    args = ['edit', path, '-o', out]
    for op in ops:
        args += ['-e', op]
    jobs.append(args)
    work.append((name, out, before, colours, len(named) == 56))

failures, compared = [], 0
formatted = {place: want for cells, _, want in FORMATS for place in cell_places(cells)}
column = ord(COLUMN) - ord('A')
exact = 0
for (name, out, before, colours, full), result in zip(work, kc.batch(program, jobs)):
    if result.returncode != 0:
        failures.append('%s: %s' % (name, result.stderr.decode('utf-8', 'replace').strip()[:160]))
        continue
    try:
        book = xlrd.open_workbook(out, logfile=quiet, formatting_info=True)
    except Exception as error:
        failures.append('%s: xlrd cannot read OUT: %s' % (name, error))
        continue
    sheet = book.sheet_by_index(0)
    faults = []
    for (r, c), want in formatted.items():
        compared += 1
        if r >= sheet.nrows or c >= sheet.ncols:
            faults.append('%s%d is not in the sheet' % (chr(65 + c), r + 1))
            continue
        faults += ['%s%d %s' % (chr(65 + c), r + 1, f)
                   for f in xf_faults(book, book.xf_list[sheet.cell_xf_index(r, c)], want, full)]
    c1 = book.xf_list[sheet.cell_xf_index(0, 2)] if sheet.nrows and sheet.ncols > 2 else None
    if c1 and tuple(book.colour_map.get(book.font_list[c1.font_index].colour_index) or ()) == OUTSIDE:
        exact += 1
    compared += 1
    for icv, colour in colours.items():
        if book.colour_map.get(icv) != colour:
            faults.append('palette entry %d, named by a font or XF, moved from %s to %s'
                          % (icv, colour, book.colour_map.get(icv)))
    row = sheet.rowinfo_map.get(ROW - 1)
    compared += 2
    if not row or not row.has_default_xf_index or not book.font_list[book.xf_list[row.xf_index].font_index].italic:
        faults.append('row %d is not italic' % ROW)
    info = sheet.colinfo_map.get(column)
    if not info or not book.font_list[book.xf_list[info.xf_index].font_index].bold:
        faults.append('column %s is not bold' % COLUMN)
    for (r, c), xf in before.items():
        if (r, c) in formatted or (r, c) in NEAR or r == ROW - 1 or c == column:
            continue
        compared += 1
        if r >= sheet.nrows or c >= sheet.ncols or sheet.cell_xf_index(r, c) != xf:
            faults.append('%s%d lost XF %d' % (chr(65 + c), r + 1, xf))
    fault = xfcrc_fault(out)
    if fault:
        faults.append(fault)
    if faults:
        failures.append('%s: %s' % (name, '; '.join(faults[:4])))

print('%d of %d formatted files read back as set; the colour outside the palette exact in %d'
      % (len(work) - len(failures), len(work), exact))
for line in failures:
    print('  ' + line)
kc.compared(compared, 'formats and kept XF indexes', faults=len(failures))
