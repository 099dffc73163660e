"""A person's formatting session in the document editor of kelmo-office
under Xvfb, on a corpus DOCX, a corpus DOC and a new DOCX this build
makes (kelmo edit --new), on the pad's format bar and
on the phone's menu toolbar: a word selected with a double click is made
bold, italic and underlined, then red with a yellow highlight from the
quick palette (the pad's colour segments show it in a popover); its
paragraph is centred, another bulleted, another numbered, another
indented twice, a heading justified; the word also takes the next face
at 18 pt from the wheels (the pad's font chooser and Apply, the phone's
Font Style picker and Done), and on the corpus DOCX a list paragraph
takes "Heading 1" from the info panel with the caret only (the pad's
popover, the phone's panel from below);
Undo twice (the justify and the second indent) and Redo once (the indent
back), then Control+S. python-docx reads exactly those changes and
nothing else (a DOC through LibreOffice's DOCX conversion, against the
corpus file converted the same way), lxml the w:numPr of the two list
paragraphs, and LibreOffice's ODT conversion of the saved file the same
bold, italic, underline and centring. The bars' controls are found from
the geometry the program reports with KELMO_REPORT_BAR_GEOMETRY; the
words' points are those of the page as the program lays it out with the
project's fonts (a miss shows as a wrong result, never as a pass).
KELMO_FORMAT_ROUNDS=pad-docx,phone-doc... runs only those rounds."""

import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_COLOR_INDEX
from docx.shared import Pt, RGBColor
from lxml import etree

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

# Per file and idiom: the window points of the words pressed (the page as
# the program lays it out with the project's fonts, 1280 x 1100 for the
# pad, the phone's 375 x 667) and the paragraphs they stand in, by the
# start of their text.
PLANS = {
    "docx": {
        "source": os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx"),
        "word": "Visit", "traits": "Visit", "centre": "Visit", "bullet": {"pad": "A quotation", "phone": "Justified"},
        "number": "strike", "indent": "Right aligned", "undone": "Section One",
        "pad": {"word": (80, 372), "bullet": (100, 403), "number": (84, 342), "indent": (640, 311),
                "undone": (110, 195), "font": (321, 372), "heading": (150, 403)},
        # A list paragraph takes "Heading 1" with the caret only: the pad's
        # bulleted one, the phone's numbered one.
        "heading": {"pad": "A quotation", "phone": "strike"},
        "phone": {"word": (40, 586), "bullet": (160, 269), "number": (40, 548), "indent": (300, 510),
                  "undone": (70, 224), "wheel": True, "heading": (40, 548)},
    },
    "doc": {
        "source": os.path.join(CORPUS, "generated", "gen-docx-pydocx.doc"),
        "word": {"pad": "Text", "phone": "Second"}, "traits": {"pad": "Text before", "phone": "Second bullet"},
        "centre": {"pad": "Text before", "phone": "Second bullet"},
        "bullet": {"pad": "Paragraph after", "phone": "Unicode"}, "number": "Centered",
        "indent": {"pad": "Unicode", "phone": "Bold and"}, "undone": "Corpus Heading",
        # The DOC's change and comment open with their markup: the page
        # zoomed out at the content's left edge beside the comments panel.
        "pad": {"word": (108, 588), "bullet": (185, 437), "number": (363, 244), "indent": (154, 353),
                "undone": (196, 196), "font": (275, 588)},
        "phone": {"word": (40, 381), "bullet": (45, 479), "number": (190, 322), "indent": (70, 254),
                  "undone": (110, 225), "wheel": True},
    },
    # A DOCX this build makes (kelmo edit --new), the word's paragraph last.
    "new": {
        "source": None,
        "make": ['insert 0:0 "Weekly plan\\pIndent this line twice.\\pNumber this line.\\pBullet this line.'
                 '\\pVisit the site today."', "format 0:0 11 bold=1 size=16"],
        "word": "Visit", "traits": "Visit", "centre": "Visit", "bullet": "Bullet", "number": "Number",
        "indent": "Indent", "undone": "Weekly",
        "pad": {"word": (109, 237), "bullet": (136, 221), "number": (141, 205), "indent": (152, 188),
                "undone": (152, 169), "font": (337, 238)},
        "phone": {"word": (40, 277), "bullet": (130, 255), "number": (90, 237), "indent": (100, 217),
                  "undone": (90, 192), "wheel": True},
    },
}


def plan_value(plan, key, idiom):
    value = plan.get(key)
    return value.get(idiom) if isinstance(value, dict) else value


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO, "container"] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def browse(root, steps):
    import json
    return json.loads(kelmo("browse", root, *steps, "--json"))


def row_centre(result, title):
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in %s" % (title, result))


class Session:
    def __init__(self, display, log):
        self.display = display
        self.log = log

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=self.display), check=True,
                       timeout=30)

    def click(self, point, pause=0.6):
        self.xdo("mousemove", str(int(point[0])), str(int(point[1])), "click", "1")
        time.sleep(pause)

    def double_click(self, point):
        self.xdo("mousemove", str(int(point[0])), str(int(point[1])), "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.8)

    def geometry(self, timeout=30):
        """The bars' controls: name -> (page, x, y, width, height)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            with open(self.log, errors="replace") as f:
                lines = [line.split() for line in f if line.startswith("bar-geometry ")]
            if lines:
                return {p[1]: tuple([int(p[2])] + [float(v) for v in p[3:7]]) for p in lines}
            time.sleep(0.5)
        fail("the program reported no bar geometry")

    def still(self, name):
        """With KELMO_FORMAT_SHOTS set, a picture of the window now."""
        if os.environ.get("KELMO_FORMAT_SHOTS"):
            shot(self.display, os.path.join(WORK, "%s-%s.png" % (os.path.basename(self.log)[:-4], name)))

    def lines(self, prefix):
        with open(self.log, errors="replace") as f:
            return [line.split() for line in f if line.startswith(prefix)]

    def new_report(self, last, shown, timeout=30):
        """Waits for a report whose line `last` comes after `shown` of its
        kind, then answers the geometry lines seen so far, newest last."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if len(self.lines("bar-geometry " + last + " ")) > shown:
                return {p[1]: tuple([int(p[2])] + [float(v) for v in p[3:7]]) for p in self.lines("bar-geometry ")}
            time.sleep(0.3)
        fail("the program reported no %s" % last)

    def palette_lines(self):
        with open(self.log, errors="replace") as f:
            return [line.split() for line in f if line.startswith("bar-geometry padcolor")]

    def palette_reports(self):
        return len(self.palette_lines())

    def new_palette(self, shown, timeout=30):
        """The cells of the pad's colour popover opened after `shown`
        reports: name -> (page, x, y, width, height)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if len(self.palette_lines()) > shown:
                # The popover's whole report, then its window settled.
                time.sleep(0.5)
                return {p[1]: tuple([int(p[2])] + [float(v) for v in p[3:7]])
                        for p in self.palette_lines()[shown:]}
            time.sleep(0.3)
        fail("the colour popover reported no palette")


def segment(bars, name, index, width=50):
    page, x, y, w, h = bars[name]
    return (x + index * width + width / 2, y + h / 2)


def show_page(session, bars, page):
    """The page control: a tap right of the dots goes on, left goes back."""
    _, x, y, w, h = bars["pages"]
    session.click((x + w * (0.75 if page == 1 else 0.25), y + h / 2), pause=1.0)


def menu_item(bars, index):
    """A top-level item of the phone's menu toolbar: (page, centre)."""
    _, x, y, w, h = bars["menu%d" % index]
    page_width = bars["pages"][3]
    page = 1 if x >= page_width else 0
    return page, (x - page * page_width + w / 2, y + h / 2)


def phone_command(session, bars, parent, row, rows):
    """A parent item's pop-up opens upward over the pages, one row of 40
    points a sub-item above 10 points of margin; a tap on the row sends
    its command."""
    _, (x, y) = menu_item(bars, parent)
    session.click((x, y), pause=0.6)
    bar_top = bars["menu%d" % parent][2]
    top = bar_top - 10 - (40 * rows + 10)
    session.click((x, top + 5 + 40 * row + 20), pause=0.9)


def run_session(display, root, log_path, idiom, kind, chosen):
    plan = PLANS[kind]
    points = plan[idiom]
    top = browse(root, [])
    listing = browse(root, ["Local Files"])
    env = dict(os.environ, DISPLAY=display, KELMO_REPORT_BAR_GEOMETRY="1")
    with open(log_path, "w") as log:
        office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=env, stderr=log)
    s = Session(display, log_path)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                       env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
        time.sleep(1.0)
        if idiom == "pad":
            s.click(xvfb.PAD_OPEN_BUTTON, 1.0)
        s.click(xvfb.browser_point(idiom, row_centre(top, "Local Files")), 1.0)
        s.click(xvfb.browser_point(idiom, row_centre(listing, "Plan")), 1.0)
        bars = s.geometry()
        time.sleep(2.0)
        xvfb.wait_still(display, timeout=120)
        shot(display, os.path.join(WORK, "%s-%s-opened.png" % (idiom, kind)))
        if idiom == "pad":
            pad_steps(s, bars, points, chosen)
        else:
            phone_steps(s, bars, points, chosen)
        shot(display, os.path.join(WORK, "%s-%s-session.png" % (idiom, kind)))
        s.xdo("key", "ctrl+s")
        time.sleep(2.5)
        s.xdo("key", "ctrl+w")
        time.sleep(1.5)
    finally:
        office.terminate()
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()


def pad_steps(s, bars, points, chosen):
    # Bold, italic, underline on a word chosen with a double click.
    s.double_click(points["word"])
    for index in range(3):
        s.click(segment(bars, "character", index))
    # A text colour and a highlight, each from the palette the segment's
    # popover shows (the program reports its cells when it opens).
    for index, colour in ((3, "padcolorff0000ff"), (4, "padcolorffff00ff")):
        shown = s.palette_reports()
        s.click(segment(bars, "character", index), pause=0.3)
        _, x, y, w, h = s.new_palette(shown)[colour]
        s.click((x + w / 2, y + h / 2), pause=0.8)
    # Its paragraph centred (the caret stays in it).
    show_page(s, bars, 1)
    s.click(segment(bars, "alignment", 1))
    # A paragraph bulleted, another numbered, another indented twice.
    s.click(points["bullet"])
    s.click(segment(bars, "lists", 0))
    s.click(points["number"])
    s.click(segment(bars, "lists", 1))
    s.still("centred")
    if "heading" in points:
        # Below every other paragraph pressed, so its larger type moves none.
        heading_one(s, bars, points["heading"])
    if "font" in points:
        # The word again, centred now, in the chooser's next face at 18 pt.
        show_page(s, bars, 0)
        s.double_click(points["font"])
        _, x, y, w, h = bars["font"]
        chosen["face"] = choose_font(s, bars, lambda: s.click((x + 130 + 20, y + h / 2), pause=0.8))
        show_page(s, bars, 1)
    s.click(points["indent"])
    s.click(segment(bars, "indent", 1))
    s.click(segment(bars, "indent", 1))
    # A heading justified: the step Undo takes first.
    s.click(points["undone"])
    s.click(segment(bars, "alignment", 3))
    show_page(s, bars, 0)
    s.click(segment(bars, "undo", 0))
    s.click(segment(bars, "undo", 0))
    s.click(segment(bars, "undo", 1))


def centre(rect):
    _, x, y, w, h = rect
    return (x + w / 2, y + h / 2)


def choose_font(s, bars, open_chooser):
    """open_chooser shows the font wheels (the pad's chooser, the phone's
    picker); the name wheel one row on, the size wheel to 18, then Apply
    or Done. Answers the face chosen."""
    shown = len(s.lines("bar-geometry chooser-apply "))
    open_chooser()
    report = s.new_report("chooser-apply", shown)
    time.sleep(0.5)
    s.still("chooser")
    # The chooser's own rows (its newest report).
    fonts = {int(p[1]): " ".join(p[2:]) for p in s.lines("chooser-font ")}
    sizes = {" ".join(p[2:]): int(p[1]) for p in s.lines("chooser-size ")}
    row, nx, ny, nw, nh = report["chooser-names"]
    step = 1 if row + 1 in fonts else -1
    s.click((nx + nw / 2, ny + nh + 20 if step > 0 else ny - 20), pause=0.8)
    srow, sx, sy, sw, sh = report["chooser-sizes"]
    for _ in range(abs(sizes["18"] - srow)):
        s.click((sx + sw / 2, sy + sh + 20 if sizes["18"] > srow else sy - 20), pause=0.6)
    time.sleep(0.5)
    s.still("chooser-set")
    s.click(centre(report["chooser-apply"]), pause=1.0)
    # The pages and bars move back as the pages take the keys again.
    xvfb.wait_still(s.display, timeout=60)
    s.still("chooser-applied")
    return fonts[row + step]


def heading_one(s, bars, point):
    """The caret in the paragraph, the info panel's "Heading 1" preset."""
    s.click(point)
    shown = len(s.lines("bar-geometry preset2 "))
    s.click(centre(bars["nav-info"]), pause=0.8)
    report = s.new_report("preset2", shown)
    time.sleep(0.5)
    s.still("presets")
    s.click(centre(report["preset2"]), pause=0.8)
    s.xdo("key", "Escape")
    time.sleep(0.6)
    xvfb.wait_still(s.display, timeout=60)


# Bold, Italic, Underline, Text Color, Fill Color, Font Style.
STYLE_ROWS = 6


def phone_steps(s, bars, points, chosen):
    # The menu's first page: save, text style, alignment, indent, lists;
    # the second: Undo and Redo.
    style, align, indent, lists, undo, redo = 1, 2, 3, 4, 5, 6
    s.double_click(points["word"])
    for row in range(3):
        phone_command(s, bars, style, row, STYLE_ROWS)
    # A text colour and a highlight from the quick palette.
    for row, colour in ((3, "colorff0000ff"), (4, "colorffff00ff")):
        phone_command(s, bars, style, row, STYLE_ROWS)
        time.sleep(0.6)
        _, x, y, w, h = bars[colour]
        s.click((x + w / 2, y + h / 2), pause=0.8)
    if points.get("wheel"):
        # The word's font and size from the Font Style wheel, while it is
        # still selected (every other paragraph pressed stands above it).
        chosen["face"] = choose_font(s, bars, lambda: phone_command(s, bars, style, 5, STYLE_ROWS))
    phone_command(s, bars, align, 1, 4)
    s.click(points["bullet"])
    phone_command(s, bars, lists, 0, 3)
    s.click(points["number"])
    phone_command(s, bars, lists, 1, 3)
    if "heading" in points:
        # Below every paragraph pressed later, so its larger type moves none.
        heading_one(s, bars, points["heading"])
    s.click(points["indent"])
    phone_command(s, bars, indent, 1, 2)
    phone_command(s, bars, indent, 1, 2)
    s.click(points["undone"])
    phone_command(s, bars, align, 3, 4)
    show_page(s, bars, 1)
    for item in (undo, undo, redo):
        s.click(menu_item(bars, item)[1], pause=0.9)


def shot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)


def num_pr(paragraph):
    found = paragraph._p.find(W + "pPr/" + W + "numPr")
    if found is None:
        return None
    level = found.find(W + "ilvl")
    number = found.find(W + "numId")
    return (level.get(W + "val") if level is not None else None, number.get(W + "val") if number is not None else None)


def number_format(path, num_id):
    """The w:numFmt of level 0 of the numbering a w:numId names."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/numbering.xml"))
    abstract = None
    for num in root.findall(W + "num"):
        if num.get(W + "numId") == num_id:
            abstract = num.find(W + "abstractNumId").get(W + "val")
    for definition in root.findall(W + "abstractNum"):
        if definition.get(W + "abstractNumId") == abstract:
            for level in definition.findall(W + "lvl"):
                if level.get(W + "ilvl") == "0":
                    return level.find(W + "numFmt").get(W + "val")
    return None


def find(paragraphs, prefix):
    for index, paragraph in enumerate(paragraphs):
        if paragraph.text.strip().startswith(prefix):
            return index
    fail("no paragraph starts with %r" % prefix)


def check_docx(original, saved, plan, idiom, label, chosen):
    before = docx.Document(original).paragraphs
    after = docx.Document(saved).paragraphs
    if [p.text for p in after] != [p.text for p in before]:
        fail("%s: the text changed: %r" % (label, [p.text for p in after][:8]))
    role = {key: find(after, plan_value(plan, key, idiom))
            for key in ("traits", "centre", "bullet", "number", "indent", "undone", "heading")
            if plan_value(plan, key, idiom)}
    word = plan_value(plan, "word", idiom)
    traits = after[role["traits"]]
    runs = [r for r in traits.runs if r.text.strip() == word]
    if not runs:
        fail("%s: no run of %r alone: %r" % (label, word, [(r.text, r.bold) for r in traits.runs]))
    if (runs[0].bold, runs[0].italic, runs[0].underline) != (True, True, True):
        fail("%s: %r reads bold %r italic %r underline %r" % (label, word, runs[0].bold, runs[0].italic,
                                                            runs[0].underline))
    for run in traits.runs:
        if run.text.strip() and run.text.strip() != word and (run.bold or run.italic or run.underline):
            fail("%s: %r took the word's traits" % (label, run.text))
    if "face" in chosen:
        if runs[0].font.name != chosen["face"] or runs[0].font.size != Pt(18):
            fail("%s: %r reads font %r size %r, chose %r at 18" % (label, word, runs[0].font.name,
                                                                 runs[0].font.size, chosen["face"]))
    if "heading" in role:
        # "Heading 1" with the caret only: the whole paragraph, its list kept.
        for run in after[role["heading"]].runs:
            if run.text.strip() and (run.font.size != Pt(18) or run.bold is not True or run.font.name != "Helvetica"):
                fail("%s: Heading 1 left %r at %r bold %r in %r" % (label, run.text, run.font.size, run.bold,
                                                                   run.font.name))
    # The palette's red as the text colour, its yellow as the highlight.
    if runs[0].font.color.rgb != RGBColor(0xFF, 0, 0) or runs[0].font.highlight_color != WD_COLOR_INDEX.YELLOW:
        fail("%s: %r reads colour %r highlight %r" % (label, word, runs[0].font.color.rgb,
                                                      runs[0].font.highlight_color))
    if after[role["centre"]].paragraph_format.alignment != WD_ALIGN_PARAGRAPH.CENTER:
        fail("%s: the centred paragraph reads %r" % (label, after[role["centre"]].paragraph_format.alignment))
    indented, was = after[role["indent"]].paragraph_format.left_indent, before[role["indent"]].paragraph_format.left_indent
    if (indented or 0) - (was or 0) != 914400:
        fail("%s: two indents moved the left indent from %r to %r" % (label, was, indented))
    bulleted, numbered = num_pr(after[role["bullet"]]), num_pr(after[role["number"]])
    if not bulleted or not numbered or bulleted[1] == numbered[1]:
        fail("%s: the list paragraphs' w:numPr: bullet %r, numbered %r" % (label, bulleted, numbered))
    if number_format(saved, bulleted[1]) != "bullet" or number_format(saved, numbered[1]) in (None, "bullet"):
        fail("%s: list formats %r and %r" % (label, number_format(saved, bulleted[1]),
                                             number_format(saved, numbered[1])))
    changed = set(role.values())
    for index, paragraph in enumerate(after):
        old = before[index]
        if index != role["centre"] and paragraph.paragraph_format.alignment != old.paragraph_format.alignment:
            fail("%s: paragraph %d (%r) aligned %r, was %r" % (label, index, paragraph.text[:20],
                                                              paragraph.paragraph_format.alignment,
                                                              old.paragraph_format.alignment))
        if index not in (role["bullet"], role["number"]) and bool(num_pr(paragraph)) != bool(num_pr(old)):
            fail("%s: paragraph %d (%r) list %r, was %r" % (label, index, paragraph.text[:20], num_pr(paragraph),
                                                           num_pr(old)))
        if index not in changed and paragraph.paragraph_format.left_indent != old.paragraph_format.left_indent:
            fail("%s: paragraph %d (%r) indent %r, was %r" % (label, index, paragraph.text[:20],
                                                             paragraph.paragraph_format.left_indent,
                                                             old.paragraph_format.left_indent))
        if index not in (role["traits"], role.get("heading")):
            for run, was_run in zip(paragraph.runs, old.runs):
                if (run.bold, run.italic, run.underline) != (was_run.bold, was_run.italic, was_run.underline):
                    fail("%s: paragraph %d's run %r changed its traits" % (label, index, run.text))


def convert(path, kind, out):
    profile = "file://" + os.path.join(WORK, "lo-profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", kind, "--outdir", out,
                    path], check=True, capture_output=True, timeout=300)
    return os.path.join(out, os.path.splitext(os.path.basename(path))[0] + "." + kind)


def check_libreoffice(saved, plan, idiom, label, chosen):
    odt = convert(saved, "odt", os.path.join(WORK, label + "-odt"))
    with zipfile.ZipFile(odt) as z:
        content = etree.fromstring(z.read("content.xml"))
    ns = {"text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
          "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0"}
    styles = {}
    for style in content.iterfind(".//style:style", ns):
        props = {}
        for child in style:
            for key, value in child.attrib.items():
                props[etree.QName(key).localname] = value
        styles[style.get("{%s}name" % ns["style"])] = props
    word = plan_value(plan, "word", idiom)
    found = None
    for span in content.iterfind(".//text:span", ns):
        if "".join(span.itertext()).strip() == word:
            found = styles.get(span.get("{%s}style-name" % ns["text"]), {})
    if not found or found.get("font-weight") != "bold" or found.get("font-style") != "italic" \
            or found.get("text-underline-style") in (None, "none"):
        fail("%s: LibreOffice reads %r as %r" % (label, word, found))
    if "face" in chosen and found.get("font-size") != "18pt":
        fail("%s: LibreOffice reads %r at %r" % (label, word, found.get("font-size")))
    centre = plan_value(plan, "centre", idiom)
    for paragraph in content.iterfind(".//text:p", ns):
        props = styles.get(paragraph.get("{%s}style-name" % ns["text"]), {})
        if "".join(paragraph.itertext()).strip().startswith(centre) and props.get("text-align") != "center":
            fail("%s: LibreOffice reads the centred paragraph as %r" % (label, props))


LIST_MARK = re.compile(r"^([\u2022\u00b7o*\-]|\(?[0-9]+[.)]|[a-zA-Z][.)])$")


def check_antiword(original, saved, label):
    """antiword's text of the saved DOC: the corpus file's words in their
    order, with nothing added but the marks of the two new lists."""
    if not shutil.which("antiword"):
        return
    def words(path):
        result = subprocess.run(["antiword", "-w", "0", path], capture_output=True, timeout=60)
        if result.returncode != 0:
            fail("%s: antiword %s: %s" % (label, os.path.basename(path), result.stderr.decode(errors="replace")))
        return result.stdout.decode(errors="replace").split()
    before, after = words(original), words(saved)
    at = 0
    extra = []
    for word in after:
        if at < len(before) and word == before[at]:
            at += 1
        else:
            extra.append(word)
    if at != len(before) or any(not LIST_MARK.match(word) for word in extra):
        fail("%s: antiword reads %d of %d words in order, added %r" % (label, at, len(before), extra[:10]))


# Corpus files converted to DOCX by LibreOffice, by path.
ORIGINALS = {}


def one_round(display, idiom, kind):
    plan = PLANS[kind]
    label = "%s-%s" % (idiom, kind)
    root = os.path.join(WORK, label)
    kelmo("init", root)
    documents = os.path.join(root, "Documents")
    name = "Plan." + ("doc" if kind == "doc" else "docx")
    if plan["source"]:
        shutil.copyfile(plan["source"], os.path.join(documents, name))
    else:
        made = os.path.join(WORK, label + "-made.docx")
        command = [KELMO, "edit", "--new", "docx", "-o", made]
        for operation in plan["make"]:
            command += ["-e", operation]
        result = subprocess.run(command, capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            fail("kelmo edit --new docx: %s" % result.stderr.strip())
        plan = dict(plan, source=made)
        shutil.copyfile(made, os.path.join(documents, name))
    os.chmod(os.path.join(documents, name), 0o600)
    chosen = {}
    run_session(display, root, os.path.join(WORK, label + ".log"), idiom, kind, chosen)
    saved = os.path.join(documents, name)
    if kind != "doc":
        original = plan["source"]
        check_docx(original, saved, plan, idiom, label, chosen)
    else:
        # Both the corpus file and the saved one through the same reader;
        # the corpus file's conversion serves both idioms' rounds.
        if plan["source"] not in ORIGINALS:
            ORIGINALS[plan["source"]] = convert(plan["source"], "docx", os.path.join(WORK, "doc-original"))
        original = ORIGINALS[plan["source"]]
        check_docx(original, convert(saved, "docx", os.path.join(WORK, label + "-saved")), plan, idiom, label, chosen)
        check_antiword(plan["source"], saved, label)
    check_libreoffice(saved, plan, idiom, label, chosen)
    print("%s: ok" % label)


def main():
    rounds = [(idiom, kind) for idiom in ("pad", "phone") for kind in ("docx", "doc", "new")]
    wanted = os.environ.get("KELMO_FORMAT_ROUNDS")
    if wanted:
        rounds = [r for r in rounds if "%s-%s" % r in wanted.split(",")]
    server, display = xvfb.start_xvfb("1280x1100x24")
    try:
        for idiom, kind in rounds:
            if not PLANS[kind]["source"] or os.path.exists(PLANS[kind]["source"]):
                one_round(display, idiom, kind)
    finally:
        server.terminate()
        server.wait()
    print("ok")


main()
