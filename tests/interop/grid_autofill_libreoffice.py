#!/usr/bin/python3
"""Autofill and row or column insertion by LibreOffice, for
tests/interop/grid_autofill_libreoffice.sh.

usage: grid_autofill_libreoffice.py cases OUT_DIR     writes OUT_DIR/cases.txt
                                                      and OUT_DIR/lo_N.xlsx
       grid_autofill_libreoffice.py compare OUT_DIR   compares lo_N.xlsx with
                                                      ours_N.xlsx (openpyxl)

A case line: "N KIND AMOUNT CELL=TEXT ...". KIND is right, down, left or up
(fill the source cells' range by AMOUNT cells that way, fillAuto), or rows
or cols (insert AMOUNT whole rows or columns before the source range's
first). The source cells are typed as a user would type them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

CASES = [
    ("right", 3, {"A1": "1", "B1": "2"}),
    ("right", 2, {"A1": "1"}),
    ("down", 4, {"A1": "1", "A2": "2", "A3": "4"}),
    ("right", 13, {"A1": "Jan"}),
    ("left", 2, {"C1": "MONDAY"}),
    ("right", 2, {"A1": "jan", "B1": "mar"}),
    ("right", 2, {"A1": "Jan", "B1": "Feb", "C1": "Mar"}),
    ("down", 3, {"A1": "10", "B1": "x", "A2": "15", "B2": "y"}),
    ("up", 2, {"A3": "5", "A4": "7"}),
    ("right", 2, {"A1": "5", "B1": "=A1+1"}),
    ("right", 3, {"A1": "Sunday", "B1": "Tuesday"}),
    ("rows", 2, {"A2": "1", "B3": "=A2*2"}),
    ("cols", 1, {"B1": "4", "C1": "=B1+1"}),
]


# Where the grid's rules differ from LibreOffice's on purpose: a single number
# is copied, not counted on; three or more numbers repeat rather than follow
# a trend; names keep the source's upper or lower case. A difference here is
# printed; any other fails the check.
KNOWN = {
    ("1", "B1"): "one number is copied", ("1", "C1"): "one number is copied",
    ("2", "A4"): "three numbers repeat", ("2", "A5"): "three numbers repeat",
    ("2", "A6"): "three numbers repeat", ("2", "A7"): "three numbers repeat",
    ("4", "A1"): "names keep upper case", ("4", "B1"): "names keep upper case",
    ("5", "C1"): "names keep lower case", ("5", "D1"): "names keep lower case",
    ("9", "C1"): "one number is copied",
}


def cell_index(name):
    col = 0
    i = 0
    while name[i].isalpha():
        col = col * 26 + ord(name[i].upper()) - 64
        i += 1
    return col - 1, int(name[i:]) - 1


def write_cases(out_dir):
    import libreoffice
    import uno  # noqa: F401 (makes the com.sun.star modules importable)
    from com.sun.star.sheet.FillDirection import TO_BOTTOM, TO_LEFT, TO_RIGHT, TO_TOP

    directions = {"right": TO_RIGHT, "down": TO_BOTTOM, "left": TO_LEFT, "up": TO_TOP}
    with libreoffice.Session() as office, open(os.path.join(out_dir, "cases.txt"), "w", encoding="utf-8") as out:
        for n, (kind, amount, cells) in enumerate(CASES):
            doc = office.new_sheet_document()
            sheet = doc.Sheets.getByIndex(0)
            places = [cell_index(name) for name in cells]
            for (col, row), text in zip(places, cells.values()):
                sheet.getCellByPosition(col, row).setFormula(text)
            c0, r0 = min(p[0] for p in places), min(p[1] for p in places)
            c1, r1 = max(p[0] for p in places), max(p[1] for p in places)
            if kind in directions:
                # fillAuto works on the source plus the cells to fill.
                if kind == "right":
                    c1 += amount
                elif kind == "down":
                    r1 += amount
                elif kind == "left":
                    c0 -= amount
                else:
                    r0 -= amount
                target = sheet.getCellRangeByPosition(c0, r0, c1, r1)
                target.fillAuto(directions[kind], _source_count(kind, c0, r0, c1, r1, amount))
            elif kind == "rows":
                sheet.Rows.insertByIndex(r0, amount)
            else:
                sheet.Columns.insertByIndex(c0, amount)
            path = os.path.join(out_dir, f"lo_{n}.xlsx")
            doc.storeToURL("file://" + path, libreoffice.props(FilterName="Calc Office Open XML"))
            doc.close(True)
            out.write(f"{n} {kind} {amount} " + " ".join(f"{k}={v}" for k, v in cells.items()) + "\n")


def _source_count(kind, c0, r0, c1, r1, amount):
    # The number of source cells along the fill, as fillAuto takes it.
    along = (c1 - c0 + 1) if kind in ("right", "left") else (r1 - r0 + 1)
    return along - amount


def compare(out_dir):
    import openpyxl

    compared = 0
    failures = 0
    with open(os.path.join(out_dir, "cases.txt"), encoding="utf-8") as cases:
        lines = [line.split() for line in cases if line.strip()]
    for fields in lines:
        n = fields[0]
        theirs = openpyxl.load_workbook(os.path.join(out_dir, f"lo_{n}.xlsx"), data_only=False).active
        ours = openpyxl.load_workbook(os.path.join(out_dir, f"ours_{n}.xlsx"), data_only=False).active
        for row in range(1, 12):
            for col in range(1, 20):
                a = theirs.cell(row=row, column=col).value
                b = ours.cell(row=row, column=col).value
                if isinstance(a, float) and a.is_integer():
                    a = int(a)
                if isinstance(b, float) and b.is_integer():
                    b = int(b)
                if a is None and b is None:
                    continue
                compared += 1
                if a != b:
                    where = f"{openpyxl.utils.get_column_letter(col)}{row}"
                    reason = KNOWN.get((n, where))
                    failures += 0 if reason else 1
                    print(f"case {n} ({' '.join(fields[1:])}) {where}: LibreOffice {a!r}, ours {b!r}"
                          + (f" (kept: {reason})" if reason else ""))
    print(f"compared {compared} cells of {len(lines)} cases with LibreOffice's")
    if compared == 0:
        print("FAIL: nothing compared")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "cases":
        write_cases(sys.argv[2])
    else:
        sys.exit(compare(sys.argv[2]))
