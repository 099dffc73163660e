# kelmo-check
"""Formulas typed into an XLS workbook and saved, read back by xlrd.

- gen-xlsx-formulas-lo.xls with every formula of its expected JSON typed in
  afresh: xlrd reads, as each formula's stored result, the value kelmo's
  own recalculation of OUT gives (convert --recalc --raw).
- An edit of a value: the formulas reading it, directly or through another,
  store their new results; a text result of 32,767 characters is stored in
  a String record with its Continue records.
- A formula without a BIFF8 token form is refused: status 1, one line with
  the operation and the reason, and OUT is not written."""

import kelmo_check as kc
kc.need_modules('xlrd')
import csv, glob, json, math, os, re, xlrd

corpus = kc.corpus('generated/gen-xlsx-formulas-lo.xls')
program = kc.kelmo()
scratch = kc.scratch_dir('kelmo-xls-formulas-')
source = os.path.join(corpus, 'generated', 'gen-xlsx-formulas-lo.xls')
expected = json.load(open(source + '.expected.json', encoding='utf-8'))
problems, compared = [], 0


def sheet_word(sheet):
    return sheet if re.match(r'^[A-Za-z_][A-Za-z0-9_.]*$', sheet) else "'" + sheet.replace("'", "''") + "'"


def xlrd_value(cell):
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return ('error', xlrd.error_text_from_code.get(cell.value, '?'))
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return ('logical', bool(cell.value))
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return ('number', float(cell.value))
    return ('text', cell.value)


def same(stored, raw):
    kind, value = stored
    # A circular reference: BIFF8 has no error of its own for it.
    if raw == '#CIRC!':
        return kind == 'error'
    if kind == 'number':
        try:
            number = float(raw)
        except ValueError:
            return False
        return value == number or math.isclose(value, number, rel_tol=1e-12, abs_tol=1e-300)
    if kind == 'logical':
        return raw in (('TRUE', '1') if value else ('FALSE', '0'))
    return value == raw


def cell_index(ref):
    m = re.match(r'^([A-Z]+)(\d+)$', ref)
    col = 0
    for c in m.group(1):
        col = col * 26 + ord(c) - 64
    return int(m.group(2)) - 1, col - 1


# 1. Every formula of the generated workbook typed afresh, in rounds: a
# refused one (its reason noted) is dropped and the rest typed again.
cells = [c for c in expected['cells'] if c.get('formula')]
pending = list(cells)
refused = []
out = os.path.join(scratch, 'typed.xls')
for _ in range(len(cells) + 1):
    if os.path.exists(out):
        os.remove(out)
    args = ['edit', source, '-o', out]
    for c in pending:
        args += ['-e', 'set %s!%s %s' % (sheet_word(c['sheet']), c['cell'], c['formula'])]
    result = kc.run(program, *args, text=True)
    if result.returncode == 0:
        break
    m = re.match(r"^kelmo edit: operation (\d+) '(.*)': (.+)$", result.stderr.strip())
    if result.returncode != 1 or not m:
        kc.fail('typing the formulas: status %d, %r' % (result.returncode, result.stderr.strip()[:300]))
    if os.path.exists(out):
        problems.append('OUT written though operation %s was refused' % m.group(1))
    refused.append((pending.pop(int(m.group(1)) - 1), m.group(3)))
raw_dir = os.path.join(scratch, 'raw')
os.makedirs(raw_dir)
kc.run(program, 'convert', out, os.path.join(raw_dir, '%s.csv'), '--recalc', '--raw')
raw = {}
for path in glob.glob(os.path.join(raw_dir, '*.csv')):
    with open(path, newline='', encoding='utf-8') as f:
        raw[os.path.basename(path)[:-4]] = list(csv.reader(f))
book = xlrd.open_workbook(out)
for c in pending:
    row, col = cell_index(c['cell'])
    stored = xlrd_value(book.sheet_by_name(c['sheet']).cell(row, col))
    rows = raw.get(c['sheet'], [])
    ours = rows[row][col] if row < len(rows) and col < len(rows[row]) else ''
    compared += 1
    if not same(stored, ours):
        problems.append('%s!%s %s: stored %r, our recalculation %r' % (c['sheet'], c['cell'], c['formula'], stored,
                                                                        ours))
print('%d of %d formulas typed afresh and stored; refused:' % (len(pending), len(cells)))
for c, reason in refused:
    print('  %s!%s %s: %s' % (c['sheet'], c['cell'], c['formula'], reason))

# 2. A value edited: its readers store their new results; a long text.
edited = os.path.join(scratch, 'edited.xls')
long_text = os.path.join(scratch, 'long.xls')
jobs = [
    ['edit', source, '-o', edited, '-e', 'set Data!A1 1000', '-e', 'set Data!Z1 =Math!B2*2'],
    ['edit', source, '-o', long_text, '-e', 'set Data!Z1 =REPT("ab",16383)&"c"', '-e', 'set Data!Z2 =LEN(Z1)'],
]
for job, result in zip(jobs, kc.batch(program, jobs)):
    if result.returncode != 0:
        problems.append('%s: status %d %s' % (job[4:], result.returncode, result.stderr.decode()[:200]))
if os.path.exists(edited):
    data = xlrd.open_workbook(edited).sheet_by_name('Data')
    math_sheet = xlrd.open_workbook(edited).sheet_by_name('Math')
    # Math!B2 is SUM(Data!A1:A10): 131.75 with A1 = 3.
    for what, got, want in (('Math!B2', math_sheet.cell(1, 1).value, 131.75 - 3 + 1000),
                            ('Data!Z1', data.cell(0, 25).value, 2 * (131.75 - 3 + 1000))):
        compared += 1
        if got != want:
            problems.append('after Data!A1 was edited, %s stores %r, not %r' % (what, got, want))
if os.path.exists(long_text):
    data = xlrd.open_workbook(long_text).sheet_by_name('Data')
    compared += 2
    if data.cell(0, 25).value != 'ab' * 16383 + 'c':
        problems.append('the 32,767-character result reads back as %d characters' % len(data.cell(0, 25).value))
    if data.cell(1, 25).value != 32767:
        problems.append('LEN of the long result stores %r' % data.cell(1, 25).value)

# 3. Refusals: nothing written, the operation and the reason on one line.
refusals = [
    ('=SUM(Numbers)', 'no BIFF8 token form'),
    ('=SUM(1,,2)', 'no BIFF8 token form'),
    ('=A100000', 'outside a BIFF8 sheet'),
    ('="%s"' % ('x' * 256), 'at most 255'),
    ('=SUM(Data!A1:A2 Data!C1:C2)', 'cannot be stored in BIFF8'),
    ('=SUM((Data!A1:A2,Data!A5:A6))', 'cannot be stored in BIFF8'),
    # A span of sheets, another workbook's sheet, a sheet that is not there:
    # never stored as #REF!.
    ("=SUM('Data:My Sheet'!A1:A1)", 'a sheet this workbook does not have'),
    ("='[1]Data'!A1", 'a sheet this workbook does not have'),
    ('=Nowhere!A1*2', 'a sheet this workbook does not have'),
]
jobs = []
for i, (formula, _) in enumerate(refusals):
    jobs.append(['edit', source, '-o', os.path.join(scratch, 'refused%d.xls' % i), '-e', 'set Data!Z1 1',
                 '-e', 'set Data!Z2 ' + formula])
for i, ((formula, reason), result) in enumerate(zip(refusals, kc.batch(program, jobs))):
    compared += 1
    error = result.stderr.decode('utf-8', 'replace').strip()
    where = "operation 2 'set Data!Z2 %s'" % formula
    if result.returncode != 1 or '\n' in error or where not in error or reason not in error:
        problems.append('%s: status %d, %r' % (formula[:40], result.returncode, error[:200]))
    if os.path.exists(os.path.join(scratch, 'refused%d.xls' % i)):
        problems.append('%s: OUT was written' % formula[:40])

for line in problems:
    print('  ' + line)
kc.compared(compared, 'stored results and refusals', faults=len(problems))
