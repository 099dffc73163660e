"""Corpus XLS workbooks edited by kelmo (a sheet added with a number, a
text, a logical and an error, renamed and moved first; a width, a height,
gridlines off on the first sheet) open in LibreOffice: every OUT converts,
and LibreOffice's CSV of the new sheet shows the four values. The other
sheets' displayed values are compared with kelmo convert's CSV of OUT and
the count printed (LibreOffice recalculates formulas and shows built-in
dates in its locale's order, so they are not required to agree).

Usage: xls_edit_libreoffice.py KELMO WORKDIR
"""

import csv
import io
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import xlrd  # noqa: E402

import kelmo_check as kc  # noqa: E402
import xls_corpus_files as xcf  # noqa: E402

program, work = sys.argv[1], sys.argv[2]
corpus = kc.corpus()
plain = re.compile(r'^[A-Za-z][A-Za-z0-9_]*$')
quiet = open(os.devnull, 'w')

jobs, outs = [], []
for at, (name, path) in enumerate(xcf.plain_workbooks(corpus)):
    if at % 16:
        continue
    try:
        names = xlrd.open_workbook(path, logfile=quiet, on_demand=True).sheet_names()
    except Exception:
        continue
    if not all(plain.match(n) for n in names) or 'Renamed' in names:
        continue
    first = names[0]
    out = os.path.join(work, 'edited%d.xls' % at)
    ops = ['add-sheet Added', 'set Added!A1 12.5', 'set Added!B1 edited', 'set Added!C1 TRUE', 'set Added!D1 #N/A',
           'rename-sheet Added Renamed', 'move-sheet Renamed 0', 'width %s!B 50' % first,
           'height %s!2 30' % first, 'gridlines %s off' % first]
    args = ['edit', path, '-o', out]
    for op in ops:
        args += ['-e', op]
    jobs.append(args)
    outs.append((name, out))

faults = []
for (name, out), result in zip(outs, kc.batch(program, jobs)):
    if result.returncode != 0:
        faults.append('%s: kelmo edit: %s' % (name, result.stderr.decode('utf-8', 'replace').strip()[:200]))
outs = [(name, out) for name, out in outs if os.path.exists(out)]

try:
    converted = libreoffice.convert([out for _, out in outs], 'csv', os.path.join(work, 'lo'),
                                    filter_options='Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,'
                                                   'false,false,-1')
except libreoffice.PeerFailure as failure:
    kc.fail('LibreOffice: %s' % failure)


def rows(path):
    with open(path, encoding='utf-8', errors='replace', newline='') as f:
        return list(csv.reader(f))


equal = compared = 0
for name, out in outs:
    sheets = libreoffice.sheet_outputs(converted[os.path.abspath(out)])
    stem = os.path.splitext(converted[os.path.abspath(out)])[0]
    by_name = {path[len(stem) + 1:-4]: path for path in sheets}
    renamed = rows(by_name['Renamed']) if 'Renamed' in by_name else None
    # LibreOffice shows a Boolean cell of the General format as 1, as it
    # does the files other writers make.
    if not renamed or renamed[0][:4] not in (['12.5', 'edited', 'TRUE', '#N/A'], ['12.5', 'edited', '1', '#N/A']):
        faults.append('%s: LibreOffice shows the new sheet as %r' % (name, renamed[:1] if renamed else None))
        continue
    ours = kc.run(program, 'convert', out, os.path.join(work, 'k-%s.csv'))
    for sheet, path in by_name.items():
        mine = os.path.join(work, 'k-%s.csv' % sheet)
        if ours.returncode != 0 or not os.path.exists(mine):
            continue
        a, b = rows(mine), rows(path)
        for r in range(max(len(a), len(b))):
            ra = a[r] if r < len(a) else []
            rb = b[r] if r < len(b) else []
            for c in range(max(len(ra), len(rb))):
                x = ra[c] if c < len(ra) else ''
                y = rb[c] if c < len(rb) else ''
                if x or y:
                    compared += 1
                    equal += x == y
        os.remove(mine)

print('%d edited files opened in LibreOffice; displayed values equal kelmo convert in %d of %d cells'
      % (len(outs), equal, compared))
for line in faults:
    print('  ' + line)
kc.compared(len(outs), 'files', faults=len(faults))
