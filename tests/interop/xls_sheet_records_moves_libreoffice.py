"""Merged ranges, hyperlinks, notes and conditional-format ranges of XLS
workbooks moved with the
cells: six edits made on the first sheet through the record-level workbook
(kelmo_xls_sheets, which moves the records' cell references only) and the
same edits made by LibreOffice through UNO on the original file; both
results are exported by LibreOffice as XLSX and read with openpyxl, and
every sheet's merged ranges, hyperlink cells, note cells and the ranges of
its conditional formats must agree.
LibreOffice keeps a hyperlink only on a cell with content, and the cells
of our result have not moved, so our hyperlinks are read from our result
with xlrd (each range's first cell) instead. Where the two readings of the
unedited file already differ (LibreOffice puts a hyperlink inside a merged
area on the area's first cell), that sheet's kind is not compared.

Usage: xls_sheet_records_moves_libreoffice.py WORKDIR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
import openpyxl  # noqa: E402
import xlrd  # noqa: E402

import kelmo_check as kc  # noqa: E402

# First sheets with merged ranges, hyperlinks, notes or conditional formats.
FILES = ["OddStyleRecord.xls", "55982.xls", "44958.xls", "SimpleWithComments.xls", "WithConditionalFormatting.xls"]
KINDS = ("merged", "hyperlinks", "notes", "conditional")
# (name, our operation, LibreOffice's edit of the first sheet)
MOVES = [
    ("insert 2 rows at row 3", "insert-rows:0:2:2", lambda s, d: s.Rows.insertByIndex(2, 2)),
    ("delete rows 2-4", "delete-rows:0:1:3", lambda s, d: s.Rows.removeByIndex(1, 3)),
    ("insert a column at B", "insert-cols:0:1:1", lambda s, d: s.Columns.insertByIndex(1, 1)),
    ("delete columns C-D", "delete-cols:0:2:2", lambda s, d: s.Columns.removeByIndex(2, 2)),
    ("move A1:C5 to F10", "move-cells:0:0:0:2:4:5:9",
     lambda s, d: s.moveRange(s.getCellByPosition(5, 9).getCellAddress(),
                              s.getCellRangeByName("A1:C5").getRangeAddress())),
    ("rename the first sheet", "rename:0:Renamed", lambda s, d: s.setName("Renamed")),
]


def store_xlsx(doc, path):
    import uno
    doc.storeToURL(uno.systemPathToFileUrl(path), libreoffice.props(FilterName="Calc MS Excel 2007 XML"))
    doc.close(True)


# LibreOffice drops a merged range whose first column or row is deleted;
# the records keep what is left of it (the range rule of every reference).
# LibreOffice also widens a conditional format over a column inserted at its
# right edge, and splits one that a moved block covers in part; the records
# keep a range that a move covers in part where it is (the same rule).
KNOWN = {("OddStyleRecord.xls", "delete columns C-D", "merged"), ("55982.xls", "delete columns C-D", "merged"),
         ("WithConditionalFormatting.xls", "insert a column at B", "conditional"),
         ("WithConditionalFormatting.xls", "move A1:C5 to F10", "conditional")}


def xlrd_links(path):
    book = xlrd.open_workbook(path, logfile=open(os.devnull, "w"))
    return [sorted(xlrd.cellname(h.frowx, h.fcolx) for h in s.hyperlink_list) for s in book.sheets()]


def records(path):
    """Per sheet (in order): merged ranges, hyperlink cells, note cells, the
ranges of each conditional format."""
    book = openpyxl.load_workbook(path)
    out = []
    for sheet in book.worksheets:
        cells = list(sheet._cells.values())
        out.append((sorted(str(r) for r in sheet.merged_cells.ranges),
                    sorted(c.coordinate for c in cells if c.hyperlink is not None),
                    sorted(c.coordinate for c in cells if c.comment is not None),
                    sorted(" ".join(sorted(str(r) for r in f.sqref.ranges)) for f in sheet.conditional_formatting)))
    return out


def main(work):
    corpus = kc.corpus()
    paths = [os.path.join(corpus, "poi", "spreadsheet", name) for name in FILES]
    paths = [p for p in paths if os.path.exists(p)]
    if not paths:
        kc.skip("none of the workbooks is in the corpus")
    tool = kc.test_program("kelmo_xls_sheets")
    faults = kc.Faults()
    cases = []
    for path in paths:
        for i, (what, op, edit) in enumerate(MOVES):
            base = os.path.join(work, "%s-%d" % (os.path.basename(path), i))
            run = kc.run(tool, path, base + ".xls", op)
            if run.returncode != 0:
                faults.bad("%s, %s: %s" % (os.path.basename(path), what, run.stderr.decode("utf-8", "replace")))
                continue
            cases.append((path, what, edit, base))
    with libreoffice.Session() as office:
        for path in paths:
            store_xlsx(office.load(path), os.path.join(work, os.path.basename(path) + "-original.xlsx"))
        for path, what, edit, base in cases:
            doc = office.load(path)
            edit(doc.Sheets.getByIndex(0), doc)
            store_xlsx(doc, base + "-theirs.xlsx")
            store_xlsx(office.load(base + ".xls"), base + "-ours.xlsx")
    def readings(ours_xlsx, ours_xls, theirs_xlsx):
        ours, theirs = records(ours_xlsx), records(theirs_xlsx)
        links = xlrd_links(ours_xls)
        ours = [(m, links[i] if i < len(links) else [], n, c) for i, (m, _, n, c) in enumerate(ours)]
        theirs = [(m, sorted(set(h)), n, c) for m, h, n, c in theirs]
        return ours, theirs

    skipped = {}
    for path in paths:
        original = os.path.join(work, os.path.basename(path) + "-original.xlsx")
        ours, theirs = readings(original, path, original)
        skipped[path] = {(i, k) for i, (a, b) in enumerate(zip(ours, theirs))
                         for k, x, y in zip(range(len(KINDS)), a, b) if x != y}
        for i, k in sorted(skipped[path]):
            print("not compared: %s sheet %d %s (the unedited readings differ)" % (
                os.path.basename(path), i, KINDS[k]))

    def blank(rows, path):
        return [tuple([] if (i, k) in skipped[path] else v for k, v in enumerate(row)) for i, row in enumerate(rows)]

    equal = 0
    for path, what, edit, base in cases:
        ours, theirs = readings(base + "-ours.xlsx", base + ".xls", base + "-theirs.xlsx")
        ours, theirs = blank(ours, path), blank(theirs, path)
        name = os.path.basename(path)
        if ours == theirs:
            equal += 1
            continue
        known = all((name, what, kind) in KNOWN for a, b in zip(ours, theirs)
                    for kind, x, y in zip(KINDS, a, b) if x != y)
        for index, (a, b) in enumerate(zip(ours, theirs)):
            for kind, x, y in zip(KINDS, a, b):
                if x != y and (name, what, kind) in KNOWN:
                    print("known: %s, %s, sheet %d %s: ours %s LibreOffice %s" % (
                        name, what, index, kind, sorted(set(x) - set(y))[:5], sorted(set(y) - set(x))[:5]))
                elif x != y:
                    faults.bad("%s, %s, sheet %d %s: ours %s LibreOffice %s" % (
                        name, what, index, kind, sorted(set(x) - set(y))[:5], sorted(set(y) - set(x))[:5]))
        if known and len(ours) == len(theirs):
            continue
        if len(ours) != len(theirs):
            faults.bad("%s, %s: %d sheets, LibreOffice %d" % (name, what, len(ours), len(theirs)))
    print("moves whose records equal LibreOffice's: %d / %d" % (equal, len(cases)))
    faults.finish(len(cases), "moves")


if __name__ == "__main__":
    main(sys.argv[1])
