"""slide_table_panel_readers.py KELMO WORK CORPUS: see slide_table_panel_readers.sh."""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
from table_panel_readers_styles import STYLES, expected  # noqa: E402

from lxml import etree  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
NS = {"a": "http://schemas.openxmlformats.org/drawingml/2006/main",
      "p": "http://schemas.openxmlformats.org/presentationml/2006/main"}
ODF = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
       "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
       "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
       "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
       "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"}
DECK = os.path.join(CORPUS, "poi", "slideshow", "SampleShow.pptx")
STYLED = os.path.join(CORPUS, "poi", "slideshow", "table-with-theme.pptx")
PPT = os.path.join(CORPUS, "poi", "slideshow", "38256.ppt")
problems = []


def view(source, out, steps, *extra):
    run = subprocess.run([KELMO, "view", source, "-o", out, "--panel", "tables", *extra], input=steps,
                         capture_output=True, text=True, timeout=240,
                         env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    if run.returncode != 0:
        problems.append("kelmo view %s ended %d: %s%s" % (os.path.basename(source), run.returncode,
                                                           run.stdout[-300:], run.stderr[-300:]))
    return run.stdout


def pick(index, page):
    """The steps that pick style index from page page (the chooser's grid)."""
    want, slot = divmod(index, 4)
    r, c = divmod(slot, 2)
    return "drag-pane 300 300 20 300\nwait 1\n" * (want - page) + "tap-pane %d %d\nwait 0.2\n" % (
        85 + 150 * c, 63 + 106 * r), want


def slide_xml(path):
    with zipfile.ZipFile(path) as z:
        return etree.fromstring(z.read("ppt/slides/slide1.xml"))


def tables(root):
    return root.findall(".//p:graphicFrame//a:tbl", NS)


def fill_of(tc):
    colour = tc.find("a:tcPr/a:solidFill/a:srgbClr", NS)
    return colour.get("val").upper() if colour is not None else None


def cells_of(tbl):
    out = []
    for tr in tbl.findall("a:tr", NS):
        row = []
        for tc in tr.findall("a:tc", NS):
            text = "\n".join("".join(t.text or "" for t in p.findall(".//a:t", NS)) for p in tc.findall(".//a:p", NS))
            # Each run's properties, or an empty cell's paragraph end's.
            looks = tc.findall(".//a:r/a:rPr", NS) or tc.findall(".//a:endParaRPr", NS)
            runs = []
            for look in looks:
                colour = look.find("a:solidFill/a:srgbClr", NS)
                runs.append((look.get("b"), colour.get("val").upper() if colour is not None else None))
            row.append((fill_of(tc), text, runs, tc))
        out.append(row)
    return out


def check_style(name, tbl, style, texts):
    got = cells_of(tbl)
    if [[cell[1] for cell in row] for row in got] != texts:
        problems.append("%s: texts %s, want %s" % (name, [[c[1] for c in row] for row in got], texts))
    for i, (fills, header) in enumerate(expected(style, len(got), len(got[0]) if got else 0)):
        have = [cell[0] for cell in got[i]]
        if have != fills:
            problems.append("%s row %d: fills %s, want %s" % (name, i, have, fills))
        if header:
            for cell in got[i]:
                if not cell[2] or any(b != "1" or colour != "FFFFFF" for b, colour in cell[2]):
                    problems.append("%s: header cell %r runs %s, want bold FFFFFF" % (name, cell[1], cell[2]))


# ---- A new table on a corpus deck: 24 styles, two typed cells, undone ----
source_entries = {}
with zipfile.ZipFile(DECK) as z:
    for name in z.namelist():
        source_entries[name] = z.read(name)
steps, page = "wait 0.5\n", 0
outs = []
for index in range(len(STYLES)):
    more, page = pick(index, page)
    steps += more
    if index == 0:
        steps += "cell 0 0 Head\ncell 1 1 Body text\n"
    outs.append(os.path.join(WORK, "style%02d.pptx" % index))
    steps += "save %s\n" % outs[-1]
undone = os.path.join(WORK, "undone.pptx")
steps += "key Control+z\n" * (len(STYLES) + 2) + "save %s\n" % undone
said = view(DECK, os.path.join(WORK, "unused.pptx"), steps)
if said.count("table style") != len(STYLES) or said.count("cell ") != 2:
    problems.append("the panel said %r" % said[-400:])
texts = [["Head", "", "", ""], ["", "Body text", "", ""], ["", "", "", ""], ["", "", "", ""]]
for index, out in enumerate(outs):
    if not os.path.exists(out):
        problems.append("style %d: not saved" % index)
        continue
    found = tables(slide_xml(out))
    if len(found) != 1:
        problems.append("style %d: %d tables on the slide" % (index, len(found)))
        continue
    tbl = found[0]
    grid = tbl.findall("a:tblGrid/a:gridCol", NS)
    if len(grid) != 4 or len(tbl.findall("a:tr", NS)) != 4:
        problems.append("style %d: %d columns, %d rows" % (index, len(grid), len(tbl.findall("a:tr", NS))))
        continue
    check_style("style %d" % index, tbl, STYLES[index], texts)
    # The record's line: every cell's four borders, one point.
    for tc in tbl.iter("{%s}tc" % NS["a"]):
        widths = [tc.find("a:tcPr/a:%s" % side, NS) for side in ("lnL", "lnR", "lnT", "lnB")]
        if any(w is None or w.get("w") != "12700" for w in widths):
            problems.append("style %d: a cell without its 1-point borders" % index)
            break
with zipfile.ZipFile(undone) as z:
    names = set(z.namelist())
    if names != set(source_entries):
        problems.append("undone: parts %s, the source's %s" % (sorted(names ^ set(source_entries)), "differ"))
    for name in names & set(source_entries):
        if z.read(name) != source_entries[name]:
            problems.append("undone: %s is not the source's bytes" % name)

# LibreOffice's ODP of the last style: the table's rows, cells, texts, fills.
last = outs[-1]
odp = libreoffice.convert([last], "odp", os.path.join(WORK, "odp"))[os.path.abspath(last)]
with zipfile.ZipFile(odp) as z:
    content = etree.fromstring(z.read("content.xml"))
    styles = {}
    for tree in (content, etree.fromstring(z.read("styles.xml"))):
        for s in tree.iter("{%s}style" % ODF["style"]):
            # The cell's fill is in graphic properties (of LibreOffice's
            # own namespace for table cells).
            colour = None
            for props in s:
                if etree.QName(props).localname == "graphic-properties":
                    colour = props.get("{%s}fill-color" % ODF["draw"])
            styles[s.get("{%s}name" % ODF["style"])] = colour
odf_tables = content.findall(".//draw:frame/table:table", ODF)
if len(odf_tables) != 1:
    problems.append("ODP: %d tables in frames" % len(odf_tables))
else:
    rows = odf_tables[0].findall(".//table:table-row", ODF)
    cell_style = "{%s}style-name" % ODF["table"]
    row_default = "{%s}default-cell-style-name" % ODF["table"]
    got = [[("".join(c.itertext()), (styles.get(c.get(cell_style) or row.get(row_default)) or "").upper().lstrip("#"))
            for c in row.findall("table:table-cell", ODF)] for row in rows]
    if [[text for text, _ in row] for row in got] != texts:
        problems.append("ODP: texts %s" % [[text for text, _ in row] for row in got])
    want = expected(STYLES[-1], 4, 4)
    if [[fill for _, fill in row] for row in got] != [[f or "" for f in fills] for fills, _ in want]:
        problems.append("ODP: fills %s, want %s" % ([[fill for _, fill in row] for row in got],
                                                    [fills for fills, _ in want]))

# ---- A corpus table restyled: its texts and style id stay ----
before = tables(slide_xml(STYLED))[0]
before_texts = [[cell[1] for cell in row] for row in cells_of(before)]
restyled = os.path.join(WORK, "restyled.pptx")
more, _ = pick(9, 0)
said = view(STYLED, restyled, "wait 0.5\n" + more + "key Control+s\n", "--object", "0")
if "table style" not in said:
    problems.append("corpus table: the panel said %r" % said[-300:])
elif os.path.exists(restyled):
    found = tables(slide_xml(restyled))
    if len(found) != 1:
        problems.append("corpus table: %d tables" % len(found))
    else:
        check_style("corpus table", found[0], STYLES[9], before_texts)
        if found[0].findtext("a:tblPr/a:tableStyleId", None, NS) != before.findtext("a:tblPr/a:tableStyleId", None, NS):
            problems.append("corpus table: its style id changed")

# ---- A PPT deck refuses ----
refused = os.path.join(WORK, "refused.ppt")
more, _ = pick(0, 0)
said = view(PPT, refused, "wait 0.5\n" + more)
if "refused:" not in said or "table style" in said:
    problems.append("PPT: the panel said %r" % said[-300:])

for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("24 styles on a new slide table (lxml and LibreOffice's ODP), two typed cells, %d undo steps back to the "
      "source's bytes; a corpus table restyled; a PPT deck refused" % (len(STYLES) + 2))
