"""Reads the decks a line-page test saved (DIR/steps.txt: file, object
number on slide 1, what to find) with lxml, against DIR/source.pptx:
  width N        the object's a:ln has w = N x 12,700 and a fill that draws
  dash 2         a:ln/a:prstDash val="dash" (the writer's name of style 2)
  colour RRGGBB  a:ln/a:solidFill/a:srgbClr val=RRGGBB
  off            a:ln/a:noFill
  arrows S E     a:headEnd type=S and a:tailEnd type=E
  alpha V        the fill's colour carries a:alpha val=V (within 1000)
  same           the object's XML is the source's
and every other object of the slide is the source's, unchanged.
Exit 77 when lxml is missing."""
import os
import sys
import zipfile

try:
    from lxml import etree
except ImportError:
    print("lxml is not installed")
    sys.exit(77)

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
SHAPES = {"{%s}%s" % (P, n) for n in ("sp", "cxnSp", "pic", "graphicFrame", "grpSp")}


def objects(path):
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("ppt/slides/slide1.xml"))
    tree = root.find(".//{%s}spTree" % P)
    return [child for child in tree if child.tag in SHAPES]


def text(element):
    return etree.tostring(element, method="c14n")


def line_of(shape):
    props = shape.find("{%s}spPr" % P)
    return None if props is None else props.find("{%s}ln" % A)


def check(kind, args, shape, source):
    ln = line_of(shape)
    if kind == "same":
        return None if text(shape) == text(source) else "differs from the source"
    if kind == "alpha":
        alpha = shape.find("{%s}spPr/{%s}solidFill/*/{%s}alpha" % (P, A, A))
        if alpha is None:
            return "no a:alpha in the fill's colour"
        return None if abs(int(alpha.get("val")) - int(args[0])) <= 1000 else "alpha %s" % alpha.get("val")
    if ln is None:
        return "no a:ln"
    if kind == "width":
        if ln.get("w") != str(int(args[0]) * 12700):
            return "w=%s" % ln.get("w")
        if ln.find("{%s}noFill" % A) is not None:
            return "a:noFill while switched on"
        return None
    if kind == "dash":
        dash = ln.find("{%s}prstDash" % A)
        return None if dash is not None and dash.get("val") == "dash" else "prstDash %s" % (
            None if dash is None else dash.get("val"))
    if kind == "colour":
        colour = ln.find("{%s}solidFill/{%s}srgbClr" % (A, A))
        return None if colour is not None and colour.get("val").upper() == args[0] else "colour %s" % (
            None if colour is None else colour.get("val"))
    if kind == "off":
        return None if ln.find("{%s}noFill" % A) is not None else "no a:noFill"
    if kind == "arrows":
        head, tail = ln.find("{%s}headEnd" % A), ln.find("{%s}tailEnd" % A)
        got = (None if head is None else head.get("type"), None if tail is None else tail.get("type"))
        return None if got == (args[0], args[1]) else "head/tail %s" % (got,)
    return "unknown check " + kind


def main(folder):
    source = objects(os.path.join(folder, "source.pptx"))
    failures = []
    with open(os.path.join(folder, "steps.txt")) as steps:
        for line in steps:
            words = line.split()
            if not words:
                continue
            name, index, kind, args = words[0], int(words[1]), words[2], words[3:]
            saved = objects(os.path.join(folder, name))
            if len(saved) != len(source):
                failures.append("%s: %d objects, the source has %d" % (name, len(saved), len(source)))
                continue
            why = check(kind, args, saved[index], source[index])
            if why:
                failures.append("%s object %d %s: %s" % (name, index, kind, why))
            for other, (mine, theirs) in enumerate(zip(saved, source)):
                if other != index and text(mine) != text(theirs):
                    failures.append("%s: object %d changed" % (name, other))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
