"""The anchors of the drawing parts of XLSX files, read with lxml by
namespace: for each file given, each xl/drawings/*.xml part is copied to
OUTDIR/N.xml and one line per anchor is printed:
N KIND FROMCOL FROMCOLOFF FROMROW FROMROWOFF TOCOL TOCOLOFF TOROW TOROWOFF X Y CX CY
(KIND one, two or abs; a value the anchor lacks prints 0)."""
import os
import sys
import zipfile

from lxml import etree

XDR = (
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing",
)
KINDS = {"oneCellAnchor": "one", "twoCellAnchor": "two", "absoluteAnchor": "abs"}


def child(element, local):
    if element is None:
        return None
    for c in element:
        if isinstance(c.tag, str) and etree.QName(c).namespace in XDR and etree.QName(c).localname == local:
            return c
    return None


def whole(text):
    text = (text or "").strip()
    sign = -1 if text.startswith("-") else 1
    text = text.lstrip("+-")
    digits = ""
    for ch in text:
        if not ch.isdigit():
            break
        digits += ch
    return sign * int(digits) if digits else 0


def marker(element):
    values = []
    for local in ("col", "colOff", "row", "rowOff"):
        c = child(element, local)
        values.append(whole(c.text if c is not None else None))
    return values


def pair(element, a, b):
    if element is None:
        return [0, 0]
    return [whole(element.get(a)), whole(element.get(b))]


outdir = sys.argv[1]
n = 0
for path in sys.argv[2:]:
    with zipfile.ZipFile(path) as z:
        for name in sorted(z.namelist()):
            if not (name.startswith("xl/drawings/") and name.endswith(".xml") and "/_rels/" not in name):
                continue
            data = z.read(name)
            root = etree.fromstring(data)
            if etree.QName(root).namespace not in XDR:
                continue
            with open(os.path.join(outdir, "%d.xml" % n), "wb") as out:
                out.write(data)
            for anchor in root:
                if not isinstance(anchor.tag, str) or etree.QName(anchor).namespace not in XDR:
                    continue
                kind = KINDS.get(etree.QName(anchor).localname)
                if not kind:
                    continue
                values = marker(child(anchor, "from")) if kind != "abs" else [0, 0, 0, 0]
                values += marker(child(anchor, "to")) if kind == "two" else [0, 0, 0, 0]
                values += pair(child(anchor, "pos"), "x", "y") if kind == "abs" else [0, 0]
                values += pair(child(anchor, "ext"), "cx", "cy") if kind != "two" else [0, 0]
                print(n, kind, *values)
            n += 1
