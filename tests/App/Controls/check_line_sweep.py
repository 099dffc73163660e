"""Reads the decks the line-page sweep saved with lxml: for each folder
under argv[1] (source.pptx, after.pptx, undone.pptx and count, the number
of objects the border page changed on slide 1), exactly that many objects
of after.pptx differ from the source, each with an a:ln of w 88,900 (7
points), a:prstDash "dash" and the colour C00000, and undone.pptx's slide
holds the source's shapes. Exit 77 when lxml is missing."""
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


def objects(path):
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("ppt/slides/slide1.xml"))
    tree = root.find(".//{%s}spTree" % P)
    return [etree.tostring(child, method="c14n") for child in tree], list(tree)


def outline_set(element):
    ln = element.find("{%s}spPr/{%s}ln" % (P, A))
    if ln is None:
        return "no a:ln"
    if ln.get("w") != "88900":
        return "w=%s" % ln.get("w")
    dash = ln.find("{%s}prstDash" % A)
    if dash is None or dash.get("val") != "dash":
        return "no dash"
    colour = ln.find("{%s}solidFill/{%s}srgbClr" % (A, A))
    if colour is None or colour.get("val").upper() != "C00000":
        return "colour %s" % (None if colour is None else colour.get("val"))
    return None


def main(root):
    failures = []
    decks = 0
    changed = 0
    for name in sorted(os.listdir(root)):
        folder = os.path.join(root, name)
        if not os.path.isfile(os.path.join(folder, "count")):
            continue
        decks += 1
        with open(os.path.join(folder, "count")) as f:
            count = int(f.read())
        source, _ = objects(os.path.join(folder, "source.pptx"))
        after, elements = objects(os.path.join(folder, "after.pptx"))
        undone, _ = objects(os.path.join(folder, "undone.pptx"))
        if len(after) != len(source):
            failures.append("%s: %d objects after, %d in the source" % (name, len(after), len(source)))
            continue
        differ = [i for i, (a, s) in enumerate(zip(after, source)) if a != s]
        if len(differ) != count:
            failures.append("%s: %d objects changed, the page changed %d" % (name, len(differ), count))
        for i in differ:
            why = outline_set(elements[i])
            if why:
                failures.append("%s object %d: %s" % (name, i, why))
        changed += len(differ)
        if undone != source:
            failures.append("%s: undone, the slide's shapes are not the source's" % name)
    for failure in failures:
        print(failure)
    if not failures:
        print("line sweep: %d decks, %d outlines changed and undone" % (decks, changed))
    return 1 if failures or decks == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
