"""A person's formatting session in the document editor of kelmo-office
under Xvfb, on the pad's format bar: on a corpus DOCX, a word selected
with a double click is made bold, italic and underlined by the bar's
segments; its paragraph is centred, another bulleted, another numbered,
another indented twice, a heading justified; Undo twice (the justify and
the second indent) and Redo once (the indent back), then Control+S.
python-docx reads exactly those changes and nothing else, lxml the
w:numPr of the two list paragraphs, and LibreOffice's ODT conversion of
the saved file the same bold, italic, underline and alignments. The bars'
controls are found from the geometry the program reports with
KELMO_REPORT_BAR_GEOMETRY; the words' points are those of the page as the
program lays it out with the project's fonts (a miss shows as a wrong
result, never as a pass)."""

import os
import shutil
import subprocess
import sys
import time
import zipfile

import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
from lxml import etree

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SOURCE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

# Window points of words on the first page (pad idiom, 1280 x 1100).
VISIT = (80, 372)
RIGHT_ALIGNED = (640, 311)
QUOTATION = (100, 403)
STRIKE = (84, 342)
SECTION_ONE = (110, 195)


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


def segment(bars, name, index, width=50):
    page, x, y, w, h = bars[name]
    return (x + index * width + width / 2, y + h / 2)


def show_page(session, bars, page):
    """The page control: a tap right of the dots goes on, left goes back."""
    _, x, y, w, h = bars["pages"]
    session.click((x + w * (0.75 if page == 1 else 0.25), y + h / 2), pause=1.0)


def session_on_pad(display, root, log_path):
    top = browse(root, [])
    listing = browse(root, ["Local Files"])
    env = dict(os.environ, DISPLAY=display, KELMO_REPORT_BAR_GEOMETRY="1")
    with open(log_path, "w") as log:
        office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=env, stderr=log)
    s = Session(display, log_path)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                       env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
        time.sleep(1.0)
        s.click(xvfb.PAD_OPEN_BUTTON, 1.0)
        s.click(xvfb.browser_point("pad", row_centre(top, "Local Files")), 1.0)
        s.click(xvfb.browser_point("pad", row_centre(listing, "Plan")), 1.0)
        bars = s.geometry()
        time.sleep(2.0)
        # Bold, italic, underline on a word chosen with a double click.
        s.double_click(VISIT)
        for index in range(3):
            s.click(segment(bars, "character", index))
        shot(display, os.path.join(WORK, "pad-traits.png"))
        # Its paragraph centred (the caret stays in it).
        show_page(s, bars, 1)
        s.click(segment(bars, "alignment", 1))
        # A paragraph bulleted, another numbered, another indented twice.
        s.click(QUOTATION)
        s.click(segment(bars, "lists", 0))
        s.click(STRIKE)
        s.click(segment(bars, "lists", 1))
        s.click(RIGHT_ALIGNED)
        s.click(segment(bars, "indent", 1))
        s.click(segment(bars, "indent", 1))
        # A heading justified: the step Undo takes first.
        s.click(SECTION_ONE)
        s.click(segment(bars, "alignment", 3))
        show_page(s, bars, 0)
        s.click(segment(bars, "undo", 0))
        s.click(segment(bars, "undo", 0))
        s.click(segment(bars, "undo", 1))
        shot(display, os.path.join(WORK, "pad-session.png"))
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


def check_docx(saved):
    before = docx.Document(SOURCE).paragraphs
    after = docx.Document(saved).paragraphs
    if [p.text for p in after] != [p.text for p in before]:
        fail("the text changed: %r" % [p.text for p in after][:8])
    visit = after[4]
    word = [r for r in visit.runs if r.text.strip() == "Visit"]
    if not word:
        fail("no run of 'Visit' alone: %r" % [(r.text, r.bold) for r in visit.runs])
    if (word[0].bold, word[0].italic, word[0].underline) != (True, True, True):
        fail("'Visit' reads bold %r italic %r underline %r" % (word[0].bold, word[0].italic, word[0].underline))
    for run in visit.runs:
        if run.text.strip() and run.text.strip() != "Visit" and (run.bold or run.italic or run.underline):
            fail("%r took the word's traits" % run.text)
    expected = {0: None, 1: WD_ALIGN_PARAGRAPH.JUSTIFY, 2: WD_ALIGN_PARAGRAPH.RIGHT, 3: None,
                4: WD_ALIGN_PARAGRAPH.CENTER, 5: None}
    for index, alignment in expected.items():
        if after[index].paragraph_format.alignment != alignment:
            fail("paragraph %d aligned %r, not %r" % (index, after[index].paragraph_format.alignment, alignment))
    if after[2].paragraph_format.left_indent != 914400:
        fail("the twice indented paragraph's left indent is %r" % after[2].paragraph_format.left_indent)
    if after[1].paragraph_format.left_indent != before[1].paragraph_format.left_indent:
        fail("another paragraph's indent moved: %r" % after[1].paragraph_format.left_indent)
    bulleted, numbered = num_pr(after[5]), num_pr(after[3])
    if not bulleted or not numbered or bulleted[1] == numbered[1]:
        fail("the list paragraphs' w:numPr: bullet %r, numbered %r" % (bulleted, numbered))
    if number_format(saved, bulleted[1]) != "bullet" or number_format(saved, numbered[1]) in (None, "bullet"):
        fail("list formats: %r and %r" % (number_format(saved, bulleted[1]), number_format(saved, numbered[1])))
    for index, paragraph in enumerate(after):
        if index not in (3, 5) and num_pr(paragraph):
            fail("paragraph %d became a list: %r" % (index, num_pr(paragraph)))
        if index > 5 and (paragraph.paragraph_format.alignment != before[index].paragraph_format.alignment
                          or paragraph.paragraph_format.left_indent != before[index].paragraph_format.left_indent):
            fail("paragraph %d changed its formatting" % index)
        if index != 4:
            for run, old in zip(paragraph.runs, before[index].runs):
                if (run.bold, run.italic, run.underline) != (old.bold, old.italic, old.underline):
                    fail("paragraph %d's run %r changed its traits" % (index, run.text))


def check_libreoffice(saved):
    out = os.path.join(WORK, "odt")
    profile = "file://" + os.path.join(WORK, "lo-profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "odt", "--outdir", out,
                    saved], check=True, capture_output=True, timeout=300)
    odt = os.path.join(out, os.path.splitext(os.path.basename(saved))[0] + ".odt")
    with zipfile.ZipFile(odt) as z:
        content = etree.fromstring(z.read("content.xml"))
    ns = {"text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
          "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
          "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"}
    styles = {}
    for style in content.iterfind(".//style:style", ns):
        props = {}
        for child in style:
            for key, value in child.attrib.items():
                props[etree.QName(key).localname] = value
        styles[style.get("{%s}name" % ns["style"])] = props
    word = None
    for span in content.iterfind(".//text:span", ns):
        if "".join(span.itertext()).strip() == "Visit":
            word = styles.get(span.get("{%s}style-name" % ns["text"]), {})
    if not word or word.get("font-weight") != "bold" or word.get("font-style") != "italic" \
            or word.get("text-underline-style") in (None, "none"):
        fail("LibreOffice reads 'Visit' as %r" % word)
    for paragraph in content.iterfind(".//text:p", ns):
        text = "".join(paragraph.itertext())
        props = styles.get(paragraph.get("{%s}style-name" % ns["text"]), {})
        if text.startswith("Visit") and props.get("text-align") != "center":
            fail("LibreOffice reads the centred paragraph as %r" % props)


def main():
    server, display = xvfb.start_xvfb("1280x1100x24")
    try:
        root = os.path.join(WORK, "pad-docx")
        kelmo("init", root)
        documents = os.path.join(root, "Documents")
        shutil.copyfile(SOURCE, os.path.join(documents, "Plan.docx"))
        os.chmod(os.path.join(documents, "Plan.docx"), 0o600)
        session_on_pad(display, root, os.path.join(WORK, "pad-docx.log"))
    finally:
        server.terminate()
        server.wait()
    saved = os.path.join(documents, "Plan.docx")
    check_docx(saved)
    check_libreoffice(saved)
    print("pad docx: ok")


main()
