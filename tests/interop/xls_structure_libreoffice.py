#!/usr/bin/python3
"""Compares kelmo's structural edits of XLS workbooks with LibreOffice's,
for tests/interop/xls_structure_libreoffice.sh.

usage: xls_structure_libreoffice.py WORK KNOWN

Each workbook gets each edit on its first sheet (two rows inserted at row
3, rows 2-4 deleted, a column inserted at B, columns C-D deleted, A1:C5
moved to F10, rows 2-20 sorted by column A) twice: through UNO
(insertByIndex/removeByIndex, moveRange, sort) and through `kelmo edit`,
which saves XLS. One office loads both results, recalculates them hard and
stores them as XLSX; openpyxl reads the formulas (token by token, white
space dropped), the values, the merged ranges, frozen panes, defined
names, conditional-format and validation ranges and the series references
(data and titles apart) of every chart. A refusal of ours must meet an edit LibreOffice refuses (or
leaves undone) and the other way round. KNOWN lists "path<TAB>edit<TAB>what<TAB>reason" differences we keep
on purpose (path "*" for every workbook, edit "*" for every edit). By default a few workbooks; KELMO_XLS_ALL=1 takes every corpus
XLS workbook that holds formulas, KELMO_XLS_BOOKS=A,B those of the corpus; KELMO_XLS_EDITS=V,W only the
edits of those verbs."""

import math, os, re, shutil, struct, subprocess, sys, warnings

import openpyxl
from openpyxl.formula.tokenizer import Tokenizer, Token
from openpyxl.utils import get_column_letter, range_boundaries

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(os.path.dirname(here), "readers"))
import libreoffice  # noqa: E402
from libreoffice import props  # noqa: E402

warnings.simplefilter("ignore")
work, known_path = sys.argv[1], sys.argv[2]
KELMO = os.environ["KELMO"]
corpus = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus")
BOOKS = ["poi/spreadsheet/SharedFormulaTest.xls", "poi/spreadsheet/named-cell-in-formula-test.xls",
         "poi/spreadsheet/WithConditionalFormatting.xls", "poi/spreadsheet/52527.xls", "poi/spreadsheet/44958.xls",
         "poi/spreadsheet/ex44921-21902.xls", "poi/spreadsheet/WithThreeCharts.xls"]


def uno_edit(sheet, index):
    import uno  # noqa: F401
    from com.sun.star.table import CellAddress, CellRangeAddress, TableSortField

    if index == 0:
        sheet.Rows.insertByIndex(2, 2)
    elif index == 1:
        sheet.Rows.removeByIndex(1, 3)
    elif index == 2:
        sheet.Columns.insertByIndex(1, 1)
    elif index == 3:
        sheet.Columns.removeByIndex(2, 2)
    elif index == 4:
        target = CellAddress(sheet.RangeAddress.Sheet, 5, 9)
        sheet.moveRange(target, CellRangeAddress(sheet.RangeAddress.Sheet, 0, 0, 2, 4))
    else:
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


EDITS = ["insert-rows {s}!3 2", "delete-rows {s}!2 3", "insert-cols {s}!B 1", "delete-cols {s}!C 2",
         "move-cells {s}!A1:C5 {s}!F10", "sort {s}!A2:IV20 A"]


def spelled(token):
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
            parts.append(sheet.strip("'") + bang + area.upper())
        return ",".join(parts)
    if token.type == Token.FUNC:
        return value.upper()
    if token.type == Token.OP_IN and value == "~":
        return ","
    return value


def normal(text):
    if not isinstance(text, str) or not text.startswith("="):
        return None
    try:
        joined = "".join(spelled(t) for t in Tokenizer(text).items if t.type != Token.WSPACE)
    except Exception:
        return text
    return joined.replace("TRUE()", "TRUE").replace("FALSE()", "FALSE")


def cells(ranges):
    covered = set()
    for text in ranges:
        try:
            low_col, low_row, high_col, high_row = range_boundaries(text)
        except Exception:
            covered.add(text)
            continue
        if (high_col - low_col + 1) * (high_row - low_row + 1) > 10000:
            covered.add(text)
            continue
        covered.update(f"{get_column_letter(c)}{r}" for c in range(low_col, high_col + 1)
                       for r in range(low_row, high_row + 1))
    return sorted(covered)


def chart_refs(book, titles):
    """The series references of every chart (its data, or its titles),
    each with its chart's sheet."""
    refs = []
    for ws in list(book.worksheets) + list(book.chartsheets):
        for chart in getattr(ws, "_charts", []):
            for series in chart.series:
                parts = (series.tx,) if titles else (series.val, series.cat, series.xVal, series.yVal,
                                                     series.bubbleSize)
                for part in parts:
                    for kind in ("strRef", "numRef", "multiLvlStrRef"):
                        ref = getattr(part, kind, None) if part is not None else None
                        if ref is not None and ref.f:
                            refs.append(f"{ws.title}: {normal('=' + ref.f)}")
    return sorted(refs)


def view(path):
    """Formulas and values of every sheet, the first sheet's lists and the
    series references of every chart."""
    book = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    formulas, results = {}, {}
    for sheet, valued in zip(book.worksheets, values.worksheets):
        for row in sheet.iter_rows():
            for cell in row:
                key = f"{sheet.title}!{cell.coordinate}"
                if cell.data_type == "f":
                    formulas[key] = normal(getattr(cell.value, "text", cell.value))
                value = valued[cell.coordinate].value
                if value is not None and value != "":
                    results[key] = value
    first = book.worksheets[0]
    try:
        names = {n: d.attr_text for n, d in book.defined_names.items()}
    except AttributeError:
        names = {d.name: d.attr_text for d in book.defined_names.definedName}
    for sheet in book.worksheets:
        for n, d in getattr(sheet, "defined_names", {}).items():
            names[f"{sheet.title}!{n}"] = d.attr_text
    lists = {
        "merges": sorted(str(m) for m in first.merged_cells.ranges if m.size["rows"] * m.size["columns"] > 1),
        "panes": [str(first.freeze_panes)] if first.freeze_panes else [],
        "validations": cells(str(r) for dv in first.data_validations.dataValidation for r in dv.sqref.ranges),
        "formats": cells(str(r) for cf in first.conditional_formatting for r in cf.sqref.ranges),
        "charts": chart_refs(book, False),
        "chart-titles": chart_refs(book, True),
    }
    return formulas, results, {k: normal("=" + v) if v else v for k, v in names.items()}, lists


def same_value(a, b):
    if isinstance(a, bool) or isinstance(b, bool):
        return a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return a == b or abs(a - b) <= 1e-9 * max(abs(a), abs(b)) or (math.isnan(a) and math.isnan(b))
    return str(a) == str(b)


def sort_block_merged(path):
    """Whether a merged range of the first sheet meets rows 2-20, where
    LibreOffice leaves a sort undone (it cannot sort merged cells)."""
    import xlrd
    try:
        sheet = xlrd.open_workbook(path, formatting_info=True, logfile=open(os.devnull, "w")).sheet_by_index(0)
    except Exception:
        return False
    return any(rlo <= 19 and rhi > 1 for rlo, rhi, _, _ in sheet.merged_cells)


def workbooks():
    if os.environ.get("KELMO_XLS_BOOKS"):
        return os.environ["KELMO_XLS_BOOKS"].split(",")
    if not os.environ.get("KELMO_XLS_ALL"):
        return [b for b in BOOKS if os.path.exists(os.path.join(corpus, b))]
    import xls_corpus_files as xcf
    import olefile
    out = []
    for name, path in xcf.plain_workbooks(corpus):
        with olefile.OleFileIO(path) as ole:
            stream = ole.openstream("Workbook").read()
        at = 0
        while len(stream) - at >= 4:
            number, length = struct.unpack_from("<HH", stream, at)
            if number in (0x0006, 0x0206, 0x0406):
                out.append(name)
                break
            at += 4 + length
    return out


known = {}
with open(known_path, encoding="utf-8") as f:
    for line in f:
        if line.strip() and not line.startswith("#"):
            parts = line.rstrip("\n").split("\t")
            known[tuple(parts[:3])] = parts[3] if len(parts) > 3 else ""

plain = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")
books = workbooks()
failures, kept, compared, edits, refusals, unreadable = [], set(), 0, 0, 0, []
with libreoffice.Session(timeout=60 + 40 * len(books)) as office:
    import uno

    def store_recalculated(doc, path):
        doc.calculateAll()
        doc.storeToURL(uno.systemPathToFileUrl(path), props(FilterName="Calc MS Excel 2007 XML"))
        doc.close(True)

    for relative in books:
        source = os.path.join(corpus, relative)
        # The office opens a copy: another office holding the corpus file
        # (its lock file) makes a load give no document.
        copy = os.path.join(work, "source.xls")
        shutil.copyfile(source, copy)
        probe = office.load(copy)
        if probe is None:
            failures.append(f"{relative}: LibreOffice gave no document on loading it")
            continue
        first = probe.Sheets.getByIndex(0).Name
        probe.close(True)
        if not plain.match(first):
            continue
        for k, words in enumerate(EDITS):
            op = words.format(s=first)
            verb = words.split()[0]
            if os.environ.get("KELMO_XLS_EDITS") and verb not in os.environ["KELMO_XLS_EDITS"].split(","):
                continue
            ours_xls = os.path.join(work, "ours.xls")
            ours = os.path.join(work, "ours.xlsx")
            theirs = os.path.join(work, "theirs.xlsx")
            for stale in (ours_xls, ours, theirs):
                if os.path.exists(stale):
                    os.remove(stale)
            p = subprocess.run([KELMO, "edit", source, "-o", ours_xls, "-e", op], capture_output=True)
            we_refused = p.returncode != 0
            doc = office.load(copy)
            if doc is None:
                # A load that gives no document is no refusal of the edit.
                failures.append(f"{relative}: {op}: LibreOffice gave no document on loading it")
                continue
            they_refused = False
            # LibreOffice leaves a sort over merged cells undone, those of
            # its own reading (cells centred across a selection) too.
            merged_in_block = verb == "sort" and doc.Sheets.getByIndex(0).getCellRangeByName("A2:IV20").getIsMerged()
            try:
                uno_edit(doc.Sheets.getByIndex(0), k)
            except Exception:
                they_refused = True
            if verb == "sort" and (merged_in_block or sort_block_merged(source)):
                they_refused = True
            if not they_refused:
                store_recalculated(doc, theirs)
            else:
                doc.close(True)
            edits += 1
            if we_refused or they_refused:
                refusals += 1
                if we_refused and not they_refused and (relative, verb, "refused") not in known:
                    failures.append(f"{relative}: {op}: ours refused ({p.stderr.decode(errors='replace').strip()}), "
                                    "LibreOffice made it")
                elif they_refused and not we_refused and (relative, verb, "refused") not in known:
                    failures.append(f"{relative}: {op}: LibreOffice refused, ours made it")
                elif (relative, verb, "refused") in known:
                    kept.add((relative, verb, "refused"))
                continue
            saved = office.load(ours_xls)
            if saved is None:
                failures.append(f"{relative}: {op}: LibreOffice gave no document on loading ours")
                continue
            store_recalculated(saved, ours)
            try:
                b = view(theirs)
            except Exception as error:
                # openpyxl cannot read what LibreOffice wrote of its own edit:
                # nothing to compare with.
                unreadable.append(f"{relative}: {op}: {str(error)[:80]}")
                continue
            try:
                a = view(ours)
            except Exception as error:
                failures.append(f"{relative}: {op}: openpyxl cannot read ours as LibreOffice saved it: {error}")
                continue
            for what, mine, other in [("formula", a[0], b[0]), ("value", a[1], b[1]), ("name", a[2], b[2]),
                                      ("list", a[3], b[3])]:
                for key in sorted(set(mine) | set(other)):
                    compared += 1
                    x, y = mine.get(key), other.get(key)
                    if x == y or (what == "value" and x is not None and y is not None and same_value(x, y)):
                        continue
                    listed = next((t for t in ((relative, verb, f"{what} {key}"), (relative, verb, what),
                                               (relative, "*", f"{what} {key}"), ("*", verb, f"{what} {key}"))
                                   if t in known), None)
                    if listed:
                        kept.add(listed)
                        continue
                    failures.append(f"{relative}: {op}: {what} {key}: ours {x!r}, LibreOffice {y!r}")

for line in unreadable:
    print(f"not compared (openpyxl cannot read LibreOffice's own result): {line}")
for t in sorted(kept):
    print(f"known difference: {' '.join(t)} ({known[t]})")
print(f"{edits} edits of {len(books)} workbooks, {refusals} refused on both sides; compared {compared} formulas, "
      "values, names and ranges")
if failures:
    # Each workbook and edit with its count of differences, then the first
    # of them.
    groups = {}
    for f in failures:
        key = f.split(": ", 2)
        groups[(key[0], key[1].split()[0] if len(key) > 1 else "")] = groups.get(
            (key[0], key[1].split()[0] if len(key) > 1 else ""), 0) + 1
    print(f"{len(failures)} differences in {len(groups)} edits:")
    for (path, verb), count in sorted(groups.items()):
        print(f"  {path} {verb}: {count}")
    shown = {}
    for f in failures:
        key = tuple(f.split(": ", 2)[:2])
        shown[key] = shown.get(key, 0) + 1
        if shown[key] <= 3:
            print("  " + f)
    sys.exit(1)
if compared == 0:
    print("FAIL: nothing compared")
    sys.exit(1)
print("no differences beyond the known ones")
