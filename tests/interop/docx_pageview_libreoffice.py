"""The page view's drawing of lists, page furniture and drawing objects
against LibreOffice's rendering of the same documents.

Documents (python-docx and lxml), set V:
  lists      every list kind of list_labels_libreoffice.py (bullets, a
             Symbol-font and a Courier New one, decimal numbers left-,
             right- and centre-aligned, letters, roman numbers, a second
             level) and a list of picture bullets;
  borders    page borders measured from the page edge and from the text,
             the latter also on a page with a header and a footer;
  columns    two- and three-column sections with their separator on;
  inline     inline drawing shapes (rectangle, ellipse, rounded rectangle)
             in lines of text;
  floating   one floating picture and one floating shape a page for every
             wrap kind (none in front of the text, none behind it,
             square, tight, through, top and bottom), in a page of text;
             and pictures aligned right of the margin, placed from the
             page over two paragraphs, and aligned at the margin's foot.
`kelmo convert F out.pdf` (and out.png per page at 96 dpi) and
LibreOffice's PDF of F go through the page drawing check's rules
(docx_pagedraw_libreoffice.py): words matched on the same page (rule 1),
matched words whose xMin and baseline are both within 1.5 and 4 pt (rule
2), ink precision and recall within 2 px at 96 dpi (rule 3; a difference
PNG for every page under 0.97, or 0.93 on the pages of drawing objects).
Every word of LibreOffice's that we miss or place more than 1.5 pt away is
put in one class of pagedraw_compare.py and printed. A Symbol-font bullet
counts as the bullet; a PDF whose faces put their baselines at different
shares of the word box compares the boxes' middles. The documents turn
widow and orphan control off (the layout splits a paragraph wherever its
column ends, as the pagination check's documents say), and their floating
objects keep no distance from the text (the model keeps none). The rates
per kind of document and for the whole set, with and without the documents
of KNOWN's differences, must stay at or above FLOORS (what was reached when
they were set; they may only rise).

Usage: docx_pageview_libreoffice.py KELMO WORKDIR DIFFDIR
"""

import difflib
import io
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_pagedraw_libreoffice as pagedraw  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import list_labels_libreoffice as lists  # noqa: E402
import page_furniture_libreoffice as furniture  # noqa: E402
import pagedraw_compare as compare  # noqa: E402

EMU = 914400
KINDS = ("lists", "borders", "columns", "inline", "floating")
# Pages of these kinds hold drawing objects: their ink goal is 0.93.
PICTURED = {"inline", "floating"}
RULES = ("words", "xy 1.5", "xy 4", "precision", "recall")
# Measured when the floors were last raised; they may only rise. The goals
# are 0.99 for words, 0.95 for xy 1.5 and 0.97 (text) or 0.93 (drawing
# objects) for ink. "all ... without known" leaves out the documents KNOWN
# names.
FLOORS = {
    "lists words": 0.99, "lists xy 1.5": 0.84, "lists xy 4": 0.96, "lists precision": 0.97, "lists recall": 0.97,
    "borders words": 1.0, "borders xy 1.5": 1.0, "borders xy 4": 1.0, "borders precision": 0.99,
    "borders recall": 0.99,
    "columns words": 1.0, "columns xy 1.5": 1.0, "columns xy 4": 1.0, "columns precision": 0.99,
    "columns recall": 0.99,
    "inline words": 1.0, "inline xy 1.5": 1.0, "inline xy 4": 1.0, "inline precision": 0.99, "inline recall": 0.99,
    "floating words": 1.0, "floating xy 1.5": 0.94, "floating xy 4": 0.94, "floating precision": 0.99,
    "floating recall": 0.99,
    "all words": 0.99, "all xy 1.5": 0.96, "all xy 4": 0.97, "all precision": 0.99, "all recall": 0.99,
    "all words without known": 0.99, "all xy 1.5 without known": 0.99, "all xy 4 without known": 0.99,
    "all precision without known": 0.99, "all recall without known": 0.99,
}
# Differences kept on purpose, printed with the rates they lower: (document,
# rule, reason). The rates still count their words.
KNOWN = [
    ("V-list-bullet", "xy", "the second level's 'o' label in Courier New: LibreOffice's first line of such an item "
     "is 1.1 pt taller than the text's own (its label's face joins the line), where the label is drawn beside the "
     "line and takes no part in its height, so every line below stands 1.1 pt higher per such item in ours"),
    ("V-list-roman", "xy", "'VII.' is wider than its level's 18 pt hanging indent: LibreOffice moves the item's text "
     "to the next tab stop, where the label is pushed left until it ends at the text (its offset raised to at "
     "least its width) and the text keeps its indent"),
    ("V-floating-shapes", "xy", "through and tight wrapping of an ellipse: LibreOffice runs the text along the "
     "shape's outline, where the model keeps one wrap kind for square, tight and through and the text flows "
     "around the object's box"),
]

NS = ('xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"')
TEXT = ("The text of the page runs around the drawing object as its wrap kind says, on both sides where "
        "there is room, above and below it where there is not, so that each line shows where it stops. ")
WRAPS = ["none front", "none behind", "square", "tight", "through", "topAndBottom"]
POLYGON = ('<wp:wrapPolygon edited="0"><wp:start x="0" y="0"/><wp:lineTo x="0" y="21600"/>'
           '<wp:lineTo x="21600" y="21600"/><wp:lineTo x="21600" y="0"/><wp:lineTo x="0" y="0"/></wp:wrapPolygon>')


def base_document():
    import docx
    from docx.oxml.ns import qn
    from docx.shared import Inches, Pt
    d = docx.Document()
    section = d.sections[0]
    section.page_width, section.page_height = Inches(8.5), Inches(11)
    normal = d.styles["Normal"]
    normal.font.name = "Liberation Serif"
    normal.font.size = Pt(12)
    rfonts = normal.element.get_or_add_rPr().get_or_add_rFonts()
    for attr in ("w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"):
        rfonts.set(qn(attr), "Liberation Serif")
    normal.paragraph_format.space_before = Pt(0)
    normal.paragraph_format.space_after = Pt(6)
    return d


def wrap_xml(wrap):
    if wrap.startswith("none"):
        return "<wp:wrapNone/>"
    if wrap == "square":
        return '<wp:wrapSquare wrapText="bothSides"/>'
    if wrap == "tight":
        return '<wp:wrapTight wrapText="bothSides">%s</wp:wrapTight>' % POLYGON
    if wrap == "through":
        return '<wp:wrapThrough wrapText="bothSides">%s</wp:wrapThrough>' % POLYGON
    return "<wp:wrapTopAndBottom/>"


def shape_graphic(prst, cx, cy, fill):
    return ('<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
            '<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="%s"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="%s"/></a:solidFill>'
            '<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></wps:spPr>'
            '<wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>' % (cx, cy, prst, fill))


def picture_graphic(rid, cx, cy, n):
    return ('<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">'
            '<pic:pic><pic:nvPicPr><pic:cNvPr id="%d" name="picture%d.png"/><pic:cNvPicPr/></pic:nvPicPr>'
            '<pic:blipFill><a:blip r:embed="%s"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>'
            '<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>'
            % (n, n, rid, cx, cy))


def inline_run(graphic, cx, cy, n):
    return ('<w:r><w:drawing><wp:inline %s distT="0" distB="0" distL="0" distR="0"><wp:extent cx="%d" cy="%d"/>'
            '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:docPr id="%d" name="Object %d"/><wp:cNvGraphicFramePr/>'
            '%s</wp:inline></w:drawing></w:r>' % (NS, cx, cy, n, n, graphic))


def anchor_run(graphic, cx, cy, n, wrap):
    # Placed from the column's left and the paragraph's top. The distances
    # from the text are 0: the model keeps none, and the text's cut-out is
    # the object's box.
    distance = 0
    return ('<w:r><w:drawing><wp:anchor %s distT="%d" distB="%d" distL="%d" distR="%d" simplePos="0" '
            'relativeHeight="%d" behindDoc="%d" locked="0" layoutInCell="1" allowOverlap="1">'
            '<wp:simplePos x="0" y="0"/>'
            '<wp:positionH relativeFrom="column"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
            '<wp:positionV relativeFrom="paragraph"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
            '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/>%s'
            '<wp:docPr id="%d" name="Object %d"/><wp:cNvGraphicFramePr/>%s</wp:anchor></w:drawing></w:r>'
            % (NS, distance, distance, distance, distance, 1000 + n, 1 if wrap == "none behind" else 0,
               int(1.5 * EMU), int(0.5 * EMU), cx, cy, wrap_xml(wrap), n, n, graphic))


def put_runs(path, marks):
    """Puts each mark's run XML in place of the run that holds the mark's text."""
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    body = parts["word/document.xml"].decode()
    for mark, xml in marks.items():
        body = re.sub(r"<w:r>(?:(?!<w:r>).)*?<w:t>%s</w:t></w:r>" % mark, lambda m: xml, body, flags=re.S)
    parts["word/document.xml"] = body.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def inline_shapes(path):
    from docx.shared import Pt
    d = base_document()
    # Single lines: how a multiple spaces a line holding an object is the
    # page drawing check's (D-pictures).
    d.styles["Normal"].paragraph_format.line_spacing = 1.0
    d.styles["Normal"].paragraph_format.space_after = Pt(6)
    marks, n = {}, 0
    for prst, fill, (w, h) in (("rect", "4472C4", (1.0, 0.5)), ("ellipse", "ED7D31", (0.75, 0.75)),
                               ("roundRect", "70AD47", (1.5, 0.4)), ("rect", "404040", (0.3, 0.2))):
        for words in (6, 30):
            n += 1
            p = d.add_paragraph("An inline %s shape stands in this line %s " % (prst, "of text" if words == 6 else
                                                                                  "between the words " * 4))
            p.add_run("SHAPEMARK%d" % n)
            p.add_run(" and the line goes on after it%s." % (" to the end of the paragraph" * (words // 10)))
            marks["SHAPEMARK%d" % n] = inline_run(shape_graphic(prst, int(w * EMU), int(h * EMU), fill),
                                                  int(w * EMU), int(h * EMU), n)
    d.save(path)
    put_runs(path, marks)


def floating_objects(path, pictures):
    from docx.enum.text import WD_BREAK
    from PIL import Image
    d = base_document()
    rid = None
    if pictures:
        image = Image.new("RGB", (160, 120), (30, 60, 140))
        data = io.BytesIO()
        image.save(data, "PNG")
        data.seek(0)
        rid, _ = d.part.get_or_add_image(data)
    marks = {}
    for n, wrap in enumerate(WRAPS, 1):
        d.add_paragraph("Wrap %s: the object is anchored in the paragraph below." % wrap)
        p = d.add_paragraph()
        p.add_run("OBJECTMARK%d" % n)
        p.add_run(TEXT * 5)
        d.add_paragraph(TEXT * 2)
        if n < len(WRAPS):
            d.paragraphs[-1].add_run().add_break(WD_BREAK.PAGE)
        cx, cy = int(2 * EMU), int(1.5 * EMU)
        graphic = picture_graphic(rid, cx, cy, n) if pictures else shape_graphic(
            "ellipse" if n % 2 else "rect", cx, cy, "2E5C8A")
        marks["OBJECTMARK%d" % n] = anchor_run(graphic, cx, cy, n, wrap)
    d.save(path)
    put_runs(path, marks)


# Placements beside the text: (positionH, positionV, wrap), each as
# (relativeFrom, align or posOffset, value).
PLACEMENTS = [
    (("margin", "align", "right"), ("paragraph", "posOffset", "0"), "square"),
    # Over the anchoring paragraph's end and the start of the next one.
    (("page", "posOffset", str(3 * EMU)), ("page", "posOffset", str(int(2.3 * EMU))), "square"),
    (("margin", "align", "center"), ("margin", "align", "bottom"), "topAndBottom"),
]


def placed_objects(path):
    """A floating picture a page, placed by PLACEMENTS, anchored inside its
    paragraph's text."""
    from docx.enum.text import WD_BREAK
    from PIL import Image
    d = base_document()
    image = Image.new("RGB", (160, 120), (30, 60, 140))
    data = io.BytesIO()
    image.save(data, "PNG")
    data.seek(0)
    rid, _ = d.part.get_or_add_image(data)
    marks = {}
    for n, (h, v, wrap) in enumerate(PLACEMENTS, 1):
        d.add_paragraph("Placement %d: the object is anchored in the paragraph below." % n)
        p = d.add_paragraph()
        p.add_run(TEXT * 2)
        p.add_run("OBJECTMARK%d" % n)
        p.add_run(TEXT * 3)
        d.add_paragraph(TEXT * 4)
        if n < len(PLACEMENTS):
            d.paragraphs[-1].add_run().add_break(WD_BREAK.PAGE)
        cx, cy = int(2 * EMU), int(1.5 * EMU)
        run = anchor_run(picture_graphic(rid, cx, cy, n), cx, cy, n, wrap)
        for tag, (relative, how, value) in (("positionH", h), ("positionV", v)):
            run = re.sub(r"<wp:%s .*?</wp:%s>" % (tag, tag), lambda m: '<wp:%s relativeFrom="%s"><wp:%s>%s</wp:%s>'
                         '</wp:%s>' % (tag, relative, how, value, how, tag), run)
        marks["OBJECTMARK%d" % n] = run
    d.save(path)
    put_runs(path, marks)


def header_footer_border(path):
    """A page border measured from the text on pages with a header and a footer."""
    furniture.make(path, border=("text", 16, 4))
    import docx
    d = docx.Document(path)
    section = d.sections[0]
    section.header.paragraphs[0].text = "The header's line of text"
    section.footer.paragraphs[0].text = "The footer's line of text"
    d.save(path)


def no_widow_control(path):
    """Widow and orphan control off in the defaults, as the pagination check
    writes its documents: the layout splits a paragraph wherever its column
    ends."""
    from docx.oxml.ns import qn
    from lxml import etree
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    root = etree.fromstring(parts["word/styles.xml"])
    defaults = root.find(qn("w:docDefaults"))
    if defaults is None:
        defaults = etree.SubElement(root, qn("w:docDefaults"))
        root.insert(0, defaults)
    ppr_default = defaults.find(qn("w:pPrDefault"))
    if ppr_default is None:
        ppr_default = etree.SubElement(defaults, qn("w:pPrDefault"))
    ppr = ppr_default.find(qn("w:pPr"))
    if ppr is None:
        ppr = etree.SubElement(ppr_default, qn("w:pPr"))
    etree.SubElement(ppr, qn("w:widowControl")).set(qn("w:val"), "0")
    parts["word/styles.xml"] = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def documents(work):
    """(kind, path) of every document of the set."""
    out = made(work)
    for _, path in out:
        no_widow_control(path)
    return out


def made(work):
    out = []
    for name, *levels in lists.LISTS:
        path = os.path.join(work, "V-list-%s.docx" % name)
        lists.make(path, levels)
        out.append(("lists", path))
    path = os.path.join(work, "V-list-picture.docx")
    lists.make_picture(path, work)
    out.append(("lists", path))
    for name, options in (("page", dict(border=("page", 24, 24))), ("text", dict(border=("text", 16, 4)))):
        path = os.path.join(work, "V-border-%s.docx" % name)
        furniture.make(path, **options)
        out.append(("borders", path))
    path = os.path.join(work, "V-border-text-header.docx")
    header_footer_border(path)
    out.append(("borders", path))
    for columns in (2, 3):
        path = os.path.join(work, "V-columns-%d.docx" % columns)
        furniture.make(path, columns=columns)
        out.append(("columns", path))
    path = os.path.join(work, "V-inline-shapes.docx")
    inline_shapes(path)
    out.append(("inline", path))
    for pictures in (True, False):
        path = os.path.join(work, "V-floating-%s.docx" % ("pictures" if pictures else "shapes"))
        floating_objects(path, pictures)
        out.append(("floating", path))
    path = os.path.join(work, "V-floating-placed.docx")
    placed_objects(path)
    out.append(("floating", path))
    return out


def line_numbers(words):
    """Each word's line on its page: words whose baselines agree within 1 pt
    and that follow each other in reading order."""
    out, line, last = [], -1, None
    for w in words:
        if last is None or abs(w[3] - last) > 1:
            line += 1
        out.append(line)
        last = w[3]
    return out


def compare_document(kind, stem, path, ours_pdf, theirs_pdf, our_pngs, work, diffs):
    """Rules 1-3 over one document: (rates, classes, notes)."""
    rates = {rule: [0, 0] for rule in RULES}
    classes = dict.fromkeys(compare.CLASSES, 0)
    notes = []
    facts = compare.DocumentFacts(path)
    (ours, our_share), (theirs, their_share) = pagedraw.position_pages(ours_pdf), pagedraw.position_pages(theirs_pdf)
    # Symbol-font bullets as text extraction gives them are the bullet; a
    # PDF whose faces put their baselines at different shares of the box
    # (a Symbol or Courier face beside the text's) is compared by the
    # boxes' middles on both sides.
    middles = our_share is None or their_share is None
    if middles:
        notes.append("%s: a face's descent share is not told, words compared by their boxes' middles" % stem)

    def plain(pages):
        return [[(lists.normal(w[0]), w[1], w[2], w[2] if middles else w[3]) for w in page] for page in pages]
    ours, theirs = plain(ours), plain(theirs)
    if len(ours) != len(theirs):
        notes.append("%s: %d pages, LibreOffice %d" % (stem, len(ours), len(theirs)))
    for number, their_words in enumerate(theirs):
        our_words = ours[number] if number < len(ours) else []
        matcher = difflib.SequenceMatcher(None, [w[0] for w in their_words], [w[0] for w in our_words],
                                          autojunk=False)
        matched, their_matched, our_matched = [], set(), set()
        for block in matcher.get_matching_blocks():
            for k in range(block.size):
                matched.append((block.a + k, block.b + k))
                their_matched.add(block.a + k)
                our_matched.add(block.b + k)
        rates["words"][0] += len(matched)
        rates["words"][1] += len(their_words)
        their_lines, our_lines = line_numbers(their_words), line_numbers(our_words)
        # The classes read (text, xMin, middle, line).
        their_page = [(w[0], w[1], w[2], their_lines[i]) for i, w in enumerate(their_words)]
        unmatched_ours = [w[0] for j, w in enumerate(our_words) if j not in our_matched]
        neighbours = set()
        for other in (number - 1, number + 1):
            if 0 <= other < len(ours):
                neighbours.update(w[0] for w in ours[other])
        missed = []
        for i, w in enumerate(their_page):
            if i not in their_matched:
                kind_of = compare.classify_unmatched(w, their_page, unmatched_ours, neighbours, facts)
                classes[kind_of] += 1
                missed.append("%s (%s)" % (w[0], kind_of))
        if missed:
            notes.append("%s page %d: %d of LibreOffice's %d words not matched: %s" % (
                stem, number + 1, len(missed), len(their_words), ", ".join(missed[:12])))
        their_to_ours, ours_to_theirs = {}, {}
        for a, b in matched:
            their_to_ours.setdefault(their_lines[a], set()).add(our_lines[b])
            ours_to_theirs.setdefault(our_lines[b], set()).add(their_lines[a])
        off = []
        for a, b in matched:
            t, o = their_words[a], our_words[b]
            dx, dy = o[1] - t[1], o[3] - t[3]
            d = max(abs(dx), abs(dy))
            rates["xy 1.5"][0] += d <= 1.5
            rates["xy 4"][0] += d <= 4
            rates["xy 1.5"][1] += 1
            rates["xy 4"][1] += 1
            if d <= 1.5:
                continue
            if len(their_to_ours[their_lines[a]]) > 1 or len(ours_to_theirs[our_lines[b]]) > 1:
                kind_of = "line break"
            elif abs(dy) <= 1.5:
                kind_of = "font"
            else:
                kind_of = "other"
            classes[kind_of] += 1
            off.append("%s dx %.1f dy %.1f (%s)" % (t[0], dx, dy, kind_of))
        if off:
            notes.append("%s page %d: %d words over 1.5 pt: %s" % (stem, number + 1, len(off), ", ".join(off[:10])))
    prefix = os.path.join(work, stem)
    # As PGM: a PNG's pixels, without compressing each page only to read it.
    pagedraw.run(["pdftoppm", "-r", "96", "-gray", theirs_pdf, prefix + "-lo"])
    digits = len(str(len(theirs)))
    goal = 0.93 if kind in PICTURED else 0.97
    for number in range(1, min(len(ours), len(theirs)) + 1):
        ours_png = our_pngs.get(number)
        if not ours_png or not os.path.exists(ours_png):
            notes.append("%s page %d: no PNG" % (stem, number))
            continue
        a, b = pagedraw.ink(ours_png), pagedraw.ink("%s-lo-%0*d.pgm" % (prefix, digits, number))
        precision, recall = pagedraw.near(a, b), pagedraw.near(b, a)
        rates["precision"][0] += precision
        rates["recall"][0] += recall
        rates["precision"][1] += 1
        rates["recall"][1] += 1
        if precision < goal or recall < goal:
            out = os.path.join(diffs, "%s-page%d-diff.png" % (stem, number))
            pagedraw.difference(a, b, out)
            notes.append("%s page %d: ink precision %.3f recall %.3f (%s)" % (stem, number, precision, recall, out))
    return rates, classes, notes


def rate(pair):
    return pair[0] / pair[1] if pair[1] else 1.0


def main():
    kelmo, work, diffs = sys.argv[1:4]
    libreoffice.skip_unless_available(uno=False)
    os.makedirs(diffs, exist_ok=True)
    docs = documents(work)
    paths = [path for _, path in docs]
    theirs = libreoffice.convert(paths, "pdf", os.path.join(work, "lo"), timeout=600)

    def stem_of(path):
        return os.path.splitext(os.path.basename(path))[0]

    # Each file's pages drawn by one job ("%d" in OUT), each laid out once.
    first = kelmo_check.batch(kelmo, [job for path in paths for job in (
        ["convert", path, os.path.join(work, stem_of(path) + ".pdf")], ["dump", path, "layout"],
        ["convert", path, os.path.join(work, stem_of(path)) + "-%d.png"])])
    made, dumps = dict(zip(paths, first[0::3])), dict(zip(paths, first[1::3]))
    pngs = []
    for path in paths:
        count = re.search(r"^pages (\d+)", dumps[path].stdout.decode(errors="replace"), re.M)
        for number in range(1, int(count.group(1)) + 1 if count else 1):
            pngs.append((path, number, "%s-%d.png" % (os.path.join(work, stem_of(path)), number)))

    totals = {}
    rows, notes, hard = [], [], []
    for kind, path in docs:
        stem = stem_of(path)
        ours_pdf = os.path.join(work, stem + ".pdf")
        if made[path].returncode != 0:
            hard.append("%s: kelmo convert failed: %s" % (stem, made[path].stderr.decode(errors="replace")))
            continue
        if path not in theirs:
            hard.append("%s: LibreOffice wrote no PDF" % stem)
            continue
        our_pngs = {number: png for p, number, png in pngs if p == path}
        rates, classes, said = compare_document(kind, stem, path, ours_pdf, theirs[path], our_pngs, work, diffs)
        rows.append((stem, rates, classes))
        notes.extend(said)
        # A kept difference moves words, and their ink with them.
        known = any(doc == stem for doc, _, _ in KNOWN)
        for rule in RULES:
            groups = [kind, "all"] + ([] if known else ["all without known"])
            for group in groups:
                g, c = totals.get((group, rule), (0, 0))
                totals[(group, rule)] = (g + rates[rule][0], c + rates[rule][1])
    print("%-24s %6s %6s %6s %6s %6s  %s" % ("document", "words", "xy1.5", "xy4", "prec", "recall",
                                             " ".join(c.replace(" ", "-") for c in compare.CLASSES)))
    for stem, rates, classes in rows:
        print("%-24s %s  %s" % (stem, " ".join("%6.3f" % rate(rates[r]) for r in RULES),
                                " ".join("%*d" % (len(c), classes[c]) for c in compare.CLASSES)))
    ok = not hard
    for group in KINDS + ("all", "all without known"):
        for rule in RULES:
            if (group, rule) not in totals:
                continue
            key = "%s %s" % (group, rule) if group != "all without known" else "all %s without known" % rule
            value = rate(totals[(group, rule)])
            floor = FLOORS.get(key, 0)
            print("%-22s %.4f over %d (floor %.2f)" % (key, value, totals[(group, rule)][1], floor))
            if value + 1e-9 < floor:
                ok = False
                print("FAIL: %s %.4f is below its floor %.2f" % (key, value, floor))
    per_document = {stem: rates for stem, rates, _ in rows}
    for stem, rule, reason in KNOWN:
        shown = " ".join("%s %.3f" % (r, rate(v)) for r, v in per_document.get(stem, {}).items() if r.startswith(rule))
        print("  known %s (%s): %s" % (stem, shown, reason))
    for line in notes:
        print("  " + line)
    for line in hard:
        print("FAIL: " + line)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
