"""Inserting in kelmo-office's document editor under Xvfb, one program
run per idiom (KELMO_INSERT_IDIOMS, "pad,phone" by default), each on a
new DOCX (kelmo edit --new docx) in a container whose Documents folder
also holds a 1,000 x 500 PNG:
  the tools button's menu (its seven rows); three paragraphs typed; a footnote, an endnote and a comment on words
  of the first line from the edit menu's panels (the right button); the
  PNG picked in the insert chooser's "Documents" album (a file chooser
  over the container, not only the photo library) arrives floating; the
  info panel's Arrange page wraps it "Around" (saved and read), then
  "Above and below", and the Effects page's opacity slider is dragged
  down; a table from the chooser's Tables page, one header row from its
  info panel's "Headers" page; a shape from the Shapes page; two columns
  from the paragraph panel's Layout page, a column break, a continuous and
  a next-page section break and a page break at the very end from the
  format bar's break control; Control+S.
python-docx and lxml read: the three paragraphs; the picture as
wp:anchor with wp:wrapSquare (first save) then wp:wrapTopAndBottom, its
extent 2:1 as the 500 x 250 pixels it arrives at and unchanged by the
wrap, its a:alphaModFix at the slider's percentage; the table of the
chosen tile's three columns with its first row only w:tblHeader; one
shape; w:br page and column breaks, no paragraph after the last page
break; sections "continuous" and "nextPage", two columns; the footnote,
endnote and comment texts. One Control+Z and a save take the page break
out and nothing else. LibreOffice, once on that file: its PDF has the
pages `kelmo convert` lays out, each starting with the same words (its
endnotes' page of their own allowed for), and its text holds the
footnote and endnote texts. That file is also saved as DOC by
LibreOffice, written again as DOC by `kelmo convert`, and LibreOffice's
DOCX of it keeps the table's header row (w:tblHeader) and the notes.

The phone's round, driven by the same view tree's texts (its menus and
chooser are pushed screens left by their back buttons, its info panels
half-height semi-modal ones closed by their cross): the tools menu's
rows, the notes and the comment, the picture from "Documents", tapped to
select it (a new picture or table arrives unselected there), wrapped
"Around" (saved, read), then "Above and below", the opacity dragged (the
options row scrolled to below the presets); Control and the wheel zoom
the page back out after its panels zoomed it to the picture; a table,
tapped where its grey header row shows, with its header row; an oval;
two columns from the paragraph panel's Layout page; then the breaks from
the page's edit menu (the right button), the phone's only way to them:
its menu offers Tab, Page Break, Column Break and one Section Break, a
continuous one, and no next-page item. A column break inside the
two-column paragraph, a continuous section break, a page break at the
very end; Control+S, then one Control+Z and a save. Read back: the
paragraphs, the notes, the picture as the pad's, the table's header row,
one shape, the column and page breaks with no paragraph after the last,
a continuous section and two columns; one undo takes the page break
alone. LibreOffice's PDF of the saved file against `kelmo convert`'s:
the same pages starting alike, the words after the column break in the
right column of the page of the words before it, and the page break's
paragraph on the last page of the text, in both PDFs.

Usage: document_insert_xvfb.py OFFICE KELMO WORKDIR
"""

import io
import json
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import docx
from lxml import etree

import libreoffice
import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]
NS = {"w": "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
      "wp": "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
      "v": "urn:schemas-microsoft-com:vml",
      "wps": "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"}
Q = "{%s}" % NS["w"]
PARAGRAPHS = ["First paragraph of the text.", "Second paragraph here.", "Third paragraph ends."]
NOTES = {"footnote": "The footnote's text.", "endnote": "The endnote's text.", "comment": "A comment on the words."}
# Chooser tiles, from the top left of its pages (tag 10002): the second
# table style (three columns), the oval of the first shape page.
TABLE_TILE = (233, 62)
OVAL_TILE = (263, 154)
# Words of the first line in each idiom's window (the page at the
# program's scale with the project's fonts), and where a tap gives the
# page the caret: the pad's below the text, the phone's on the first line
# (its zoomed page has the round's oval under the point below the text).
FIRST_LINE = {"pad": {"First": (100, 164), "paragraph": (175, 164), "text": (245, 164)},
              "phone": {"First": (38, 187), "paragraph": (103, 187), "text": (207, 187)}}
CARET_TAP = {"pad": (300, 800), "phone": (200, 62)}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(*arguments, timeout=300):
    return subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=timeout)


def centre(v):
    return (int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))


class Window:
    def __init__(self, display, root, idiom):
        self.display = display
        self.idiom = idiom
        self.tree = os.path.join(WORK, "tree-%s.jsonl" % idiom)
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree, ASAN_OPTIONS="detect_leaks=0")
        self.log = open(os.path.join(WORK, "office-%s.log" % idiom), "w")
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=self.env,
                                        stderr=self.log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env,
                       check=True, capture_output=True, timeout=120)
        self.still()

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True, timeout=60)

    def still(self):
        xvfb.wait_still(self.display, timeout=120)

    def click(self, point, button=1):
        self.xdo("mousemove", int(point[0]), int(point[1]), "click", button)
        self.still()

    def double_click(self, point):
        self.xdo("mousemove", int(point[0]), int(point[1]), "click", "--repeat", 2, "--delay", 80, 1)
        self.still()

    def drag(self, start, end):
        self.xdo("mousemove", int(start[0]), int(start[1]), "mousedown", 1)
        for step in range(1, 6):
            self.xdo("mousemove", int(start[0] + (end[0] - start[0]) * step / 5), int(start[1]))
            time.sleep(0.05)
        self.xdo("mouseup", 1)
        self.still()

    def key(self, *keys):
        for k in keys:
            self.xdo("key", k)
        self.still()

    def type(self, text):
        self.xdo("type", "--delay", 40, text)
        self.still()

    def views(self):
        return xvfb.shown_views(self.tree)

    def find(self, text=None, type=None, tag=None, timeout=60):
        try:
            return xvfb.find_view(self.tree, text=text, type=type, tag=tag, timeout=timeout)
        except RuntimeError as error:
            shot = os.path.join(WORK, "%s-missing.png" % self.idiom)
            subprocess.run(["import", "-display", self.display, "-window", "root", shot], timeout=60)
            raise SystemExit("FAIL: %s: %s (the window: %s)" % (self.idiom, error, shot))

    def shot(self, name):
        path = os.path.join(WORK, "%s-%s.png" % (self.idiom, name))
        subprocess.run(["import", "-display", self.display, "-window", "root", path], timeout=60)
        return path

    def tap(self, text, type=None):
        self.click(self.find(text=text, type=type))

    def reveal(self, text, over, found=None):
        """Scrolls the view under the point down until the text (or what
        found picks among the views) shows."""
        for _ in range(12):
            if self.shown(text) if found is None else any(found(v) for v in self.views()):
                return
            self.xdo("mousemove", *over, "click", "--repeat", 2, 5)
            self.still()
        raise SystemExit("FAIL: %s: %r never scrolls into view (the window: %s)" % (self.idiom, text,
                                                                                     self.shot("reveal")))

    def table_point(self):
        """A point in the first row of the table the page shows: the
        chooser's tables fill their header row grey."""
        from PIL import Image
        image = Image.open(self.shot("table")).convert("RGB")
        pixels = image.load()
        for y in range(60, 600, 2):
            run = 0
            for x in range(0, 375):
                r, g, b = pixels[x, y]
                run = run + 1 if abs(r - g) < 8 and abs(g - b) < 8 and 120 < r < 200 else 0
                if run >= 60:
                    return (x - 30, y + 8)
        raise SystemExit("FAIL: %s: no table shown on the page" % self.idiom)

    def caret_to_end(self):
        """The caret at the document's end: a tap gives the page the keys,
        Control+End goes to the end wherever the tap put it (the phone's
        page moves with its panels' zoom)."""
        self.click(CARET_TAP[self.idiom])
        if self.idiom == "phone":
            self.key("ctrl+End")

    def zoom_out(self):
        """Control and the wheel down over the page, as far as it zooms
        out: the phone's panels zoom the page to their object."""
        self.xdo("mousemove", 187, 300, "keydown", "ctrl", "click", "--repeat", 10, "--delay", 30, 5, "keyup", "ctrl")
        self.still()

    def shown(self, text):
        return any(v.get("text") == text for v in self.views())

    def bar_items(self):
        """The navigation bar's insert, info and tools buttons, left to right."""
        views = self.views()
        # The phone's bar also holds the keyboard button at its right end.
        groups = [v for v in views if v["type"] == "TransparentToolbar" and v["y"] < 44]
        items = [v for v in views if v["type"] == "UIBarItemView" and not v.get("text") and v["y"] < 44
                 and all(g["x"] <= v["x"] < g["x"] + g["w"] for g in groups[-1:])]
        return [centre(v) for v in sorted(items, key=lambda v: v["x"])][-3:]

    def dismiss(self):
        """Closes the open menu or panel: Escape on the pad's popovers; the
        phone pushes them as screens, left by their back buttons."""
        if self.idiom != "phone":
            self.key("Escape")
            return
        # A semi-modal panel: its pushed pages go back, then the cross at
        # its bar's right closes it.
        for _ in range(4):
            backs = [v for v in self.views() if v["type"] == "BackButton" and 200 < v["y"] < 600]
            if not backs:
                break
            self.click(centre(backs[-1]))
        crosses = [v for v in self.views() if v["type"] == "UIBarItemView" and 200 < v["y"] < 600 and v["x"] > 300]
        if crosses:
            self.click(centre(crosses[-1]))
            return
        for _ in range(4):
            backs = [v for v in self.views() if v["type"] == "BackButton" and v["y"] < 44]
            if not backs:
                return
            self.click(centre(backs[-1]))
            self.still()
        raise SystemExit("FAIL: %s: the panel does not close" % self.idiom)

    def pages(self):
        """The top left of the open panel's pages (tag 10002)."""
        found = [v for v in self.views() if v["tag"] == 10002 and v["type"] == "SwitchableViewContainer"]
        if not found:
            raise SystemExit("FAIL: %s: no panel pages shown" % self.idiom)
        return found[-1]["x"], found[-1]["y"]

    def segment(self, index, count):
        """A segment of the open panel's segmented control (tag 10001)."""
        found = [v for v in self.views() if v["tag"] == 10001 and v["type"] == "UISegmentedControl"]
        if not found:
            raise SystemExit("FAIL: %s: the panel shows no segments (the window: %s)" % (self.idiom, self.shot("segments")))
        v = found[-1]
        self.click((v["x"] + v["w"] * (index + 0.5) / count, v["y"] + v["h"] / 2))

    def save(self, path, copy):
        before = os.stat(path).st_mtime_ns
        self.key("ctrl+s")
        deadline = time.time() + 40
        while os.stat(path).st_mtime_ns == before:
            if time.time() > deadline:
                shot = os.path.join(WORK, "%s-unsaved.png" % self.idiom)
                subprocess.run(["import", "-display", self.display, "-window", "root", shot], timeout=60)
                raise SystemExit("FAIL: %s: Control+S wrote nothing (the window: %s)" % (self.idiom, shot))
            time.sleep(0.1)
        time.sleep(0.5)
        shutil.copyfile(path, copy)
        return copy

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()


def open_plan(w, root):
    if w.idiom == "pad":
        w.click(xvfb.PAD_OPEN_BUTTON)
    if not any(v.get("text") == "Plan" for v in w.views()):
        w.tap("Local Files")
    w.click(w.find(text="Plan", type="UILabel"))
    w.find(tag=20002)
    w.still()


def document_parts(path):
    with zipfile.ZipFile(path) as z:
        return {name: z.read(name) for name in z.namelist()}


def anchors(path):
    body = etree.fromstring(document_parts(path)["word/document.xml"])
    found = []
    for anchor in body.iterfind(".//wp:anchor", NS):
        wraps = [etree.QName(e).localname for e in anchor if etree.QName(e).localname.startswith("wrap")]
        extent = anchor.find("wp:extent", NS)
        alpha = [int(a.get("amt")) for a in anchor.iterfind(".//a:alphaModFix", NS)]
        found.append({"wrap": wraps, "cx": int(extent.get("cx")), "cy": int(extent.get("cy")), "alpha": alpha,
                      "picture": anchor.find(".//a:blip", NS) is not None})
    return found


def notes_texts(parts, name, tag):
    if name not in parts:
        return []
    root = etree.fromstring(parts[name])
    texts = []
    for note in root.iterfind("w:" + tag, NS):
        if note.get(Q + "type") in ("separator", "continuationSeparator"):
            continue
        text = "".join(t.text or "" for t in note.iter(Q + "t")).strip()
        if text:
            texts.append(text)
    return texts


def check_saved(label, path, wanted_alpha, extent_emu):
    document = docx.Document(path)
    parts = document_parts(path)
    body = etree.fromstring(parts["word/document.xml"])
    texts = [p.text for p in document.paragraphs]
    for paragraph in PARAGRAPHS:
        if not any(t.startswith(paragraph.split()[0]) and paragraph.split()[-1] in t for t in texts):
            fail("%s: no paragraph %r among %r" % (label, paragraph, texts[:8]))
    found = [a for a in anchors(path) if a["picture"]]
    if len(found) != 1:
        fail("%s: %d floating pictures, want 1" % (label, len(found)))
    else:
        picture = found[0]
        if picture["wrap"] != ["wrapTopAndBottom"]:
            fail("%s: the picture wraps %r, want wrapTopAndBottom" % (label, picture["wrap"]))
        if abs(picture["cx"] - extent_emu[0]) > 635 or abs(picture["cy"] - extent_emu[1]) > 635:
            fail("%s: the picture's extent is %d x %d EMU, want %d x %d" % (label, picture["cx"], picture["cy"],
                                                                          *extent_emu))
        if len(picture["alpha"]) != 1 or abs(picture["alpha"][0] - wanted_alpha) > 1000:
            fail("%s: the picture's alphaModFix is %r, want %d" % (label, picture["alpha"], wanted_alpha))
        print("%s: picture %s" % (label, picture))
    tables = document.tables
    if len(tables) != 1:
        fail("%s: %d tables, want 1" % (label, len(tables)))
    else:
        rows = tables[0]._tbl.xpath("./w:tr")
        headers = [bool(r.xpath("./w:trPr/w:tblHeader")) for r in rows]
        columns = len(rows[0].xpath("./w:tc")) if rows else 0
        if columns != 3 or headers[:1] != [True] or any(headers[1:]):
            fail("%s: the table has %d columns, header flags %r" % (label, columns, headers))
        print("%s: table %d x %d, header rows %r" % (label, len(rows), columns, headers))
    shapes = body.xpath("//w:pict/*[local-name()!='shapetype']|//wps:wsp", namespaces=NS)
    if len(shapes) != 1:
        fail("%s: %d shapes, want 1" % (label, len(shapes)))
    breaks, sections = check_breaks(label, path)
    kinds = [kind for kind, _ in sections]
    if "continuous" not in kinds or "nextPage" not in kinds or not any(c == "2" for _, c in sections):
        fail("%s: sections %r, want a continuous and a nextPage one and two columns" % (label, sections))
    print("%s: breaks %r, sections %r" % (label, breaks, sections))
    for kind, part, tag in (("footnote", "word/footnotes.xml", "footnote"), ("endnote", "word/endnotes.xml",
                                                                               "endnote"),
                            ("comment", "word/comments.xml", "comment")):
        got = notes_texts(parts, part, tag)
        if got != [NOTES[kind]]:
            fail("%s: %s texts %r, want %r" % (label, kind, got, [NOTES[kind]]))
    return document


def check_phone(path, undone, wanted_alpha, extent_emu):
    """The phone's round: the paragraphs, the notes and the comment, and
    the picture from Documents floating "Above and below" at the extent
    of its "Around" save with the slider's opacity; the breaks and
    sections of its edit menu, and one undo taking the page break alone.
    Gives the saved file for LibreOffice."""
    parts = document_parts(path)
    texts = [p.text for p in docx.Document(path).paragraphs]
    for paragraph in PARAGRAPHS:
        if not any(t.startswith(paragraph.split()[0]) and paragraph.split()[-1] in t for t in texts):
            fail("phone: no paragraph %r among %r" % (paragraph, texts[:8]))
    for kind in ("footnote", "endnote", "comment"):
        got = notes_texts(parts, "word/%ss.xml" % kind, kind)
        if got != [NOTES[kind]]:
            fail("phone: %s texts %r, want %r" % (kind, got, [NOTES[kind]]))
    found = [a for a in anchors(path) if a["picture"]]
    if len(found) != 1 or found[0]["wrap"] != ["wrapTopAndBottom"] \
            or abs(found[0]["cx"] - extent_emu[0]) > 635 or abs(found[0]["cy"] - extent_emu[1]) > 635 \
            or len(found[0]["alpha"]) != 1 or abs(found[0]["alpha"][0] - wanted_alpha) > 1000:
        fail("phone: floating pictures %r, want one wrapTopAndBottom, %r EMU, alpha %d" % (found, extent_emu,
                                                                                           wanted_alpha))
    document = docx.Document(path)
    rows = document.tables[0]._tbl.xpath("./w:tr") if len(document.tables) == 1 else []
    headers = [bool(r.xpath("./w:trPr/w:tblHeader")) for r in rows]
    columns = len(rows[0].xpath("./w:tc")) if rows else 0
    if columns != 3 or headers[:1] != [True] or any(headers[1:]):
        fail("phone: %d tables, the first of %d columns, header flags %r" % (len(document.tables), columns, headers))
    body = etree.fromstring(parts["word/document.xml"])
    shapes = body.xpath("//w:pict/*[local-name()!='shapetype']|//wps:wsp", namespaces=NS)
    if len(shapes) != 1:
        fail("phone: %d shapes, want 1" % len(shapes))
    print("phone: paragraphs, notes, comment, picture %r, table header rows %r and the shape read back" % (
        found, headers))
    breaks, sections = check_breaks("phone", path)
    # A section's w:type is how that section starts: the one after the
    # break starts continuous (the phone's menu has no next-page break).
    if len(sections) != 2 or sections[1][0] != "continuous" or not any(c == "2" for _, c in sections):
        fail("phone: sections %r, want two, the second continuous, and two columns" % (sections,))
    print("phone: breaks %r, sections %r" % (breaks, sections))
    _, kept_breaks, kept_sections = breaks_and_sections(undone)
    if kept_breaks != ["column"] or kept_sections != sections:
        fail("phone: after one undo: breaks %r, sections %r (before it %r)" % (kept_breaks, kept_sections, sections))
    return path


def menu_break(w, row, at):
    """A break from the page's edit menu, opened by the right button with
    an empty selection: the phone's menu holds the four break items of the
    page view and no next-page section break."""
    w.click(at, button=3)
    w.find(text=row)
    shown = {v.get("text") for v in w.views()}
    missing = [t for t in ("Tab", "Page Break", "Column Break", "Section Break") if t not in shown]
    extra = [t for t in ("Section Break (next page)", "Section Break (continuous)", "Tab Stop") if t in shown]
    if missing or extra:
        fail("%s: the edit menu lacks %r and shows %r" % (w.idiom, missing, extra))
    w.tap(row)


def breaks_and_sections(path):
    """The w:br types in order, and each w:sectPr's (w:type, w:cols num)."""
    body = etree.fromstring(document_parts(path)["word/document.xml"])
    breaks = [b.get(Q + "type") for b in body.iter(Q + "br")]
    sections = []
    for section in body.iter(Q + "sectPr"):
        kind, cols = section.find("w:type", NS), section.find("w:cols", NS)
        sections.append((kind.get(Q + "val") if kind is not None else None,
                         cols.get(Q + "num") if cols is not None else None))
    return body, breaks, sections


def check_breaks(label, path):
    """One column and one page break, no paragraph after the last page
    break; gives the breaks and sections."""
    body, breaks, sections = breaks_and_sections(path)
    paragraphs = body.find(Q + "body").findall(Q + "p")
    last_page = [i for i, p in enumerate(paragraphs) if any(b.get(Q + "type") == "page" for b in p.iter(Q + "br"))]
    if breaks.count("page") != 1 or breaks.count("column") != 1:
        fail("%s: breaks %r, want one page and one column break" % (label, breaks))
    if last_page and last_page[-1] != len(paragraphs) - 1:
        fail("%s: %d paragraphs follow the last page break" % (label, len(paragraphs) - 1 - last_page[-1]))
    return breaks, sections


def word_boxes(pdf):
    """Each word of the PDF with its page, its left edge and the page's
    width (pdftotext -bbox)."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, timeout=60).stdout
    root = etree.fromstring(out.encode(), etree.XMLParser(recover=True))
    words = []
    for number, page in enumerate(root.iter("{*}page"), 1):
        width = float(page.get("width"))
        for word in page.iter("{*}word"):
            words.append((number, float(word.get("xMin")), width, (word.text or "").replace("\u2019", "'")))
    return words


def check_placement(label, pdf, pages):
    """The breaks as the page shows them: "part.", after the column break,
    in the right half of the page that holds "two-column" in the left; the
    page break's paragraph "Last words." on the last page of the text, no
    page after it but the endnotes' own one LibreOffice adds."""
    words = word_boxes(pdf)
    before = [(n, x < w / 2) for n, x, w, t in words if t == "two-column"]
    after = [(n, x > w / 2) for n, x, w, t in words if t == "part."]
    if len(before) != 1 or len(after) != 1 or before[0][0] != after[0][0] or not before[0][1] or not after[0][1]:
        fail("%s: %s: 'two-column' at %r and 'part.' at %r (page, in its column), want one page, left then right" % (
            label, os.path.basename(pdf), before, after))
    last = [n for n, _, _, t in words if t == "Last"]
    trailing = [t for n, _, _, t in words if last and n > last[-1]]
    # The endnote's words and its mark (the first of lower roman numbers).
    endnote = NOTES["endnote"].split() + ["i"]
    if len(last) != 1 or last[0] != pages or any(t not in endnote for t in trailing):
        fail("%s: %s: 'Last' on pages %r of %d, words after it %r" % (label, os.path.basename(pdf), last, pages,
                                                                      trailing[:8]))


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=60).stdout
    m = re.search(r"^Pages:\s+(\d+)", out, re.M)
    return int(m.group(1)) if m else None


def page_texts(pdf, pages):
    return [" ".join(subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), pdf, "-"], capture_output=True,
                                    text=True, timeout=60).stdout.replace("\u2019", "'").split())
            for n in range(1, (pages or 0) + 1)]


def check_libreoffice(label, saved):
    """LibreOffice's PDF of the saved file against our layout's: the same
    pages, each starting with the same words; LibreOffice sets the
    endnotes on a page of their own after the text, where ours follow the
    text, so its last page may hold the endnote alone. The notes' texts
    are among its words."""
    out = os.path.join(WORK, label + "-lo")
    pdf = libreoffice.convert([saved], "pdf", out)[saved]
    theirs = pdf_pages(pdf)
    ours_pdf = os.path.join(WORK, label + "-ours.pdf")
    made = run("convert", saved, ours_pdf)
    ours = pdf_pages(ours_pdf) if made.returncode == 0 else None
    their_pages, our_pages = page_texts(pdf, theirs), page_texts(ours_pdf, ours)
    if theirs and ours and theirs == ours + 1 and NOTES["endnote"] in their_pages[-1] \
            and not any(p.split()[0] in their_pages[-1] for p in PARAGRAPHS):
        their_pages = their_pages[:-1]
    if not ours or len(their_pages) != ours or any(
            not t.startswith(" ".join(o.split()[:2])) for t, o in zip(their_pages, our_pages)):
        fail("%s: LibreOffice's PDF has %r pages %r, our layout %r pages %r (%s)" % (
            label, theirs, [t[:40] for t in their_pages], ours, [o[:40] for o in our_pages], made.stderr[-200:]))
    words = " ".join(their_pages + page_texts(pdf, theirs)[len(their_pages):])
    for kind in ("footnote", "endnote"):
        if NOTES[kind] not in words:
            fail("%s: LibreOffice's text has no %s %r" % (label, kind, NOTES[kind]))
    print("%s: LibreOffice's PDF %r pages, ours %r, each page starting alike; notes in its text" % (
        label, theirs, ours))
    return (pdf, len(their_pages) if theirs else 0), (ours_pdf, ours or 0)


def check_doc_round_trip(saved):
    """The DOCX to DOC by LibreOffice, that DOC written again by kelmo,
    back to DOCX by LibreOffice: the header row and notes are kept."""
    out = os.path.join(WORK, "doc-round")
    doc = libreoffice.convert([saved], "doc", out)[saved]
    ours = os.path.join(out, "ours.doc")
    made = run("convert", doc, ours)
    if made.returncode != 0 or not os.path.exists(ours):
        fail("kelmo convert of LibreOffice's DOC: %s" % made.stderr[-300:])
        return
    back_dir = os.path.join(out, "back")
    back = libreoffice.convert([ours], "docx", back_dir)[ours]
    document = docx.Document(back)
    rows = document.tables[0]._tbl.xpath("./w:tr") if document.tables else []
    headers = [bool(r.xpath("./w:trPr/w:tblHeader")) for r in rows]
    if headers[:1] != [True] or any(headers[1:]):
        fail("DOC round trip: LibreOffice reads the header flags %r" % headers)
    parts = document_parts(back)
    for kind, part, tag in (("footnote", "word/footnotes.xml", "footnote"), ("endnote", "word/endnotes.xml",
                                                                               "endnote")):
        if notes_texts(parts, part, tag) != [NOTES[kind]]:
            fail("DOC round trip: %s texts %r" % (kind, notes_texts(parts, part, tag)))
    print("DOC round trip: header rows %r, notes kept" % headers)


def insert_break(w, row):
    """A break from the format bar's break control's panel (its sixth row
    scrolled into view)."""
    bars = [v for v in w.views() if v["type"] == "UISegmentedControl" and v["w"] == 40 and v["x"] > 500
            and v["y"] < 120]
    if not bars:
        raise SystemExit("FAIL: %s: no break control in the format bar" % w.idiom)
    w.click(centre(bars[0]))
    w.find(text="Insert")
    if not w.shown(row):
        table = [v for v in w.views() if v["type"] == "UITableView" and v["w"] == 320]
        w.xdo("mousemove", *centre(table[-1]), "click", "--repeat", 3, 5)
        w.still()
    w.tap(row)


def two_columns(w):
    """Two columns from the paragraph panel's Layout page."""
    w.click(w.bar_items()[1])
    w.segment(2, 3)
    is_columns = lambda v: v["type"] == "UISegmentedControl" and v["tag"] == 10000
    if w.idiom == "phone":
        # The half-height panel shows the alignment and spacing first: the
        # control is scrolled wholly into the 667-point window.
        w.reveal("columns", (187, 560), found=lambda v: is_columns(v) and v["y"] + v["h"] <= 660)
    columns = [v for v in w.views() if is_columns(v)]
    if not columns:
        raise SystemExit("FAIL: %s: the Layout page shows no columns control (the window: %s)" % (
            w.idiom, w.shot("layout")))
    c = columns[-1]
    w.click((c["x"] + c["w"] * 1.5 / 4, c["y"] + c["h"] / 2))
    w.dismiss()


def phone_breaks(w):
    """The phone's columns and breaks: a two-column paragraph with a
    column break before its last word, a continuous section break, a page
    break at the very end, each from the edit menu."""
    w.caret_to_end()
    w.key("Return")
    w.type("A two-column part.")
    two_columns(w)
    w.zoom_out()
    # The closed panel leaves the page without the keys: a tap gives them.
    w.caret_to_end()
    w.key(*["Left"] * 5)
    over_page = (187, 300)
    menu_break(w, "Column Break", over_page)
    w.key("ctrl+End")
    w.key("Return")
    w.type("After a continuous break.")
    menu_break(w, "Section Break", over_page)
    w.type("Last words.")
    menu_break(w, "Page Break", over_page)


def one_idiom(display, idiom):
    label = idiom
    root = os.path.join(WORK, "c-" + idiom)
    made = run("container", "init", root)
    if made.returncode != 0:
        raise SystemExit("container init: " + made.stderr)
    plan = os.path.join(root, "Documents", "Plan.docx")
    made = run("edit", "--new", "docx", "-o", plan)
    if made.returncode != 0:
        raise SystemExit("kelmo edit --new: " + made.stderr)
    os.chmod(plan, 0o600)
    from PIL import Image
    Image.new("RGB", (1000, 500), (30, 120, 200)).save(os.path.join(root, "Documents", "Wide.png"))
    w = Window(display, root, idiom)
    try:
        open_plan(w, root)
        w.click((300, 300))
        for i, paragraph in enumerate(PARAGRAPHS):
            if i:
                w.key("Return")
            w.type(paragraph)
        insert, info, tools = w.bar_items()
        # The tools button, right of info, opens the Tools menu.
        w.click(tools)
        for row in ("Find", "Print", "Check Spelling", "Word Count", "View", "Track Changes", "Go to"):
            w.find(text=row)
        w.dismiss()

        # The notes and the comment on words of the first line, from the
        # edit menu's panels.
        line = FIRST_LINE[idiom]
        for kind, word in (("Footnote", line["First"]), ("Endnote", line["paragraph"]), ("Comment", line["text"])):
            w.double_click(word)
            w.click(word, button=3)
            w.tap(kind)
            w.click(w.find(tag=10001, type="UITextView"))
            w.type(NOTES[kind.lower()])
            w.tap("Done")


        # The picture from the container's Documents, floating; Around.
        w.click(insert)
        w.tap("Documents (1)")
        w.click(w.find(type="UIButton", tag=1))
        if idiom == "phone":
            # The phone's new picture is not selected: a tap selects it.
            w.click(w.find(type="ImageFrameView"))
        w.click(info)
        w.segment(1, 2)
        w.tap("Wrap")
        w.tap("Around")
        first = w.save(plan, os.path.join(WORK, idiom + "-around.docx"))
        around = [a for a in anchors(first) if a["picture"]]
        if [a["wrap"] for a in around] != [["wrapSquare"]]:
            fail("%s: after Around the picture wraps %r" % (label, [a["wrap"] for a in around]))
        extent = (around[0]["cx"], around[0]["cy"]) if around else (0, 0)
        # 1,000 x 500 arrives 500 x 250: the extent keeps that proportion.
        if not around or abs(extent[0] - 2 * extent[1]) > 1270:
            fail("%s: the picture's extent %r is not 2:1" % (label, extent))
        w.click(info)
        w.segment(1, 2)
        w.tap("Wrap")
        w.tap("Above and below")
        w.click(info)
        w.segment(0, 2)
        if idiom == "phone":
            # The phone's half-height panel shows the presets first: its
            # options row is below them, scrolled to as a person would.
            w.reveal("Style Options", (187, 560))
        w.tap("Style Options")
        w.segment(1, 2)
        slider = [v for v in w.views() if v["type"] == "UISlider"]
        if not slider:
            raise SystemExit("FAIL: %s: no opacity slider" % label)
        s = slider[-1]
        w.drag((s["x"] + s["w"] - 4, s["y"] + s["h"] / 2), (s["x"] + s["w"] / 2, s["y"] + s["h"] / 2))
        percent = [v["text"] for v in w.views() if v.get("text", "").endswith("%")]
        opacity = int(percent[-1][:-1]) if percent else 100
        if opacity >= 100:
            fail("%s: the opacity slider shows %r" % (label, percent))
        w.dismiss()
        if idiom == "phone":
            w.zoom_out()

        # The table at the end, one header row.
        w.caret_to_end()
        w.click(insert)
        w.segment(1, 3)
        x, y = w.pages()
        w.click((x + TABLE_TILE[0], y + TABLE_TILE[1]))
        if idiom == "phone":
            # The phone's new table is not selected: a tap on it is.
            w.click(w.table_point())
        w.click(info)
        w.segment(1, 3)
        counters = [v for v in w.views() if v["type"] == "NumberUpDownView"]
        if not counters:
            raise SystemExit("FAIL: %s: the Headers page shows no counters (%s; the window: %s)" % (
                label, sorted({v["type"] for v in w.views()}), w.shot("headers")))
        first_counter = sorted(counters, key=lambda v: v["y"])[0]
        # The counter's up arrow: its top right quarter.
        w.click((first_counter["x"] + first_counter["w"] - 12, first_counter["y"] + first_counter["h"] / 4))
        w.dismiss()

        # The shape.
        w.caret_to_end()
        w.click(insert)
        w.segment(2, 3)
        x, y = w.pages()
        w.click((x + OVAL_TILE[0], y + OVAL_TILE[1]))
        if idiom == "phone":
            phone_breaks(w)
            saved = w.save(plan, os.path.join(WORK, idiom + ".docx"))
            w.key("ctrl+z")
            undone = w.save(plan, os.path.join(WORK, idiom + "-undone.docx"))
            return check_phone(saved, undone, opacity * 1000, extent)

        # Two columns, a column break inside their paragraph, the two
        # section breaks, a page break at the very end.
        w.caret_to_end()
        w.key("Return")
        w.type("A two-column part.")
        w.click(info)
        w.segment(2, 3)
        columns = [v for v in w.views() if v["type"] == "UISegmentedControl" and v["tag"] == 10000]
        if not columns:
            raise SystemExit("FAIL: %s: the Layout page shows no columns control (the window: %s)" % (
                label, w.shot("layout")))
        c = columns[-1]
        w.click((c["x"] + c["w"] * 1.5 / 4, c["y"] + c["h"] / 2))
        w.dismiss()
        w.key(*["Left"] * 5)
        insert_break(w, "Column Break")
        w.key(*["Right"] * 5)
        w.key("Return")
        w.type("After a continuous break.")
        insert_break(w, "Section Break (continuous)")
        w.type("Next page part.")
        insert_break(w, "Section Break (next page)")
        w.type("Last words.")
        insert_break(w, "Page Break")

        saved = w.save(plan, os.path.join(WORK, idiom + ".docx"))
        # One undo: the page break goes.
        w.key("ctrl+z")
        undone = w.save(plan, os.path.join(WORK, idiom + "-undone.docx"))
    finally:
        w.end()
    check_saved(label, saved, opacity * 1000, extent)
    # One undo takes the last insertion, the page break, and only it.
    parts = document_parts(undone)
    body = etree.fromstring(parts["word/document.xml"])
    breaks = [b.get(Q + "type") for b in body.iter(Q + "br")]
    kept = [notes_texts(parts, "word/%ss.xml" % kind, kind) for kind in ("footnote", "endnote", "comment")]
    if breaks != ["column"] or kept != [[NOTES[k]] for k in ("footnote", "endnote", "comment")] \
            or len(docx.Document(undone).tables) != 1 or not anchors(undone):
        fail("%s: after one undo: breaks %r, notes %r" % (label, breaks, kept))
    return undone


def main():
    server, display = xvfb.start_xvfb("1280x1100x24")
    saved = {}
    try:
        for idiom in os.environ.get("KELMO_INSERT_IDIOMS", "pad,phone").split(","):
            kept = one_idiom(display, idiom)
            if kept:
                saved[idiom] = kept
    finally:
        server.terminate()
        server.wait()
    for idiom, path in saved.items():
        theirs, ours = check_libreoffice(idiom, path)
        if idiom == "phone":
            for pdf, pages in (theirs, ours):
                check_placement(idiom, pdf, pages)
    if "pad" in saved:
        check_doc_round_trip(saved["pad"])
    if failures:
        sys.exit(1)
    print("ok")


main()
