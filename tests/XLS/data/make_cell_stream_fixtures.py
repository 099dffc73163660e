"""Makes cell_stream_cases.xls and cell_stream_1904.xls (run by hand:
/usr/bin/python3 make_cell_stream_fixtures.py OUTDIR): workbooks written by
openpyxl, saved as XLS by LibreOffice, so that the records are another
program's (MulRk, MulBlank, an SST long enough for Continue records, String
records after text formulas)."""

import datetime
import os
import subprocess
import sys
import tempfile

import openpyxl
from openpyxl.styles import PatternFill
from openpyxl.utils.datetime import CALENDAR_MAC_1904


def cases(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Shown"
    # Row 1 and column A stay empty: the rectangle starts at A1 all the same.
    ws["B2"] = datetime.date(2024, 2, 29)
    ws["B2"].number_format = "yyyy-mm-dd"
    ws["C2"] = datetime.time(13, 45, 30)
    ws["C2"].number_format = "hh:mm:ss"
    ws["D2"] = datetime.datetime(1900, 3, 1, 6, 0)
    ws["D2"].number_format = "d mmm yyyy h:mm"
    formats = [(0.125, "0.0%"), (0.75, "# ?/?"), (12345.678, "0.00E+00"), (-1234.5, "#,##0.00"),
               (-7, "0;[Red]-0"), (3.14159, "0.000"), (1e-10, "General"), (123456789012, "General"),
               (2.5, '"x"0.0"y"'), (0.1 + 0.2, "General")]
    for i, (value, code) in enumerate(formats):
        cell = ws.cell(row=3, column=2 + i, value=value)
        cell.number_format = code
    # Integers in a run (MulRk), decimals, negatives.
    for c in range(2, 12):
        ws.cell(row=4, column=c, value=c * 1000)
        ws.cell(row=5, column=c, value=c / 7.0)
        ws.cell(row=6, column=c, value=-c * 3)
    # Texts: enough distinct long ones for the SST to need Continue
    # records, some past Latin-1.
    for r in range(7, 47):
        for c in range(2, 7):
            ws.cell(row=r, column=c, value="text %d-%d %s" % (r, c, "\u00e9t\u00e9 \u65e5\u672c " * (r % 5)
                                                              + "abcdefghij" * 6))
    ws["B47"] = 'quote " and, comma'
    ws["C47"] = "line\nbreak"
    # Formulas: text, logical, error and number results.
    ws["B48"] = '=B47&"!"'
    ws["C48"] = "=1>0"
    ws["D48"] = "=1/0"
    ws["E48"] = "=NA()"
    ws["F48"] = "=SUM(B4:K4)"
    ws["G48"] = '=""'
    ws["H48"] = "=B2+1"
    ws["H48"].number_format = "yyyy-mm-dd"
    # A hidden row keeps its fields.
    ws["B49"] = "hidden row"
    ws.row_dimensions[49].hidden = True
    # Formatted blanks past the values (MulBlank), and a value that shows
    # nothing at the far right: neither widens the rectangle.
    fill = PatternFill("solid", fgColor="FFFF00")
    for c in range(2, 20):
        ws.cell(row=52, column=c).fill = fill
    for r in range(50, 56):
        ws.cell(row=r, column=18).fill = fill
    ws["P10"] = 42
    ws["P10"].number_format = ";;;"
    hidden = wb.create_sheet("Hidden")
    hidden["A1"] = "in a hidden sheet"
    hidden["B3"] = 7
    hidden.sheet_state = "hidden"
    third = wb.create_sheet("Third")
    third["C3"] = "the active sheet"
    third["A1"] = 1.5
    wb.active = 2
    wb.save(path)


def dates1904(path):
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Mac"
    ws["A1"] = datetime.date(2024, 2, 29)
    ws["A1"].number_format = "yyyy-mm-dd"
    ws["B1"] = datetime.datetime(1904, 1, 2, 12, 0)
    ws["B1"].number_format = "yyyy-mm-dd hh:mm"
    ws["A2"] = 1000
    ws["B2"] = "=A1+1"
    ws["B2"].number_format = "d/m/yyyy"
    wb.save(path)


def main():
    out = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="cell-stream-")
    sources = []
    for name, make in (("cell_stream_cases", cases), ("cell_stream_1904", dates1904)):
        src = os.path.join(work, name + ".xlsx")
        make(src)
        sources.append(src)
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "profile"), "--headless",
                    "--convert-to", "xls:MS Excel 97", "--outdir", out] + sources, check=True)


if __name__ == "__main__":
    main()
