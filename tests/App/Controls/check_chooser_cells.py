"""Reads the XLSX files a chooser test saved (DIR/sheets.txt: file, RRGGBB,
and for grid picks the first column's hue, the row and the column) with
openpyxl: B2:C3 of the first sheet have the font colour "FF" + RRGGBB,
every other cell keeps the font colour it had in ORIGINAL. Grid picks are
recomputed with colorsys. Exit 77 without openpyxl."""
import colorsys
import os
import sys

try:
    import openpyxl
except ImportError:
    print("openpyxl is not installed")
    sys.exit(77)

TONES = [None, (1, .2), (1, .4), (1, .6), (1, .8), (1, 1), (.8, 1), (.6, 1), (.4, 1), (.2, 1)]
PICKED = {"B2", "C2", "B3", "C3"}


def grid_value(hue, row, column):
    if row == 0:
        level = 1.0 if column == 0 else (column - 1) / 6
        return "%02X%02X%02X" % ((int(255 * level),) * 3)
    s, v = TONES[row]
    h = ((hue + column * 5) % 360) / 360
    return "%02X%02X%02X" % tuple(int(255 * x) for x in colorsys.hsv_to_rgb(h, s, v))


def colours(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    found = {}
    for row in sheet.iter_rows(min_row=1, max_row=max(sheet.max_row, 3), max_col=max(sheet.max_column, 3)):
        for cell in row:
            colour = cell.font.color
            found[cell.coordinate] = (colour.type, colour.rgb if colour.type == "rgb" else colour.theme) if colour else None
    return found


folder, original = sys.argv[1], sys.argv[2]
before = colours(original)
failures = []
with open(os.path.join(folder, "sheets.txt")) as table:
    for line in table:
        name, value, hue, row, column = line.split()
        hue, row, column = int(hue), int(row), int(column)
        if hue >= 0 and grid_value(hue, row, column) != value:
            failures.append("%s: chooser gave %s, colorsys %s" % (name, value, grid_value(hue, row, column)))
        after = colours(os.path.join(folder, name))
        for coordinate in PICKED:
            # The worksheet keeps a cell's theme text colour (theme 1, the
            # dark text colour) when the pick is the black it already shows.
            kept_black = value == "000000" and after.get(coordinate) == ("theme", 1) == before.get(coordinate)
            if after.get(coordinate) != ("rgb", "FF" + value) and not kept_black:
                failures.append("%s: %s is %r, wanted FF%s" % (name, coordinate, after.get(coordinate), value))
        for coordinate, colour in after.items():
            if coordinate not in PICKED and colour != before.get(coordinate):
                failures.append("%s: %s changed from %r to %r" % (name, coordinate, before.get(coordinate), colour))
print("\n".join(failures[:20]) or "%s: all cells read back" % folder)
sys.exit(1 if failures else 0)
