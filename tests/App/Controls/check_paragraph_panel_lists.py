"""Reads the decks the shape list test saved (DIR/lists.tsv: saved file,
the corpus original, whether the test set the list (1) or the file had it
(0), the list the paragraph holds (0 none, 1 bullets, 2 numbering) and the
paragraph's text) with lxml. On the saved first slide, the paragraph of
that text has a:buChar for bullets and a:buAutoNum for numbering where the
test set them; where the file had them, the paragraph's bullet elements
are the original's. Exit 77 without lxml."""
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
NS = {"a": A, "p": P}
BULLETS = ("buNone", "buChar", "buAutoNum", "buBlip", "buFont")


def paragraphs(path):
    """Each shape paragraph of slide 1 by its text: its a:pPr's bullet
    elements in order, each as its name and its character, numbering type
    or typeface."""
    with zipfile.ZipFile(path) as package:
        slide = etree.fromstring(package.read("ppt/slides/slide1.xml"))
    found = {}
    for paragraph in slide.iterfind(".//p:sp/p:txBody/a:p", NS):
        text = "".join(paragraph.xpath(".//a:t/text()", namespaces=NS))
        ppr = paragraph.find("a:pPr", NS)
        marks = []
        if ppr is not None:
            for child in ppr:
                local = etree.QName(child).localname
                if local in BULLETS:
                    marks.append((local, child.get("char") or child.get("type") or child.get("typeface")))
        found.setdefault(text, []).append(marks)
    return found


failures = []
folder = sys.argv[1]
checked = 0
cache = {}
with open(os.path.join(folder, "lists.tsv"), encoding="utf-8") as table:
    for line in table:
        name, original, set_here, style, text = line.rstrip("\n").split("\t", 4)
        saved = cache.setdefault(name, paragraphs(os.path.join(folder, name)))
        if text not in saved:
            failures.append("%s: no paragraph %r on slide 1" % (name, text))
            continue
        checked += 1
        marks = saved[text][0]
        names = [m[0] for m in marks]
        if set_here == "1":
            want = {"0": None, "1": "buChar", "2": "buAutoNum"}[style]
            if want and want not in names:
                failures.append("%s: %r has %r, wanted %s" % (name, text, names, want))
        else:
            before = cache.setdefault(original, paragraphs(original)).get(text)
            if before is None:
                failures.append("%s: %r is not in the original" % (name, text))
            elif marks != before[0]:
                failures.append("%s: %r bullets %r, the file had %r" % (name, text, marks, before[0]))

if checked == 0:
    failures.append("no paragraph was checked")
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
