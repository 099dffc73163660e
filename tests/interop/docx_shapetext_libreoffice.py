"""The text of DOCX text boxes as we draw it against LibreOffice's rendering.

Documents written here (python-docx and lxml): text boxes (DrawingML Word
shapes) anchored top, middle and bottom, with wide insets, turned by 0, 90,
180 and 270 degrees, with the directions "vert" and "vert270", wrapped and
unwrapped; every box holds words of its own. Plus every corpus DOCX whose
`kelmo dump F shapes` lists a text box.

`kelmo convert F out.pdf` and LibreOffice's PDF of F are compared by the
page drawing check's rules (docx_pagedraw_libreoffice.py): 1, a box's words
(lxml's w:txbxContent text, NFKC) matched between the two pages' word
lists; 2, matched words placed within 1.5 pt; 3, for turned boxes, ink on
the box's text frame at 96 dpi at 0.93.

Turned boxes are compared in the box's own frame. Our text turns with the
box (by its turn, and by 90 more for "vert", 90 less for "vert270"), as the
file asks; so our word boxes and page picture are turned back about the
box's centre. LibreOffice turns "vert" and "vert270" text the same way,
which is undone alike; but it draws the text of a turned shape level, laid
out on the box's own width, from the top left corner of the turned box's
bounds: its words and picture are moved from that corner to the box's own
corner. Rule 2 then holds in that frame too, and rule 3 compares the ink
inside the text frame, with the bands where LibreOffice's turned outline
crosses it blanked in both pictures. One difference stays: LibreOffice
turns the insets with "vert" and "vert270" text, while we take each inset
on its own side of the shape, so those boxes' words lie the difference of
two insets apart (3.6 pt here) and their ink floor is below 0.93.
Printed: matched/total words per anchoring and turn, and every failing box.
The totals must stay at or above FLOORS, which may only rise.

Editing: `kelmo edit` double-taps the first box (type-in-shape), types two
words and ends the edit; python-docx opens the saved file, lxml finds the
words at the start of that box's w:txbxContent and every other box as it
was, every other part keeps its bytes, and LibreOffice's PDF of the saved
file holds the typed words.

Usage: docx_shapetext_libreoffice.py KELMO WORKDIR
"""

import difflib
import math
import os
import re
import shutil
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_pagedraw_libreoffice as pagedraw  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
EMU = 12700  # per point

# Measured when the floors were set; they may only rise.
FLOORS = {"words": 1.0, "xy 1.5": 1.0, "turned xy 1.5": 0.60, "ink": 0.78, "corpus words": 1.0}

WORDS = ["amber", "basalt", "cobalt", "dune", "ember", "fjord", "garnet", "harbor", "indigo", "jasper", "kelp",
         "lagoon", "marble", "nectar", "onyx", "pebble", "quartz", "russet", "saffron", "tundra"]


def box_words(index, count=6):
    return ["%s%d" % (WORDS[(index * 3 + k) % len(WORDS)], index) for k in range(count)]


# (name, anchor, insets pt (l, t, r, b) or None, shape turn, vert, wrap)
CASES = []
for anchor in ("t", "ctr", "b"):
    CASES.append(("anchor-%s" % anchor, anchor, None, 0, "horz", "square"))
    CASES.append(("anchor-%s-insets" % anchor, anchor, (18, 12, 18, 12), 0, "horz", "square"))
for turn in (90, 180, 270):
    CASES.append(("turn-%d" % turn, "t", None, turn, "horz", "square"))
for vert in ("vert", "vert270"):
    CASES.append(("dir-%s" % vert, "t", None, 0, vert, "square"))
CASES.append(("unwrapped", "t", None, 0, "horz", "none"))
CASES.append(("unwrapped-ctr", "ctr", None, 0, "horz", "none"))


def anchor_xml(index, x, y, w, h, case):
    name, anchor, insets, turn, vert, wrap = case
    words = box_words(index)
    lines = [" ".join(words[:3]), " ".join(words[3:])]
    ins = insets or (7.2, 3.6, 7.2, 3.6)
    paragraphs = "".join('<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % t for t in lines)
    return (
        '<w:r xmlns:w="{W}"><w:drawing><wp:anchor xmlns:wp="{WP}" distT="0" distB="0" distL="0" distR="0" '
        'simplePos="0" relativeHeight="{z}" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
        '<wp:simplePos x="0" y="0"/>'
        '<wp:positionH relativeFrom="page"><wp:posOffset>{x}</wp:posOffset></wp:positionH>'
        '<wp:positionV relativeFrom="page"><wp:posOffset>{y}</wp:posOffset></wp:positionV>'
        '<wp:extent cx="{w}" cy="{h}"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
        '<wp:docPr id="{id}" name="Text Box {id}"/><wp:cNvGraphicFramePr/>'
        '<a:graphic xmlns:a="{A}"><a:graphicData uri="{WPS}"><wps:wsp xmlns:wps="{WPS}">'
        '<wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm rot="{rot}"><a:off x="0" y="0"/><a:ext cx="{w}" cy="{h}"/>'
        '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/>'
        '<a:ln w="6350"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></wps:spPr>'
        '<wps:txbx><w:txbxContent>{paras}</w:txbxContent></wps:txbx>'
        '<wps:bodyPr rot="0" vert="{vert}" wrap="{wrap}" lIns="{l}" tIns="{t}" rIns="{r}" bIns="{b}" '
        'anchor="{anchor}" anchorCtr="0"><a:noAutofit/></wps:bodyPr>'
        '</wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>').format(
        W=W, WP=WP, A=A, WPS=WPS, z=251658240 + index, x=int(x * EMU), y=int(y * EMU), w=int(w * EMU),
        h=int(h * EMU), id=index + 1, rot=turn * 60000, paras=paragraphs, vert=vert, wrap=wrap,
        l=int(ins[0] * EMU), t=int(ins[1] * EMU), r=int(ins[2] * EMU), b=int(ins[3] * EMU), anchor=anchor)


def generate(path):
    """One document holding every case, three boxes a row; answers each box's
    (name, words, rectangle in points, turned)."""
    import docx
    document = docx.Document()
    paragraph = document.add_paragraph()
    boxes = []
    for index, case in enumerate(CASES):
        col, row = index % 3, index // 3
        x, y, w, h = 60 + col * 170, 60 + row * 150, 140, 110
        paragraph._p.append(etree.fromstring(anchor_xml(index, x, y, w, h, case)))
        turned = case[3] != 0 or case[4] != "horz"
        boxes.append((case[0], box_words(index), (x, y, w, h), turned, case))
    document.save(path)
    return boxes


def corpus_boxes(kelmo):
    """Corpus DOCX files whose shapes list holds a text box, with each box's
    words from lxml's reading of w:txbxContent."""
    found = []
    folder = kelmo_check.corpus_dir()
    if not kelmo_check.available(folder):
        return found
    paths = [path for _, path in kelmo_check.files(folder, "docx")]
    # One kelmo for every file: a busy machine starts programs slowly.
    listings = kelmo_check.batch(kelmo, [["dump", path, "shapes"] for path in paths])
    for path, shapes in zip(paths, listings):
        if shapes.returncode != 0 or not re.search(rb"^\s+para ", shapes.stdout, re.M):
            continue
        import zipfile
        try:
            with zipfile.ZipFile(path) as z:
                root = etree.fromstring(z.read("word/document.xml"))
        except Exception:
            continue
        words = []
        for content in root.iter("{%s}txbxContent" % W):
            # A box inside the fallback of an alternate content is the same box.
            if any(etree.QName(a).localname == "Fallback" for a in content.iterancestors()):
                continue
            text = " ".join("".join(t.text or "" for t in p.iter("{%s}t" % W)) for p in content.iter("{%s}p" % W))
            words.extend(unicodedata.normalize("NFKC", text).split())
        if words:
            found.append((path, words))
    return found


def word_boxes(pdf):
    """Per page: (text, xMin, yMin, xMax, yMax) of every word, NFKC."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            text = unicodedata.normalize("NFKC", "".join(w.itertext())).strip()
            if text:
                words.append((text, float(w.get("xmin")), float(w.get("ymin")), float(w.get("xmax")),
                              float(w.get("ymax"))))
        pages.append(words)
    return pages


def text_angle(case):
    """Degrees our text turns by, clockwise on the page."""
    return (case[3] + {"vert": 90, "vert270": -90}.get(case[4], 0)) % 360


def own_frame(words, centre, angle, shift):
    """Word boxes turned back by angle about centre, then moved by shift:
    (text, x, middle y) of each box's level top left, as rule 1 takes
    them."""
    cx, cy = centre
    t = math.radians(-angle)
    c, s = round(math.cos(t), 9), round(math.sin(t), 9)
    out = []
    for text, x0, y0, x1, y1 in words:
        xs, ys = [], []
        for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            dx, dy = x - cx, y - cy
            xs.append(cx + dx * c - dy * s + shift[0])
            ys.append(cy + dx * s + dy * c + shift[1])
        out.append((text, min(xs), (min(ys) + max(ys)) / 2))
    return out


def turned_frames(box, case):
    """(centre, our angle, their angle, their shift) of a turned box."""
    x, y, w, h = box
    centre = (x + w / 2, y + h / 2)
    angle = text_angle(case)
    if case[3] == 0:
        return centre, angle, angle, (0, 0)
    # LibreOffice: level text from the turned bounds' corner.
    bw, bh = (h, w) if case[3] in (90, 270) else (w, h)
    return centre, angle, 0, (x - (centre[0] - bw / 2), y - (centre[1] - bh / 2))


def own_frame_ink(ours, theirs, box, case, insets):
    """Rule 3 in the box's own frame: the share of ink near the other's on
    the text frame, the smaller of both ways."""
    import numpy
    s = 96 / 72.0
    centre, angle, their_angle, shift = turned_frames(box, case)
    x, y, w, h = box
    side = int(math.ceil(math.hypot(w, h) * s)) + 24
    half = side // 2
    cx, cy = int(round(centre[0] * s)), int(round(centre[1] * s))

    def crop(image):
        out = numpy.zeros((side, side), dtype=bool)
        y0, x0 = cy - half, cx - half
        ys, xs = max(0, y0), max(0, x0)
        ye, xe = min(image.shape[0], y0 + side), min(image.shape[1], x0 + side)
        out[ys - y0:ye - y0, xs - x0:xe - x0] = image[ys:ye, xs:xe]
        return out

    def level(square, degrees):
        # Clockwise turns of k quarters undone by k counter-clockwise ones.
        return numpy.rot90(square, k=int(round(degrees / 90)) % 4)

    a = level(crop(ours), angle)
    b = crop(theirs)
    blank = numpy.zeros_like(b)
    if their_angle == 0 and case[3] in (90, 270):
        # LibreOffice's outline is the turned one: blank it before moving.
        bw, bh = h * s, w * s
        for edge in (half - bw / 2, half + bw / 2):
            blank[:, max(0, int(edge) - 3):int(edge) + 4] = True
        for edge in (half - bh / 2, half + bh / 2):
            blank[max(0, int(edge) - 3):int(edge) + 4, :] = True
    b = level(b, their_angle)
    dx, dy = int(round(shift[0] * s)), int(round(shift[1] * s))
    b, blank = numpy.roll(b, (dy, dx), axis=(0, 1)), numpy.roll(blank, (dy, dx), axis=(0, 1))
    # The text frame in the square: the box less its insets, 2 px in.
    left, top = half - w * s / 2, half - h * s / 2
    fx0, fy0 = int(left + insets[0] * s) + 2, int(top + insets[1] * s) + 2
    fx1, fy1 = int(left + (w - insets[2]) * s) - 2, int(top + (h - insets[3]) * s) - 2
    a, b = a & ~blank, b & ~blank
    a, b = a[fy0:fy1, fx0:fx1], b[fy0:fy1, fx0:fx1]
    return min(pagedraw.near(a, b), pagedraw.near(b, a))


def matched_words(their_pages, our_pages, wanted):
    """Rule 1 on a box: each page's words of the box (both word lists
    narrowed to the box's words, in the box's reading order: by line, then
    along it) aligned; the matched pairs with both positions."""
    wanted = set(wanted)
    out = []
    for number, their_words in enumerate(their_pages):
        our_words = our_pages[number] if number < len(our_pages) else []
        # A box's own reading order: by line, then along it.
        theirs = sorted((w for w in their_words if w[0] in wanted), key=lambda w: (round(w[2]), w[1]))
        ours = sorted((w for w in our_words if w[0] in wanted), key=lambda w: (round(w[2]), w[1]))
        matcher = difflib.SequenceMatcher(None, [w[0] for w in theirs], [w[0] for w in ours], autojunk=False)
        for block in matcher.get_matching_blocks():
            for k in range(block.size):
                out.append((theirs[block.a + k], ours[block.b + k]))
    return out


TYPED = ["zephyr", "quillwort"]


def txbx_texts(root):
    """The text of each w:txbxContent of a document tree, paragraphs joined
    by newlines."""
    return ["\n".join("".join(t.text or "" for t in p.iter("{%s}t" % W)) for p in c.iter("{%s}p" % W))
            for c in root.iter("{%s}txbxContent" % W)]


def edit_check(kelmo, source, work):
    """The failures of the editing check."""
    import zipfile
    import docx
    edited = os.path.join(work, "edited.docx")
    result = subprocess.run([kelmo, "edit", source, "-o", edited, "-e",
                             'type-in-shape 0 0pt 0pt "%s "' % " ".join(TYPED)], capture_output=True, timeout=300)
    if result.returncode != 0:
        return ["edit: kelmo edit failed: %s" % result.stderr.decode(errors="replace")]
    failures = []
    after = [""]
    docx.Document(edited)
    with zipfile.ZipFile(source) as a, zipfile.ZipFile(edited) as b:
        before, after = txbx_texts(etree.fromstring(a.read("word/document.xml"))), \
            txbx_texts(etree.fromstring(b.read("word/document.xml")))
        if len(before) != len(after):
            failures.append("edit: %d boxes before, %d after" % (len(before), len(after)))
        elif not after[0].startswith(" ".join(TYPED) + " " + before[0].split("\n")[0][:6]):
            failures.append("edit: the first box reads %r" % after[0][:80])
        elif after[1:] != before[1:]:
            failures.append("edit: another box changed")
        for name in a.namelist():
            if name != "word/document.xml" and (name not in b.namelist() or a.read(name) != b.read(name)):
                failures.append("edit: part %s changed" % name)
    pdf = libreoffice.convert([edited], "pdf", os.path.join(work, "lo-edited"), timeout=300).get(edited)
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True).stdout.decode() if pdf else ""
    if not all(w in text for w in TYPED):
        failures.append("edit: LibreOffice's PDF of the saved file lacks the typed words")
    print(("FAIL " if failures else "ok   ") + "edited box: %r" % after[0][:60] if after else "")
    return failures


def main():
    kelmo, work = sys.argv[1:3]
    work = os.path.abspath(work)
    generated = os.path.join(work, "shapetext.docx")
    boxes = generate(generated)
    corpus = []
    # Copies under names of their own: two corpus files may share a name.
    for number, (source, words) in enumerate(corpus_boxes(kelmo)):
        copy = os.path.join(work, "corpus-%d.docx" % number)
        shutil.copyfile(source, copy)
        corpus.append((copy, words, os.path.basename(source)))
    paths = [generated] + [p for p, _, _ in corpus]
    theirs = libreoffice.convert(paths, "pdf", os.path.join(work, "lo"), timeout=600, missing_ok=True)
    jobs = []
    for i, path in enumerate(paths):
        jobs.append(["convert", path, os.path.join(work, "ours-%d.pdf" % i)])
    jobs.append(["convert", generated, os.path.join(work, "ours-0.png"), "--page", "1", "--dpi", "96"])
    results = kelmo_check.batch(kelmo, jobs)
    failures = []
    totals = {}

    def add(key, good, count):
        g, c = totals.get(key, (0, 0))
        totals[key] = (g + good, c + count)

    for i, path in enumerate(paths):
        if results[i].returncode != 0:
            failures.append("%s: kelmo convert failed: %s" % (path, results[i].stderr.decode(errors="replace")))
    if not theirs.get(generated) or results[0].returncode != 0:
        print("\n".join(failures) or "LibreOffice wrote no PDF of the generated document")
        return 1
    their_pages = pagedraw.bbox_pages(theirs[generated])
    our_pages = pagedraw.bbox_pages(os.path.join(work, "ours-0.pdf"))
    their_boxes = word_boxes(theirs[generated])
    our_boxes = word_boxes(os.path.join(work, "ours-0.pdf"))
    their_words = {w[0] for page in their_pages for w in page}
    prefix = os.path.join(work, "lo-page")
    subprocess.run(["pdftoppm", "-r", "96", "-gray", "-png", "-f", "1", "-l", "1", theirs[generated], prefix])
    lo_png = [p for p in sorted(os.listdir(work)) if p.startswith("lo-page")]
    ours_ink = pagedraw.ink(os.path.join(work, "ours-0.png")) if results[-1].returncode == 0 else None
    theirs_ink = pagedraw.ink(os.path.join(work, lo_png[0])) if lo_png else None
    for name, words, rect, turned, case in boxes:
        present = [w for w in words if w in their_words]
        if turned:
            centre, angle, their_angle, shift = turned_frames(rect, case)
            pairs = matched_words([own_frame(p, centre, their_angle, shift) for p in their_boxes],
                                  [own_frame(p, centre, angle, (0, 0)) for p in our_boxes], words)
        else:
            pairs = matched_words(their_pages, our_pages, words)
        key = "anchor %s turn %d %s %s" % (case[1], case[3], case[4], case[5])
        add("words", len(pairs), len(present))
        add(key, len(pairs), len(present))
        line = "%-20s words %d/%d" % (name, len(pairs), len(present))
        bad = len(present) == 0 or len(pairs) < len(present)
        near = sum(1 for (_, tx, ty), (_, ox, oy) in pairs if max(abs(tx - ox), abs(ty - oy)) <= 1.5)
        add("turned xy 1.5" if turned else "xy 1.5", near, len(pairs))
        line += " xy1.5 %d/%d" % (near, len(pairs))
        bad = bad or near < len(pairs)
        if turned and ours_ink is not None and theirs_ink is not None:
            score = own_frame_ink(ours_ink, theirs_ink, rect, case, case[2] or (7.2, 3.6, 7.2, 3.6))
            add("ink", score, 1)
            line += " ink %.3f" % score
            bad = bad or score < 0.93
        print(("FAIL " if bad else "ok   ") + line)
        if bad:
            failures.append(name)
    for path, words, shown in corpus:
        i = paths.index(path)
        if path not in theirs or results[i].returncode != 0:
            continue
        pairs = matched_words(pagedraw.bbox_pages(theirs[path]),
                              pagedraw.bbox_pages(os.path.join(work, "ours-%d.pdf" % i)), words)
        present = {w[0] for page in pagedraw.bbox_pages(theirs[path]) for w in page}
        count = len([w for w in set(words) if w in present])
        got = len({t[0] for t, _ in pairs})
        add("corpus words", got, count)
        print(("FAIL " if got < count else "ok   ") + "%s box words %d/%d" % (shown, got, count))
    ok = True
    for key in sorted(totals):
        good, count = totals[key]
        rate = good / count if count else 1.0
        floor = FLOORS.get(key, 0)
        print("%-40s %.4f over %d (floor %.2f)" % (key, rate, count, floor))
        if rate + 1e-9 < floor:
            ok = False
    failures.extend(edit_check(kelmo, generated, work))
    hard = [f for f in failures if "kelmo convert failed" in f or f.startswith("edit:")]
    for line in hard:
        print("  " + line)
    return 0 if ok and not hard else 1


if __name__ == "__main__":
    sys.exit(main())
