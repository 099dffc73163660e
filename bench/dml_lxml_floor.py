"""The floor of drawingml_bench's BM_ReadSlides: lxml walking the same
values of the same 200 slides of 50 shapes (slide 1 of the corpus deck, its
shapes repeated), with each placeholder's geometry, transform, fill and line
looked up in its layout and master.

Usage: /usr/bin/python3 bench/dml_lxml_floor.py [SHARED_DIR]
Prints the time of one pass over the 200 slides (best of 5).

With --parts DIR: writes every corpus XML part that has shape properties
(plain packages; each spPr or grpSpPr in any namespace), and the 200 slides
of 50 shapes, into DIR for drawingml_bench's BM_DrawingMLParts, then prints
lxml's parse plus full iteration of the same bytes (best of 5).
"""

import copy
import os
import sys
import time
import zipfile

from lxml import etree

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
SHAPES = (P + "sp", P + "pic", P + "cxnSp", P + "grpSp")
KINDS = ("prstGeom", "xfrm", "grpFill", "blipFill", "gradFill", "pattFill", "solidFill", "noFill", "ln", "lnRef",
         "fillRef", "fontRef")


def find(props, name):
    """Depth-first search of one level, not entering ln or extLst."""
    for root in props:
        if root is None:
            continue
        stack = [root]
        while stack:
            element = stack.pop()
            if element.tag == A + name:
                return element
            for child in reversed(element):
                if child.tag not in (A + "ln", A + "extLst") or name == "ln":
                    stack.append(child)
    return None


def levels(shape, parents):
    chain = [shape]
    ph = shape.find(".//" + P + "ph")
    for tree in parents:
        if ph is None:
            break
        match = None
        for other in tree:
            oph = other.find(".//" + P + "ph")
            if oph is not None and (oph.get("idx") == ph.get("idx") or oph.get("type") == ph.get("type")):
                match = other
                break
        if match is None:
            break
        chain.append(match)
        ph = match.find(".//" + P + "ph")
    return [[s.find(P + "spPr"), s.find(P + "style"), s.find(P + "blipFill")] for s in chain]


def walk(tree, parents):
    found = 0
    for shape in tree.iter(*SHAPES):
        chain = levels(shape, parents)
        for kind in KINDS:
            for props in chain:
                if find(props, kind) is not None:
                    found += 1
                    break
    return found


def write_parts(shared, folder, slides):
    os.makedirs(folder, exist_ok=True)
    blobs = [etree.tostring(s) for s in slides]
    corpus = os.path.join(shared, "corpus")
    for line in open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8").read().splitlines()[1:]:
        row = line.split("\t")
        if len(row) < 4 or row[1] not in ("pptx", "xlsx", "docx") or row[3] == "yes":
            continue
        try:
            archive = zipfile.ZipFile(os.path.join(corpus, row[0]))
            for name in archive.namelist():
                if name.endswith(".xml"):
                    data = archive.read(name)
                    if b"spPr" in data:
                        blobs.append(data)
        except (zipfile.BadZipFile, OSError, KeyError, ValueError, NotImplementedError, EOFError):
            continue
    for i, data in enumerate(blobs):
        with open(os.path.join(folder, "%05d.xml" % i), "wb") as f:
            f.write(data)
    parser = etree.XMLParser(huge_tree=True, resolve_entities=False)
    best = None
    for _ in range(5):
        start = time.perf_counter()
        count = 0
        for data in blobs:
            try:
                for element in etree.fromstring(data, parser).iter():
                    count += len(element.attrib)
            except etree.XMLSyntaxError:
                pass
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print("lxml parse + iteration: %.1f ms over %d parts, %.1f MB" % (
        best * 1000, len(blobs), sum(len(b) for b in blobs) / 1e6))


def main():
    folder = None
    if len(sys.argv) > 2 and sys.argv[1] == "--parts":
        folder = sys.argv[2]
        del sys.argv[1:3]
    shared = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("KELMO_SHARED_DIR", "../shared")
    z = zipfile.ZipFile(os.path.join(shared, "corpus", "poi", "slideshow", "shapes.pptx"))
    slide = etree.fromstring(z.read("ppt/slides/slide1.xml"))
    layout_name = [line for line in z.read("ppt/slides/_rels/slide1.xml.rels").decode().split('"')
                   if "slideLayout" in line and line.endswith(".xml")][0]
    layout = etree.fromstring(z.read("ppt/slideLayouts/" + os.path.basename(layout_name)))
    master = etree.fromstring(z.read("ppt/slideMasters/slideMaster1.xml"))
    sp_tree = slide.find(P + "cSld/" + P + "spTree")
    shapes = [c for c in sp_tree if c.tag in SHAPES]
    for i in range(50 - len(shapes)):
        sp_tree.append(copy.deepcopy(shapes[i % len(shapes)]))
    slides = [copy.deepcopy(slide) for _ in range(200)]
    parents = [layout.find(P + "cSld/" + P + "spTree"), master.find(P + "cSld/" + P + "spTree")]
    best = None
    for _ in range(5):
        start = time.perf_counter()
        total = sum(walk(s, parents) for s in slides)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print("lxml floor: %.1f ms per 200 slides x 50 shapes (%d values found)" % (best * 1000, total))
    if folder:
        write_parts(shared, folder, slides)


if __name__ == "__main__":
    main()
