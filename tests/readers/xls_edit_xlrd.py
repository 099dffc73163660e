# kelmo-check
"""One scripted kelmo edit of corpus XLS workbooks (a sheet added, a
number, a text, a logical and an error set in it, the sheet renamed and
moved; a cell of the first sheet cleared;
another deleted; a width, a height; gridlines off) gives a file xlrd reads
with those changes and every other cell as it was, and in which a walk of
the records (xls_walk.py, independent of the engine) finds only the touched
records changed: in the globals the sheet list (BoundSheet8, RRTabId,
Window1, the XTIs and the names' sheet indexes) and the strings; in the
first sheet the cleared cell, row 2, column B and Window2; every other kept
sheet as it was (a row of cells that had no Row record may gain one, and a
cleared shared formula's ShrFmla moves to its next cell). Every eighth file under the sanitizers' time;
KELMO_XLS_ALL=1 takes every file xlrd opens."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile')
import os, re, struct, xlrd
import olefile

import xls_walk as xw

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
    work.append((name, path, out, first, want, cleared, deleted))

# Records a sheet operation rewrites in the globals: the sheet list, the
# revision tab ids, Window1 (its tab indexes), the XTI table.
SHEET_LIST = {xw.BOUNDSHEET8, 0x013D, xw.WINDOW1, 0x0017}


def workbook_stream(path):
    with olefile.OleFileIO(path) as ole:
        return ole.openstream('Workbook').read()


def globals_kept(recs):
    """The globals' kept records less the sheet list; a name's sheet index
    (itab) follows the sheets, the rest of it must not change."""
    kept, _, _, _, strings = xw.normalised('globals', recs)
    out = []
    for number, body in kept:
        # The strings are compared as a set below.
        if number in SHEET_LIST or number in (xw.SST, xw.EXTSST):
            continue
        if number == 0x0018 and len(body) >= 10:
            body = body[:8] + b'\0\0' + body[10:]
        out.append((number, body))
    return out, strings


def cell_ref(row, col):
    letters, n = '', col + 1
    while n:
        n, r = divmod(n - 1, 26)
        letters = chr(65 + r) + letters
    return '%s%d' % (letters, row + 1)


def sheet_records(kind, recs):
    """A sheet's records as compared: Label and RString cells among the
    cells; Window2's selected and active flags left out (they follow the
    active sheet, which the sheet operations move)."""
    kept, cells, rows, cols, _ = xw.normalised(kind, recs)
    out = []
    for number, body in kept:
        if number in (0x0204, 0x00D6) and len(body) >= 4:
            cells[struct.unpack_from('<HH', body)] = [number, body, []]
            continue
        if number == 0x023E and len(body) >= 2:
            body = struct.pack('<H', struct.unpack_from('<H', body)[0] & ~0x0600) + body[2:]
        out.append((number, body))
    return out, cells, rows, cols


def walker_faults(source, out, first, cleared, deleted):
    """The records that changed beyond what the edit touches."""
    faults = []
    before = {name: (kind, recs) for kind, name, recs in xw.substreams(workbook_stream(source))[1:]}
    after_subs = xw.substreams(workbook_stream(out))
    a_globals, a_strings = globals_kept(xw.substreams(workbook_stream(source))[0][2])
    b_globals, b_strings = globals_kept(after_subs[0][2])
    if a_globals != b_globals:
        faults.append('globals: ' + xw.first_difference(a_globals, b_globals))
    after = {name: (kind, recs) for kind, name, recs in after_subs[1:]}
    for name, (kind, recs) in before.items():
        if name == deleted:
            if name in after:
                faults.append('sheet %s not deleted' % name)
            continue
        if name not in after:
            faults.append('sheet %s lost' % name)
            continue
        kept_a, cells_a, rows_a, cols_a = sheet_records(kind, recs)
        kept_b, cells_b, rows_b, cols_b = sheet_records(after[name][0], after[name][1])
        if name == first:
            # Window2 holds the gridlines; row 2 and column B their sizes.
            kept_a = [r for r in kept_a if r[0] != 0x023E]
            kept_b = [r for r in kept_b if r[0] != 0x023E]
            for rows in (rows_a, rows_b):
                rows.pop(1, None)
            for cols in (cols_a, cols_b):
                cols.pop(1, None)
            # A cleared shared formula's first cell hands its ShrFmla to the
            # next cell that uses it.
            moved = []
            for cells in (cells_a, cells_b):
                for place in [p for p in cells if cell_ref(*p) == cleared]:
                    moved += [f for f in cells.pop(place)[2] if f[0] == 0x04BC]
            for cells in (cells_a, cells_b):
                for cell in cells.values():
                    cell[2] = [f for f in cell[2] if f not in moved]
            # The cleared cell's row may lose its last cell's extent.
            if cleared:
                row = int(re.sub(r'^[A-Z]+', '', cleared)) - 1
                for rows in (rows_a, rows_b):
                    if row in rows:
                        rows[row] = rows[row][:2] + rows[row][6:]
        if kept_a != kept_b:
            faults.append('%s: %s' % (name, xw.first_difference(kept_a, kept_b)))
        # A row of cells the source wrote no Row record for gets one.
        for row in set(rows_b) - set(rows_a):
            if any(place[0] == row for place in cells_b):
                rows_b.pop(row)
        for what, x, y in (('cells', cells_a, cells_b), ('rows', rows_a, rows_b), ('columns', cols_a, cols_b)):
            changed = sorted(k for k in set(x) | set(y) if x.get(k) != y.get(k))
            if changed:
                faults.append('%s: %d %s changed, first %s' % (name, len(changed), what, changed[0]))
    # Every string the source kept is still there (the edit adds its own).
    if a_strings is not None and b_strings is not None and not set(a_strings) <= set(b_strings) | {''}:
        faults.append('strings lost: %d' % len(set(a_strings) - set(b_strings)))
    return faults


failures, compared, equal, walked = [], 0, 0, 0
for (name, path, out, first, want, cleared, deleted), result in zip(work, kc.batch(program, jobs)):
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
    try:
        faults += walker_faults(path, out, first, cleared, deleted)
        walked += 1
    except xw.Unwalkable as error:
        faults.append('records do not walk: %s' % error)
    if faults:
        failures.append('%s: %s' % (name, '; '.join(faults[:4])))

print('%d edited files read back; %d of %d cells as expected; %d walked record by record; %d skipped (sheet '
      'names the operations cannot name)' % (len(work) - len(failures), equal, compared, walked, skipped))
for line in failures:
    print('  ' + line)
kc.compared(compared, 'cells', faults=len(failures))
