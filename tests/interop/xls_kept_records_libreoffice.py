"""The records a sheet keeps without a model of its own (data validation,
pivot-table views, scenarios, chart data references and the rest) against
LibreOffice, on workbooks LibreOffice makes through UNO
(xls_kept_fixtures.py) and on a few corpus workbooks holding validations
and a table (the byte write-back of every corpus workbook is the records
reader check's, tests/readers/xls_records_xlrd.py):

- bytes: every record of the record classes in the fixtures writes back the
  bytes it was read from, except where its class normalises
  (kelmo_xls_records walk); counts by class are printed;
- values: each validation's ranges, type, operator (for the types that
  have one), prompt and error texts, the pivot table's location and each
  scenario's changing cells and values, as the records read, equal
  openpyxl's reading of LibreOffice's XLSX export of the same file;
- edit checks: on the pivot fixture, editing a cell, deleting it, and
  inserting a column or row there answer 3 exactly inside the area
  LibreOffice's export gives the table (its location, with the page fields
  and the blank row under them), and 0 elsewhere; deleting the whole area
  is refused too, as LibreOffice refuses it, and an edit LibreOffice
  refuses on the pivot sheet is one kelmo edit refuses;
- moves: six edits made through the record-level workbook
  (kelmo_xls_sheets, which moves the records' references) and through UNO
  on the same file give, in LibreOffice's XLSX exports of both, the same
  validation ranges on every sheet, pivot location and scenario cells (the
  filter range is compared and its differences shown: the edit drops the
  sheet's filter records).

Usage: xls_kept_records_libreoffice.py WORKDIR
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
import olefile  # noqa: E402
import openpyxl  # noqa: E402
from openpyxl.utils import get_column_letter  # noqa: E402

import kelmo_check as kc  # noqa: E402
import xls_kept_fixtures  # noqa: E402
import xls_walk  # noqa: E402

KEPT = ("DVal", "Dv", "BRAI", "SxView", "SXEx", "SXAddl", "SCENARIO", "DConRef", "FeatHdr11", "Feature11",
        "Feature12", "AutoFilter")
TYPES = {0: None, 1: "whole", 2: "decimal", 3: "list", 4: "date", 5: "time", 6: "textLength", 7: "custom"}
OPERATORS = ["between", "notBetween", "equal", "notEqual", "greaterThan", "lessThan", "greaterThanOrEqual",
             "lessThanOrEqual"]
# (what, record-level operation on SHEET, the same edit through UNO)
MOVES = [
    ("insert 2 rows at row 3", "insert-rows:{s}:2:2", "insert-rows {n}!3 2", lambda s: s.Rows.insertByIndex(2, 2)),
    ("delete rows 2-4", "delete-rows:{s}:1:3", "delete-rows {n}!2 3", lambda s: s.Rows.removeByIndex(1, 3)),
    ("insert a column at B", "insert-cols:{s}:1:1", "insert-cols {n}!B 1", lambda s: s.Columns.insertByIndex(1, 1)),
    ("delete columns C-D", "delete-cols:{s}:2:2", "delete-cols {n}!C 2", lambda s: s.Columns.removeByIndex(2, 2)),
    ("move A1:C5 to F10", "move-cells:{s}:0:0:2:4:5:9", "move-cells {n}!A1:C5 {n}!F10",
     lambda s: s.moveRange(s.getCellByPosition(5, 9).getCellAddress(),
                           s.getCellRangeByName("A1:C5").getRangeAddress())),
    ("insert 3 rows at row 9", "insert-rows:{s}:8:3", "insert-rows {n}!9 3", lambda s: s.Rows.insertByIndex(8, 3)),
]
# Moves LibreOffice makes otherwise, and why the records keep theirs.
KNOWN = {
    # LibreOffice gives rows inserted under a validated cell the row
    # above's attributes, its validation among them; the records add no
    # cells to a rule.
    ("kept.xls", "insert 2 rows at row 3", "validations"),
    # LibreOffice holds a scenario's cells as ranges and widens one over
    # the rows inserted inside it; the records hold single cells, which
    # move apart.
    ("kept.xls", "insert 2 rows at row 3", "scenarios"),
}
# LibreOffice's XLSX export cuts a validation over the sheet's last row at
# its own bound (row 1004 here), so only where such ranges start compares.
CUT_AT_EXPORT = {"50939.xls"}

FIELD = re.compile(r'([\w.]+)=("(?:[^"\\]|\\.)*"|\[[^\]]*\]|\S+)')


def fields(text):
    out = {}
    for key, value in FIELD.findall(text):
        if value.startswith('"'):
            value = json.loads(value)
        out[key] = value
    return out


def text(value):
    """A record's text as openpyxl gives it: none for the empty text,
    which the records hold as one zero character."""
    return None if value in (None, "", "\0") else value


def cell_range(first_row, last_row, first_col, last_col):
    a = "%s%d" % (get_column_letter(first_col + 1), first_row + 1)
    b = "%s%d" % (get_column_letter(last_col + 1), last_row + 1)
    return a if a == b else a + ":" + b


def sheet_names(path):
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream("Workbook").read()
    sheets = xls_walk.bound_sheets(xls_walk.records(stream, 0))
    return sorted((pos, name) for pos, _, _, name in sheets)


def our_readings(tool, path, counts, faults):
    """{sheet: {"dv": [...], "pivot": [...], "scenarios": [...]}} as the
    records read, and the write-back verdicts counted by class."""
    run = kc.run(tool, "walk", "--json", path)
    starts = sheet_names(path)
    out = {}
    for line in kc.lines(run.stdout):
        if not line.startswith("{"):
            continue
        record = json.loads(line)
        name = record["class"]
        if name not in KEPT:
            continue
        verdict = record.get("write", "failed" if record.get("read") is False else "?").split()[0]
        counts.setdefault(name, {}).setdefault(verdict, 0)
        counts[name][verdict] += 1
        if verdict not in ("same", "normalised"):
            faults.bad("%s: %s at %d: %s" % (os.path.basename(path), name, record["offset"], verdict))
        sheet = "(globals)"
        for pos, sheet_name in starts:
            if pos <= record["offset"]:
                sheet = sheet_name
        f = fields(record.get("fields", ""))
        entry = out.setdefault(sheet, {"dv": [], "pivot": [], "scenarios": [], "tables": []})
        if name == "Dv":
            ranges = f.get("sqref.rgrefs", "[]").strip("[]")
            cells = sorted(r if r.split(":")[0] != r.split(":")[-1] else r.split(":")[0]
                           for r in ranges.split(",") if r)
            kind = int(f["valType"])
            entry["dv"].append((" ".join(cells), TYPES.get(kind), OPERATORS[int(f["typOperator"])]
                                if kind in (1, 2, 4, 5, 6) else None, text(f.get("promptTitle")),
                                text(f.get("prompt")), text(f.get("errorTitle")), text(f.get("error"))))
        elif name == "SxView":
            entry["pivot"].append(cell_range(int(f["ref.rwFirst"]), int(f["ref.rwLast"]), int(f["ref.colFirst"]),
                                             int(f["ref.colLast"])))
        elif name in ("Feature11", "Feature12"):
            entry["tables"].append(cell_range(int(f["frtRefHeaderU.ref8.rwFirst"]), int(f["frtRefHeaderU.ref8.rwLast"]),
                                              int(f["frtRefHeaderU.ref8.colFirst"]),
                                              int(f["frtRefHeaderU.ref8.colLast"])))
        elif name == "SCENARIO":
            cells = []
            for i in range(int(f["cref"])):
                cells.append((cell_range(int(f["rgSLC%d.rw" % i]), int(f["rgSLC%d.rw" % i]),
                                         int(f["rgSLC%d.col.col" % i]), int(f["rgSLC%d.col.col" % i])),
                              f.get("rgst%d" % i)))
            entry["scenarios"].append((f["rgchName"], tuple(cells)))
    for entry in out.values():
        for key in entry:
            entry[key].sort(key=str)
    return out


def their_readings(xlsx, sheets_only=None):
    """The same readings from openpyxl over LibreOffice's XLSX export."""
    book = openpyxl.load_workbook(xlsx)
    out = {}
    for ws in book.worksheets:
        entry = {"dv": [], "pivot": [], "scenarios": [], "filter": [ws.auto_filter.ref] if ws.auto_filter.ref else [],
                 # LibreOffice reads no tables from XLS: they are written back,
                 # not compared.
                 "tables": sorted(table.ref for table in ws.tables.values())}
        for dv in ws.data_validations.dataValidation:
            cells = " ".join(sorted(str(r) for r in dv.sqref.ranges))
            kind = dv.type
            op = (dv.operator or "between") if kind in ("whole", "decimal", "date", "time", "textLength") else None
            entry["dv"].append((cells, kind, op, text(dv.promptTitle), text(dv.prompt), text(dv.errorTitle),
                                text(dv.error)))
        for pivot in ws._pivots:
            entry["pivot"].append(pivot.location.ref)
        if ws.scenarios:
            for scenario in ws.scenarios.scenario:
                entry["scenarios"].append((scenario.name, tuple((c.r, c.val) for c in scenario.inputCells)))
        for key in entry:
            entry[key].sort(key=str)
        out[ws.title] = entry
    return out


def pivot_area(xlsx):
    book = openpyxl.load_workbook(xlsx)
    for ws in book.worksheets:
        for pivot in ws._pivots:
            from openpyxl.utils import range_boundaries
            c1, r1, c2, r2 = range_boundaries(pivot.location.ref)
            pages = pivot.location.rowPageCount or 0
            # The page fields stand above the body with one blank row.
            if pages:
                r1 -= pages + 1
            return ws.title, (c1 - 1, r1 - 1, c2 - 1, r2 - 1)
    return None, None


def doc_sheet_name(path, index):
    return [name for _, name in sheet_names(path)][index]


def canonical(cells):
    """A range list as the set it covers: per column, its merged row runs."""
    from openpyxl.utils import range_boundaries
    runs = {}
    for part in cells.split():
        c1, r1, c2, r2 = range_boundaries(part)
        for col in range(c1, c2 + 1):
            runs.setdefault(col, []).append((r1, r2))
    out = []
    for col, spans in sorted(runs.items()):
        spans.sort()
        merged = [list(spans[0])]
        for r1, r2 in spans[1:]:
            if r1 <= merged[-1][1] + 1:
                merged[-1][1] = max(merged[-1][1], r2)
            else:
                merged.append([r1, r2])
        out.extend((col, r1, r2) for r1, r2 in merged)
    return tuple(out)


def canonical_readings(readings, cut=False):
    for entry in readings.values():
        rules = []
        for cells, *rest in entry["dv"]:
            runs = canonical(cells)
            if cut:
                runs = tuple((col, r1) for col, r1, _ in runs)
            rules.append((runs, *rest))
        entry["dv"] = sorted(rules, key=str)
    return readings


def store_xlsx(doc, path):
    import uno
    doc.storeToURL(uno.systemPathToFileUrl(path), libreoffice.props(FilterName="Calc MS Excel 2007 XML"))
    doc.close(True)


def compare(faults, where, ours, theirs, kinds=("dv", "pivot", "scenarios"), known=()):
    equal = True
    for sheet in sorted(set(ours) | set(theirs)):
        a = ours.get(sheet, {})
        b = theirs.get(sheet, {})
        for kind in kinds:
            x, y = a.get(kind, []), b.get(kind, [])
            if x == y:
                continue
            equal = False
            message = "%s, sheet %s %s: ours %s, LibreOffice %s" % (
                where, sheet, kind, [v for v in x if v not in y][:4], [v for v in y if v not in x][:4])
            if kind in known:
                print("known: " + message)
            else:
                faults.bad(message)
    return equal


def main(work):
    corpus = kc.corpus()
    walker = kc.test_program("kelmo_xls_records")
    sheets_tool = kc.test_program("kelmo_xls_sheets")
    faults = kc.Faults(limit=60)
    counts = {}
    corpus_books = [os.path.join(corpus, "poi", "spreadsheet", name) for name in (
        "44891.xls", "50939.xls", "42464-ExpPtg-ok.xls", "46137.xls")]
    corpus_books = [p for p in corpus_books if os.path.exists(p)]
    with libreoffice.Session(timeout=280) as office:
        made = xls_kept_fixtures.make(office, work)
        books = [made["kept"], made["pivot"]] + corpus_books
        for path in books:
            store_xlsx(office.load(path), os.path.join(work, os.path.basename(path) + ".xlsx"))
        cases = []
        for path, sheet in ((made["kept"], 0), (made["pivot"], 1)):
            for i, (what, op, kelmo_op, edit) in enumerate(MOVES):
                base = os.path.join(work, "%s-%d" % (os.path.basename(path), i))
                run = kc.run(sheets_tool, path, base + ".xls", op.format(s=sheet))
                doc = office.load(path)
                try:
                    edit(doc.Sheets.getByIndex(sheet))
                except Exception as error:
                    doc.close(True)
                    # An edit LibreOffice refuses in a pivot table is one
                    # kelmo edit refuses too.
                    refusal = kc.run(kc.kelmo(), "edit", path, "-o", base + "-refused.xls", "-e",
                                     kelmo_op.format(n=doc_sheet_name(path, sheet)))
                    faults.check(refusal.returncode == 1, "%s, %s: LibreOffice refuses (%s), kelmo edit %s" % (
                        os.path.basename(path), what, type(error).__name__,
                        "made it" if refusal.returncode == 0 else "failed otherwise"))
                    print("refused on both sides: %s, %s" % (os.path.basename(path), what))
                    continue
                store_xlsx(doc, base + "-theirs.xlsx")
                if run.returncode != 0:
                    faults.bad("%s, %s: %s" % (os.path.basename(path), what, run.stderr.decode("utf-8", "replace")))
                    continue
                store_xlsx(office.load(base + ".xls"), base + "-ours.xlsx")
                cases.append((path, what, base))

    # Bytes and values.
    compared = 0
    for path in books:
        cut = os.path.basename(path) in CUT_AT_EXPORT
        ours = canonical_readings(our_readings(walker, path, counts, faults), cut)
        theirs = canonical_readings(their_readings(os.path.join(work, os.path.basename(path) + ".xlsx")), cut)
        compared += sum(len(v) for entry in ours.values() for v in entry.values())
        compare(faults, os.path.basename(path), ours, theirs)
    for name in KEPT:
        if name in counts:
            print("write-back %s: %s" % (name, " ".join("%s %d" % kv for kv in sorted(counts[name].items()))))

    # Edit checks against LibreOffice's pivot area.
    sheet, area = pivot_area(os.path.join(work, "pivot.xls.xlsx"))
    if not area:
        faults.bad("LibreOffice's export of the pivot fixture holds no pivot table")
    else:
        c1, r1, c2, r2 = area
        index = 1
        run = kc.run(sheets_tool, made["pivot"], os.path.join(work, "checks.xls"),
                     "checks:%d:0:0:%d:%d" % (index, c2 + 2, r2 + 3),
                     "delete-check:%d:%d:%d:%d:%d" % (index, c1, r1, c2, r2),
                     "delete-check:%d:%d:%d:%d:%d" % (index, max(c1 - 1, 0), max(r1 - 1, 0), c2 + 1, r2 + 1),
                     "delete-check:%d:%d:%d:%d:%d" % (index, c1, r1 + 1, c2 + 1, r1 + 1))
        cells = 0
        deletes = []
        for line in kc.lines(run.stdout):
            words = line.split()
            if words[0] == "delete-check":
                deletes.append(int(words[1]))
                continue
            if words[0] != "check":
                continue
            col, row, edit, delete, insert_col, insert_row = (int(w) for w in words[1:])
            inside = c1 <= col <= c2 and r1 <= row <= r2
            expect = (3 if inside else 0, 3 if inside else 0, 3 if c1 < col <= c2 else 0, 3 if r1 < row <= r2 else 0)
            cells += 1
            faults.check((edit, delete, insert_col, insert_row) == expect, "%s!%s: checks %s, area %s wants %s" % (
                sheet, cell_range(row, row, col, col), (edit, delete, insert_col, insert_row),
                cell_range(r1, r2, c1, c2), expect))
        # The table's records cannot go with its cells: a deletion of all of
        # them is refused as LibreOffice refuses it.
        faults.check(deletes == [3, 3, 3], "deleting the area, a larger one, and a row across it: %s" % deletes)
        print("edit checks: %d cells around the pivot area %s" % (cells, cell_range(r1, r2, c1, c2)))
        compared += cells

    # Moves.
    equal = 0
    for path, what, base in cases:
        name = os.path.basename(path)
        ours = canonical_readings(their_readings(base + "-ours.xlsx"))
        theirs = canonical_readings(their_readings(base + "-theirs.xlsx"))
        known = {kind for kind in ("dv", "pivot", "scenarios")
                 if (name, what, {"dv": "validations"}.get(kind, kind)) in KNOWN}
        # A structural edit of the sheet drops its sort and filter records
        # (the edit rules); LibreOffice keeps the filter and moves it.
        if path == made["kept"]:
            known.add("filter")
        if compare(faults, "%s, %s" % (name, what), ours, theirs, kinds=("dv", "pivot", "scenarios", "filter"),
                   known=known):
            equal += 1
        compared += 1
    print("moves whose kept records equal LibreOffice's: %d / %d" % (equal, len(cases)))
    faults.finish(compared, "readings")


if __name__ == "__main__":
    main(sys.argv[1])
