"""New XLS workbooks made by kelmo (edit --new xls without and with
operations, convert of a CSV) open in LibreOffice and gnumeric: both
convert every file, LibreOffice's XLSX export (read by openpyxl) holds the
values set, the formatted cell bold with its fill in its palette colour and
the date with its format, colours outside the palette exact, and ssconvert's
CSV shows the values. A few corpus workbooks with a palette of their own
or charts, given colours outside their palette: LibreOffice shows those
exactly and every other cell of the sheet with the colours it showed before.

Usage: xls_new_peers.py KELMO WORKDIR
"""

import csv
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import openpyxl  # noqa: E402

import kelmo_check as kc  # noqa: E402

program, work = sys.argv[1], sys.argv[2]
faults = []


def path(name):
    return os.path.join(work, name)


with open(path('in.csv'), 'w') as f:
    f.write('name,amount\nfirst,1.5\nsecond,-2\n')
made = [
    ('empty.xls', ['edit', '--new', 'xls', '-o', path('empty.xls')], {}),
    ('cells.xls', ['edit', '--new', 'xls', '-o', path('cells.xls'), '-e', 'set A1 12.5', '-e', 'set B1 edited',
                   '-e', 'set A2 45366', '-e', 'format A1 bold=1 fill=#FFFF00',
                   '-e', 'format A2 numfmt=yyyy-mm-dd', '-e', 'set C1 outside',
                   '-e', 'format C1 color=#123456 fill=#654321 border-top=thin:#ABCDEF'],
     {'A1': 12.5, 'B1': 'edited'}),
    ('csv.xls', ['convert', path('in.csv'), path('csv.xls')], {'A1': 'name', 'B2': 1.5, 'A3': 'second', 'B3': -2}),
]
for name, args, _ in made:
    result = kc.run(program, *args, text=True)
    if result.returncode != 0:
        faults.append('%s: kelmo: %s' % (name, result.stderr.strip()[:200]))


def rgb(colour):
    return (getattr(colour, 'rgb', None) or '')[-6:] if colour is not None else ''


def shown(cell):
    return rgb(cell.font.color), cell.fill.fill_type, rgb(cell.fill.fgColor)


# Corpus workbooks whose own Palette record or charts name palette entries.
import xls_corpus_files as xcf  # noqa: E402
import xls_walk as xw  # noqa: E402
import olefile  # noqa: E402
import re  # noqa: E402
import struct  # noqa: E402

OUTSIDE = ['123456', '654321']
corpus_edits = []
try:
    corpus = kc.corpus()
except SystemExit:
    corpus = None
for name, source in (xcf.plain_workbooks(corpus) if corpus else []):
    if len(corpus_edits) == 4:
        break
    # Two with a Palette record of their own, two with charts.
    try:
        with olefile.OleFileIO(source) as ole:
            stream = ole.openstream('Workbook').read()
        kinds = xw.substreams(stream)
    except Exception:
        continue
    numbers = {number for _, _, recs in kinds for _, number, _, _ in recs}
    first = kinds[1][1] if len(kinds) > 1 and kinds[1][0] == 0 else None
    if not first or not re.match(r'^[A-Za-z][A-Za-z0-9_]*$', first):
        continue
    charted = any(dt == 0x20 for dt, _, _ in kinds[1:]) or 0x1007 in numbers
    kind = 'chart' if charted else 'palette' if 0x0092 in numbers else None
    if not kind or sum(1 for edit in corpus_edits if edit[4] == kind) == 2:
        continue
    # A cell past the sheet's rows: no rich text of its own shows over its font.
    dims = [body for _, number, body, _ in kinds[1][2] if number == 0x0200 and len(body) >= 8]
    ref = 'B%d' % ((struct.unpack_from('<I', dims[0], 4)[0] if dims else 0) + 2)
    out = path('edited-%d.xls' % len(corpus_edits))
    result = kc.run(program, 'edit', source, '-o', out, '-e',
                    'format %s!%s color=#%s fill=#%s' % (first, ref, OUTSIDE[0], OUTSIDE[1]), text=True)
    if result.returncode != 0:
        faults.append('%s: kelmo: %s' % (name, result.stderr.strip()[:200]))
        continue
    corpus_edits.append((name, source, out, ref, kind))

files = [path(name) for name, _, _ in made if os.path.exists(path(name))]
files += [f for _, source, out, _, _ in corpus_edits for f in (source, out)]
try:
    converted = libreoffice.convert(files, 'xlsx', path('lo'))
except libreoffice.PeerFailure as failure:
    kc.fail('LibreOffice: %s' % failure)
for name, _, want in made:
    target = converted.get(os.path.abspath(path(name)))
    if not target or not os.path.exists(target):
        faults.append('%s: LibreOffice did not convert it' % name)
        continue
    sheet = openpyxl.load_workbook(target).worksheets[0]
    for ref, value in want.items():
        if sheet[ref].value != value:
            faults.append('%s: LibreOffice reads %s as %r, expected %r' % (name, ref, sheet[ref].value, value))
    if name == 'cells.xls':
        a1, a2 = sheet['A1'], sheet['A2']
        if not a1.font.b or a1.fill.fill_type != 'solid' or (a1.fill.fgColor.rgb or '')[-6:] != 'FFFF00':
            faults.append('cells.xls: A1 bold %s fill %s %s' % (a1.font.b, a1.fill.fill_type, a1.fill.fgColor.rgb))
        if a2.number_format.lower().replace('\\', '') != 'yyyy-mm-dd':
            faults.append('cells.xls: A2 format %r' % a2.number_format)
        c1 = sheet['C1']
        got = (rgb(c1.font.color), rgb(c1.fill.fgColor), rgb(c1.border.top.color))
        if got != ('123456', '654321', 'ABCDEF'):
            faults.append('cells.xls: C1 text, fill and border colours %s, expected 123456, 654321, ABCDEF' % (got,))

exact = 0
for name, source, out, ref, _ in corpus_edits:
    before_path, after_path = converted.get(os.path.abspath(source)), converted.get(os.path.abspath(out))
    if not before_path or not after_path or not os.path.exists(before_path) or not os.path.exists(after_path):
        faults.append('%s: LibreOffice did not convert it or its edit' % name)
        continue
    before = openpyxl.load_workbook(before_path).worksheets[0]
    after = openpyxl.load_workbook(after_path).worksheets[0]
    moved = []
    for row in before.iter_rows():
        for cell in row:
            if cell.coordinate != ref and shown(cell) != shown(after[cell.coordinate]):
                moved.append('%s %s became %s' % (cell.coordinate, shown(cell), shown(after[cell.coordinate])))
    got = (rgb(after[ref].font.color), rgb(after[ref].fill.fgColor))
    if got != tuple(OUTSIDE):
        faults.append('%s: %s text and fill %s, expected %s' % (name, ref, got, tuple(OUTSIDE)))
    elif not moved:
        exact += 1
    if moved:
        faults.append('%s: %d cells changed colour: %s' % (name, len(moved), '; '.join(moved[:3])))
print('%d of %d corpus workbooks show the colours outside their palette exactly and keep every other colour'
      % (exact, len(corpus_edits)))
for name, _, _, ref, kind in corpus_edits:
    print('  %s (%s, %s)' % (name, kind, ref))

ssconvert = shutil.which('ssconvert')
if ssconvert:
    for name, _, want in made:
        target = path(name + '.csv')
        p = subprocess.run([ssconvert, path(name), target], capture_output=True, timeout=120)
        if p.returncode != 0 or not os.path.exists(target):
            faults.append('%s: ssconvert: %s' % (name, p.stderr.decode('utf-8', 'replace').strip()[:200]))
            continue
        with open(target, newline='') as f:
            rows = list(csv.reader(f))
        for ref, value in want.items():
            r, c = int(ref[1:]) - 1, ord(ref[0]) - ord('A')
            got = rows[r][c] if r < len(rows) and c < len(rows[r]) else None
            if got is None or (got != value and (not isinstance(value, float) or float(got) != value)
                               and str(value) != got):
                faults.append('%s: gnumeric shows %s as %r, expected %r' % (name, ref, got, value))
    print('gnumeric: %d files converted' % len(made))
else:
    print('ssconvert is not installed: gnumeric not compared')

print('%d new XLS files opened in LibreOffice' % len(files))
for line in faults:
    print('  ' + line)
kc.compared(len(made) + len(corpus_edits), 'files', faults=len(faults))
