#!/usr/bin/python3
"""The shape operations of kelmo edit against LibreOffice doing the same
edits through its UNO API, for tests/interop/sheet_shape_libreoffice.sh.

usage: sheet_shape_libreoffice.py KELMO IN.csv CASES WORK

Each line of CASES is operations separated by "|", then ";", then "=" when
both must agree or "x REASON" when we differ on purpose. An operation is as
kelmo edit -e takes it: insert-rows ROW N, delete-rows ROW N, insert-cols
COL N, delete-cols COL N, insert-cells RANGE down|right, copy-cells RANGE
A1, move-cells RANGE A1, fill CELL RANGE, merge RANGE, set CELL =FORMULA.
Both results are compared as tables of values (trailing empty rows and
columns dropped). One office serves all the cases.
"""
import csv
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
from libreoffice import props  # noqa: E402


def column_index(letters):
    index = 0
    for ch in letters.upper():
        index = index * 26 + ord(ch) - 64
    return index - 1


def apply(office, source, target, operations):
    import uno
    from com.sun.star.sheet.CellInsertMode import DOWN, RIGHT
    from com.sun.star.table import CellAddress

    # Text CSV: comma, double quote, UTF-8, from line 1, standard columns.
    doc = office.load(source, FilterName="Text - txt - csv (StarCalc)", FilterOptions="44,34,76,1")
    sheet = doc.Sheets.getByIndex(0)
    for operation in operations:
        words = operation.split()
        verb = words[0]
        if verb in ("insert-rows", "delete-rows"):
            rows = sheet.getRows()
            (rows.insertByIndex if verb == "insert-rows" else rows.removeByIndex)(int(words[1]) - 1, int(words[2]))
        elif verb in ("insert-cols", "delete-cols"):
            cols = sheet.getColumns()
            (cols.insertByIndex if verb == "insert-cols" else cols.removeByIndex)(column_index(words[1]), int(words[2]))
        elif verb == "insert-cells":
            address = sheet.getCellRangeByName(words[1]).getRangeAddress()
            sheet.insertCells(address, DOWN if words[2] == "down" else RIGHT)
        elif verb in ("copy-cells", "move-cells"):
            address = sheet.getCellRangeByName(words[1]).getRangeAddress()
            cell = sheet.getCellRangeByName(words[2]).getCellAddress()
            (sheet.copyRange if verb == "copy-cells" else sheet.moveRange)(cell, address)
        elif verb == "fill":
            source_address = sheet.getCellRangeByName(words[1]).getRangeAddress()
            area = sheet.getCellRangeByName(words[2]).getRangeAddress()
            for row in range(area.StartRow, area.EndRow + 1):
                for col in range(area.StartColumn, area.EndColumn + 1):
                    if (col, row) != (source_address.StartColumn, source_address.StartRow):
                        sheet.copyRange(CellAddress(0, col, row), source_address)
        elif verb == "set":
            sheet.getCellRangeByName(words[1]).setFormula(operation.split(None, 2)[2])
        elif verb == "merge":
            sheet.getCellRangeByName(words[1]).merge(True)
        else:
            raise SystemExit(f"unknown operation {operation}")
    doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                   props(FilterName="Text - txt - csv (StarCalc)", FilterOptions="44,34,76,1"))
    doc.close(True)


def table(path):
    with open(path, newline="", encoding="utf-8") as f:
        # Err:522 is LibreOffice's name for a circular reference.
        rows = [["#CIRC!" if v == "Err:522" else v for v in r] for r in csv.reader(f)]
    for r in rows:
        while r and r[-1] == "":
            r.pop()
    while rows and not rows[-1]:
        rows.pop()
    return rows


def main(apply=apply):
    """Runs the cases of the command line, each through kelmo edit and
    through APPLY(office, IN.csv, OUT.csv, operations) (sheet_sort_libreoffice.py
    passes its own)."""
    kelmo, source, cases, work = sys.argv[1:5]
    failed = compared = known = 0
    with libreoffice.Session() as office:
        for line in open(cases, encoding="utf-8"):
            line = line.rstrip("\n")
            if not line:
                continue
            operations, verdict = line.split(";", 1)
            operations = operations.split("|")
            ours, theirs = os.path.join(work, "ours.csv"), os.path.join(work, "theirs.csv")
            command = [kelmo, "edit", source, "-o", ours]
            for operation in operations:
                command += ["-e", operation]
            subprocess.run(command, check=True)
            office.working_on(" | ".join(operations))
            apply(office, source, theirs, operations)
            same = table(ours) == table(theirs)
            compared += 1
            if verdict == "=" and not same:
                print(f"FAIL: {' | '.join(operations)}: ours and LibreOffice's differ")
                print("  ours:       ", table(ours))
                print("  LibreOffice:", table(theirs))
                failed += 1
            elif verdict.startswith("x"):
                known += 1
                print(f"{'known difference' if not same else 'NOTE: now agrees'}: {' | '.join(operations)} "
                      f"({verdict[1:].strip()})")
    print(f"compared {compared} edit sequences, {known} known differences, {failed} differ")
    return 1 if failed or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
