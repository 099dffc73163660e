"""New XLS workbooks made by kelmo (edit --new xls without and with
operations, convert of a CSV) open in LibreOffice and gnumeric: both
convert every file, LibreOffice's XLSX export (read by openpyxl) holds the
values set, the formatted cell bold with its fill in its palette colour and
the date with its format, and ssconvert's CSV shows the values.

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
                   '-e', 'format A2 numfmt=yyyy-mm-dd'],
     {'A1': 12.5, 'B1': 'edited'}),
    ('csv.xls', ['convert', path('in.csv'), path('csv.xls')], {'A1': 'name', 'B2': 1.5, 'A3': 'second', 'B3': -2}),
]
for name, args, _ in made:
    result = kc.run(program, *args, text=True)
    if result.returncode != 0:
        faults.append('%s: kelmo: %s' % (name, result.stderr.strip()[:200]))

files = [path(name) for name, _, _ in made if os.path.exists(path(name))]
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
kc.compared(len(made), 'files', faults=len(faults))
