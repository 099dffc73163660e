#!/usr/bin/python3
"""Compares kelmo's structural edits of XLSX workbooks with LibreOffice's,
for tests/interop/xlsx_structure_libreoffice.sh.

usage: xlsx_structure_libreoffice.py PORT WORK KNOWN

Each corpus workbook below gets each edit (insert or delete one row at
row 2, one column at B, on its first sheet) twice: through UNO
(Rows/Columns insertByIndex/removeByIndex, stored as XLSX) and through
`kelmo edit`. openpyxl reads both; formulas are compared token by token
(openpyxl's Tokenizer, white space dropped), then defined names and the
first sheet's reference lists. KNOWN lists "path<TAB>what" differences we
keep on purpose, each with its reason after a second tab."""

import os, subprocess, sys, warnings

import openpyxl
import uno
from com.sun.star.beans import PropertyValue
from openpyxl.formula.tokenizer import Tokenizer, Token

warnings.simplefilter("ignore")
port, work, known_path = sys.argv[1], sys.argv[2], sys.argv[3]
KELMO = os.environ["KELMO"]
corpus = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus")
BOOKS = ["generated/gen-xlsx-formulas.xlsx", "generated/gen-xlsx-openpyxl.xlsx", "poi/spreadsheet/ForShifting.xlsx",
         "poi/spreadsheet/tile-range-test.xlsx", "poi/spreadsheet/conditional_formatting_multiple_ranges.xlsx",
         "poi/spreadsheet/ExcelTables.xlsx", "poi/spreadsheet/WithVariousData.xlsx"]
EDITS = [("insert-rows 2 1", "Rows", "insertByIndex"), ("delete-rows 2 1", "Rows", "removeByIndex"),
         ("insert-cols B 1", "Columns", "insertByIndex"), ("delete-cols B 1", "Columns", "removeByIndex")]

known = set()
with open(known_path, encoding="utf-8") as f:
    for line in f:
        if line.strip() and not line.startswith("#"):
            parts = line.rstrip("\n").split("\t")
            known.add((parts[0], parts[1]))


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
context = resolver.resolve(f"uno:socket,host=localhost,port={port};urp;StarOffice.ComponentContext")
desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)


def normal(value):
    text = getattr(value, "text", value)
    if not isinstance(text, str) or not text.startswith("="):
        return None
    try:
        return "".join(t.value for t in Tokenizer(text).items if t.type != Token.WSPACE)
    except Exception:
        return text


def view(path):
    book = openpyxl.load_workbook(path)
    formulas = {}
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.data_type == "f":
                    formulas[f"{sheet.title}!{cell.coordinate}"] = normal(cell.value)
    first = book.worksheets[0]
    try:
        names = {n: d.attr_text for n, d in book.defined_names.items()}
    except AttributeError:
        names = {d.name: d.attr_text for d in book.defined_names.definedName}
    lists = {
        "merges": sorted(str(m) for m in first.merged_cells.ranges),
        "validations": sorted(str(r) for dv in first.data_validations.dataValidation for r in dv.sqref.ranges),
        "formats": sorted(str(r) for cf in first.conditional_formatting for r in cf.sqref.ranges),
        "tables": sorted(t.ref for t in first.tables.values()),
        "hyperlinks": sorted(h.ref for h in first._hyperlinks if h.ref),
    }
    return formulas, names, lists


failures = []
for relative in BOOKS:
    source = os.path.join(corpus, relative)
    if not os.path.exists(source):
        continue
    for op, axis, method in EDITS:
        ours = os.path.join(work, "ours.xlsx")
        theirs = os.path.join(work, "theirs.xlsx")
        p = subprocess.run([KELMO, "edit", source, "-o", ours, "-e", op], capture_output=True)
        if p.returncode != 0:
            failures.append(f"{relative}: {op}: kelmo: {p.stderr.decode(errors='replace').strip()}")
            continue
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, (prop("Hidden", True),))
        getattr(getattr(doc.Sheets.getByIndex(0), axis), method)(1, 1)
        doc.storeToURL(uno.systemPathToFileUrl(theirs), (prop("FilterName", "Calc MS Excel 2007 XML"),))
        doc.close(True)
        a, b = view(ours), view(theirs)
        for what, mine, other in [("formulas", a[0], b[0]), ("names", a[1], b[1]), ("lists", a[2], b[2])]:
            for key in sorted(set(mine) | set(other)):
                if mine.get(key) != other.get(key) and (relative, f"{what} {key}") not in known:
                    failures.append(f"{relative}: {op}: {what} {key}: ours {mine.get(key)!r}, LibreOffice {other.get(key)!r}")

if failures:
    print(f"{len(failures)} differences:")
    for f in failures[:100]:
        print("  " + f)
    sys.exit(1)
print("no differences beyond the known ones")
