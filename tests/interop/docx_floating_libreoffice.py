"""Floating pictures placed by the page records against LibreOffice.

A generator (python-docx and lxml) writes two documents with one floating
picture per page, anchored in the page's only paragraph: one sweeps every
horizontal relative-to setting with the left, centre and right alignments
and a one-inch offset (placed from the page's top), the other every
vertical relative-to setting with the top, centre and bottom alignments
and an offset (placed from the page's left); the wrap alternates between
square and top-and-bottom. The corpus DOCX files with floating pictures
join them. LibreOffice converts each to PDF; `pdftohtml -xml -zoom 1`
gives its image boxes. Ours are the `floating` rects of `dump layout`.
Rules, per picture (integer points, 2 pt on top, left, width and height):
  - in the generated documents (whose page starts agree by construction),
    every placement must agree, those relative to a paragraph, column,
    character or line too, except the two LibreOffice follows no area for:
  - vertical alignment relative to the inside or outside margin (7, 8):
    reported only, as LibreOffice places these on a document without
    mirrored margins against the anchoring paragraph, and not alike (an
    inside one as a paragraph-relative item, a bottom-aligned outside one
    with its top on the paragraph's bottom);
  - a vertical offset from the line (4): reported only, as LibreOffice
    puts it at the paper's top whatever the offset, while it aligns to the
    line's top;
  - in the corpus files, items relative to a paragraph, column, character
    or line are reported, as their page starts need not agree.
The closing note gives matched/total per code pair and every failure with
both boxes.

Usage: docx_floating_libreoffice.py KELMO WORKDIR
"""

import collections
import copy
import os
import re
import sys
import subprocess
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

EMU = 12700
H_REL = ["margin", "page", "column", "character", "leftMargin", "rightMargin", "insideMargin", "outsideMargin"]
V_REL = ["margin", "page", "paragraph", "line", "topMargin", "bottomMargin", "insideMargin", "outsideMargin"]
H_ALIGN = ["left", "center", "right"]
V_ALIGN = ["top", "center", "bottom"]
# Codes of the page records (dump layout's h A/R v A/R).
H_CODE = {name: i + 1 for i, name in enumerate(H_REL)}
V_CODE = {name: i + 1 for i, name in enumerate(V_REL)}


def picture(path):
    from PIL import Image
    Image.new("RGB", (40, 30), (200, 40, 40)).save(path)


def anchor_xml(inline, horizontal, vertical, wrap, z):
    from docx.oxml.ns import qn
    from lxml import etree
    wp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"

    def element(tag, **attrs):
        e = etree.Element("{%s}%s" % (wp, tag))
        for k, v in attrs.items():
            e.set(k, str(v))
        return e

    anchor = element("anchor", distT=0, distB=0, distL=0, distR=0, simplePos=0, relativeHeight=z, behindDoc=0,
                     locked=0, layoutInCell=1, allowOverlap=1)
    anchor.append(element("simplePos", x=0, y=0))
    for tag, (relative, how, value) in (("positionH", horizontal), ("positionV", vertical)):
        position = element(tag, relativeFrom=relative)
        child = element("align" if how == "align" else "posOffset")
        child.text = str(value)
        position.append(child)
        anchor.append(position)
    anchor.append(copy.deepcopy(inline.find(qn("wp:extent"))))
    anchor.append(element("effectExtent", l=0, t=0, r=0, b=0))
    anchor.append(element("wrapSquare", wrapText="bothSides") if wrap == "square" else element("wrapTopAndBottom"))
    anchor.append(copy.deepcopy(inline.find(qn("wp:docPr"))))
    anchor.append(element("cNvGraphicFramePr"))
    anchor.append(copy.deepcopy(inline.find(qn("a:graphic"))))
    return anchor


def generate(path, image, cases):
    import docx
    from docx.enum.text import WD_BREAK
    from docx.shared import Inches, Pt
    d = docx.Document()
    section = d.sections[0]
    section.page_width, section.page_height = Inches(8.5), Inches(11)
    # Uneven margins, so that margin and page placements differ on every side.
    section.left_margin, section.right_margin = Inches(1.25), Inches(0.75)
    section.top_margin, section.bottom_margin = Inches(1), Inches(1.5)
    normal = d.styles["Normal"]
    normal.font.name = "Liberation Serif"
    normal.font.size = Pt(12)
    normal.paragraph_format.space_after = Pt(0)
    for i, (horizontal, vertical) in enumerate(cases):
        p = d.add_paragraph("Page %d holds one picture." % (i + 1))
        run = p.add_run()
        run.add_picture(image, width=Inches(2), height=Inches(1.5))
        inline = run._r.find(".//{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}inline")
        anchor = anchor_xml(inline, horizontal, vertical, "square" if i % 2 == 0 else "topAndBottom", 1000 + i)
        inline.getparent().replace(inline, anchor)
        if i + 1 < len(cases):
            p.add_run().add_break(WD_BREAK.PAGE)
    d.save(path)


def cases():
    offset = ("posOffset", 914400)
    horizontal = [((rel, "align", a), ("page", "posOffset", 914400)) for rel in H_REL for a in H_ALIGN]
    horizontal += [((rel,) + offset, ("page", "posOffset", 914400)) for rel in H_REL]
    vertical = [(("page", "posOffset", 914400), (rel, "align", a)) for rel in V_REL for a in V_ALIGN]
    vertical += [(("page", "posOffset", 914400), (rel,) + offset) for rel in V_REL]
    return {"horizontal": horizontal, "vertical": vertical}


def libreoffice_images(pdf, work):
    out = subprocess.run(["pdftohtml", "-xml", "-zoom", "1", "-stdout", pdf], cwd=work, capture_output=True,
                         text=True, timeout=120).stdout
    pages, page = {}, 0
    for line in out.splitlines():
        m = re.search(r'<page number="(\d+)"', line)
        if m:
            page = int(m.group(1))
            pages.setdefault(page, [])
        m = re.search(r'<image top="(-?\d+)" left="(-?\d+)" width="(\d+)" height="(\d+)"', line)
        if m and page:
            top, left, width, height = (int(v) for v in m.groups())
            pages[page].append((left, top, width, height))
    return pages


FLOATING = re.compile(r"^  floating \d+ at \S+ rect (\S+) (\S+) (\S+) (\S+) h (\d+)/(\d+) v (\d+)/(\d+) ")


def our_floating(dump):
    pages, page = {}, 0
    for line in dump.decode(errors="replace").splitlines():
        if line.startswith("page "):
            page = int(line.split()[1])
            pages.setdefault(page, [])
        m = FLOATING.match(line)
        if m and page:
            x, y, w, h = (float(v) for v in m.groups()[:4])
            pages[page].append(((x, y, w, h), tuple(int(v) for v in m.groups()[4:])))
    return pages


def main(kelmo, work):
    os.makedirs(os.path.join(work, "pdf"), exist_ok=True)
    image = os.path.join(work, "picture.png")
    picture(image)
    files = []
    for name, sweep in cases().items():
        path = os.path.join(work, "floating-%s.docx" % name)
        generate(path, image, sweep)
        files.append(path)
    corpus = kelmo_check.corpus_dir()
    if os.path.isfile(kelmo_check.manifest_path(corpus)):
        for name, path in kelmo_check.files(corpus, "docx"):
            if "fuzz" in name or "truncated" in name:
                continue
            try:
                with zipfile.ZipFile(path) as z:
                    if b"<wp:anchor" in z.read("word/document.xml") and b"<pic:pic" in z.read("word/document.xml"):
                        files.append(path)
            except (zipfile.BadZipFile, KeyError):
                continue
    dumps = kelmo_check.batch(kelmo, [["dump", f, "layout"] for f in files])
    outputs = libreoffice.convert(files, "pdf", os.path.join(work, "pdf"), timeout=900, missing_ok=True)
    tally = collections.defaultdict(lambda: [0, 0])
    failures, reported, compared_files = [], [], 0
    for path, dump in zip(files, dumps):
        pdf = outputs.get(os.path.abspath(path))
        if dump.returncode != 0 or not pdf:
            continue
        compared_files += 1
        theirs = libreoffice_images(pdf, work)
        ours = our_floating(dump.stdout)
        generated = os.path.basename(path).startswith("floating-")
        for page, records in sorted(ours.items()):
            boxes = theirs.get(page, [])
            for rect, codes in records:
                if rect[2] < 1 or rect[3] < 1:
                    continue
                mine = tuple(round(v) for v in rect)
                best = min(boxes, key=lambda b: sum(abs(a - c) for a, c in zip(b, mine)), default=None)
                ok = best is not None and all(abs(a - c) <= 2 for a, c in zip(best, mine))
                h_align, h_rel, v_align, v_rel = codes
                key = "h %d/%d v %d/%d" % codes
                tally[key][1] += 1
                tally[key][0] += ok
                offset_v = v_align in (6, 7)
                no_area = (not offset_v and v_rel in (7, 8)) or (offset_v and v_rel == 4)
                line = "%s page %d %s: ours %s, LibreOffice %s" % (os.path.basename(path), page, key, mine, best)
                if ok:
                    continue
                if no_area or not generated and (v_rel in (0, 3, 4) or h_rel in (0, 3, 4)):
                    reported.append(line)
                else:
                    failures.append(line)
    for key in sorted(tally):
        print("%s: %d/%d" % (key, tally[key][0], tally[key][1]))
    for line in reported:
        print("reported: " + line)
    for line in failures:
        print("FAIL: " + line)
    print("%d files compared (%d generated), %d pictures, %d failures, %d reported"
          % (compared_files, len(cases()), sum(t[1] for t in tally.values()), len(failures), len(reported)))
    if not compared_files:
        print("FAIL: nothing compared")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
