#!/usr/bin/python3
"""Writes tests/Spreadsheet/data/numfmt_cases.csv: (value, code) pairs with
the text each producer shows for them.

Producers:
  corpus       the expected texts recorded in the corpus workbooks
               NumberFormatTests, DateFormatTests, ElapsedFormatTests and
               TextFormatTests ("Tests" sheet: expected, code, value) and
               FormatKM (cached results beside their formula cells), read
               with openpyxl (data_only);
  ssconvert    gnumeric's text exporter (format=preserve) of a generated XLSX;
  libreoffice  LibreOffice headless (--convert-to csv, contents as shown).
The generated XLSX holds the values below under built-in ids 0-49 that have
codes and the custom codes below, plus the fraction codes and values of
54686_fraction_formats.xls (xlrd). A producer that is not installed here
leaves its column as "absent".

Usage: gen-numfmt-cases.py SHARED_DIR [OUT.csv [BOOKS]]   (default OUT: the fixture)
BOOKS keeps the generated workbook there (cases.xlsx, one value a row in
column A, the fixture's rows without "text:" values in order).
"""

import csv
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl
from openpyxl.styles import numbers

VALUES = [0, 1, -1, 0.5, -0.5, 0.125, 1.5, 2.5, 3, 3.5, 12, 123, 1234.5, -1234.5, 12345.678, 0.001, 0.00012345,
          1e-10, 99999999999, 1e11, 123456789012, 1 / 3, 2 / 3, 0.75, 0.999, 1.005, 2.675, 45, 60, 61, 365.25,
          45000, 45000.75, 36526.5, 2958465, 0.25, 0.75, 1.25, 3 / 1440, 1 / 86400, 1.5 / 86400, 100, 999, 1000,
          999999, 1000000, -0.001, 7, 42, 0.3333, 5.55, 10.5, -10.5, 0.0625, 19.99, 1e6 + 0.5, 86400, 2, -2, 0.9]

CUSTOM = [
    "#,##0", "#,##0.00", "#,##0.000", "000,000", "#,###", "0", "00000", "#", "#.##", ".00", "0.0", "0.00",
    "0%", "0.0%", "0.00%", "#,##0%", "0.00E+00", "0E+00", "##0.0E+0", "0.000E-00",
    "# ?/?", "# ??/??", "# ???/???", "?/?", "# ?/2", "# ?/4", "# ?/8", "# ??/16", "# ?/10", "# ??/100",
    "yyyy-mm-dd", "dd/mm/yyyy", "m/d/yy", "d-mmm-yy", "mmm-yy", "mmmm d, yyyy", "dddd", "ddd", "mmmmm",
    "yy", "h:mm", "h:mm:ss", "hh:mm AM/PM", "h:mm a/p", "mm:ss", "mm:ss.0", "[h]:mm:ss", "[mm]:ss", "[ss]",
    "[h]", "m/d/yy h:mm", "yyyy-mm-dd hh:mm:ss.000",
    "@", "\"Total: \"0", "0\" kg\"", "0;-0;\"zero\"", "0;(0);\"-\";@", "#,##0_);(#,##0)",
    "#,##0_);[Red](#,##0)", "[Red]0.00", "[Blue]#,##0;[Red]-#,##0", "[Color10]0", "[>=100]\"big\";[<0]\"neg\";0",
    "[=1]\"one\";0", "[<>1]\"other\";0", "[$€-2] #,##0.00", "#,##0.00 [$€-1]", "[$$-409]#,##0.00", "[$USD] 0",
    "[$-409]#,##0", "[$-F800]dddd, mmmm dd, yyyy", "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)",
    "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)", "* #,##0", "0_)", "0__", "0\\ \\k\\g",
    "General", "General;[Red]-General", "0;;", ";;;", "0.00;;;@",
]

HEADER = ["value", "code", "corpus", "ssconvert", "libreoffice", "source", "divergence"]


def number_text(value):
    return repr(float(value))


def corpus_file(shared, name):
    """The corpus file of that name, wherever the corpus keeps it."""
    for root, _, files in os.walk(os.path.join(shared, "corpus")):
        if name in files:
            return os.path.join(root, name)
    return os.path.join(shared, "corpus", name)


def corpus_cases(shared):
    rows = []
    for name in ["NumberFormatTests.xlsx", "DateFormatTests.xlsx", "ElapsedFormatTests.xlsx", "TextFormatTests.xlsx"]:
        path = corpus_file(shared, name)
        if not os.path.exists(path):
            continue
        book = openpyxl.load_workbook(path, data_only=True)
        if "Tests" not in book.sheetnames:
            continue
        sheet = book["Tests"]
        for row in sheet.iter_rows(min_row=2, values_only=True):
            if len(row) < 3 or row[0] is None or row[1] is None or row[2] is None:
                continue
            expected, code, value = row[0], row[1], row[2]
            if isinstance(value, datetime.datetime):
                base = datetime.datetime(1899, 12, 30)
                value = (value - base).total_seconds() / 86400
            if isinstance(value, bool):
                value = "TRUE" if value else "FALSE"
            if isinstance(value, str):
                rows.append(["text:" + value, str(code), str(expected), "absent", "absent", name, ""])
                continue
            rows.append([number_text(value), str(code), str(expected), "absent", "absent", name, ""])
    path = corpus_file(shared, "FormatKM.xlsx")
    if os.path.exists(path):
        values = openpyxl.load_workbook(path, data_only=True).active
        for row in values.iter_rows(min_row=2):
            for formatted, shown in ((1, 2), (3, 4)):
                if len(row) <= shown or row[formatted].value is None or row[shown].value is None:
                    continue
                rows.append([number_text(row[formatted].value), row[formatted].number_format,
                             str(row[shown].value), "absent", "absent", "FormatKM.xlsx", ""])
    return rows


def fraction_cases(shared):
    path = corpus_file(shared, "54686_fraction_formats.xls")
    rows = []
    try:
        import xlrd
    except ImportError:
        return rows
    if not os.path.exists(path):
        return rows
    book = xlrd.open_workbook(path, formatting_info=True)
    seen = set()
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype != xlrd.XL_CELL_NUMBER:
                    continue
                xf = book.xf_list[cell.xf_index]
                code = book.format_map[xf.format_key].format_str
                if "/" in code and (cell.value, code) not in seen:
                    seen.add((cell.value, code))
                    rows.append([number_text(cell.value), code, "", "absent", "absent", "54686_fraction_formats.xls", ""])
    return rows


def generated_cases():
    codes = [numbers.BUILTIN_FORMATS[i] for i in sorted(numbers.BUILTIN_FORMATS) if i <= 49]
    return [[number_text(v), code, "", "absent", "absent", "generated", ""] for code in codes + CUSTOM for v in VALUES]


def peer_columns(rows, workdir):
    """Fills the ssconvert and LibreOffice columns where those programs exist."""
    numeric = [r for r in rows if not r[0].startswith("text:")]
    book = openpyxl.Workbook()
    sheet = book.active
    for i, row in enumerate(numeric, start=1):
        cell = sheet.cell(row=i, column=1, value=float(row[0]))
        cell.number_format = row[1]
    source = os.path.join(workdir, "cases.xlsx")
    book.save(source)
    if shutil.which("ssconvert"):
        out = os.path.join(workdir, "ssconvert.csv")
        subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_assistant", "-O", "format=preserve separator=,",
                        source, out], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)
        fill(numeric, 3, out)
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "interop"))
    import libreoffice
    if libreoffice.available(uno=False)[0]:
        # The contents as shown, UTF-8.
        outputs = libreoffice.convert([source], "csv", os.path.join(workdir, "lo"),
                                      filter_options="Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true")
        fill(numeric, 4, outputs[os.path.abspath(source)])


def fill(rows, column, path):
    with open(path, newline="", encoding="utf-8") as handle:
        shown = [line[0] if line else "" for line in csv.reader(handle)]
    for row, text in zip(rows, shown):
        row[column] = text


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    shared = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "tests", "Spreadsheet", "data",
                                                             "numfmt_cases.csv")
    rows = corpus_cases(shared) + fraction_cases(shared) + generated_cases()
    books = sys.argv[3] if len(sys.argv) > 3 else None
    if books:
        os.makedirs(books, exist_ok=True)
        peer_columns(rows, books)
    else:
        with tempfile.TemporaryDirectory() as workdir:
            peer_columns(rows, workdir)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", newline="", encoding="utf-8") as handle:
        writer = csv.writer(handle, lineterminator="\n")
        writer.writerow(HEADER)
        writer.writerows(rows)


if __name__ == "__main__":
    main()
