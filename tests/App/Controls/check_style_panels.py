"""Reads a saved file's part with lxml and prints what the style panel
tests look for: per top-level shape of a slide its solid fill and outline
("shape N fill RRGGBB line none|RRGGBB", and for text the first run's
look), the shape tree's order ("order" and
the shapes' ids, back to front); for a word-processing
part each drawing's wrap element, its relativeHeight and its name. Exit 77 without
lxml."""

import sys
import zipfile

try:
    from lxml import etree
except ImportError:
    print("lxml missing")
    sys.exit(77)

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"


def colour(fill):
    clr = fill.find("{%s}srgbClr" % A) if fill is not None else None
    return clr.get("val") if clr is not None else "none"


def main():
    path, part = sys.argv[1], sys.argv[2]
    root = etree.fromstring(zipfile.ZipFile(path).read(part))
    tree = root.find(".//{%s}spTree" % P)
    if tree is not None:
        shapes = [c for c in tree if etree.QName(c).localname in ("sp", "pic", "cxnSp", "grpSp", "graphicFrame")]
        for i, shape in enumerate(shapes):
            sppr = shape.find("{%s}spPr" % P)
            fill = sppr.find("{%s}solidFill" % A) if sppr is not None else None
            ln = sppr.find("{%s}ln" % A) if sppr is not None else None
            line = "none"
            if ln is not None and ln.find("{%s}noFill" % A) is None:
                line = colour(ln.find("{%s}solidFill" % A))
            width = ln.get("w", "-") if ln is not None else "-"
            print("shape %d fill %s line %s width %s" % (i, colour(fill), line, width))
            # The first run's look: bold, italic, colour, typeface, size.
            rpr = shape.find(".//{%s}r/{%s}rPr" % (A, A))
            if rpr is not None:
                latin = rpr.find("{%s}latin" % A)
                print("shape %d text b %s i %s colour %s font %s size %s" % (
                    i, rpr.get("b", "-"), rpr.get("i", "-"), colour(rpr.find("{%s}solidFill" % A)),
                    latin.get("typeface") if latin is not None else "-", rpr.get("sz", "-")))
        ids = [c.find(".//{%s}cNvPr" % P).get("id") for c in shapes if c.find(".//{%s}cNvPr" % P) is not None]
        print("order " + " ".join(ids))
        return 0
    try:
        import docx

        docx.Document(path)
        print("python-docx opens it")
    except ImportError:
        pass
    # Each text box's first run (the drawing's, not its VML copy's).
    W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    for box in root.iter("{%s}txbxContent" % W):
        if any(etree.QName(a).localname == "Fallback" for a in box.iterancestors()):
            continue
        for run in box.iter("{%s}r" % W):
            if run.find("{%s}t" % W) is None:
                continue
            rpr = run.find("{%s}rPr" % W)
            look = {}
            for name in ("b", "i", "color", "rFonts", "sz"):
                found = rpr.find("{%s}%s" % (W, name)) if rpr is not None else None
                key = "{%s}ascii" % W if name == "rFonts" else "{%s}val" % W
                look[name] = "-" if found is None else found.get(key, "1")
            print("box run b %s i %s colour %s font %s size %s" % (
                look["b"], look["i"], look["color"], look["rFonts"], look["sz"]))
            break
    # Each picture's own outline.
    PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
    for sppr in root.iter("{%s}spPr" % PIC):
        ln = sppr.find("{%s}ln" % A)
        line = "none"
        if ln is not None and ln.find("{%s}noFill" % A) is None:
            line = colour(ln.find("{%s}solidFill" % A))
        print("picture line %s width %s" % (line, ln.get("w", "-") if ln is not None else "-"))
    for anchor in root.iter("{%s}anchor" % WP, "{%s}inline" % WP):
        kind = etree.QName(anchor).localname
        wraps = [etree.QName(c).localname for c in anchor if etree.QName(c).localname.startswith("wrap")]
        named = anchor.find("{%s}docPr" % WP)
        print("%s %s height %s name %s" % (kind, ",".join(wraps) or "-", anchor.get("relativeHeight"),
                                           named.get("name") if named is not None else "-"))
    for wrap in root.iter("{urn:schemas-microsoft-com:office:word}wrap"):
        print("vml wrap %s" % wrap.get("type"))
    # The VML shapes' stacking: their ids, back to front by z-index.
    vml = "urn:schemas-microsoft-com:vml"
    stacked = []
    for shape in root.iter("{%s}shape" % vml, "{%s}rect" % vml, "{%s}line" % vml, "{%s}oval" % vml):
        style = dict(
            part.split(":", 1) for part in (shape.get("style") or "").split(";") if ":" in part)
        z = style.get("z-index", "auto")
        print("vml %s fill %s stroke %s %s" % (shape.get("id"), shape.get("fillcolor"), shape.get("stroked"),
                                               shape.get("strokecolor")))
        stacked.append((int(z) if z.lstrip("-").isdigit() else 0, shape.get("id")))
    if stacked:
        print("vml order " + " ".join(i for _, i in sorted(stacked, key=lambda s: s[0])))
    return 0


sys.exit(main())
