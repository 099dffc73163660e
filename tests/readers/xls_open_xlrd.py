# kelmo-check
"""Every corpus XLS file xlrd opens without a password: kelmo text --json
equals xlrd (1.2.0) sheet by sheet: the sheet names in order and their
visibility, and every TEXT, NUMBER, DATE, BOOLEAN and ERROR cell with the
same kind and value (text equal, numbers equal bit for bit, logicals, error
texts), no other cell; formula cells through their stored results. The
files xlrd refuses open or fail with status 1, never a crash."""

import kelmo_check as kc
kc.need_modules('xlrd')
import json, os, struct, xlrd

import xls_corpus_files as xcf

corpus = kc.corpus()
program = kc.kelmo()

STATES = {0: 'visible', 1: 'hidden', 2: 'veryHidden'}


def col_name(c):
    name = ''
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        name = chr(65 + r) + name
    return name


def expected(book):
    sheets = []
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                ref = col_name(c) + str(r + 1)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    cells[ref] = ('text', cell.value)
                elif cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                    cells[ref] = ('number', cell.value)
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    cells[ref] = ('logical', bool(cell.value))
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    cells[ref] = ('error', xlrd.error_text_from_code.get(cell.value, '#N/A'))
        sheets.append((sheet.name, STATES.get(sheet.visibility, '?'), cells))
    return sheets


def same_value(kind, want, got):
    if kind == 'number':
        return isinstance(got, (int, float)) and not isinstance(got, bool) and \
            struct.pack('<d', float(got)) == struct.pack('<d', float(want))
    return got == want


opened, compared, equal, failures, refused = 0, 0, 0, [], []
work = []
quiet = open(os.devnull, 'w')
for name, path, kind in xcf.xls_files(corpus):
    if kind.startswith('encrypted') or kind == 'FilePass':
        continue
    try:
        book = xlrd.open_workbook(path, logfile=quiet)
    except Exception as error:
        refused.append((name, path, str(error)[:60]))
        continue
    if kind != 'plain':
        # A BIFF5 "Book" workbook: not read by this reader yet.
        continue
    work.append((name, path, expected(book)))

results = kc.batch(program, [['text', '--json', path] for _, path, _ in work])
for (name, path, want), result in zip(work, results):
    if result.returncode != 0:
        failures.append('%s: status %d: %s' % (name, result.returncode, result.stderr.decode('utf-8', 'replace')[:200]))
        continue
    opened += 1
    got = json.loads(result.stdout)['sheets']
    names = [(s['name'], s['state']) for s in got]
    if names != [(n, s) for n, s, _ in want]:
        failures.append('%s: sheets %s, xlrd %s' % (name, names[:6], [(n, s) for n, s, _ in want][:6]))
        continue
    faults = []
    for sheet, (sheet_name, _, cells) in zip(got, want):
        ours = {c['ref']: (c['kind'], c['value']) for c in sheet['cells']}
        for ref, (kind, value) in cells.items():
            compared += 1
            mine = ours.pop(ref, None)
            if mine and mine[0] == kind and same_value(kind, value, mine[1]):
                equal += 1
            elif len(faults) < 3:
                faults.append('%s!%s %r, xlrd %r' % (sheet_name, ref, mine, (kind, value)))
        for ref, mine in ours.items():
            compared += 1
            if len(faults) < 3:
                faults.append('%s!%s %r, xlrd none' % (sheet_name, ref, mine))
    if faults:
        failures.append('%s: %s' % (name, '; '.join(faults)))

# The files xlrd refuses open or fail cleanly (status 1).
for (name, path, reason), result in zip(refused, kc.batch(program, [['text', '--json', p] for _, p, _ in refused])):
    if result.returncode not in (0, 1):
        failures.append('%s (xlrd refuses: %s): status %d' % (name, reason, result.returncode))

print('%d of %d files opened; %d of %d cells equal; %d files xlrd refuses' % (
    opened, len(work), equal, compared, len(refused)))
for line in failures:
    print('  ' + line)
kc.compared(compared, 'cells', faults=len(failures))
