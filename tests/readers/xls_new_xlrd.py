# kelmo-check
"""New XLS workbooks: kelmo edit --new xls -o OUT, with and without
operations, gives a file xlrd reads (values and formats as set) whose
globals are the template's records in order (the Normal style on XF 0, a
112-byte WriteAccess), one worksheet substream and a well-formed SST and
ExtSST; kelmo convert of every corpus CSV to XLS gives the values kelmo
convert IN.csv OUT.csv shows, and a CSV past BIFF8's 256 columns and
65,536 rows is cut there with a line on stderr."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile')
import csv, glob, io, os, struct, xlrd, olefile

import xls_walk as xw

program = kc.kelmo()
scratch = kc.scratch_dir('kelmo-xls-new-')
corpus = kc.corpus()
quiet = open(os.devnull, 'w')
faults = []

TEMPLATE = ([0x0809, 0x00E1, 0x00C1, 0x00E2, 0x005C, 0x0042, 0x0161, 0x01C0, 0x013D, 0x0019, 0x0012, 0x0013,
             0x01AF, 0x01BC, 0x003D, 0x0040, 0x008D, 0x0022, 0x000E, 0x01B7, 0x00DA, 0x0031] + [0x041E] * 8
            + [0x00E0] * 17 + [0x0293, 0x0160, 0x0085, 0x008C, 0x00FC, 0x00FF, 0x000A])


def path(name):
    return os.path.join(scratch, name)


def workbook_stream(file):
    with olefile.OleFileIO(file) as ole:
        return ole.openstream('Workbook').read()


def structure_faults(file, template=None):
    """What the globals, the worksheet and the shared string table of a new
    workbook lack."""
    out = []
    subs = xw.substreams(workbook_stream(file))
    numbers = [number for _, number, _, depth in subs[0][2] if depth == 1]
    if template is not None and numbers != template:
        out.append('globals %s' % ' '.join('%04X' % n for n in numbers))
    bodies = {number: body for _, number, body, depth in subs[0][2] if depth == 1}
    if bodies.get(0x0293) != b'\x00\x80\x00\xff':
        out.append('Style %r is not Normal on XF 0' % bodies.get(0x0293))
    if len(bodies.get(0x005C, b'')) != 112:
        out.append('WriteAccess of %d bytes' % len(bodies.get(0x005C, b'')))
    out += xw.extsst_faults(subs[0][2])
    if len(subs) != 2 or subs[1][0] != 0:
        out.append('substreams %r' % [(kind, name) for kind, name, _ in subs])
    else:
        sheet = [number for _, number, _, _ in subs[1][2]]
        for number in (0x0809, 0x0200, 0x023E, 0x000A):
            if number not in sheet:
                out.append('the worksheet has no %04X' % number)
    return out


# ---- edit --new xls
cases = [
    ('empty.xls', [], {}, TEMPLATE),
    ('cells.xls', ['set A1 12.5', 'set B1 edited', 'set C1 TRUE', 'set A2 "two words"',
                   'format A1 bold=1 fill=#FFFF00 numfmt=0.000'],
     {(0, 0): 12.5, (0, 1): 'edited', (0, 2): True, (1, 0): 'two words'}, None),
]
for name, ops, want, template in cases:
    args = ['edit', '--new', 'xls', '-o', path(name)]
    for op in ops:
        args += ['-e', op]
    result = kc.run(program, *args, text=True)
    if result.returncode != 0:
        faults.append('%s: %s' % (name, result.stderr.strip()[:200]))
        continue
    try:
        book = xlrd.open_workbook(path(name), logfile=quiet, formatting_info=True)
    except Exception as error:
        faults.append('%s: xlrd: %s' % (name, error))
        continue
    sheet = book.sheet_by_index(0)
    if book.sheet_names() != ['Sheet1']:
        faults.append('%s: sheets %r' % (name, book.sheet_names()))
    for (r, c), value in want.items():
        got = sheet.cell_value(r, c) if r < sheet.nrows and c < sheet.ncols else None
        if got != value:
            faults.append('%s: %s%d %r, expected %r' % (name, chr(65 + c), r + 1, got, value))
    if want:
        xf = book.xf_list[sheet.cell_xf_index(0, 0)]
        if not book.font_list[xf.font_index].bold or book.format_map[xf.format_key].format_str != '0.000' \
                or book.colour_map.get(xf.background.pattern_colour_index) != (255, 255, 0):
            faults.append('%s: A1 is not bold, 0.000 and yellow' % name)
    faults += ['%s: %s' % (name, f) for f in structure_faults(path(name), template)]


# ---- convert IN.csv OUT.xls
def csv_rows(file):
    with open(file, encoding='utf-8-sig', errors='replace', newline='') as f:
        return list(csv.reader(f))


def date_text(book, cell):
    """A date cell as its day-month-year format shows it, else None."""
    code = book.format_map[book.xf_list[cell.xf_index].format_key].format_str.lower()
    if 'y' not in code or 'd' not in code:
        return None
    when = xlrd.xldate_as_datetime(cell.value, book.datemode)
    for token, value in (('yyyy', '%04d' % when.year), ('mm', '%02d' % when.month), ('dd', '%02d' % when.day)):
        code = code.replace(token, value)
    return code.replace('\\', '')


def same(text, cell, book):
    if cell.ctype == xlrd.XL_CELL_DATE or (cell.ctype == xlrd.XL_CELL_NUMBER and date_text(book, cell)):
        return text == date_text(book, cell)
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        try:
            return float(text) == cell.value
        except ValueError:
            return False
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return text.upper() == ('TRUE' if cell.value else 'FALSE')
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return text == ''
    return text == str(cell.value)


inputs = sorted(glob.glob(os.path.join(corpus, '**', '*.csv'), recursive=True))
compared = 0
for index, source in enumerate(inputs):
    out, shown = path('c%d.xls' % index), path('c%d.csv' % index)
    converted = kc.run(program, "convert", source, out, text=True)
    listed = kc.run(program, "convert", source, shown, text=True)
    if converted.returncode != 0 or listed.returncode != 0:
        faults.append('%s: %s' % (source, (converted.stderr or listed.stderr).strip()[:200]))
        continue
    book = xlrd.open_workbook(out, logfile=quiet, formatting_info=True)
    sheet = book.sheet_by_index(0)
    for r, row in enumerate(csv_rows(shown)):
        for c, text in enumerate(row):
            compared += 1
            cell = sheet.cell(r, c) if r < sheet.nrows and c < sheet.ncols else xlrd.sheet.Cell(xlrd.XL_CELL_EMPTY, '', 0)
            if not same(text, cell, book):
                faults.append('%s: %s%d %r, xlrd %r' % (source, chr(65 + c), r + 1, text, cell.value))
                break

# Past the sheet's size: 300 columns in the first row, 65,540 rows.
with open(path('big.csv'), 'w') as f:
    f.write(','.join(str(c) for c in range(300)) + '\n')
    f.write('1\n' * 65539)
big = kc.run(program, "convert", path("big.csv"), path("big.xls"), text=True)
if big.returncode != 0:
    faults.append('big.csv: %s' % big.stderr.strip()[:200])
else:
    if '256 columns' not in big.stderr or '65,536 rows' not in big.stderr:
        faults.append('big.csv: stderr does not say the sheet was cut: %r' % big.stderr.strip())
    sheet = xlrd.open_workbook(path('big.xls'), logfile=quiet).sheet_by_index(0)
    compared += 3
    if (sheet.ncols, sheet.nrows) != (256, 65536) or sheet.cell_value(0, 255) != 255 or sheet.cell_value(65535, 0) != 1:
        faults.append('big.csv: xlrd reads %d columns and %d rows' % (sheet.ncols, sheet.nrows))

# An XLS IN keeps its records: convert writes what edit saves.
import xls_corpus_files as xcf
plain = xcf.plain_workbooks(corpus)
if plain:
    name, source = plain[0]
    converted = kc.run(program, 'convert', source, path('kept.xls'), text=True)
    saved = kc.run(program, 'edit', source, '-o', path('saved.xls'), text=True)
    compared += 1
    if converted.returncode != 0 or saved.returncode != 0:
        faults.append('%s: %s' % (name, (converted.stderr or saved.stderr).strip()[:200]))
    elif open(path('kept.xls'), 'rb').read() != open(path('saved.xls'), 'rb').read():
        faults.append('%s: convert OUT.xls differs from what edit saves' % name)

print('%d new workbooks and %d converted CSVs checked; %d CSV cells compared' % (len(cases), len(inputs) + 1,
                                                                                   compared))
for line in faults:
    print('  ' + line)
kc.compared(compared + len(cases), 'cells and workbooks', faults=len(faults))
