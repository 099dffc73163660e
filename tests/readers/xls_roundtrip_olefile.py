# kelmo-check
"""kelmo edit FILE.xls -o OUT.xls (no operation: a save through the
record-level workbook) for every corpus XLS that is a compound file with a
BIFF8 "Workbook" stream and no FilePass, in one kelmo batch:
- olefile lists the same storages and streams in OUT, and every stream but
  "Workbook" holds the bytes it held;
- the record walker (xls_walk) cuts both Workbook streams into substreams
  and finds them equal after the normalisations a save may make (MulRk and
  MulBlank split, ColInfo split up to column 255, Uncalced and DBCell
  dropped, DBCell, Index, Dimensions and lbPlyPos recomputed, extra Window1
  and Window2 groups dropped, the string table compared as its strings,
  formulas' records after their cell, cells and columns as maps, the record
  classes' own normalisations), and OUT's row blocks and ExtSST point where
  they say;
- xlrd opens OUT exactly when it opens FILE, with the same sheet names,
  visibility and every cell's type, value and XF index.
The other corpus XLS files (BIFF5 and older, protected) and the fuzzed ones
fail with status 1 and one line, or round-trip; `kelmo dump FILE records`
reads every one of them without a crash."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile')
import math
import os
import struct

import olefile
import xlrd

import xls_walk as xw
from xls_corpus_files import xls_files

kelmo = kc.kelmo()
corpus = kc.corpus()
scratch = kc.scratch_dir('kelmo-xls-save-')


def streams_of(path):
    with olefile.OleFileIO(path) as ole:
        entries = sorted('/'.join(e) for e in ole.listdir(streams=True, storages=True))
        data = {'/'.join(e): ole.openstream(e).read() for e in ole.listdir(streams=True, storages=False)}
    return entries, data


totals = {'records': 0, 'cells': 0, 'strings': 0, 'columns': 0}


def compare_streams(a, b):
    sa, sb = xw.substreams(a), xw.substreams(b)
    if len(sa) != len(sb):
        return ['%d substreams, %d written' % (len(sa), len(sb))]
    faults = []
    for (kind, name, ra), (kind2, name2, rb) in zip(sa, sb):
        where = 'globals' if kind == 'globals' else 'sheet %r' % name
        if (kind, name) != (kind2, name2):
            faults.append('%s: written as %r %r' % (where, kind2, name2))
            continue
        ka, ca, rowa, cola, stra = xw.normalised(kind, ra)
        kb, cb, rowb, colb, strb = xw.normalised(kind, rb)
        totals['records'] += len(ka)
        totals['cells'] += len(ca)
        totals['columns'] += len(cola)
        totals['strings'] += len(stra or ())
        if ka != kb:
            faults.append('%s: %s' % (where, xw.first_difference(ka, kb)))
        if ca != cb:
            keys = sorted(set(ca) | set(cb), key=lambda k: (k != k, k))
            bad = [k for k in keys if ca.get(k) != cb.get(k)]
            faults.append('%s: %d cells differ, first %r' % (where, len(bad), bad[0]))
        # A row the file gave no Row record gets one made for its cells.
        if any(rowa.get(r) != rowb.get(r) for r in rowa) or any(r not in rowa and r not in {k[0] for k in ca}
                                                                for r in rowb):
            faults.append('%s: rows differ' % where)
        if cola != colb:
            faults.append('%s: columns differ' % where)
        if stra != strb:
            faults.append('%s: shared strings differ (%s / %s)' % (where, stra is None or len(stra),
                                                                   strb is None or len(strb)))
        if kind in (0, 1):
            faults += ['%s: %s' % (where, f) for f in xw.row_blocks(b, rb)]
        if kind == 'globals':
            faults += xw.extsst_faults(rb)
    return faults


def xlrd_view(path):
    try:
        book = xlrd.open_workbook(path, formatting_info=True, logfile=open(os.devnull, 'w'))
    except Exception:
        return None
    view = []
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                t = sheet.cell_type(r, c)
                if t == xlrd.XL_CELL_EMPTY:
                    continue
                v = sheet.cell_value(r, c)
                if isinstance(v, float) and math.isnan(v):
                    v = 'nan'
                cells[(r, c)] = (t, v, sheet.cell_xf_index(r, c))
        view.append((sheet.name, sheet.visibility, cells))
    book.release_resources()
    return view


# Files xlrd cannot open that the save repairs, and why.
REPAIRED = {'45290.xls': 'the original compound file gives one sector to two chains',
            '57456.xls': 'the original SST counts more strings than its bytes hold'}

cases, others = [], []
for name, path, kind in xls_files(corpus):
    out = os.path.join(scratch, '%d.xls' % (len(cases) + len(others)))
    (cases if kind == 'plain' else others).append((name, path, out, kind))

jobs = [['edit', path, '-o', out] for _, path, out, _ in cases + others]
jobs += [['dump', path, 'records'] for _, path, _, _ in cases + others]
results = kc.batch(kelmo, jobs)
edits, dumps = results[:len(cases) + len(others)], results[len(cases) + len(others):]

faults = kc.Faults()
passed, failed = 0, []
for (name, path, out, kind), result in zip(cases, edits):
    fuzzed = 'clusterfuzz' in name
    if result.returncode != 0:
        reason = result.stderr.decode('utf-8', 'replace').strip()
        # Refused cleanly: a fuzzed file, or one no independent reader opens.
        if result.returncode == 1 and len(kc.lines(reason)) == 1 and (fuzzed or xlrd_view(path) is None):
            print('refused: %s: %s' % (name, reason))
            passed += 1
            continue
        failed.append('%s: status %d: %s' % (name, result.returncode, reason[-300:]))
        continue
    problems = []
    entries, data = streams_of(path)
    entries2, data2 = streams_of(out)
    if entries != entries2:
        problems.append('the compound file lists %r, written %r' % (entries, entries2))
    for key, value in data.items():
        if key.lower() != 'workbook' and data2.get(key) != value:
            problems.append('stream %s changed' % key)
    try:
        book = next(k for k in data if k.lower() == 'workbook')
        problems += compare_streams(data[book], data2[book])
    except (xw.Unwalkable, struct.error) as error:
        problems.append('walk: %s' % error)
    a, b = xlrd_view(path), xlrd_view(out)
    base = os.path.basename(name)
    if a is None and b is not None and base in REPAIRED:
        print('repaired: %s: xlrd opens only ours: %s' % (name, REPAIRED[base]))
    elif (a is None) != (b is None):
        problems.append('xlrd opens %s' % ('only the original' if b is None else 'only ours'))
    elif a != b:
        for (n1, v1, c1), (n2, v2, c2) in zip(a, b):
            if (n1, v1) != (n2, v2):
                problems.append('xlrd: sheet %r %d / %r %d' % (n1, v1, n2, v2))
            elif c1 != c2:
                bad = sorted(k for k in set(c1) | set(c2) if c1.get(k) != c2.get(k))
                problems.append('xlrd: sheet %r: %d cells differ, first %r: %r / %r'
                                % (n1, len(bad), bad[0], c1.get(bad[0]), c2.get(bad[0])))
                break
        if len(a) != len(b):
            problems.append('xlrd: %d sheets / %d' % (len(a), len(b)))
    if problems:
        failed.append('%s: %s' % (name, '; '.join(problems[:4])))
    else:
        passed += 1
print('round-tripped: %d of %d plain BIFF8 workbooks' % (passed, len(cases)))
print('compared: %(records)d kept records, %(cells)d cells, %(columns)d columns, %(strings)d shared strings' % totals)
for line in failed:
    faults.bad(line)

refused = 0
for (name, path, out, kind), result in zip(others, edits[len(cases):]):
    if result.returncode == 0:
        continue
    refused += 1
    lines = kc.lines(result.stderr)
    # Without a password, as kelmo decrypt answers: 3 for RC4 and RC4
    # CryptoAPI, 4 for XOR and what cannot be read; 1 for the rest.
    if kind.startswith('encrypted:'):
        expected = (3,) if kind[len('encrypted:'):] in ('RC4', 'RC4 CryptoAPI') else (4,)
    else:
        expected = (1,)
    # A fuzzed file whose compound file does not read: no workbook at all.
    if 'clusterfuzz' in name:
        expected += (1,)
    faults.check(result.returncode in expected and len(lines) == 1,
                 '%s (%s): status %d, %d lines' % (name, kind, result.returncode, len(lines)))
print('other XLS files: %d refused with one line, %d saved' % (refused, len(others) - refused))
for (name, path, out, kind), result in zip(cases + others, dumps):
    faults.check(result.returncode in (0, 1, 3, 4, 5) and b'Sanitizer' not in result.stderr,
                 '%s: dump records ended with status %d' % (name, result.returncode))
faults.finish(len(cases), 'workbooks')
