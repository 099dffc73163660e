#!/usr/bin/python3
"""Compares kelmo's structural edits of XLSX workbooks with LibreOffice's,
for tests/interop/xlsx_structure_libreoffice.sh.

usage: xlsx_structure_libreoffice.py WORK KNOWN

Each corpus workbook below gets each edit (insert or delete one row at
row 2, one column at B, rows 2-20 sorted by column A, on its first sheet)
twice: through UNO (Rows/Columns insertByIndex/removeByIndex, sort, stored
as XLSX) and through
`kelmo edit`. openpyxl reads both; formulas are compared token by token
(openpyxl's Tokenizer, white space dropped), then defined names and the
first sheet's reference lists. KNOWN lists "path<TAB>what" differences we
keep on purpose ("what" may start with the edit, "insert-cols B 1: "),
each with its reason after a second tab; KNOWN_CLASSES below are
differences of spelling met in any workbook."""

import os, re, subprocess, sys, warnings

import openpyxl
from openpyxl.formula.tokenizer import Tokenizer, Token
from openpyxl.utils import get_column_letter, range_boundaries

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
from libreoffice import props  # noqa: E402

warnings.simplefilter("ignore")
work, known_path = sys.argv[1], sys.argv[2]
KELMO = os.environ["KELMO"]
corpus = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus")
BOOKS = ["generated/gen-xlsx-formulas.xlsx", "generated/gen-xlsx-openpyxl.xlsx", "poi/spreadsheet/ForShifting.xlsx",
         "poi/spreadsheet/tile-range-test.xlsx", "poi/spreadsheet/conditional_formatting_multiple_ranges.xlsx",
         "poi/spreadsheet/ExcelTables.xlsx", "poi/spreadsheet/WithVariousData.xlsx"]
EDITS = [("insert-rows 2 1", "Rows", "insertByIndex"), ("delete-rows 2 1", "Rows", "removeByIndex"),
         ("insert-cols B 1", "Columns", "insertByIndex"), ("delete-cols B 1", "Columns", "removeByIndex"),
         ("sort A2:IV20 A", None, "sort")]


def uno_sort(sheet):
    """Rows 2-20 by column A ascending, no header, as kelmo's sort."""
    import uno
    from com.sun.star.table import TableSortField

    block = sheet.getCellRangeByName("A2:IV20")
    descriptor = block.createSortDescriptor()
    field = TableSortField()
    field.Field = 0
    field.IsAscending = True
    for p in descriptor:
        if p.Name == "SortFields":
            p.Value = uno.Any("[]com.sun.star.table.TableSortField", (field,))
        elif p.Name == "ContainsHeader":
            p.Value = False
    uno.invoke(block, "sort", (descriptor,))

known_reasons = {}
with open(known_path, encoding="utf-8") as f:
    for line in f:
        if line.strip() and not line.startswith("#"):
            parts = line.rstrip("\n").split("\t")
            known_reasons[(parts[0], parts[1])] = parts[2] if len(parts) > 2 else ""
known = set(known_reasons)


def spelled(token):
    """One token as both writers would spell it: LibreOffice writes TRUE() and
    FALSE() for the constants, "~" for the union, a cell twice for a
    one-cell range (A1:A1), numbers in full and unknown functions in lower
    case."""
    value = token.value
    if token.type == Token.OPERAND and token.subtype == Token.NUMBER:
        try:
            return repr(float(value))
        except ValueError:
            return value
    if token.type == Token.OPERAND and token.subtype == Token.RANGE:
        parts = []
        for part in value.split("~"):
            sheet, bang, area = part.rpartition("!")
            first, colon, last = area.partition(":")
            if colon and first.upper() == last.upper():
                area = first
            parts.append(sheet + bang + area.upper())
        return ",".join(parts)
    if token.type == Token.FUNC:
        return value.upper()
    if token.type == Token.OP_IN and value == "~":
        return ","
    return value


def normal(value):
    text = getattr(value, "text", value)
    if not isinstance(text, str) or not text.startswith("="):
        return None
    try:
        joined = "".join(spelled(t) for t in Tokenizer(text).items if t.type != Token.WSPACE)
    except Exception:
        return text
    return joined.replace("TRUE()", "TRUE").replace("FALSE()", "FALSE")


def cells(ranges):
    """The cells a list of ranges covers, as sorted ranges of one cell each
    (LibreOffice joins adjacent ranges: A1:A2 A3:A4 is A1:A4)."""
    covered = set()
    for text in ranges:
        low_col, low_row, high_col, high_row = range_boundaries(text)
        if (high_col - low_col + 1) * (high_row - low_row + 1) > 10000:
            covered.add(text)
            continue
        covered.update(f"{get_column_letter(c)}{r}" for c in range(low_col, high_col + 1)
                       for r in range(low_row, high_row + 1))
    return sorted(covered)


# Differences of spelling found in every workbook, each with its reason.
KNOWN_CLASSES = [
    ("a deleted reference keeps its sheet (Data!#REF!); LibreOffice writes #REF! alone",
     lambda ours, theirs: re.sub(r"(?:'[^']*'|[A-Za-z0-9_.]+)!#REF!", "#REF!", ours) == theirs),
    ("LibreOffice writes a structured reference's item specifier in lower case ([#all])",
     lambda ours, theirs: "[#" in ours and ours.lower() == theirs.lower()),
]


def known_class(ours, theirs):
    if isinstance(ours, str) and isinstance(theirs, str):
        return next((reason for reason, same in KNOWN_CLASSES if same(ours, theirs)), None)
    if ours is None and theirs in ("TRUE", "FALSE", "#N/A"):
        return "LibreOffice stores a logical or error constant as a formula (=TRUE(), =#N/A); we keep a value"
    return None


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
        "validations": cells(str(r) for dv in first.data_validations.dataValidation for r in dv.sqref.ranges),
        "formats": cells(str(r) for cf in first.conditional_formatting for r in cf.sqref.ranges),
        "tables": sorted(t.ref for t in first.tables.values()),
        "hyperlinks": sorted(h.ref for h in first._hyperlinks if h.ref),
    }
    return formulas, names, lists


failures = []
compared = 0
kept = set()
classes = {}
with libreoffice.Session() as office:
    import uno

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
            doc = office.load(source)
            if doc is None:
                # Another office holding the file open, seen under load.
                failures.append(f"{relative}: {op}: LibreOffice gave no document on loading it")
                continue
            if axis is None:
                uno_sort(doc.Sheets.getByIndex(0))
            else:
                getattr(getattr(doc.Sheets.getByIndex(0), axis), method)(1, 1)
            doc.storeToURL(uno.systemPathToFileUrl(theirs), props(FilterName="Calc MS Excel 2007 XML"))
            doc.close(True)
            a, b = view(ours), view(theirs)
            for what, mine, other in [("formulas", a[0], b[0]), ("names", a[1], b[1]), ("lists", a[2], b[2])]:
                for key in sorted(set(mine) | set(other)):
                    compared += 1
                    if mine.get(key) == other.get(key):
                        continue
                    listed = next((k for k in ((relative, f"{what} {key}"), (relative, f"{op}: {what} {key}"))
                                   if k in known), None)
                    if listed:
                        kept.add(listed)
                        continue
                    reason = known_class(mine.get(key), other.get(key))
                    if reason:
                        classes[reason] = classes.get(reason, 0) + 1
                        continue
                    failures.append(f"{relative}: {op}: {what} {key}: ours {mine.get(key)!r}, "
                                    f"LibreOffice {other.get(key)!r}")

for reason, count in sorted(classes.items()):
    print(f"known difference ({count} items): {reason}")
for path, what in sorted(kept):
    print(f"known difference: {path}: {what} ({known_reasons[(path, what)]})")
print(f"compared {compared} formulas, names and reference lists after {len(EDITS)} edits of each workbook")
if failures:
    print(f"{len(failures)} differences:")
    for f in failures:
        print("  " + f)
    sys.exit(1)
if compared == 0:
    print("FAIL: nothing compared")
    sys.exit(1)
print("no differences beyond the known ones")
