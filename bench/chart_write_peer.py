#!/usr/bin/python3
"""Peer of bench/chart_write_bench.cpp: openpyxl writes a bar chart of 50
series by 1,000 categories (the same data) into a new workbook with its
cells and saves it; the best of five runs, in ms. With a path, first writes
the 300-page DOCX chart_write_bench reads ($KELMO_BENCH_DOCX) there.

    /usr/bin/python3 bench/chart_write_peer.py [/tmp/bench-300-pages.docx]
"""

import io
import sys
import time

import openpyxl
from openpyxl.chart import BarChart, Reference

SERIES, CATEGORIES = 50, 1000


def write_chart():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.cell(row=1, column=1, value="")
    for k in range(SERIES):
        sheet.cell(row=1, column=k + 2, value="s%d" % k)
    for i in range(CATEGORIES):
        sheet.cell(row=i + 2, column=1, value="c%d" % i)
        for k in range(SERIES):
            sheet.cell(row=i + 2, column=k + 2, value=((i * (k + 3)) % 997) / 4)
    chart = BarChart()
    chart.type = "col"
    chart.grouping = "clustered"
    chart.add_data(Reference(sheet, min_col=2, min_row=1, max_col=SERIES + 1, max_row=CATEGORIES + 1),
                   titles_from_data=True)
    chart.set_categories(Reference(sheet, min_col=1, min_row=2, max_row=CATEGORIES + 1))
    sheet.add_chart(chart, "A1")
    out = io.BytesIO()
    book.save(out)
    return len(out.getvalue())


def pages_docx(path):
    import docx
    document = docx.Document()
    line = "The quick brown fox jumps over the lazy dog while the chart waits below. " * 2
    for page in range(300):
        for _ in range(20):
            document.add_paragraph(line)
        document.add_page_break()
    document.save(path)


def main():
    if len(sys.argv) > 1:
        pages_docx(sys.argv[1])
    best = None
    for _ in range(5):
        start = time.perf_counter()
        size = write_chart()
        elapsed = (time.perf_counter() - start) * 1000
        best = elapsed if best is None else min(best, elapsed)
    print("openpyxl bar chart 50 x 1000 with its cells, saved: %.1f ms (%d KB)" % (best, size // 1024))


if __name__ == "__main__":
    main()
