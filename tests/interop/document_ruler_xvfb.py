"""The document ruler in kelmo-office's window under Xvfb (pad idiom), on
a three-paragraph DOCX this build makes, every paragraph with left stops
at 1.5 and 4 inches: the page clicked (the ruler shows), Control+A, then
with xdotool the first-line marker dragged a quarter inch right, the left
marker half an inch right, the right marker half an inch left, the stop at
1.5 inches dragged to 2, that stop double-clicked twice (left, centre,
right), the stop at 4 inches dragged below the ruler (removed), and a
double click on the ruler at 3 inches (a new left stop); Control+S.
python-docx reads first_line_indent, left_indent, right_indent and
tab_stops of all three paragraphs as the gestures give them, each within
one pixel's worth at the window's scale; LibreOffice's ODT conversion
shows the same fo:margin-left, fo:margin-right, fo:text-indent and stops.
Then one Control+Z a gesture, newest first, a save after each: the file
steps back one gesture at a time, to the source's indents and stops.

The markers are found in the view tree the window writes
(KELMO_VIEW_TREE); the pixels an inch are the page's width over the
paper's.

KELMO_RULER_SHOTS=1 keeps a picture of each drag before the release in
WORKDIR.

Usage: document_ruler_xvfb.py OFFICE KELMO WORKDIR"""

import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import docx
from docx.enum.text import WD_TAB_ALIGNMENT
from lxml import etree

import libreoffice
import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]
NAME = "Ruler.docx"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments[:2]), result.stderr.strip()))
    return result.stdout


def row_centre(listing, title):
    import json
    result = json.loads(listing)
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in the listing" % title)


def paragraphs_of(path):
    out = []
    for p in docx.Document(path).paragraphs:
        f = p.paragraph_format
        inches = lambda v: v.inches if v is not None else 0.0  # noqa: E731
        out.append({"first": inches(f.first_line_indent), "left": inches(f.left_indent),
                    "right": inches(f.right_indent),
                    "tabs": [(t.position.inches, t.alignment) for t in f.tab_stops]})
    return out


class Window:
    def __init__(self, display, root):
        self.display = display
        self.tree = os.path.join(WORK, "tree.jsonl")
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree)
        self.log = open(os.path.join(WORK, "office.log"), "w")
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=self.env,
                                        stderr=self.log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env,
                       check=True, capture_output=True, timeout=120)
        xvfb.wait_still(display, timeout=120)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True, timeout=60)

    def still(self):
        xvfb.wait_still(self.display, timeout=120)

    def click(self, point, repeat=1):
        self.xdo("mousemove", int(point[0]), int(point[1]), "click", "--repeat", repeat, "--delay", 80, 1)
        # Two double clicks in a row are not one quadruple click.
        time.sleep(0.5)
        self.still()

    def drag(self, start, end, steps=6):
        self.xdo("mousemove", int(start[0]), int(start[1]), "mousedown", 1)
        time.sleep(0.1)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.xdo("mousemove", int(round(x)), int(round(y)))
            time.sleep(0.05)
        # Past the tab guide's 0.3 s, as a finger rests.
        time.sleep(0.4)
        if os.environ.get("KELMO_RULER_SHOTS"):
            # With KELMO_RULER_SHOTS set, a picture of the finger still down.
            self.drags = getattr(self, "drags", 0) + 1
            subprocess.run(["import", "-display", self.display, "-window", "root",
                            os.path.join(WORK, "drag-%d.png" % self.drags)], check=True, timeout=60)
            shutil.copyfile(self.tree, os.path.join(WORK, "drag-%d.jsonl" % self.drags))
        self.xdo("mouseup", 1)
        self.still()

    def key(self, k):
        self.xdo("key", k)
        self.still()

    def views(self, kind):
        return [v for v in xvfb.shown_views(self.tree) if v["type"] == kind]

    def wait_views(self, kind, count=1, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = [v for v in self.views(kind) if v["w"] > 0 and v["h"] > 0]
            if len(found) >= count:
                return found
            time.sleep(0.2)
        fail("the window shows %d %s views, not %d" % (len(self.views(kind)), kind, count))

    def save(self, path, target):
        before = os.stat(path).st_mtime_ns
        self.key("ctrl+s")
        deadline = time.time() + 120
        while time.time() < deadline:
            if os.stat(path).st_mtime_ns != before:
                time.sleep(0.3)
                shutil.copyfile(path, target)
                return paragraphs_of(target)
            time.sleep(0.1)
        fail("Control+S wrote nothing")

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()


def centre(v):
    return (v["x"] + v["w"] / 2, v["y"] + v["h"] / 2)


def main():
    root = os.path.join(WORK, "container")
    kelmo("container", "init", root)
    source = os.path.join(root, "Documents", NAME)
    operations = ['insert 0:0 "First paragraph of the ruler check.\\pSecond paragraph, a little longer than the '
                  'first one.\\pThird and last paragraph."']
    for p in range(3):
        operations += ["tab-add %d:0 1.5" % p, "tab-add %d:0 4" % p]
    kelmo("edit", "--new", "docx", "-o", source, *sum([["-e", o] for o in operations], []))
    os.chmod(source, 0o600)
    original = paragraphs_of(source)
    document = docx.Document(source)
    paper, margin = document.sections[0].page_width.inches, document.sections[0].left_margin.inches
    top = kelmo("container", "browse", root, "--json")
    listing = kelmo("container", "browse", root, "Local Files", "--json")

    server, display = xvfb.start_xvfb("1280x1100x24")
    w = None
    try:
        w = Window(display, root)
        w.click(xvfb.PAD_OPEN_BUTTON)
        w.click(xvfb.browser_point("pad", row_centre(top, "Local Files")))
        w.click(xvfb.browser_point("pad", row_centre(listing, NAME[:-5])))
        pages = w.wait_views("CoreTextPageView")
        page = pages[0]
        inch = page["w"] / paper
        # The caret in the first paragraph: the page takes the keys and the
        # ruler shows.
        w.click((page["x"] + (margin + 0.3) * inch, page["y"] + (margin + 0.1) * inch))
        w.wait_views("RulerBarMoverView", 3)
        w.key("ctrl+a")
        rulers = w.wait_views("DocumentRuler")
        ruler = rulers[-1]
        column = page["x"] + margin * inch

        def markers():
            movers = sorted(w.wait_views("RulerBarMoverView", 3), key=lambda v: (v["y"], v["x"]))
            first = movers[0]
            left, right = sorted(movers[1:], key=lambda v: v["x"])
            tabs = sorted(w.views("TabStopMoverView"), key=lambda v: v["x"])
            return first, left, right, tabs

        def indent_drag(marker, dx):
            at = (marker["x"] + 11, marker["y"] + marker["h"] / 2)
            w.drag(at, (at[0] + dx, at[1]))

        steps = []
        first, left, right, tabs = markers()
        if len(tabs) != 2:
            fail("the ruler shows %d tab markers, not 2: %r" % (len(tabs), tabs))
        indent_drag(first, round(0.25 * inch))
        steps.append("first")
        first, left, right, tabs = markers()
        indent_drag(left, round(0.5 * inch))
        steps.append("left")
        first, left, right, tabs = markers()
        indent_drag(right, -round(0.5 * inch))
        steps.append("right")
        first, left, right, tabs = markers()
        # The stop at 1.5 in to 2 in: the marker's place is the finger
        # less the 11-pixel touch offset.
        tab = tabs[0]
        press = (round(tab["x"] + 11), tab["y"] + tab["h"] / 2)
        target = column + 2 * inch + 11
        w.drag(press, (round(target), press[1]))
        moved_to = (round(target) - 11 - column) / inch
        steps.append("tab")
        for _ in range(2):
            first, left, right, tabs = markers()
            w.click(centre(tabs[0]), repeat=2)
            steps.append("type")
        first, left, right, tabs = markers()
        far = tabs[-1]
        at = centre(far)
        w.drag(at, (at[0], ruler["y"] + ruler["h"] + 60))
        steps.append("remove")
        first, left, right, tabs = markers()
        # A double click on the ruler at 3 inches, clear of the markers.
        w.click((round(column + 3 * inch), ruler["y"] + ruler["h"] * 0.75), repeat=2)
        steps.append("insert")
        saved = w.save(source, os.path.join(WORK, "saved.docx"))
        pixel = 1 / inch
        want = {"first": 0.25, "left": 0.5, "right": 0.5,
                "tabs": [(moved_to, WD_TAB_ALIGNMENT.RIGHT), (3.0, WD_TAB_ALIGNMENT.LEFT)]}
        for i, p in enumerate(saved):
            for key in ("first", "left", "right"):
                if abs(p[key] - want[key]) > pixel:
                    fail("paragraph %d: %s indent %.4f in, not %.4f (a pixel is %.4f in)"
                         % (i, key, p[key], want[key], pixel))
            if len(p["tabs"]) != 2 or any(abs(a[0] - b[0]) > pixel or a[1] != b[1]
                                          for a, b in zip(p["tabs"], want["tabs"])):
                fail("paragraph %d: stops %r, not %r" % (i, p["tabs"], want["tabs"]))
        print("saved: %r" % saved[0])
        check_libreoffice(os.path.join(WORK, "saved.docx"), want, pixel)
        # Each gesture one step.
        previous = saved
        for n, step in enumerate(reversed(steps)):
            w.key("ctrl+z")
            now = w.save(source, os.path.join(WORK, "undo-%d.docx" % n))
            if now == previous:
                fail("Control+Z after %s changed nothing" % step)
            previous = now
        if previous != original:
            fail("after %d undos the paragraphs are %r, not the source's %r" % (len(steps), previous, original))
        print("undo: %d gestures, one step each" % len(steps))
    finally:
        if w:
            w.end()
        server.terminate()
        server.wait()
    print("ok")


def check_libreoffice(path, want, pixel):
    odt = libreoffice.convert([path], "odt", os.path.join(WORK, "odt"))[path]
    ns = {"style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
          "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
          "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"}
    with zipfile.ZipFile(odt) as z:
        content = etree.fromstring(z.read("content.xml"))
    styles = {s.get("{%s}name" % ns["style"]): s for s in content.iterfind(".//style:style", ns)}

    def inches(length):
        m = re.fullmatch(r"(-?[0-9.]+)(in|cm|mm|pt)", length or "")
        return float(m.group(1)) / {"in": 1, "cm": 2.54, "mm": 25.4, "pt": 72}[m.group(2)] if m else 0.0

    body = [p for p in content.iterfind(".//text:p", ns) if "".join(p.itertext()).strip()]
    if len(body) != 3:
        fail("LibreOffice reads %d paragraphs" % len(body))
    for i, p in enumerate(body):
        style = styles.get(p.get("{%s}style-name" % ns["text"]))
        props = style.find("style:paragraph-properties", ns) if style is not None else None
        if props is None:
            fail("LibreOffice: paragraph %d has no automatic style" % i)
        got = {"left": inches(props.get("{%s}margin-left" % ns["fo"])),
               "right": inches(props.get("{%s}margin-right" % ns["fo"])),
               "first": inches(props.get("{%s}text-indent" % ns["fo"]))}
        for key, value in got.items():
            if abs(value - want[key]) > pixel + 1 / 72:
                fail("LibreOffice: paragraph %d fo %s %.4f in, not %.4f" % (i, key, value, want[key]))
        stops = [(inches(s.get("{%s}position" % ns["style"])), s.get("{%s}type" % ns["style"]) or "left")
                 for s in props.iterfind("style:tab-stops/style:tab-stop", ns)]
        expected = [(pos, "right" if a == WD_TAB_ALIGNMENT.RIGHT else "left") for pos, a in want["tabs"]]
        if len(stops) != len(expected) or any(abs(a[0] - b[0]) > pixel + 1 / 72 or a[1] != b[1]
                                               for a, b in zip(stops, expected)):
            fail("LibreOffice: paragraph %d stops %r, not %r" % (i, stops, expected))
    print("libreoffice: margins, indent and stops as saved")


main()
