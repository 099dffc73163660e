"""The peer side of sheet_clipboard_libreoffice.sh: LibreOffice headless
opens the CSV, merges A2:B2, copies A1:C3 to D4 and to B6 with copyRange
(the same order as kelmo's operations) and stores the sheet as CSV; the
two CSVs are compared field by field (quoting aside)."""
import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
from libreoffice import props  # noqa: E402

source, target, ours = (os.path.abspath(p) for p in sys.argv[1:4])

with libreoffice.Session() as office:
    from com.sun.star.table import CellAddress

    doc = office.load(source, FilterName="Text - txt - csv (StarCalc)", FilterOptions="44,34,76,1")
    sheet = doc.Sheets.getByIndex(0)
    sheet.getCellRangeByName("A2:B2").merge(True)
    block = sheet.getCellRangeByName("A1:C3").getRangeAddress()
    for col, row in ((3, 3), (1, 5)):
        where = CellAddress()
        where.Sheet, where.Column, where.Row = 0, col, row
        sheet.copyRange(where, block)
    # Quote every text field, CR LF after each row, UTF-8.
    import uno
    doc.storeToURL(uno.systemPathToFileUrl(target),
                   props(FilterName="Text - txt - csv (StarCalc)", FilterOptions="44,34,76,1,,0,true"))
    doc.close(True)


def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        table = [row for row in csv.reader(f)]
    while table and not any(table[-1]):
        table.pop()
    return [row[: max((i + 1 for i, v in enumerate(row) if v), default=0)] for row in table]


# The cells (row, column) covered by the merged regions (A2:B2 and its two pasted
# copies): the model empties them, LibreOffice keeps their values hidden.
COVERED = [(1, 1), (4, 4), (6, 2)]


def uncovered(table):
    return [[("" if (r, c) in COVERED else v) for c, v in enumerate(row)] for r, row in enumerate(table)]


mine, theirs = rows(ours), rows(target)
for r, c in COVERED:
    if r < len(mine) and c < len(mine[r]) and mine[r][c]:
        print(f"FAIL: kelmo keeps {mine[r][c]!r} in the covered cell at row {r + 1}, column {c + 1}")
        sys.exit(1)
print(f"known difference: {len(COVERED)} cells covered by merged regions are empty in ours and keep their hidden "
      "values in LibreOffice's")
mine, theirs = uncovered(mine), uncovered(theirs)
cells = sum(1 for row in theirs for value in row if value)
print(f"compared {len(theirs)} rows ({cells} filled cells) of the pasted sheet")
if mine != theirs:
    print("FAIL: kelmo and LibreOffice differ")
    print("kelmo:      ", mine)
    print("LibreOffice:", theirs)
    sys.exit(1)
if cells == 0:
    print("FAIL: nothing compared")
    sys.exit(1)
