"""Reads what StyleSweep saved with lxml. argv: the extension (pptx or
docx), the folder of swept files (one folder a file: path, targets.txt,
source.EXT and pickV.bB.EXT for the six examples of each batch B of
objects) and the kelmo program.

For each file, `kelmo dump SOURCE shapes` lists its top-level shapes, lines
and pictures; the sweep must have found as many with examples. In each
saved pick every swept object reads the variation picked:
  shapes    v0-3 solid fills 008080, 008000, 800000, 8040C8 without an
            outline; v4 a white 3-point outline; v5 a black 1-point
            outline and no fill
  text      (a deck's shapes with text) v0 plain black "ArialMT", v1 bold,
            v2 italic, v3 colour A0A0A0, each at the run's own size, the
            fill kept; v4 outlined as shapes, v5 a black 1-point outline
            over a clear fill
  lines     v0 black 1 point, v1 grey 808080, v2 grey 3 points, v3-5
            black 5 points dashed
  pictures  v0 no border, v1 5 points, v2 10 points, v3-5 5 points dashed
python-docx opens every saved DOCX. Exit 77 when lxml is missing."""
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_line_sweep_files import A, V, W, Look, all_objects, outline  # noqa: E402
from lxml import etree  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "readers"))
import kelmo_check  # noqa: E402

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
FILLS = ["008080", "008000", "800000", "8040C8"]
PT = 12700


WPG = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"


def props(element):
    """The object's own shape properties (a deck's child, a drawing's one
    shape or picture)."""
    if element.tag.startswith("{%s}" % P):
        if etree.QName(element).localname == "graphicFrame":
            # An embedded object's picture (its fallback's) holds them.
            return element.find(".//{%s}oleObj/{%s}pic/{%s}spPr" % (P, P, P))
        return element.find("{%s}spPr" % P)
    for found in element.iter("{%s}spPr" % WPS, "{%s}spPr" % PIC):
        return found
    return None


def vml_shape(element):
    if etree.QName(element).localname != "pict":
        return None
    for shape in element:
        if isinstance(shape.tag, str) and shape.tag.startswith("{%s}" % V):
            return shape
    return None


def kind(element, ext):
    """shape, text, line or picture as the XML says; None for the rest."""
    local = etree.QName(element).localname
    vml = vml_shape(element)
    if vml is not None:
        if etree.QName(vml).localname == "line":
            return "line"
        if vml.find(".//{%s}imagedata" % V) is not None:
            return "picture"
        if etree.QName(vml).localname == "group":
            return None
        if "".join(vml.xpath(".//w:txbxContent//w:t/text()", namespaces={"w": W})).strip():
            return "text"
        return "shape"
    if local == "graphicFrame" and props(element) is not None:
        return "picture"
    if local in ("grpSp", "graphicFrame", "AlternateContent") or element.find(".//{%s}wgp" % WPG) is not None:
        return None
    if local == "pic" or (local == "drawing" and element.find(".//{%s}pic" % PIC) is not None):
        return "picture"
    sp = props(element)
    if sp is None:
        return None
    geometry = sp.find("{%s}prstGeom" % A)
    prst = geometry.get("prst") if geometry is not None else None
    if prst == "parallelogram":
        return None
    if local == "cxnSp" or prst in ("line", "straightConnector1"):
        return "line"
    if ext == "pptx" and "".join(element.xpath(".//a:t/text()", namespaces={"a": A})).strip():
        return "text"
    if ext == "docx" and "".join(element.xpath(".//w:txbxContent//w:t/text()", namespaces={"w": W})).strip():
        return "text"
    return "shape"


def fill(element):
    """(solid colour or None, no fill)"""
    vml = vml_shape(element)
    if vml is not None:
        colour = vml.get("fillcolor")
        return (colour.lstrip("#").upper() if colour else None), vml.get("filled") in ("f", "false")
    sp = props(element)
    if sp is None:
        return None, False
    clr = sp.find("{%s}solidFill/{%s}srgbClr" % (A, A))
    return (clr.get("val").upper() if clr is not None else None), sp.find("{%s}noFill" % A) is not None


def floating(element):
    """A document's drawing anchored to the page (not in line with text)."""
    vml = vml_shape(element)
    if vml is not None:
        return "position:absolute" in (vml.get("style") or "").replace(" ", "")
    return element.find("{%s}anchor" % WP) is not None or element.find(".//{%s}anchor" % WP) is not None


def on(rpr, name):
    found = rpr.find("{%s}%s" % (W, name))
    return found is not None and found.get("{%s}val" % W, "true") not in ("0", "false", "off")


def word_run_look(element):
    """The first text run of a document's shape: w:rPr's look, the size in
    half-points (None when inherited)."""
    for run in element.iter("{%s}r" % W):
        if run.find("{%s}t" % W) is None:
            continue
        rpr = run.find("{%s}rPr" % W)
        if rpr is None:
            return {"b": False, "i": False, "colour": None, "font": None, "sz": None}
        clr, fonts, sz = rpr.find("{%s}color" % W), rpr.find("{%s}rFonts" % W), rpr.find("{%s}sz" % W)
        return {"b": on(rpr, "b"), "i": on(rpr, "i"),
                "colour": clr.get("{%s}val" % W).upper() if clr is not None else None,
                "font": fonts.get("{%s}ascii" % W) if fonts is not None else None,
                "sz": sz.get("{%s}val" % W) if sz is not None else None}
    return None


def run_look(element):
    if not element.tag.startswith("{%s}" % P):
        return word_run_look(element)
    # The first run with text: an empty run's size is no text's.
    rpr = None
    for run in element.iter("{%s}r" % A):
        if (run.findtext("{%s}t" % A) or "") != "":
            rpr = run.find("{%s}rPr" % A)
            break
    if rpr is None:
        return None
    clr = rpr.find("{%s}solidFill/{%s}srgbClr" % (A, A))
    latin = rpr.find("{%s}latin" % A)
    return {"b": rpr.get("b") in ("1", "true"), "i": rpr.get("i") in ("1", "true"),
            "colour": clr.get("val").upper() if clr is not None else None,
            "font": latin.get("typeface") if latin is not None else None, "sz": rpr.get("sz")}


def outline_of(element):
    """The object's outline: a picture's own a:ln (pic:spPr), a shape's, or
    a VML shape's stroke with VML's defaults (black, 0.75 point) filled in."""
    for own in element.iter("{%s}spPr" % PIC):
        ln = own.find("{%s}ln" % A)
        if ln is None:
            return None
        colour = ln.find("{%s}solidFill/{%s}srgbClr" % (A, A))
        dash = ln.find("{%s}prstDash" % A)
        return Look(ln.get("w"), None if dash is None else dash.get("val"),
                    None if colour is None else colour.get("val").upper(), ln.find("{%s}noFill" % A) is not None,
                    None, None)
    look = outline(element)
    if look is not None and element.tag.startswith("{%s}" % P) and not look.off:
        # An a:ln of no fill and no width on a shape of no style's line
        # (lnRef) draws nothing.
        sp = props(element)
        ln = sp.find("{%s}ln" % A) if sp is not None else None
        ref = element.find("{%s}style/{%s}lnRef" % (P, A))
        filled = ln is not None and any(
            ln.find("{%s}%s" % (A, f)) is not None for f in ("solidFill", "gradFill", "pattFill"))
        if ln is not None and not filled and ln.get("w") is None and (ref is None or ref.get("idx") == "0"):
            look.off = True
    if look is not None and vml_shape(element) is not None and not look.off:
        look.width = look.width or str(int(0.75 * PT))
        look.colour = look.colour or "000000"
    return look


def width(look, points):
    return look is not None and not look.off and look.width == str(points * PT)


def expect(what, v, element, source):
    look = outline_of(element)
    off = look is None or look.off
    if what in ("shape", "text") and v >= 4:
        colour = "FFFFFF" if v == 4 else "000000"
        if not width(look, 3 if v == 4 else 1) or look.colour != colour:
            return "outline %s" % (vars(look) if look else None)
        # A text example's last one makes the fill clear white; a
        # shape's has no fill.
        sp = props(element)
        alpha = sp.find("{%s}solidFill/{%s}srgbClr/{%s}alpha" % (A, A, A)) if sp is not None else None
        clear = alpha is not None and alpha.get("val") == "0"
        if v == 5 and not fill(element)[1] and not (what == "text" and clear):
            return "filled %s" % (fill(element),)
        return None
    if what == "plain":
        # Text examples keep the fill; their first four leave no outline.
        return None if off else "outline %s" % vars(look)
    if what == "shape":
        if fill(element)[0] != FILLS[v] or not off:
            return "fill %s outline %s" % (fill(element), vars(look) if look else None)
        return None
    if what == "text":
        run, was = run_look(element), run_look(source)
        want = {"b": v == 1, "i": v == 2, "colour": "A0A0A0" if v == 3 else "000000", "font": "ArialMT"}
        if run is None or any(run[k] != want[k] for k in want):
            return "run %s, not %s" % (run, want)
        if was is not None and was["sz"] is not None and run["sz"] != was["sz"]:
            return "size %s, was %s" % (run["sz"], was["sz"])
        if not off:
            return "outline %s" % vars(look)
        return None
    if what == "line":
        colour = "808080" if v in (1, 2) else "000000"
        points = 1 if v < 2 else 3 if v == 2 else 5
        if not width(look, points) or (look.colour or "000000") != colour:
            return "line %s" % (vars(look) if look else None)
        if v >= 3 and look.dash in (None, "solid"):
            return "line not dashed"
        return None
    points = [None, 5, 10, 5, 5, 5][v]
    if points is None:
        return None if off else "border %s" % vars(look)
    if not width(look, points) or (look.colour or "000000") != "000000":
        return "border %s" % (vars(look) if look else None)
    if v >= 3 and look.dash in (None, "solid"):
        return "border not dashed"
    return None


def dumps(kelmo, sources):
    """`kelmo dump SOURCE shapes` of each source, all in one kelmo process."""
    results = kelmo_check.batch(kelmo, [["dump", source, "shapes"] for source in sources])
    return {source: r.stdout.decode("utf-8", "replace") for source, r in zip(sources, results)}


def dump_count(text, ext):
    """The dump's top-level shapes, lines and pictures, parallelograms left
    out."""
    count, slide, anchored = 0, True, True
    for row in text.splitlines():
        if row.startswith("# part "):
            slide = ext != "pptx" or row.startswith("# part ppt/slides/")
            continue
        if not slide:
            continue
        if ext == "docx":
            # The panels bind a document's floating drawings only.
            if row.startswith("drawing "):
                anchored = " floating" in row
            if not anchored or not row.startswith("  ") or row.startswith("   "):
                continue
        elif row.startswith(" "):
            continue
        fields = row.strip().split(" ")
        if fields[0] in ("shape", "line", "connector", "picture") and "prst=parallelogram" not in fields:
            count += 1
    return count


def home_parts(path, ext):
    """The parts the sweep's homes are, in order: a deck's slides in the
    presentation's order, a document's main part."""
    if ext == "docx":
        return ["word/document.xml"]
    R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(path) as z:
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels}
        pres = etree.fromstring(z.read("ppt/presentation.xml"))
    out = []
    for sld in pres.iter("{%s}sldId" % P):
        target = targets.get(sld.get("{%s}id" % R), "")
        out.append(target[1:] if target.startswith("/") else "ppt/" + target)
    return out


def by_id(objects, part, shape_id):
    """The (part, index) of the part's top-level object whose id is shape_id."""
    for (name, index), element in objects.items():
        if name != part:
            continue
        own = element.find("*/{%s}cNvPr" % P)
        if own is not None and own.get("id") == str(shape_id):
            return (name, index)
    return None


def check_file(folder, ext, dumped_texts, failures):
    name = os.path.basename(folder)
    swept = {}
    listed = []
    with open(os.path.join(folder, "targets.txt")) as f:
        for row in f:
            fields = row.split()
            if fields and fields[0] in ("shape", "text", "line", "picture"):
                swept[fields[0]] = swept.get(fields[0], 0) + 1
                listed.append((fields[0], int(fields[1]), int(fields[2]), int(fields[3]), int(fields[4])))
    with open(os.path.join(folder, "path")) as f:
        original = f.read().strip()
    total = sum(swept.values())
    dumped = dump_count(dumped_texts[original], ext)
    if dumped != total:
        failures.append("%s: the dump lists %d shapes, lines and pictures, the sweep %d" % (name, dumped, total))
    source_path = os.path.join(folder, "source." + ext)
    homes = home_parts(source_path, ext)
    source = {(part, index): o for part, index, o in all_objects(source_path, ext)}
    if ext == "docx":
        # Every swept object took the same example: each floating shape,
        # line and picture of the parts is one of them, whatever the
        # host's order of them.
        found = {}
        listed = []
        for part, index, o in all_objects(source_path, ext):
            what = kind(o, ext)
            if what and floating(o):
                found[what] = found.get(what, 0) + 1
                listed.append((what, part, index, -1, 0))
        if found != swept:
            failures.append("%s: the parts hold %s, the sweep took %s" % (name, found, swept))
    batches = sorted({entry[4] for entry in listed})
    for v, batch in ((v, b) for v in range(6) for b in batches):
        path = os.path.join(folder, "pick%d.b%d.%s" % (v, batch, ext))
        saved = {(part, index): o for part, index, o in all_objects(path, ext)}
        for what, home, index, shape_id, in_batch in listed:
            if in_batch != batch:
                continue
            if ext == "docx":
                home, key = 0, (home, index)
            else:
                key = (homes[home] if home < len(homes) else "?", index)
                # The slide's own id finds the shape where the model's
                # order of the slide's objects is not the part's.
                if shape_id >= 0:
                    key = by_id(source, key[0], shape_id) or key
            element, was = saved.get(key), source.get(key)
            if element is not None and was is not None and kind(was, ext) is None:
                # An object the part keeps no outline or fill for (an
                # embedded object's frame): the pick must leave it as it was.
                if etree.tostring(element, method="c14n") != etree.tostring(was, method="c14n"):
                    failures.append("%s pick%d: %s %s %d changed" % (name, v, what, key[0], index))
                continue
            if element is None or was is None:
                failures.append("%s pick%d: %s %s %d is missing" % (name, v, what, key[0], index))
                continue
            if what == "text" and run_look(was) is None and v < 4:
                what = "plain"
            why = expect(what, v, element, was)
            if why:
                failures.append("%s pick%d: %s %s %d: %s" % (name, v, what, key[0], index, why))
        if ext == "docx":
            try:
                import docx
                docx.Document(path)
            except ImportError:
                pass
            except Exception as error:  # noqa: BLE001
                failures.append("%s pick%d: python-docx: %s" % (name, v, error))
    return swept


def main(ext, root, kelmo):
    failures = []
    totals = {}
    files = 0
    folders = [os.path.join(root, name) for name in sorted(os.listdir(root))
               if os.path.isfile(os.path.join(root, name, "targets.txt"))]
    originals = []
    for folder in folders:
        with open(os.path.join(folder, "path")) as f:
            originals.append(f.read().strip())
    env = os.environ.get("ASAN_OPTIONS", "")
    os.environ["ASAN_OPTIONS"] = (env + ":" if env else "") + "detect_leaks=0"
    dumped_texts = dumps(kelmo, originals)
    for folder in folders:
        files += 1
        for k, n in check_file(folder, ext, dumped_texts, failures).items():
            totals[k] = totals.get(k, 0) + n
    for failure in failures[:60]:
        print(failure)
    if len(failures) > 60:
        print("... %d more" % (len(failures) - 60))
    print("style sweep %s: %d files, %s" % (ext, files, ", ".join("%d %s" % (n, k) for k, n in sorted(totals.items()))))
    return 1 if failures or files == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
