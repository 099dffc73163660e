"""Whole-process peers of bench/xls_formats_bench, same run, the least of
three: a new workbook of 65,536 rows by 40 numbers written by kelmo convert
IN.csv OUT.xls, by xlwt, and by LibreOffice converting the CSV; 1,000
distinct cell formats saved by kelmo edit --new xls and by xlwt. Ratios
are against kelmo.

Usage: xls_formats_peers.py KELMO WORKDIR"""

import os
import shutil
import subprocess
import sys
import time

import xlwt

kelmo, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
ROWS, COLS, FORMATS = 65536, 40, 1000


def value(r, c):
    return ((r * COLS + c) % 1000) * 7 + 0.5


def least(run):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        run()
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    return best


source = os.path.join(work, 'values.csv')
with open(source, 'w') as f:
    for r in range(ROWS):
        f.write(','.join(repr(value(r, c)) for c in range(COLS)) + '\n')


def kelmo_values():
    subprocess.run([kelmo, 'convert', source, os.path.join(work, 'k.xls')], check=True)


def xlwt_values():
    book = xlwt.Workbook()
    sheet = book.add_sheet('Sheet1')
    for r in range(ROWS):
        for c in range(COLS):
            sheet.write(r, c, value(r, c))
    book.save(os.path.join(work, 'x.xls'))


def libreoffice_values():
    subprocess.run(['soffice', '--headless', '--convert-to', 'xls', '--outdir', os.path.join(work, 'lo'), source],
                   check=True, capture_output=True)


def colour(i):
    return (i * 2654435761) & 0xFFFFFF


def kelmo_formats():
    args = [kelmo, 'edit', '--new', 'xls', '-o', os.path.join(work, 'kf.xls')]
    for i in range(FORMATS):
        args += ['-e', 'format A%d fill=#%06X size=%d' % (i + 1, colour(i), 8 + i % 12)]
    subprocess.run(args, check=True)


def xlwt_formats():
    book = xlwt.Workbook(style_compression=2)
    sheet = book.add_sheet('Sheet1')
    for i in range(FORMATS):
        style = xlwt.XFStyle()
        style.font.height = 20 * (8 + i % 12)
        style.pattern.pattern = 1
        style.pattern.pattern_fore_colour = 8 + i % 56
        style.alignment.indent = i // 56 % 16
        sheet.write(i, 0, '', style)
    book.save(os.path.join(work, 'xf.xls'))


times = {'kelmo values': least(kelmo_values), 'xlwt values': least(xlwt_values)}
if shutil.which('soffice'):
    times['LibreOffice values'] = least(libreoffice_values)
times['kelmo formats'] = least(kelmo_formats)
times['xlwt formats'] = least(xlwt_formats)
for name, took in times.items():
    base = times['kelmo ' + name.split()[-1]]
    print('%-20s %8.3f s  %5.2f x kelmo' % (name, took, took / base))
