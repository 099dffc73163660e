# kelmo-check
"""One scripted kelmo edit of corpus XLS workbooks (a sheet added, a
number, a text, a logical and an error set in it, the sheet renamed and
moved; a cell of the first sheet cleared;
another deleted; a width, a height; gridlines off) gives a file xlrd reads
with those changes and every other cell as it was. Every eighth file under
the sanitizers' time; KELMO_XLS_ALL=1 takes every file xlrd opens."""

import kelmo_check as kc
kc.need_modules('xlrd')
import os, re, xlrd

import xls_corpus_files as xcf
from xls_xlrd_cells import xlrd_sheets, cell_faults

corpus = kc.corpus()
program = kc.kelmo()
scratch = kc.scratch_dir('kelmo-xls-edit-')
every = 1 if os.environ.get('KELMO_XLS_ALL') else 8
quiet = open(os.devnull, 'w')

plain = re.compile(r'^[A-Za-z][A-Za-z0-9_]*$')
jobs, work, skipped = [], [], 0
for at, (name, path) in enumerate(xcf.plain_workbooks(corpus)):
    if at % every:
        continue
    try:
        book = xlrd.open_workbook(path, logfile=quiet)
    except Exception:
        continue
    names = book.sheet_names()
    # The operations name sheets in one word; "Renamed" must be new.
    if not all(plain.match(n) for n in names) or 'Renamed' in names:
        skipped += 1
        continue
    before = xlrd_sheets(book)
    first = before[0][0]
    cleared = next(iter(before[0][2]), None)
    # The new sheet's cells take the default cell format (a cell of a
    # sheet's text-formatted column would keep what is typed as text).
    ops = ['add-sheet Added', 'set Added!A1 12.5', 'set Added!B1 edited', 'set Added!C1 TRUE', 'set Added!D1 #N/A',
           'rename-sheet Added Renamed', 'move-sheet Renamed 0']
    if cleared:
        ops.append('clear %s!%s' % (first, cleared))
    deleted = names[-1] if len(names) >= 2 else None
    if deleted:
        ops.append('delete-sheet ' + deleted)
    ops += ['width %s!B 50' % first, 'height %s!2 30' % first, 'gridlines %s off' % first]
    out = os.path.join(scratch, '%d.xls' % at)
    args = ['edit', path, '-o', out]
    for op in ops:
        args += ['-e', op]
    jobs.append(args)
    # What xlrd should read back.
    want = []
    for sheet_name, state, cells in before:
        if sheet_name == deleted:
            continue
        cells = dict(cells)
        if sheet_name == first and cleared:
            cells.pop(cleared)
        want.append((sheet_name, cells))
    want.insert(0, ('Renamed', {'A1': ('number', 12.5), 'B1': ('text', 'edited'), 'C1': ('logical', True),
                                'D1': ('error', '#N/A')}))
    work.append((name, out, first, want))

failures, compared, equal = [], 0, 0
for (name, out, first, want), result in zip(work, kc.batch(program, jobs)):
    if result.returncode != 0:
        reason = result.stderr.decode('utf-8', 'replace').strip()
        failures.append('%s: %s' % (name, reason[:160]))
        continue
    try:
        book = xlrd.open_workbook(out, logfile=quiet, formatting_info=True)
    except Exception as error:
        failures.append('%s: xlrd cannot read OUT: %s' % (name, error))
        continue
    got = xlrd_sheets(book)
    if [n for n, _, _ in got] != [n for n, _ in want]:
        failures.append('%s: sheets %s, expected %s' % (name, [n for n, _, _ in got], [n for n, _ in want]))
        continue
    faults = []
    for (sheet_name, _, ours), (_, cells) in zip(got, want):
        n, same = cell_faults(sheet_name, cells, ours, faults)
        compared += n
        equal += same
    sheet = book.sheet_by_name(first)
    if sheet.rowinfo_map.get(1) is None or sheet.rowinfo_map[1].height != 600:
        faults.append('row 2 height %s' % (sheet.rowinfo_map.get(1) and sheet.rowinfo_map[1].height))
    if 1 not in sheet.colinfo_map or not sheet.colinfo_map[1].width:
        faults.append('column B has no width')
    if sheet.show_grid_lines:
        faults.append('gridlines shown')
    if faults:
        failures.append('%s: %s' % (name, '; '.join(faults[:4])))

print('%d edited files read back; %d of %d cells as expected; %d skipped (sheet names the operations '
      'cannot name)' % (len(work) - len(failures), equal, compared, skipped))
for line in failures:
    print('  ' + line)
kc.compared(compared, 'cells', faults=len(failures))
