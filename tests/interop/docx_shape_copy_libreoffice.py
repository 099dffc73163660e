"""Copied floating shapes as LibreOffice reads them.

Each source holds one floating shape: the shapes of
tests/readers/shape_looks.py (VML and Word shapes as other programs write
them, in DOCX) and shapes kelmo makes and edits (fill, line colour and
width, turn, text) in DOCX and in DOC. `kelmo edit SOURCE -e "float-copy 0
0:0 4 1"` adds a copy; LibreOffice converts the source and the copy's file
to ODT, and every shape's look there (the fill's colour or none, the
line's colour and width or none, the text's paragraphs, from the shape's
graphic style with its parents) is compared: the copy's file must show two
shapes, both as the source's one shows.

LibreOffice reads a VML rectangle with text as a text frame, and gives one
without a line ("stroked" false) a black hairline border of 0.06 pt; that
border counts as no line.

Usage: docx_shape_copy_libreoffice.py KELMO WORKDIR
"""

import collections
import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
import shape_looks  # noqa: E402

from lxml import etree  # noqa: E402

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
SHAPES = ("frame", "custom-shape", "rect", "ellipse", "polygon", "path")

MADE = [
    ("a rectangle", ["float-shape 0:0 8 1 1 2 1", "float-set 0 fill=3366CC border=3 line=993300 rotation=30 text=Hello"]),
    ("a chevron", ["float-shape 0:0 21 1 1 2 1", "float-set 0 fill=88AA22 border=1.5 line=224466 text=Chevron"]),
    ("an ellipse", ["float-shape 0:0 6 1 1 2 1", "float-set 0 fill=C0504D border=2 line=1F497D"]),
]


def q(prefix, local):
    return "{%s}%s" % (NS[prefix], local)


def points(length):
    m = re.match(r"\s*([-+0-9.]+)\s*(pt|in|cm|mm|px)?", length or "")
    if not m:
        return None
    return round(float(m.group(1)) * {"pt": 1, "in": 72, "cm": 72 / 2.54, "mm": 72 / 25.4, "px": 0.75,
                                       None: 1}[m.group(2)], 1)


def graphic_styles(package):
    """Style name -> (parent name, graphic properties) of both style parts,
    and the default graphic properties."""
    styles, default = {}, {}
    for part in ("styles.xml", "content.xml"):
        root = etree.fromstring(package.read(part))
        for style in root.iter(q("style", "style"), q("style", "default-style")):
            if style.get(q("style", "family")) != "graphic":
                continue
            found = style.find(q("style", "graphic-properties"))
            values = dict(found.attrib) if found is not None else {}
            if style.tag == q("style", "default-style"):
                default = values
            else:
                styles[style.get(q("style", "name"))] = (style.get(q("style", "parent-style-name")), values)
    return styles, default


def resolved(styles, default, name):
    chain, seen = [], set()
    while name and name in styles and name not in seen:
        seen.add(name)
        parent, values = styles[name]
        chain.append(values)
        name = parent
    out = dict(default)
    for values in reversed(chain):
        out.update(values)
    return out


def look(properties, shape):
    g = lambda prefix, local: properties.get(q(prefix, local))  # noqa: E731
    fill = None
    if g("draw", "fill") not in (None, "none"):
        fill = (g("draw", "fill-color") or "").upper()
    elif g("draw", "fill") is None and g("fo", "background-color") not in (None, "transparent"):
        fill = g("fo", "background-color").upper()
    line = None
    if etree.QName(shape).localname == "frame":
        border = g("fo", "border")
        # LibreOffice's hairline for a VML text frame without a line.
        if border and border != "none" and border != "0.06pt solid #000000":
            width, _, colour = border.split(" ", 2)
            line = (colour.upper(), points(width))
    elif g("draw", "stroke") not in (None, "none"):
        line = ((g("svg", "stroke-color") or "#000000").upper(), points(g("svg", "stroke-width") or "0pt"))
    words = ["".join(p.itertext()) for p in shape.iter(q("text", "p"))]
    return (fill, line, tuple(w for w in words if w))


def looks(path):
    with zipfile.ZipFile(path) as package:
        styles, default = graphic_styles(package)
        body = etree.fromstring(package.read("content.xml")).find(q("office", "body"))
    out = []
    for shape in body.iter(*(q("draw", name) for name in SHAPES)):
        # A frame's picture or a group's members are not shapes of their own.
        if any(etree.QName(a).localname in SHAPES + ("g",) for a in shape.iterancestors()):
            continue
        out.append(look(resolved(styles, default, shape.get(q("draw", "style-name"))), shape))
    return out


def edit(kelmo, source, target, operations, new=None):
    arguments = [kelmo, "edit"] + (["--new", new] if new else [source]) + ["-o", target]
    for operation in operations:
        arguments += ["-e", operation]
    result = subprocess.run(arguments, capture_output=True, text=True)
    return result.returncode == 0, result.stderr.strip()


def main(kelmo, work):
    libreoffice.skip_unless_available(uno=False)
    failures, pairs = [], []
    for index, (label, run) in enumerate(shape_looks.SOURCES):
        pairs.append((label, shape_looks.write_source(os.path.join(work, "source-%d.docx" % index), run)))
    for kind in ("docx", "doc"):
        for index, (label, operations) in enumerate(MADE):
            source = os.path.join(work, "made-%s-%d.%s" % (kind, index, kind))
            ok, message = edit(kelmo, None, source, operations, new=kind)
            if ok:
                pairs.append(("%s (%s)" % (label, kind.upper()), source))
            else:
                failures.append("%s (%s): kelmo edit failed: %s" % (label, kind, message))
    files, copies = [], {}
    for label, source in pairs:
        base, ext = os.path.splitext(source)
        copy = base + "-copy" + ext
        ok, message = edit(kelmo, source, copy, ["float-copy 0 0:0 4 1"])
        if not ok:
            failures.append("%s: float-copy failed: %s" % (label, message))
            continue
        copies[source] = copy
        files += [source, copy]
    outputs = libreoffice.convert(files, "odt", os.path.join(work, "odt"), timeout=600)
    compared = 0
    for label, source in pairs:
        copy = copies.get(source)
        if not copy:
            continue
        wanted = looks(outputs[os.path.abspath(source)])
        got = looks(outputs[os.path.abspath(copy)])
        if len(wanted) != 1:
            failures.append("%s: LibreOffice shows %d shapes in the source, not one" % (label, len(wanted)))
            continue
        compared += 1
        if collections.Counter(got) != collections.Counter(wanted * 2):
            failures.append("%s: the copy's file shows %r, wanted twice %r" % (label, got, wanted[0]))
        else:
            print("%s: %r twice" % (label, wanted[0]))
    print("%d copies compared" % compared)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
