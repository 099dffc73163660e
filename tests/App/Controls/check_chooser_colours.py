"""Reads the DOCX files a chooser test saved (DIR/picks.txt: file, kind,
RRGGBB, and for grid picks the first column's hue, the row and the column)
with python-docx: the run "Right" has exactly the picked colour (kind
color) or shading of that colour or the named highlight nearest it
(kind highlight), every other run has none; kind none (the None colour
picked on the text colour or the highlight, after yellow) leaves no run
with any colour or highlight.
Grid picks are recomputed with colorsys from the row table and must equal
the value the chooser reported. Exit 77 when python-docx is missing."""
import colorsys
import os
import sys

try:
    import docx
    from docx.oxml.ns import qn
except ImportError:
    print("python-docx is not installed")
    sys.exit(77)

TONES = [None, (1, .2), (1, .4), (1, .6), (1, .8), (1, 1), (.8, 1), (.6, 1), (.4, 1), (.2, 1)]


def grid_value(hue, row, column):
    if row == 0:
        level = 1.0 if column == 0 else (column - 1) / 6
        return "%02X%02X%02X" % ((int(255 * level),) * 3)
    s, v = TONES[row]
    h = ((hue + column * 5) % 360) / 360
    return "%02X%02X%02X" % tuple(int(255 * x) for x in colorsys.hsv_to_rgb(h, s, v))


HIGHLIGHTS = {"black": 0x000000, "blue": 0x0000FF, "cyan": 0x00FFFF, "green": 0x00FF00, "magenta": 0xFF00FF,
              "red": 0xFF0000, "yellow": 0xFFFF00, "white": 0xFFFFFF, "darkBlue": 0x000080, "darkCyan": 0x008080,
              "darkGreen": 0x008000, "darkMagenta": 0x800080, "darkRed": 0x800000, "darkYellow": 0x808000,
              "darkGray": 0x808080, "lightGray": 0xC0C0C0}


def nearest_highlight(value):
    """The named highlight nearest the colour, as a highlight can only be one of these."""
    v = int(value, 16)
    def distance(name):
        c = HIGHLIGHTS[name]
        return sum(((v >> s & 255) - (c >> s & 255)) ** 2 for s in (16, 8, 0))
    return "highlight:" + min(HIGHLIGHTS, key=distance)


def shading(run):
    props = run._element.rPr
    if props is None:
        return None
    shd = props.find(qn("w:shd"))
    if shd is not None and shd.get(qn("w:fill")) not in (None, "auto"):
        return shd.get(qn("w:fill")).upper()
    high = props.find(qn("w:highlight"))
    if high is not None:
        return "highlight:" + high.get(qn("w:val"))
    return None


def colour(run):
    return str(run.font.color.rgb) if run.font.color is not None and run.font.color.type is not None else None


folder = sys.argv[1]
failures = []
with open(os.path.join(folder, "picks.txt")) as table:
    for line in table:
        name, kind, value, hue, row, column = line.split()
        hue, row, column = int(hue), int(row), int(column)
        if hue >= 0 and grid_value(hue, row, column) != value:
            failures.append("%s: chooser gave %s, colorsys %s" % (name, value, grid_value(hue, row, column)))
        document = docx.Document(os.path.join(folder, name))
        runs = [run for paragraph in document.paragraphs for run in paragraph.runs]
        word = [run for run in runs if run.text == "Right"]
        if len(word) != 1:
            failures.append("%s: %d runs are exactly 'Right'" % (name, len(word)))
            continue
        if kind == "none":
            if any(colour(run) is not None or shading(run) is not None for run in runs):
                failures.append("%s: a run kept a colour or highlight" % name)
            continue
        got = colour(word[0]) if kind == "color" else shading(word[0])
        if got != value and not (kind == "highlight" and got == nearest_highlight(value)):
            failures.append("%s: %s of 'Right' is %s, wanted %s" % (name, kind, got, value))
        for run in runs:
            if run is word[0]:
                continue
            if colour(run) is not None or shading(run) is not None:
                failures.append("%s: run %r changed too" % (name, run.text))
                break
print("\n".join(failures) or "%s: all picks read back" % folder)
sys.exit(1 if failures else 0)
