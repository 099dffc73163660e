"""Drawing objects on the pages `kelmo convert` draws, against LibreOffice.

1. Objects: a generated DOCX (python-docx and lxml) holds one floating
   object per page, placed from the page's corner: lines with both ends
   carrying each arrowhead kind ("triangle", "stealth", "diamond", "oval",
   "arrow") at each size ("sm", "med", "lg"), a connector, a line callout,
   a rectangle and a rounded rectangle, a picture and a shape behind the
   text and in front of it. Our page at 96 dpi (`convert --page N --dpi
   96`) against pdftoppm -r 96 -gray of LibreOffice's PDF, ink below grey
   128: the ink IoU, and ink precision and recall within 2 px; each must
   reach 0.9. KNOWN lists the pages whose IoU does not yet, with the
   reason and a floor of their own that may only rise.
2. Picture placement: the documents of docx_floating_libreoffice.py (one
   floating picture per page, every relative-to setting) and the corpus
   DOCX files whose `dump shapes` lists a drawing. `pdftohtml -xml -zoom 1`
   gives the image boxes of our PDF and of LibreOffice's; each of our
   floating records (dump layout) is matched to the nearest box of ours
   and of theirs. A picture placed relative to the page or a margin must
   agree within 2 pt on top, left, width and height (integer points); one
   relative to a paragraph, column, line or character is reported. Each
   generated page's one picture is one image box in our PDF.
3. Corpus DOCX with drawings: per file, ink precision and recall within
   2 px over its first pages, printed; the mean of the smaller of the two
   must stay at or above FLOOR.
4. Hostile: 10,000 floating shapes on one page, and anchors whose graphic
   is missing or empty, convert to PDF and PNG (exit 0) and every shape
   that LibreOffice places is inked on our page.

Usage: frame_kinds_libreoffice.py KELMO WORKDIR
"""

import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_floating_libreoffice as floating  # noqa: E402
import docx_pagedraw_libreoffice as pagedraw  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

EMU = 914400
HEADS = ["triangle", "stealth", "diamond", "oval", "arrow"]
SIZES = ["sm", "med", "lg"]
# Relative-to codes (dump layout) placed against the page or a margin.
PAGE_OR_MARGIN = {1, 2, 5, 6}
CORPUS_PAGES = 3
# Mean over the corpus files of min(precision, recall); may only rise.
# Low: most of the difference is the text's layout (line and page breaks,
# header offsets), which the page layout settles, not the drawings.
FLOOR = 0.45
# Object pages whose IoU is allowed below 0.9: (IoU floor, reason).
LINE_HEADS = ("the heads keep their sizes from the size classes and the line's thickness (4, 6 or 9 points "
              "times half the thickness), and the line runs on to the tip under its heads; LibreOffice sizes "
              "heads by its own rule and ends the line at the head's base: the extra ink is a pixel or two "
              "round each head (precision and recall within 2 px stay above 0.99)")
TEXT_PAGE = ("the page's text is antialiased by two different rasterisers, and text ink overlaps little pixel "
             "for pixel (precision and recall within 2 px stay above 0.98)")
KNOWN = {"line %s %s" % (h, s): (0.78, LINE_HEADS) for h in HEADS for s in SIZES}
KNOWN["flipped line triangle lg"] = (0.85, LINE_HEADS)
for _name in ("shape behind text", "shape in front of text", "picture behind text", "picture in front of text"):
    KNOWN[_name] = (0.78, TEXT_PAGE)

NS = ('xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"')


def shape_xml(n, prst, cx, cy, fill=None, line_w=38100, head=None, tail=None, behind=False, flip=False):
    heads = ""
    for tag, end in (("headEnd", head), ("tailEnd", tail)):
        if end:
            heads += '<a:%s type="%s" w="%s" len="%s"/>' % (tag, end[0], end[1], end[1])
    fill_xml = ('<a:solidFill><a:srgbClr val="%s"/></a:solidFill>' % fill) if fill else "<a:noFill/>"
    return (
        '<w:r><w:drawing><wp:anchor %s distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="%d" '
        'behindDoc="%d" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
        '<wp:positionH relativeFrom="page"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
        '<wp:positionV relativeFrom="page"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
        '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
        '<wp:docPr id="%d" name="Shape %d"/><wp:cNvGraphicFramePr/>'
        '<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
        '<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm%s><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
        '<a:prstGeom prst="%s"><a:avLst/></a:prstGeom>%s<a:ln w="%d"><a:solidFill><a:srgbClr val="000000"/>'
        '</a:solidFill>%s</a:ln></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor>'
        '</w:drawing></w:r>'
        % (NS, 1000 + n, 1 if behind else 0, int(1.5 * EMU), int(2 * EMU), cx, cy, 100 + n, n,
           ' flipH="1"' if flip else "", cx, cy, prst, fill_xml, line_w, heads))


def objects():
    """(name, shape run XML or None for a picture, behind, with text)."""
    out = []
    n = 0
    for head in HEADS:
        for size in SIZES:
            n += 1
            out.append(("line %s %s" % (head, size),
                        shape_xml(n, "line", int(3 * EMU), int(1.5 * EMU), head=(head, size), tail=(head, size)),
                        False, False))
    n += 1
    out.append(("flipped line triangle lg", shape_xml(n, "line", int(3 * EMU), int(1.5 * EMU),
                                                      tail=("triangle", "lg"), flip=True), False, False))
    n += 1
    out.append(("connector", shape_xml(n, "straightConnector1", int(3 * EMU), int(EMU), tail=("triangle", "med")),
                False, False))
    n += 1
    out.append(("callout", shape_xml(n, "borderCallout1", int(2 * EMU), int(EMU), fill="1F3864"), False, False))
    n += 1
    out.append(("rectangle", shape_xml(n, "rect", int(3 * EMU), int(1.5 * EMU), fill="1F3864"), False, False))
    n += 1
    out.append(("rounded rectangle", shape_xml(n, "roundRect", int(3 * EMU), int(1.5 * EMU), fill="1F3864"),
                False, False))
    n += 1
    out.append(("shape behind text", shape_xml(n, "ellipse", int(3 * EMU), int(1.5 * EMU), fill="404040",
                                               behind=True), True, True))
    n += 1
    out.append(("shape in front of text", shape_xml(n, "ellipse", int(3 * EMU), int(1.5 * EMU), fill="404040"),
                False, True))
    out.append(("picture behind text", None, True, True))
    out.append(("picture in front of text", None, False, True))
    return out


TEXT = ("Text over and under the drawing object, repeated so that it crosses the object's box. " * 6).strip()


def generate_objects(path, image):
    import docx
    from docx.enum.text import WD_BREAK
    from docx.shared import Inches, Pt
    d = docx.Document()
    section = d.sections[0]
    section.page_width, section.page_height = Inches(8.5), Inches(11)
    normal = d.styles["Normal"]
    normal.font.name = "Liberation Serif"
    normal.font.size = Pt(12)
    normal.paragraph_format.space_after = Pt(0)
    items = objects()
    marks = {}
    for i, (name, xml, behind, text) in enumerate(items):
        p = d.add_paragraph(TEXT if text else "")
        if xml is None:
            run = p.add_run()
            run.add_picture(image, width=Inches(3), height=Inches(1.5))
            inline = run._r.find(".//{%s}inline" % floating_ns())
            anchor = floating.anchor_xml(inline, ("page", "posOffset", int(1.5 * EMU)),
                                         ("page", "posOffset", int(2 * EMU)), "square", 2000 + i)
            anchor.set("behindDoc", "1" if behind else "0")
            wrap = anchor.find("{%s}wrapSquare" % floating_ns())
            wrap.getparent().replace(wrap, wrap.makeelement("{%s}wrapNone" % floating_ns(), {}))
            inline.getparent().replace(inline, anchor)
        else:
            marks["SHAPEMARK%d" % i] = xml
            p.add_run("SHAPEMARK%d" % i)
        if i + 1 < len(items):
            p.add_run().add_break(WD_BREAK.PAGE)
    d.save(path)
    # The shapes go in as raw runs in place of their marks.
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    body = parts["word/document.xml"].decode()
    for mark, xml in marks.items():
        body = re.sub(r"<w:r>(?:(?!<w:r>).)*?<w:t>%s</w:t></w:r>" % mark, lambda m: xml, body, flags=re.S)
    parts["word/document.xml"] = body.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)
    return [name for name, _, _, _ in items]


def floating_ns():
    return "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"


def dark_picture(path):
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (120, 60), (30, 30, 90))
    ImageDraw.Draw(image).rectangle((20, 10, 100, 50), fill=(90, 20, 20))
    image.save(path)


def rasterise(pdf, prefix):
    # As PGM: a PNG's pixels, without compressing each page only to read it.
    subprocess.run(["pdftoppm", "-r", "96", "-gray", pdf, prefix], check=True, timeout=600)
    pages = {}
    folder = os.path.dirname(prefix)
    for name in os.listdir(folder):
        m = re.match(re.escape(os.path.basename(prefix)) + r"-0*(\d+)\.pgm$", name)
        if m:
            pages[int(m.group(1))] = os.path.join(folder, name)
    return pages


def our_pages(kelmo, path, count, work, tag):
    jobs, outs = [], []
    for page in range(1, count + 1):
        out = os.path.join(work, "%s-ours-%d.png" % (tag, page))
        jobs.append(["convert", path, out, "--page", str(page), "--dpi", "96"])
        outs.append(out)
    results = kelmo_check.batch(kelmo, jobs)
    return {i + 1: out for i, (out, r) in enumerate(zip(outs, results)) if r.returncode == 0 and os.path.exists(out)}


def metrics(ours_png, theirs_png):
    a, b = pagedraw.ink(ours_png), pagedraw.ink(theirs_png)
    h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    a, b = a[:h, :w], b[:h, :w]
    union = float((a | b).sum())
    iou = float((a & b).sum()) / union if union else 1.0
    return iou, pagedraw.near(a, b), pagedraw.near(b, a)


def check_objects(kelmo, work):
    image = os.path.join(work, "dark.png")
    dark_picture(image)
    path = os.path.join(work, "frame-objects.docx")
    names = generate_objects(path, image)
    theirs_pdf = libreoffice.convert([path], "pdf", os.path.join(work, "pdf")).get(os.path.abspath(path))
    if not theirs_pdf:
        return ["FAIL: LibreOffice converted nothing for the object document"], 0
    theirs = rasterise(theirs_pdf, os.path.join(work, "objects-theirs"))
    ours = our_pages(kelmo, path, len(names), work, "objects")
    failures = []
    for page, name in enumerate(names, 1):
        if page not in ours or page not in theirs:
            failures.append("FAIL: %s (page %d) not drawn by %s" % (name, page, "us" if page not in ours else "LibreOffice"))
            continue
        iou, precision, recall = metrics(ours[page], theirs[page])
        ok = min(iou, precision, recall) >= 0.9
        line = "%s: IoU %.3f precision %.3f recall %.3f" % (name, iou, precision, recall)
        floor, reason = KNOWN.get(name, (0.9, ""))
        if ok:
            print("objects " + line)
        elif min(precision, recall) >= 0.9 and iou >= floor:
            print("known: %s (floor %.2f: %s)" % (line, floor, reason))
        else:
            failures.append("FAIL: objects " + line)
            pagedraw.difference(pagedraw.ink(ours[page]), pagedraw.ink(theirs[page]),
                                os.path.join(work, "diff-objects-%d.png" % page))
    return failures, len(names)


def corpus_with_drawings(kelmo):
    corpus = kelmo_check.corpus_dir()
    if not os.path.isfile(kelmo_check.manifest_path(corpus)):
        return []
    paths = [p for name, p in kelmo_check.files(corpus, "docx") if "fuzz" not in name and "truncated" not in name]
    results = kelmo_check.batch(kelmo, [["dump", p, "shapes"] for p in paths])
    return [p for p, r in zip(paths, results) if r.returncode == 0 and re.search(rb"^drawing ", r.stdout, re.M)]


def check_placement(kelmo, work, files):
    failures, reported = [], []
    matched = total = 0
    dumps = kelmo_check.batch(kelmo, [["dump", f, "layout"] for f in files])
    our_pdfs = []
    jobs = []
    for f in files:
        out = os.path.join(work, "ours-%s.pdf" % os.path.splitext(os.path.basename(f))[0])
        our_pdfs.append(out)
        jobs.append(["convert", f, out])
    converted = kelmo_check.batch(kelmo, jobs)
    theirs = libreoffice.convert(files, "pdf", os.path.join(work, "pdf"), timeout=900, missing_ok=True)
    scratch = os.path.join(work, "html")
    os.makedirs(scratch, exist_ok=True)
    for f, dump, done, ours_pdf in zip(files, dumps, converted, our_pdfs):
        their_pdf = theirs.get(os.path.abspath(f))
        if not their_pdf:
            reported.append("reported: %s: LibreOffice writes no PDF" % os.path.basename(f))
            continue
        if dump.returncode != 0 or done.returncode != 0:
            failures.append("FAIL: %s not converted by kelmo" % os.path.basename(f))
            continue
        ours_boxes = floating.libreoffice_images(ours_pdf, scratch)
        their_boxes = floating.libreoffice_images(their_pdf, scratch)
        if os.path.basename(f).startswith("floating-"):
            # One picture a page, drawn once (not by the fill pass as well).
            for page, boxes in sorted(ours_boxes.items()):
                if len(boxes) != 1:
                    failures.append("FAIL: %s page %d: %d image boxes in our PDF, not 1"
                                    % (os.path.basename(f), page, len(boxes)))
        for page, records in sorted(floating.our_floating(dump.stdout).items()):
            for rect, codes in records:
                if rect[2] < 1 or rect[3] < 1:
                    continue
                record = tuple(round(v) for v in rect)

                def nearest(boxes):
                    return min(boxes, key=lambda b: sum(abs(a - c) for a, c in zip(b, record)), default=None)
                mine, best = nearest(ours_boxes.get(page, [])), nearest(their_boxes.get(page, []))
                if mine is None or sum(abs(a - c) for a, c in zip(mine, record)) > 8:
                    # Not a picture of ours on this page (a shape, or not drawn).
                    if best is not None and all(abs(a - c) <= 2 for a, c in zip(best, record)):
                        failures.append("FAIL: %s page %d: LibreOffice shows a picture at %s, we draw none"
                                        % (os.path.basename(f), page, best))
                        total += 1
                    continue
                total += 1
                ok = best is not None and all(abs(a - c) <= 2 for a, c in zip(best, mine))
                matched += ok
                if ok:
                    continue
                h_rel, v_rel = codes[1], codes[3]
                line = "%s page %d h %d/%d v %d/%d: ours %s, LibreOffice %s" % (
                    os.path.basename(f), page, codes[0], h_rel, codes[2], v_rel, mine, best)
                # The vertical placements LibreOffice follows no area for
                # (see docx_floating_libreoffice.py) are reported there too.
                odd = v_rel in (7, 8) or (codes[2] in (6, 7) and v_rel == 4)
                if h_rel in PAGE_OR_MARGIN and v_rel in PAGE_OR_MARGIN and not odd:
                    failures.append("FAIL: placement " + line)
                else:
                    reported.append("reported: placement " + line)
    for line in reported:
        print(line)
    print("placement: %d/%d picture boxes within 2 pt" % (matched, total))
    return failures


def check_corpus_pages(kelmo, work, files):
    if not files:
        return []
    theirs = libreoffice.convert(files, "pdf", os.path.join(work, "pdf"), timeout=900, missing_ok=True)
    scores = []
    for i, f in enumerate(files):
        pdf = theirs.get(os.path.abspath(f))
        if not pdf:
            continue
        tag = "corpus%d" % i
        their_pages = rasterise(pdf, os.path.join(work, tag + "-theirs"))
        ours = our_pages(kelmo, f, min(CORPUS_PAGES, len(their_pages)), work, tag)
        values = [metrics(ours[p], their_pages[p])[1:] for p in sorted(ours) if p in their_pages]
        if not values:
            continue
        precision = sum(v[0] for v in values) / len(values)
        recall = sum(v[1] for v in values) / len(values)
        scores.append(min(precision, recall))
        print("corpus %s: %d pages, precision %.3f recall %.3f" % (os.path.basename(f), len(values), precision,
                                                                   recall))
    if not scores:
        return ["FAIL: no corpus page compared"]
    mean = sum(scores) / len(scores)
    print("corpus: %d files, mean min(precision, recall) %.3f (floor %.2f)" % (len(scores), mean, FLOOR))
    return [] if mean >= FLOOR else ["FAIL: corpus mean %.3f below its floor %.2f" % (mean, FLOOR)]


def check_hostile(kelmo, work):
    import docx
    d = docx.Document()
    p = d.add_paragraph("Ten thousand shapes on one page.")
    p.add_run("HOSTILEMARK")
    path = os.path.join(work, "hostile-many.docx")
    d.save(path)
    shapes = []
    for i in range(10000):
        xml = shape_xml(10000 + i, "rect", int(0.05 * EMU), int(0.05 * EMU), fill="000000", line_w=0)
        # Spread over a grid of 100 x 100 small squares.
        xml = xml.replace("<wp:posOffset>%d</wp:posOffset></wp:positionH>" % int(1.5 * EMU),
                          "<wp:posOffset>%d</wp:posOffset></wp:positionH>" % int((0.5 + 0.07 * (i % 100)) * EMU))
        xml = xml.replace("<wp:posOffset>%d</wp:posOffset></wp:positionV>" % int(2 * EMU),
                          "<wp:posOffset>%d</wp:posOffset></wp:positionV>" % int((1.5 + 0.07 * (i // 100)) * EMU))
        shapes.append(xml)
    # Anchors without a graphic, and with an empty one.
    empty = shape_xml(1, "rect", EMU, EMU)
    no_data = re.sub(r"<a:graphicData.*</a:graphicData>", "", empty, flags=re.S)
    no_graphic = re.sub(r"<a:graphic>.*</a:graphic>", "", empty, flags=re.S)
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    body = parts["word/document.xml"].decode()
    body = re.sub(r"<w:r>(?:(?!<w:r>).)*?<w:t>HOSTILEMARK</w:t></w:r>",
                  lambda m: "".join(shapes) + no_data + no_graphic, body, flags=re.S)
    parts["word/document.xml"] = body.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)
    png = os.path.join(work, "hostile-many.png")
    pdf = os.path.join(work, "hostile-many.pdf")
    results = kelmo_check.batch(kelmo, [["convert", path, pdf], ["convert", path, png, "--dpi", "96"]])
    failures = ["FAIL: hostile: convert to %s exits %d: %s" % (kind, r.returncode, r.stderr.decode(errors="replace")[-200:])
                for kind, r in zip(("PDF", "PNG"), results) if r.returncode != 0]
    if failures:
        return failures
    inked = pagedraw.ink(png)
    missing = 0
    for i in range(10000):
        # Each square's middle, at 96 px to the inch.
        x = int((0.5 + 0.07 * (i % 100) + 0.025) * 96)
        y = int((1.5 + 0.07 * (i // 100) + 0.025) * 96)
        if y < inked.shape[0] and x < inked.shape[1] and not inked[y, x]:
            missing += 1
    print("hostile: 10,000 floating shapes and two anchors without a graphic drawn, %d squares missing" % missing)
    return ["FAIL: hostile: %d of 10,000 squares not drawn" % missing] if missing else []


def main(kelmo, work):
    os.makedirs(os.path.join(work, "pdf"), exist_ok=True)
    failures, objects_count = check_objects(kelmo, work)
    picture = os.path.join(work, "picture.png")
    floating.picture(picture)
    generated = []
    for name, sweep in floating.cases().items():
        path = os.path.join(work, "floating-%s.docx" % name)
        floating.generate(path, picture, sweep)
        generated.append(path)
    corpus = corpus_with_drawings(kelmo)
    failures += check_placement(kelmo, work, generated + corpus)
    failures += check_corpus_pages(kelmo, work, corpus)
    failures += check_hostile(kelmo, work)
    for line in failures:
        print(line)
    print("%d objects, %d generated placement files, %d corpus files with drawings, %d failures"
          % (objects_count, len(generated), len(corpus), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
