"""shape_panel_libreoffice.py KELMO WORK: see shape_panel_libreoffice.sh."""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

import docx  # noqa: E402
import openpyxl  # noqa: E402
from lxml import etree  # noqa: E402

KELMO, WORK = sys.argv[1:3]
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
V = "urn:schemas-microsoft-com:vml"
O = "urn:schemas-microsoft-com:office:office"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
SVG = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"

from shape_examples import examples  # noqa: E402


def steps(undo):
    out = ["wait 1"]
    for page in range(4):
        for k in range(12):
            r, c = divmod(k, 3)
            out.append("tap-pane %d %d" % (60 + 100 * c, 55 + 95 * r))
            out.append("wait 0.1")
        if page < 3:
            out += ["drag-pane 300 440 20 440", "wait 1"]
    out += ["key Control+z"] * undo
    out.append("key Control+s")
    return "\n".join(out) + "\n"


def run(source, out, text):
    env = dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0")
    done = subprocess.run([KELMO, "view", source, "-o", out, "--panel", "shapes"], input=text, capture_output=True,
                          text=True, env=env)
    return done


def vml_shapes(path):
    """The VML shapes of the document, in document order, with their
    shape types resolved."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    types = {t.get("id"): t.get("{%s}spt" % O) for t in root.iter("{%s}shapetype" % V)}
    shapes = []
    for pict in root.iter("{%s}pict" % W):
        for element in pict:
            tag = etree.QName(element).localname
            if tag == "shapetype":
                continue
            kind = tag if tag != "shape" else int(types.get((element.get("type") or "").lstrip("#")) or -1)
            stroke = element.find("{%s}stroke" % V)
            fill = element.find("{%s}fill" % V)
            shapes.append(dict(kind=kind, fillcolor=(element.get("fillcolor") or "").lstrip("#").upper(),
                               filled=element.get("filled"), stroked=element.get("stroked"),
                               strokecolor=(element.get("strokecolor") or "").upper(),
                               weight=element.get("strokeweight"),
                               opacity=fill.get("opacity") if fill is not None else None,
                               start=stroke.get("startarrow") if stroke is not None else None,
                               end=stroke.get("endarrow") if stroke is not None else None,
                               flip="flip:x" in (element.get("style") or "")))
            break
    return shapes


def lo_objects(odt):
    with zipfile.ZipFile(odt) as z:
        root = etree.fromstring(z.read("content.xml"))
    styles = {}
    for style in root.iter("{%s}style" % STYLE):
        props = style.find("{%s}graphic-properties" % STYLE)
        if props is not None:
            styles[style.get("{%s}name" % STYLE)] = dict(
                fill=props.get("{%s}fill" % DRAW), colour=(props.get("{%s}fill-color" % DRAW) or "").upper(),
                opacity=props.get("{%s}opacity" % DRAW), stroke=props.get("{%s}stroke" % DRAW),
                width=props.get("{%s}stroke-width" % SVG), start=props.get("{%s}marker-start" % DRAW),
                end=props.get("{%s}marker-end" % DRAW))
    found = []
    for element in root.iter():
        if not isinstance(element.tag, str) or etree.QName(element).namespace != DRAW:
            continue
        tag = etree.QName(element).localname
        if tag not in ("custom-shape", "rect", "circle", "ellipse", "line", "connector"):
            continue
        geometry = element.find("{%s}enhanced-geometry" % DRAW)
        found.append(dict(tag=tag, type=geometry.get("{%s}type" % DRAW) if geometry is not None else None,
                          mirrored=geometry is not None and geometry.get("{%s}mirror-horizontal" % DRAW) == "true",
                          style=styles.get(element.get("{%s}style-name" % DRAW), {})))
    return found


problems = []
source = os.path.join(WORK, "blank.docx")
made = subprocess.run([KELMO, "edit", "--new", "docx", "-o", source], capture_output=True, text=True)
if made.returncode != 0:
    print("FAIL: kelmo edit --new docx: " + made.stderr[-300:])
    sys.exit(1)
picked = os.path.join(WORK, "picked.docx")
undone = os.path.join(WORK, "undone.docx")
for out, undo in ((picked, 0), (undone, 48)):
    done = run(source, out, steps(undo))
    if done.returncode != 0:
        problems.append("%s: kelmo view ended %d (%s)" % (os.path.basename(out), done.returncode, done.stderr[-300:]))
    if undo == 0 and done.stdout.count("shape ") != 48:
        problems.append("%d picks were reported, not 48: %s" % (done.stdout.count("shape "), done.stdout[-300:]))

rows = examples()
# Each pick went in at the front of the first paragraph: document order is
# the reverse of the picks.
shapes = list(reversed(vml_shapes(picked)))
if len(shapes) != 48:
    problems.append("the saved file holds %d shapes, not 48" % len(shapes))
for row, shape in zip(rows, shapes):
    want = dict(kind=row["vml"], fill=row["fill"], start=row["arrows"][0], end=row["arrows"][1])
    got = dict(kind=shape["kind"], fill=None if shape["opacity"] == "0" or shape["filled"] == "f" else shape["fillcolor"],
               start=shape["start"] if shape["start"] != "none" else None, end=shape["end"] if shape["end"] != "none" else None)
    if want != got:
        problems.append("%s: the file holds %s, want %s" % (row["name"], got, want))
    if row["line"] and (shape["stroked"] != "t" or shape["strokecolor"] != "#000000" or shape["weight"] != "1pt"):
        problems.append("%s: line %s %s %s, want a black 1pt line" % (row["name"], shape["stroked"],
                                                                     shape["strokecolor"], shape["weight"]))
    if shape["flip"] != bool(row.get("mirrored")):
        problems.append("%s: flipped %s" % (row["name"], shape["flip"]))
if vml_shapes(undone):
    problems.append("48 undo steps leave %d shapes, want none (the source's)" % len(vml_shapes(undone)))
for path in (picked, undone):
    try:
        docx.Document(path)
    except Exception as error:  # noqa: BLE001
        problems.append("python-docx cannot open %s: %s" % (os.path.basename(path), error))

outputs = libreoffice.convert([picked], "odt", os.path.join(WORK, "odt"))
objects = list(reversed(lo_objects(outputs[os.path.abspath(picked)])))
if len(objects) != 48:
    problems.append("LibreOffice shows %d objects, not 48" % len(objects))
for row, shown in zip(rows, objects):
    tag, kind = row["lo"]
    style = shown["style"]
    if shown["tag"] != tag or (kind and shown["type"] != kind):
        problems.append("%s: LibreOffice shows %s %s, want %s %s" % (row["name"], shown["tag"], shown["type"], tag, kind))
    if shown["mirrored"] != bool(row.get("mirrored")):
        problems.append("%s: LibreOffice mirrors it: %s" % (row["name"], shown["mirrored"]))
    if row["fill"]:
        if style.get("fill") != "solid" or style.get("colour") != "#" + row["fill"] or style.get("opacity") not in (None, "100%"):
            problems.append("%s: LibreOffice fills it %s" % (row["name"], style))
    if row["fill"] is None and row["line"] and style.get("fill") != "none" and style.get("opacity") != "0%":
        problems.append("%s: LibreOffice shows a fill %s" % (row["name"], style))
    if row["line"] and (style.get("stroke") != "solid" or style.get("width") not in ("0.0138in", "0.035cm")):
        problems.append("%s: LibreOffice strokes it %s" % (row["name"], style))
    for end, want in (("start", row["arrows"][0]), ("end", row["arrows"][1])):
        if bool(style.get(end)) != bool(want):
            problems.append("%s: LibreOffice's %s marker %s, want %s" % (row["name"], end, style.get(end), want))
# ---- A corpus deck and a corpus workbook: the same picks as DrawingML ----
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
DML_PRESETS = {"text box": "rect", "line 32": "line", "line 34": "bentConnector3", "line 38": "curvedConnector3",
               "rtTriangle mirrored": "rtTriangle"}


def dml_shapes(root, ns):
    """The shapes ("sp", "cxnSp" of the part's namespace) under root, in
    document order."""
    found = []
    for shape in root.iter("{%s}sp" % ns, "{%s}cxnSp" % ns):
        props = shape.find("{%s}spPr" % ns)
        geometry = props.find("{%s}prstGeom" % A) if props is not None else None
        fill = props.find("{%s}solidFill/{%s}srgbClr" % (A, A)) if props is not None else None
        line = props.find("{%s}ln" % A) if props is not None else None
        line_colour = line.find("{%s}solidFill/{%s}srgbClr" % (A, A)) if line is not None else None
        head = line.find("{%s}headEnd" % A) if line is not None else None
        tail = line.find("{%s}tailEnd" % A) if line is not None else None
        frame = props.find("{%s}xfrm" % A) if props is not None else None
        box = shape.find("{%s}nvSpPr/{%s}cNvSpPr" % (ns, ns))
        found.append(dict(
            preset=geometry.get("prst") if geometry is not None else None,
            fill=fill.get("val").upper() if fill is not None else None,
            nofill=props is not None and props.find("{%s}noFill" % A) is not None,
            width=line.get("w") if line is not None else None,
            line=line_colour.get("val").upper() if line_colour is not None else None,
            start=head.get("type") if head is not None and head.get("type") != "none" else None,
            end=tail.get("type") if tail is not None and tail.get("type") != "none" else None,
            flip=frame is not None and frame.get("flipH") in ("1", "true"),
            textbox=box is not None and box.get("txBox") in ("1", "true")))
    return found


def slide_shapes(path):
    """The first slide's shapes, in the tree's order."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("ppt/slides/slide1.xml"))
    return dml_shapes(root.find(".//{%s}spTree" % P), P)


def sheet_shapes(path):
    """The shapes of every drawing part of the workbook."""
    found = []
    with zipfile.ZipFile(path) as z:
        for name in sorted(n for n in z.namelist() if n.startswith("xl/drawings/drawing") and n.endswith(".xml")):
            found += dml_shapes(etree.fromstring(z.read(name)), XDR)
    return found


def check_dml(label, added):
    if len(added) != 48:
        problems.append("%s: %d new shapes, not 48" % (label, len(added)))
    arrow = {None: None, "block": "triangle"}
    for row, shape in zip(rows, added):
        want = dict(preset=DML_PRESETS.get(row["name"], row["name"]), fill=row["fill"],
                    start=arrow[row["arrows"][0]], end=arrow[row["arrows"][1]], flip=bool(row.get("mirrored")),
                    textbox=row["name"] == "text box")
        got = dict(preset=shape["preset"], fill=shape["fill"], start=shape["start"], end=shape["end"],
                   flip=shape["flip"], textbox=shape["textbox"])
        if want != got or (want["fill"] is None and not shape["nofill"]):
            problems.append("%s %s: the file holds %s, want %s" % (label, row["name"], shape, want))
        if row["line"] and (shape["width"] != "12700" or shape["line"] != "000000"):
            problems.append("%s %s: line %s %s, want 12700 EMU black" % (label, row["name"], shape["width"],
                                                                        shape["line"]))


def check_odf(label, added, converted, within):
    """LibreOffice's drawn objects of the conversion (under the first within
    element) against the shapes the file holds."""
    with zipfile.ZipFile(converted) as z:
        content = etree.fromstring(z.read("content.xml"))
    place = content.find(".//" + within)
    shown = [e for e in place.iter() if isinstance(e.tag, str) and etree.QName(e).namespace == DRAW
             and etree.QName(e).localname in ("custom-shape", "line", "connector")]
    if len(shown) != 48:
        problems.append("%s: LibreOffice's conversion shows %d drawn objects, not 48" % (label, len(shown)))
    for row, element, shape in zip(rows, shown, added):
        geometry = element.find("{%s}enhanced-geometry" % DRAW)
        name = geometry.get("{%s}type" % DRAW) if geometry is not None else etree.QName(element).localname
        if name not in ("ooxml-" + shape["preset"], "line" if shape["preset"] == "line" else None):
            problems.append("%s %s: LibreOffice draws %s for %s" % (label, row["name"], name, shape["preset"]))
        mirrored = geometry is not None and geometry.get("{%s}mirror-horizontal" % DRAW) == "true"
        if mirrored != bool(row.get("mirrored")):
            problems.append("%s %s: LibreOffice mirrors it: %s" % (label, row["name"], mirrored))


def picks_on(label, source_path, suffix, shapes_of):
    """The 48 picks and the 48 undos on a copy of a corpus file; the new
    shapes (after the source's own) of the picked file."""
    work_source = os.path.join(WORK, label + suffix)
    with open(source_path, "rb") as source_file, open(work_source, "wb") as copy_file:
        copy_file.write(source_file.read())
    picked_path = os.path.join(WORK, label + "-picked" + suffix)
    undone_path = os.path.join(WORK, label + "-undone" + suffix)
    for out, undo in ((picked_path, 0), (undone_path, 48)):
        done = run(work_source, out, steps(undo))
        if done.returncode != 0:
            problems.append("%s: kelmo view ended %d (%s)" % (os.path.basename(out), done.returncode,
                                                               done.stderr[-300:]))
    before = shapes_of(work_source)
    after = shapes_of(picked_path)
    if after[:len(before)] != before:
        problems.append("%s: the source's own shapes changed" % label)
    if shapes_of(undone_path) != before:
        problems.append("%s: 48 undo steps leave the shapes as %s, not the source's" % (label, shapes_of(undone_path)))
    return picked_path, undone_path, after[len(before):]


shared = os.environ.get("KELMO_SHARED_DIR", "")
corpus = os.path.join(shared, "corpus")
if not shared or not os.path.isdir(corpus):
    print("note: no corpus (KELMO_SHARED_DIR): the deck's and the workbook's halves are left out")
else:
    deck_picked, _, added = picks_on("deck", os.path.join(corpus, "poi", "slideshow", "SampleShow.pptx"), ".pptx",
                                     slide_shapes)
    check_dml("deck", added)
    book_picked, book_undone, book_added = picks_on(
        "book", os.path.join(corpus, "poi", "spreadsheet", "45430.xlsx"), ".xlsx", sheet_shapes)
    check_dml("workbook", book_added)
    for path in (book_picked, book_undone):
        try:
            openpyxl.load_workbook(path)
        except Exception as error:  # noqa: BLE001
            problems.append("openpyxl cannot open %s: %s" % (os.path.basename(path), error))
    converted = libreoffice.convert([deck_picked], "odp", os.path.join(WORK, "odp"))
    check_odf("deck", added, converted[os.path.abspath(deck_picked)], "{%s}page" % DRAW)
    converted = libreoffice.convert([book_picked], "ods", os.path.join(WORK, "ods"))
    check_odf("workbook", book_added, converted[os.path.abspath(book_picked)], "{%s}table" % TABLE)

for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("48 shapes picked on a new DOCX, a corpus deck and a corpus workbook, saved, read by lxml, python-docx, "
      "openpyxl and LibreOffice; 48 undo steps give the sources' shape lists back")
