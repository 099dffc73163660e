# kelmo-check
"""BIFF5 workbooks against xlrd (1.2.0, which reads them): every corpus
workbook xlrd calls BIFF5 and small ones built here in several code pages
(Windows-1250 to 1253, Shift-JIS, Mac Roman by both its numbers), with
text, numbers, dates, logicals, errors, formulas with stored results,
several sheets and a hidden one.
- kelmo text --json equals xlrd sheet by sheet and cell by cell (the rules
  of xls_open_xlrd.py);
- dump cells gives each cell xlrd's xf_index, and dump styles each XF's
  font (name, size, bold, italic) and the workbook's own number formats;
- find finds a text, convert to CSV writes the values text shows;
- saving as XLS (edit -o, convert) is refused with status 1 and
  "BIFF5 workbooks are not written", and writes nothing."""

import csv
import io
import json
import os
import re

import kelmo_check as kc
kc.need_modules('xlrd')
import xlrd

import biff5_build as b5
import xls_corpus_files as xcf
from xls_xlrd_cells import xlrd_sheets, cell_faults

program = kc.kelmo()
work = kc.scratch_dir('kelmo-biff5-')

# Built workbooks: (name, code page, texts in it).
TEXTS = {
    1252: ['Café €', 'naïve – “quoted”'],
    1250: ['Łódź', 'Příliš žluťoučký'],
    1251: ['Привет', 'Ёлка'],
    1253: ['Αθήνα', 'Ωμέγα'],
    932: ['日本語', 'ｶﾀｶﾅ'],
    10000: ['été', 'Ñandú'],
    32768: ['Zürich', 'ça'],
}


def built_book(codepage, texts):
    first, second = texts
    # xlrd counts a String record's characters where the record counts
    # bytes: a double-byte result would not read there.
    result = first + '!' if codepage != 932 else 'result!'
    values = [
        ('label', 0, 0, first, 15), ('rstring', 0, 1, second, 15), ('number', 1, 0, -0.125, 15),
        ('rk', 1, 1, 42, 15), ('number', 2, 0, 45366.5, 16), ('bool', 3, 0, True, 15), ('bool', 3, 1, False, 15),
        ('error', 4, 0, '#DIV/0!', 15), ('error', 4, 1, '#N/A', 15), ('fnumber', 5, 0, 2.5, 15),
        ('ftext', 5, 1, result, 15), ('fbool', 6, 0, True, 15), ('ferror', 6, 1, '#VALUE!', 15),
        ('ftext', 7, 0, '', 15), ('blank', 7, 1, None, 15), ('number', 8, 2, 1234.5, 17),
    ]
    sheets = [(first[:20], 0, values), ('Hidden ' + second[:10], 1, [('label', 0, 0, second, 15)]),
              ('Third', 0, [('rk', 2, 3, 7, 15)])]
    fonts = [(200, False, False, 'Arial'), (240, True, False, 'Verdana'), (200, False, True, 'Courier'),
             (200, False, False, 'Skipped'), (280, True, True, first[:10])]
    formats = [(164, '#,##0.00 "%s"' % second[:5]), (165, 'yyyy-mm-dd')]
    data = b5.book(codepage, sheets, fonts=fonts, formats=formats, xfs=[(0, 0), (1, 165), (5, 164)],
                   date1904=codepage == 10000)
    path = os.path.join(work, 'cp%d.xls' % codepage)
    with open(path, 'wb') as f:
        f.write(data)
    return path


books = []
corpus = kc.corpus_dir()
if kc.available(corpus):
    quiet = open(os.devnull, 'w')
    for name, path, kind in xcf.xls_files(corpus):
        if kind != 'no Workbook stream':
            continue
        try:
            if xlrd.open_workbook(path, logfile=quiet, on_demand=True).biff_version == 50:
                books.append((name, path))
        except Exception:
            continue
    if not books:
        kc.fail('no BIFF5 workbook in the corpus (testEXCEL_5.xls is one)')
for codepage, texts in TEXTS.items():
    books.append(('built cp%d' % codepage, built_book(codepage, texts)))

faults = []
compared = 0
shown = {}
jobs = []
for at, (name, path) in enumerate(books):
    jobs += [['text', '--json', path], ['dump', path, 'cells'], ['dump', path, 'styles'],
             ['convert', path, os.path.join(work, 'out%d.csv' % at)]]
results = kc.batch(program, jobs)
CELL = re.compile(r'^([A-Z]+[0-9]+) type=\S+ format=(\d+) ')
for at, (name, path) in enumerate(books):
    text, cells, styles, converted = results[4 * at:4 * at + 4]
    for what, result in (('text', text), ('dump cells', cells), ('dump styles', styles), ('convert', converted)):
        if result.returncode != 0:
            faults.append('%s: %s: status %d: %s' % (name, what, result.returncode, result.stderr.decode()[:200]))
    if text.returncode != 0 or cells.returncode != 0 or styles.returncode != 0:
        continue
    book = xlrd.open_workbook(path, formatting_info=True, logfile=open(os.devnull, 'w'))
    want = xlrd_sheets(book)
    got = json.loads(text.stdout)['sheets']
    shown[name] = got
    names = [(s['name'], s['state']) for s in got]
    compared += 1
    if names != [(n, s) for n, s, _ in want]:
        faults.append('%s: sheets %s, xlrd %s' % (name, names, [(n, s) for n, s, _ in want]))
        continue
    for sheet, (sheet_name, _, xcells) in zip(got, want):
        ours = {c['ref']: (c['kind'], c['value']) for c in sheet['cells']}
        mine = []
        n, same = cell_faults(sheet_name, xcells, ours, mine)
        compared += n
        faults += ['%s: %s' % (name, m) for m in mine]

    # Each cell's format index is xlrd's xf_index.
    sheet_at = -1
    for line in cells.stdout.decode().splitlines():
        if line.startswith('# sheet '):
            sheet_at += 1
            continue
        m = CELL.match(line)
        if not m:
            continue
        ref, index = m.group(1), int(m.group(2))
        col = 0
        for ch in re.match(r'[A-Z]+', ref).group(0):
            col = col * 26 + ord(ch) - 64
        row = int(re.search(r'[0-9]+', ref).group(0)) - 1
        sheet = book.sheet_by_index(sheet_at)
        compared += 1
        if row >= sheet.nrows or col - 1 >= sheet.ncols or sheet.cell_xf_index(row, col - 1) != index:
            faults.append('%s: sheet %d %s format %d, xlrd %s' % (
                name, sheet_at, ref, index,
                sheet.cell_xf_index(row, col - 1) if row < sheet.nrows and col - 1 < sheet.ncols else 'no cell'))

    # Each XF's font and the workbook's own number formats.
    for line in styles.stdout.decode().splitlines():
        m = re.match(r'^xf (\d+) .*?numfmt=("(?:[^"\\]|\\.)*"|General) numfmt-id=(\d+)(?: font=("(?:[^"\\]|\\.)*") '
                     r'size=(\S+) bold=(\d) italic=(\d))?', line)
        if not m:
            continue
        index = int(m.group(1))
        if index >= len(book.xf_list):
            faults.append('%s: xf %d past xlrd\'s %d' % (name, index, len(book.xf_list)))
            continue
        x = book.xf_list[index]
        compared += 1
        if x.format_key >= 164:
            code = json.loads(m.group(2)) if m.group(2) != 'General' else 'General'
            if code != book.format_map[x.format_key].format_str:
                faults.append('%s: xf %d format %r, xlrd %r' % (name, index, code,
                                                                 book.format_map[x.format_key].format_str))
        f = book.font_list[x.font_index] if x.font_index < len(book.font_list) else None
        if f is None or m.group(4) is None:
            continue
        ours = (json.loads(m.group(4)), float(m.group(5)), m.group(6) == '1', m.group(7) == '1')
        # Bold is the weight (xlrd's bold is the redundant flag bit).
        theirs = (f.name, f.height / 20.0, f.weight >= 700, bool(f.italic))
        if ours != theirs:
            faults.append('%s: xf %d font %r, xlrd %r' % (name, index, ours, theirs))

    # The CSV holds the displayed texts of the first sheet.
    first = got[0]['rows']
    csv_path = os.path.join(work, 'out%d.csv' % at)
    if converted.returncode == 0 and os.path.exists(csv_path):
        with open(csv_path, encoding='utf-8', newline='') as f:
            rows = [r for r in csv.reader(f)]

        def trimmed(table):
            out = [list(r) for r in table]
            for r in out:
                while r and r[-1] == '':
                    r.pop()
            while out and not out[-1]:
                out.pop()
            return out
        compared += 1
        if trimmed(rows) != trimmed(first):
            faults.append('%s: CSV %r, text %r' % (name, trimmed(rows)[:3], trimmed(first)[:3]))

# find and the refused saves, one batch.
checks = []
jobs = []
out = os.path.join(work, 'saved.xls')
for name, path in books:
    target = next((c for s in shown.get(name, []) for c in s['cells'] if c['kind'] == 'text' and c['value'].strip()),
                  None)
    checks.append((name, path, target))
    jobs += [['find', path, target['value'] if target else 'x'], ['edit', path, '-o', out], ['convert', path, out]]
results = kc.batch(program, jobs)
for at, (name, path, target) in enumerate(checks):
    found, edited, saved = results[3 * at:3 * at + 3]
    compared += 1
    if target and (found.returncode != 0 or ('\t%s\t' % target['ref']) not in found.stdout.decode()):
        faults.append('%s: find %r: status %d %r' % (name, target['value'], found.returncode, found.stdout[:200]))
    for what, result in (('edit -o', edited), ('convert to .xls', saved)):
        compared += 1
        if result.returncode != 1 or b'BIFF5 workbooks are not written' not in result.stderr:
            faults.append('%s: %s: status %d: %r' % (name, what, result.returncode, result.stderr[:200]))
    if os.path.exists(out):
        faults.append('%s: a refused save wrote %s' % (name, out))
        os.remove(out)

print('%d BIFF5 workbooks (%d from the corpus)' % (len(books), sum(1 for n, _ in books if not n.startswith('built'))))
for line in faults:
    print('  ' + line)
kc.compared(compared, 'values, formats and answers', faults=len(faults))
