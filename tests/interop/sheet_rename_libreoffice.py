"""A workbook made by openpyxl (Data, a hidden Hidden, Calc whose formulas
name Data plainly, quoted and in ranges, and Other) edited by kelmo: Data
renamed to "Q1 Sales", a sheet added, Calc moved first, Other deleted. The
sheet names and states are read back by openpyxl, and LibreOffice's CSV of
every sheet shows Calc's formulas recalculated to kelmo convert's values
(the renamed sheet still named, no #REF!). Names a spreadsheet program
refuses are refused by kelmo edit.

Usage: sheet_rename_libreoffice.py KELMO WORKDIR
"""

import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import openpyxl  # noqa: E402

import kelmo_check as kc  # noqa: E402

program, work = sys.argv[1], sys.argv[2]
source = os.path.join(work, 'sheets.xlsx')
book = openpyxl.Workbook()
data = book.active
data.title = 'Data'
for r, v in enumerate((3, 5, 7), start=1):
    data.cell(r, 1, v)
hidden = book.create_sheet('Hidden')
hidden.sheet_state = 'hidden'
hidden['A1'] = 100
calc = book.create_sheet('Calc')
calc['A1'] = '=Data!A1*2'
calc['A2'] = "='Data'!A2+Hidden!A1"
calc['A3'] = '=SUM(Data!A1:A3)'
calc['A4'] = '=Other!A1&"-"&Data!A3'
book.create_sheet('Other')['A1'] = 'o'
book.save(source)

faults = []
out = os.path.join(work, 'edited.xlsx')
result = kc.run(program, 'edit', source, '-o', out, '-e', "rename-sheet Data Q1_Sales", '-e', 'add-sheet Fresh',
                '-e', 'move-sheet Calc 0', '-e', 'delete-sheet Other')
if result.returncode != 0:
    kc.fail('kelmo edit: %s' % result.stderr.decode('utf-8', 'replace'))
for bad in ('a:b', '[x]', "'x'", 'n' * 32, 'calc'):
    refused = kc.run(program, 'edit', source, '-o', os.path.join(work, 'bad.xlsx'), '-e', 'rename-sheet Data ' + bad)
    if refused.returncode == 0:
        faults.append('rename-sheet to %r was not refused' % bad)

again = openpyxl.load_workbook(out)
got = [(s.title, s.sheet_state) for s in again.worksheets]
want = [('Calc', 'visible'), ('Q1_Sales', 'visible'), ('Hidden', 'hidden'), ('Fresh', 'visible')]
if got != want:
    faults.append('openpyxl reads the sheets as %r, not %r' % (got, want))
formulas = [again['Calc']['A%d' % r].value for r in range(1, 4)]
if any('Data' in f for f in formulas) or not all('Q1_Sales' in f for f in formulas):
    faults.append('the formulas name %r' % formulas)

try:
    converted = libreoffice.convert([out], 'csv', os.path.join(work, 'lo'),
                                    filter_options='Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,'
                                                   'false,false,-1')
except libreoffice.PeerFailure as failure:
    kc.fail('LibreOffice: %s' % failure)
sheets = libreoffice.sheet_outputs(converted[os.path.abspath(out)])
stem = os.path.splitext(converted[os.path.abspath(out)])[0]
by_name = {path[len(stem) + 1:-4]: path for path in sheets}
if sorted(by_name) != sorted(n for n, _ in want):
    faults.append('LibreOffice reads the sheets %r' % sorted(by_name))
with open(by_name.get('Calc', os.devnull), encoding='utf-8', newline='') as f:
    theirs = [row[0] if row else '' for row in csv.reader(f)]
ours = kc.run(program, 'convert', out, os.path.join(work, 'k-%s.csv'))
mine_path = os.path.join(work, 'k-Calc.csv')
mine = []
if ours.returncode == 0 and os.path.exists(mine_path):
    with open(mine_path, encoding='utf-8', newline='') as f:
        mine = [row[0] if row else '' for row in csv.reader(f)]
print('LibreOffice: %r; kelmo: %r' % (theirs[:4], mine[:4]))
if theirs[:3] != ['6', '105', '15']:
    faults.append('LibreOffice recalculates Calc to %r' % theirs[:3])
if mine[:3] != theirs[:3]:
    faults.append('kelmo convert gives %r, LibreOffice %r' % (mine[:3], theirs[:3]))
for line in faults:
    print('  ' + line)
kc.compared(1, 'files', faults=len(faults))
