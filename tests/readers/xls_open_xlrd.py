# kelmo-check
"""Every corpus XLS file xlrd opens without a password: kelmo text --json
equals xlrd (1.2.0) sheet by sheet: the sheet names in order and their
visibility, and every TEXT, NUMBER, DATE, BOOLEAN and ERROR cell with the
same kind and value (text equal, numbers equal bit for bit, logicals, error
texts), no other cell; formula cells through their stored results. The
files xlrd refuses open or fail with status 1, never a crash. Every fourth
file under the sanitizers' time; KELMO_XLS_ALL=1 takes every file."""

import kelmo_check as kc
kc.need_modules('xlrd')
import json, os, xlrd

import xls_corpus_files as xcf
from xls_xlrd_cells import xlrd_sheets, cell_faults

corpus = kc.corpus()
program = kc.kelmo()

opened, compared, equal, failures, refused = 0, 0, 0, [], []
work = []
every = 1 if os.environ.get('KELMO_XLS_ALL') else 4
quiet = open(os.devnull, 'w')
for at, (name, path, kind) in enumerate(xcf.xls_files(corpus)):
    if kind.startswith('encrypted') or kind == 'FilePass':
        continue
    try:
        book = xlrd.open_workbook(path, logfile=quiet)
    except Exception as error:
        refused.append((name, path, str(error)[:60]))
        continue
    if kind != 'plain' or at % every:
        # A BIFF5 "Book" workbook: xls_biff5_xlrd.py compares those.
        continue
    work.append((name, path, xlrd_sheets(book)))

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
        n, same = cell_faults(sheet_name, cells, ours, faults)
        compared += n
        equal += same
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
