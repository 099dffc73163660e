# kelmo-check
"""Structural edits of corpus XLS workbooks that hold formulas, each saved
by kelmo edit and read back by xlrd: two rows inserted at row 3, rows 2-4
deleted, a column inserted at B, columns C-D deleted, A1:C5 moved to F10,
rows 2-20 sorted by column A; each on the first sheet. In every OUT xlrd
finds the first sheet's values, merged ranges, column widths and row
heights where the edit puts them, its frozen panes moved by whole rows and
columns inserted or deleted before their split (a split inside a deleted
band goes to its start, and keeps at least one line), and every other
sheet as it was. Formula cells are left out: their stored results
follow the formulas' own rules. A refusal (an array formula, a data table,
a protected sheet, merged cells in a sorted block) must name its reason. Every third file under
the sanitizers' time; KELMO_XLS_ALL=1 takes every file."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile')
import collections, os, re, struct

import olefile
import xlrd

import xls_corpus_files as xcf
import xls_walk as xw
from xls_xlrd_cells import col_name, xlrd_sheets, same_value

corpus = kc.corpus()
program = kc.kelmo()
scratch = kc.scratch_dir('kelmo-xls-structure-')
every = 1 if os.environ.get('KELMO_XLS_ALL') else 3
quiet = open(os.devnull, 'w')
LAST_ROW, LAST_COL = 65535, 255


def band(lo, hi, first, count, inserted):
    """The rows (columns) lo..hi after count are inserted at first, or
    first..first+count-1 deleted; None when nothing is left."""
    if inserted:
        lo, hi = (lo + count if lo >= first else lo), (hi + count if hi >= first else hi)
        return None if lo > LAST_ROW else (lo, min(hi, LAST_ROW))
    last = first + count - 1
    lo = lo if lo < first else (first if lo <= last else lo - count)
    hi = hi if hi < first else (first - 1 if hi <= last else hi - count)
    return None if lo > hi else (lo, hi)


def axis_edit(rows, first, count, inserted, limit):
    def place(r, c):
        value = r if rows else c
        moved = band(value, value, first, count, inserted)
        if moved is None or moved[0] > limit:
            return None
        return (moved[0], c) if rows else (r, moved[0])
    return place


def moved_block(r, c):
    if r <= 4 and c <= 2:
        return (r + 9, c + 5)
    if 9 <= r <= 13 and 5 <= c <= 7:
        return None
    return (r, c)


# (operation words after the sheet's name, cell placement or None for a
# sort of rows 2-20, rows edit?, cols edit?)
EDITS = [
    ('insert-rows {s}!3 2', axis_edit(True, 2, 2, True, LAST_ROW), ('rows', 2, 2, True)),
    ('delete-rows {s}!2 3', axis_edit(True, 1, 3, False, LAST_ROW), ('rows', 1, 3, False)),
    ('insert-cols {s}!B 1', axis_edit(False, 1, 1, True, LAST_COL), ('cols', 1, 1, True)),
    ('delete-cols {s}!C 2', axis_edit(False, 2, 2, False, LAST_COL), ('cols', 2, 2, False)),
    ('move-cells {s}!A1:C5 {s}!F10', moved_block, None),
    ('sort {s}!A2:IV20 A', None, None),
]


def formula_cells(path):
    """{sheet name: {(row, col)}} of the Formula records of each sheet."""
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream('Workbook').read()
    out = {}
    for kind, name, recs in xw.substreams(stream):
        if kind == 'globals':
            continue
        cells = out.setdefault(name, set())
        for _, number, body, depth in recs:
            if number in xw.FORMULAS and depth == 1 and len(body) >= 4:
                r, c = struct.unpack_from('<HH', body)
                cells.add((r, c))
    return out


def parse_ref(ref):
    m = re.match(r'([A-Z]+)(\d+)$', ref)
    c = 0
    for ch in m.group(1):
        c = c * 26 + ord(ch) - 64
    return int(m.group(2)) - 1, c - 1


def sheet_state(book):
    """Per worksheet: cells {(r, c): (kind, value)}, merges, widths, heights
    and panes."""
    out = collections.OrderedDict()
    values = {name: cells for name, _, cells in xlrd_sheets(book)}
    for sheet in book.sheets():
        cells = {parse_ref(ref): v for ref, v in values[sheet.name].items()}
        widths = {c: info.width for c, info in sheet.colinfo_map.items()}
        heights = {r: info.height for r, info in sheet.rowinfo_map.items()}
        frozen = bool(sheet.panes_are_frozen)
        # The split row and column, and the first row and column shown.
        panes = (frozen, sheet.first_visible_rowx + sheet.horz_split_pos if frozen else 0,
                 sheet.first_visible_colx + sheet.vert_split_pos if frozen else 0,
                 sheet.first_visible_rowx if frozen else 0, sheet.first_visible_colx if frozen else 0)
        out[sheet.name] = (cells, set(sheet.merged_cells), widths, heights, panes)
    return out


def expected_merges(merges, axis):
    """The merged ranges (xlrd's half-open rlo, rhi, clo, chi) after a row or
    column edit; single cells left out on both sides."""
    kind, first, count, inserted = axis
    out = set()
    for rlo, rhi, clo, chi in merges:
        if kind == 'rows':
            moved = band(rlo, rhi - 1, first, count, inserted)
            merge = moved and (moved[0], moved[1] + 1, clo, chi)
        else:
            limit = LAST_COL
            moved = band(clo, chi - 1, first, count, inserted)
            merge = moved and moved[0] <= limit and (rlo, rhi, moved[0], min(moved[1], limit) + 1)
        if merge and (merge[1] - merge[0]) * (merge[3] - merge[2]) > 1:
            out.add(merge)
    return out


def panes_after(panes, axis):
    """Frozen panes after whole rows or columns are inserted or deleted."""
    frozen, split_row, split_col, top, left = panes
    if not frozen or not axis:
        return panes
    kind, first, count, inserted = axis

    def follow(v):
        if inserted:
            return v + count if first < v else v
        return v if v <= first else (first if v <= first + count else v - count)

    if kind == 'rows' and split_row:
        split_row, top = max(follow(split_row), 1), follow(top)
    if kind == 'cols' and split_col:
        split_col, left = max(follow(split_col), 1), follow(left)
    return (frozen, split_row, split_col, top, left)


def sizes_after(sizes, axis, rows):
    kind, first, count, inserted = axis
    if (kind == 'rows') != rows:
        return sizes
    out = {}
    for at, size in sizes.items():
        moved = band(at, at, first, count, inserted)
        if moved and moved[0] <= (LAST_ROW if rows else LAST_COL):
            out[moved[0]] = size
    return out


plain = re.compile(r'^[A-Za-z][A-Za-z0-9_]*$')
jobs, work, skipped = [], [], 0
books = [(n, p) for n, p in xcf.plain_workbooks(corpus)]
with_formulas = []
for name, path in books:
    try:
        formulas = formula_cells(path)
    except Exception:
        continue
    if any(formulas.values()):
        with_formulas.append((name, path, formulas))
for at, (name, path, formulas) in enumerate(with_formulas):
    if at % every:
        continue
    try:
        book = xlrd.open_workbook(path, logfile=quiet, formatting_info=True)
    except Exception:
        continue
    first = book.sheet_names()[0]
    if not plain.match(first):
        skipped += 1
        continue
    before = sheet_state(book)
    for k, (words, _, _) in enumerate(EDITS):
        out = os.path.join(scratch, '%d-%d.xls' % (at, k))
        jobs.append(['edit', path, '-o', out, '-e', words.format(s=first)])
        work.append((name, out, first, formulas, before, k))

# The view operations on the first workbook taken: panes frozen at C4 with
# B2 shown first, a merge, a selection and a tab colour, read back by xlrd.
view_job = None
if work:
    name, _, first, _, _, _ = work[0]
    source = next(p for n, p, _ in with_formulas if n == name)
    view_out = os.path.join(scratch, 'view.xls')
    view_job = ['edit', source, '-o', view_out, '-e', 'merge %s!H20:J22' % first,
                '-e', 'freeze %s!C4 B2' % first, '-e', 'select %s!B2:C3,E5 E5' % first,
                '-e', 'tab-color %s #FF8000' % first]
    jobs.append(view_job)

# A block moved to another sheet: its values (formulas aside) land there.
cross_job = None
for name, _, first, formulas, before, _ in work[::len(EDITS)]:
    names = list(before)
    if len(names) >= 2 and plain.match(names[1]) and any(p[0] <= 4 and p[1] <= 2 for p in before[first][0]):
        source = next(p for n, p, _ in with_formulas if n == name)
        cross_out = os.path.join(scratch, 'cross.xls')
        cross_job = (name, first, names[1], before, formulas)
        jobs.append(['edit', source, '-o', cross_out, '-e', 'move-cells %s!A1:C5 %s!F10' % (first, names[1])])
        break

failures, compared, refused, checked = [], 0, collections.Counter(), 0
reasons = ('array formula', 'data table', 'pivot table', 'protected', 'merged cells')
results = kc.batch(program, jobs)
if cross_job:
    result = results.pop()
    name, first, second, before, formulas = cross_job
    if result.returncode != 0:
        failures.append('%s: a move to another sheet: %s' % (name, result.stderr.decode('utf-8', 'replace')[:160]))
    else:
        after = sheet_state(xlrd.open_workbook(cross_out, logfile=quiet, formatting_info=True))
        moved = {(r + 9, c + 5): v for (r, c), v in before[first][0].items()
                 if r <= 4 and c <= 2 and (r, c) not in formulas.get(first, set())}
        for p, v in moved.items():
            compared += 1
            mine = after[second][0].get(p)
            if not mine or mine[0] != v[0] or not same_value(v[0], v[1], mine[1]):
                failures.append('%s: moved to %s!%s%d: %r, expected %r' % (name, second, col_name(p[1]), p[0] + 1,
                                                                         mine, v))
                break
        left = [p for p in after[first][0] if p[0] <= 4 and p[1] <= 2]
        if left:
            failures.append('%s: cells left at %s after the move' % (name, left[:3]))
if view_job:
    result = results.pop()
    compared += 1
    if result.returncode != 0:
        failures.append('view operations: %s' % result.stderr.decode('utf-8', 'replace').strip()[:160])
    else:
        sheet = xlrd.open_workbook(view_out, logfile=quiet, formatting_info=True).sheet_by_index(0)
        got = (bool(sheet.panes_are_frozen), sheet.first_visible_rowx, sheet.first_visible_colx,
               sheet.horz_split_pos, sheet.vert_split_pos, (19, 22, 7, 10) in sheet.merged_cells)
        if got != (True, 1, 1, 2, 1, True):
            failures.append('view operations: panes and merge %s, expected %s' % (got, (True, 1, 1, 2, 1, True)))
for (name, out, first, formulas, before, k), result in zip(work, results):
    words, place, axis = EDITS[k]
    what = '%s (%s)' % (name, words.split()[0])
    if result.returncode != 0:
        reason = result.stderr.decode('utf-8', 'replace').strip()
        if 'refused' in reason and any(r in reason for r in reasons):
            refused[reason.split('refused: ')[-1]] += 1
            if os.path.exists(out):
                failures.append('%s: refused, yet OUT was written' % what)
        else:
            failures.append('%s: %s' % (what, reason[:160]))
        continue
    try:
        book = xlrd.open_workbook(out, logfile=quiet, formatting_info=True)
    except Exception as error:
        failures.append('%s: xlrd cannot read OUT: %s' % (what, error))
        continue
    checked += 1
    after = sheet_state(book)
    faults = []
    if list(after) != list(before):
        failures.append('%s: sheets %s, expected %s' % (what, list(after), list(before)))
        continue
    try:
        out_formulas = formula_cells(out)
    except Exception as error:
        failures.append('%s: OUT walks no further: %s' % (what, error))
        continue
    for sheet_name, (cells, merges, widths, heights, panes) in before.items():
        got_cells, got_merges, got_widths, got_heights, got_panes = after[sheet_name]
        own = formulas.get(sheet_name, set())
        theirs = out_formulas.get(sheet_name, set())
        edited = sheet_name == first
        want_panes = panes_after(panes, axis) if edited else panes
        if got_panes != want_panes:
            faults.append('%s: panes %s, expected %s' % (sheet_name, got_panes, want_panes))
        values = {p: v for p, v in cells.items() if p not in own}
        got_values = {p: v for p, v in got_cells.items() if p not in theirs}
        if edited and place is None:
            # The sort keeps each row of the block whole, formula cells
            # aside: the same rows, in another order, and nothing else moves.
            def rows_of(state):
                return sorted(tuple(sorted((c, v) for (r2, c), v in state.items() if r2 == r)) for r in range(1, 20))
            compared += 1
            if rows_of(values) != rows_of(got_values):
                faults.append('%s: rows 2-20 are not the same rows after the sort' % sheet_name)
            if len(theirs) != len(own):
                faults.append('%s: %d formula cells, %d before' % (sheet_name, len(theirs), len(own)))
            want = {p: v for p, v in values.items() if not 1 <= p[0] <= 19}
            got_values = {p: v for p, v in got_values.items() if not 1 <= p[0] <= 19}
        else:
            mover = place if edited else (lambda r, c: (r, c))
            want = {}
            for p, v in values.items():
                target = mover(*p)
                if target:
                    want[target] = v
            moved = {mover(*p) for p in own} - {None}
            if edited:
                # A formula moved over by the block is gone with its cell.
                moved = {p for p in moved if p not in want}
            compared += 1
            if moved != theirs:
                faults.append('%s: formula cells at %s, expected %s' % (sheet_name, sorted(theirs ^ moved)[:3],
                                                                       sorted(moved - theirs)[:3]))
        for p, v in want.items():
            compared += 1
            mine = got_values.get(p)
            if not mine or mine[0] != v[0] or not same_value(v[0], v[1], mine[1]):
                faults.append('%s!%s %r, expected %r' % (sheet_name, col_name(p[1]) + str(p[0] + 1), mine, v))
        for p, v in got_values.items():
            if p not in want:
                faults.append('%s!%s %r where no cell belongs' % (sheet_name, col_name(p[1]) + str(p[0] + 1), v))
        if edited and axis:
            want_merges = expected_merges(merges, axis)
            got = {m for m in got_merges if (m[1] - m[0]) * (m[3] - m[2]) > 1}
            compared += 1
            if got != want_merges:
                faults.append('%s: merges %s, expected %s' % (sheet_name, sorted(got)[:4], sorted(want_merges)[:4]))
            for label, sizes, got_sizes, rows in (('widths', widths, got_widths, False),
                                                  ('heights', heights, got_heights, True)):
                expected = sizes_after(sizes, axis, rows)
                compared += 1
                wrong = [at for at, size in expected.items() if got_sizes.get(at) != size]
                if wrong:
                    faults.append('%s: %s at %s: %s, expected %s' % (sheet_name, label, wrong[:3],
                                  [got_sizes.get(w) for w in wrong[:3]], [expected[w] for w in wrong[:3]]))
        elif not edited or place is None:
            compared += 1
            if got_merges != merges and not edited:
                faults.append('%s: merges changed on a sheet not edited' % sheet_name)
    if faults:
        failures.append('%s: %s' % (what, '; '.join(faults[:4])))

print('%d edits of %d workbooks with formulas read back by xlrd, %d refused (%s); %d skipped (first sheet '
      'names the operations cannot name)' % (checked, len(work) // len(EDITS) if work else 0, sum(refused.values()),
                                             ', '.join('%d %s' % (n, r) for r, n in refused.most_common()), skipped))
if cross_job:
    print('a block moved from %s to %s of %s' % (cross_job[1], cross_job[2], cross_job[0]))
for line in failures:
    print('  ' + line)
kc.compared(compared, 'values and ranges', faults=len(failures))
