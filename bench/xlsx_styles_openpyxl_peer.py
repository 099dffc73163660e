#!/usr/bin/python3
"""Peer of xlsx_styles_bench: openpyxl doing the same work.

  open FILE   load the workbook (its styles part parsed whole) and read the
              style of every cell
  write       10,000 distinct formats (1,000 fonts, 500 fills, 100 borders,
              50 number formats) given to 100,000 cells, saved in memory
Prints one line of key=value pairs with the seconds.
"""
import io
import sys
import time
import warnings

warnings.simplefilter("ignore")
import openpyxl
from openpyxl.styles import Border, Font, PatternFill, Side

STYLES = ["thin", "medium", "dashed", "dotted", "thick", "double", "hair", "mediumDashed", "dashDot",
          "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"]

start = time.perf_counter()
if sys.argv[1] == "open":
    wb = openpyxl.load_workbook(sys.argv[2])
    n = 0
    for row in wb.active.iter_rows():
        for cell in row:
            n += cell.font.sz is not None
    extra = f"cells={n}"
else:
    fonts = [Font(name=f"Font {i % 50}", sz=8 + i // 50, b=bool(i % 2), i=i % 3 == 0) for i in range(1000)]
    fills = [PatternFill("solid", fgColor="FF%06X" % (0x100000 + i)) for i in range(500)]
    borders = [Border(top=Side(style=STYLES[i % 13], color="FF%06X" % i), left=Side(style="thin")) for i in range(100)]
    numbers = ["0." + "0" * (1 + i % 10) + (f'"u{i}"' if i >= 10 else "") for i in range(50)]
    wb = openpyxl.Workbook()
    ws = wb.active
    for cell in range(100000):
        i = cell % 10000
        c = ws.cell(row=cell // 10 + 1, column=cell % 10 + 1, value=cell)
        c.font = fonts[i % 1000]
        c.fill = fills[(i // 7) % 500]
        c.border = borders[i % 100]
        c.number_format = numbers[i % 50]
    wb.save(io.BytesIO())
    extra = f"xfs={len(wb._cell_styles)}"
print(f"seconds={time.perf_counter() - start:.3f} {extra}")
