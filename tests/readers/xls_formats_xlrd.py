# kelmo-check
"""The formats of corpus XLS workbooks against xlrd's (formatting_info):
every cell's format index (kelmo dump FILE cells, format=) is xlrd's
xf_index, and every XF's font (name, size, bold, italic, underline, colour)
and number format code (kelmo dump FILE styles) equal xlrd's font_list and
format_map, for the codes the file defines. Every fourth file under the
sanitizers' time; KELMO_XLS_ALL=1 takes every file xlrd opens."""

import kelmo_check as kc
kc.need_modules('xlrd')
import os, re, xlrd

import xls_corpus_files as xcf
from xls_xlrd_cells import col_name

corpus = kc.corpus()
program = kc.kelmo()
every = 1 if os.environ.get('KELMO_XLS_ALL') else 4
quiet = open(os.devnull, 'w')
UNDERLINES = {0: 0, 1: 1, 2: 2, 0x21: 3, 0x22: 4}

work = []
for at, (name, path) in enumerate(xcf.plain_workbooks(corpus)):
    if at % every:
        continue
    try:
        book = xlrd.open_workbook(path, logfile=quiet, formatting_info=True)
    except Exception:
        continue
    work.append((name, path, book))

jobs = []
for _, path, _ in work:
    jobs += [['dump', path, 'cells'], ['dump', path, 'styles']]
results = kc.batch(program, jobs)

field = re.compile(r'(\w[\w-]*)=("(?:[^"\\]|\\.)*"|\S+)')
failures, compared, equal = [], 0, 0
for index, (name, path, book) in enumerate(work):
    cells, styles = results[2 * index], results[2 * index + 1]
    if cells.returncode or styles.returncode:
        failures.append('%s: dump failed' % name)
        continue
    faults = []

    def check(what, ours, theirs):
        global compared, equal
        compared += 1
        if ours == theirs:
            equal += 1
        elif len(faults) < 4:
            faults.append('%s: ours %r, xlrd %r' % (what, ours, theirs))

    # Cell format indexes.
    sheet = None
    for line in cells.stdout.decode('utf-8', 'replace').splitlines():
        if line.startswith('# sheet '):
            sheet = book.sheet_by_name(line[8:])
            continue
        ref, _, rest = line.partition(' ')
        m = re.match(r'([A-Z]+)(\d+)$', ref)
        fmt = re.search(r' format=(\d+)', line)
        if not m or not fmt or sheet is None:
            continue
        col = 0
        for ch in m.group(1):
            col = col * 26 + ord(ch) - 64
        row = int(m.group(2)) - 1
        col -= 1
        if row < sheet.nrows and col < sheet.ncols and sheet.cell_type(row, col) != xlrd.XL_CELL_EMPTY:
            check('%s!%s xf' % (sheet.name, ref), int(fmt.group(1)), sheet.cell_xf_index(row, col))
    # XF fonts and number formats. Bold is the weight (xlrd's bold is the
    # redundant flag bit, which some writers leave clear on bold fonts).
    for line in styles.stdout.decode('utf-8', 'replace').splitlines():
        if not line.startswith('xf '):
            continue
        number = int(line.split()[1])
        if number >= len(book.xf_list):
            continue
        values = {k: v for k, v in field.findall(line)}
        xf = book.xf_list[number]
        if 'font' in values and xf.font_index < len(book.font_list):
            font = book.font_list[xf.font_index]
            check('xf %d font' % number, (values['font'].strip('"'), float(values['size']), values['bold'] == '1',
                                          values['italic'] == '1', int(values['underline'])),
                  (font.name, font.height / 20.0, font.weight >= 700, bool(font.italic),
                   UNDERLINES.get(font.underline_type, 0)))
            rgb = book.colour_map.get(font.colour_index)
            if rgb:
                check('xf %d font colour' % number, values['colour'][:6], '%02X%02X%02X' % rgb)
        code = book.format_map.get(xf.format_key)
        if code and code.format_str is not None and xf.format_key >= 50:
            ours = values.get('numfmt', 'General')
            ours = ours[1:-1].replace('\\"', '"').replace('\\\\', '\\') if ours.startswith('"') else ours
            check('xf %d numfmt %d' % (number, xf.format_key), ours, code.format_str)
    if faults:
        failures.append('%s: %s' % (name, '; '.join(faults)))

print('%d files; %d of %d format facts equal xlrd' % (len(work), equal, compared))
for line in failures:
    print('  ' + line)
kc.compared(compared, 'format facts', faults=len(failures))
