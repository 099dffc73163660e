"""The presenter screen on a deck LibreOffice writes, under Xvfb with two X
screens (run by presenter_odp_xvfb.sh).

The check writes a flat ODP of seven slides (slide 2 hidden, slide 3 with
three builds started by taps and one after the previous, a fade into slide
5, notes on every slide but 6), and LibreOffice converts it once to PPTX
and once to PPT, and the PPTX once to PDF (hidden slides left out).
`kelmo view DECK --external-display auto --idiom pad --clock manual` (its
window on a paced clock), F5: the loading bar and "Loading" show, then the
presenter. On the PPTX Right, on the PPT a click on the current slide,
steps until the exit alert; after each step the audience screen (X screen
1) equals `kelmo play DECK -o ... --taps N --external` by the window rule,
the presenter's current, next and previous slide areas show LibreOffice's pages of
those slides (the current slide 3 once all its builds are shown), the
slide number label reads "1", "3", "3a"..., and the notes view's text is
lxml's `a:t` text of that slide's notes part ("" for slide 6); slide 2
never shows. Past slide 7 "Exit Alert" asks "Do you want to stop
presenting slides?": "Cancel" stays on slide 7, then "OK" closes the
presenter and the editor's strip is back. Last, `kelmo play PPTX
--external-display auto` opens the presenter straight at the load, slide 1
on the audience screen, and Escape, "OK" return to the editor's screen."""

import os
import shutil
import subprocess
import sys
import zipfile

import numpy as np
from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import slide_captures  # noqa: E402
import xvfb  # noqa: E402

KELMO, WORK = sys.argv[1:3]
WIDTH, HEIGHT = 1024, 768
OUTSIDE = (1280, 720)
LETTERS = "abcdefghijklmnopqrstuvwxyz"
# Each slide's colour and words, so that LibreOffice's pages tell apart.
COLOURS = ["#c0392b", "#27ae60", "#2980b9", "#8e44ad", "#f39c12", "#16a085", "#2c3e50"]
NOTES = {1: "Welcome everyone", 2: "Hidden slide notes", 3: "Three builds then one more", 4: "The middle slide",
         5: "Faded in", 7: "Thank you and questions"}

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "smil": "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0",
    "anim": "urn:oasis:names:tc:opendocument:xmlns:animation:1.0",
    "xml": "http://www.w3.org/XML/1998/namespace",
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def element(parent, name, attributes=None, text=None):
    e = etree.SubElement(parent, q(name))
    for key, value in (attributes or {}).items():
        e.set(q(key), value)
    if text is not None:
        e.text = text
    return e


def build(parent, target, kind):
    """An appear build of TARGET: "on-click" or "after-previous"."""
    node = element(parent, "anim:par", {"smil:begin": "0s", "smil:fill": "hold", "presentation:node-type": kind,
                                        "presentation:preset-class": "entrance",
                                        "presentation:preset-id": "ooo-entrance-appear"})
    element(node, "anim:set", {"smil:begin": "0s", "smil:dur": "0.001s", "smil:fill": "hold",
                               "smil:targetElement": target, "smil:attributeName": "visibility",
                               "smil:to": "visible"})


def shape(page, box, style, words, ident=None):
    x, y, w, h = box
    attributes = {"svg:x": "%gcm" % x, "svg:y": "%gcm" % y, "svg:width": "%gcm" % w, "svg:height": "%gcm" % h,
                  "draw:style-name": style}
    if ident:
        attributes.update({"draw:id": ident, "xml:id": ident})
    e = element(page, "draw:custom-shape", attributes)
    element(e, "text:p", None, words)
    element(e, "draw:enhanced-geometry", {"svg:viewBox": "0 0 21600 21600", "draw:type": "rectangle"})


def write_odp(path):
    root = etree.Element(q("office:document"), nsmap={k: v for k, v in NS.items() if k != "xml"})
    root.set(q("office:version"), "1.3")
    root.set(q("office:mimetype"), "application/vnd.oasis.opendocument.presentation")
    automatic = element(root, "office:automatic-styles")
    layout = element(automatic, "style:page-layout", {"style:name": "PM1"})
    element(layout, "style:page-layout-properties", {"fo:page-width": "25.4cm", "fo:page-height": "19.05cm"})
    for name, extra in (("dp1", {}), ("dpHidden", {"presentation:visibility": "hidden"}),
                        ("dpFade", {"smil:type": "fade", "smil:subtype": "crossfade",
                                    "presentation:transition-speed": "medium"})):
        style = element(automatic, "style:style", {"style:name": name, "style:family": "drawing-page"})
        element(style, "style:drawing-page-properties", extra)
    for number, colour in enumerate(COLOURS, start=1):
        style = element(automatic, "style:style", {"style:name": "gr%d" % number, "style:family": "graphic"})
        element(style, "style:graphic-properties", {"draw:fill": "solid", "draw:fill-color": colour,
                                                    "draw:stroke": "none", "draw:auto-grow-height": "false",
                                                    "draw:auto-grow-width": "false"})
    # A presentation style makes the notes frame the notes placeholder.
    element(automatic, "style:style", {"style:name": "pr1", "style:family": "presentation"})
    masters = element(root, "office:master-styles")
    element(masters, "style:master-page", {"style:name": "Default", "style:page-layout-name": "PM1",
                                           "draw:style-name": "dp1"})
    show = element(element(root, "office:body"), "office:presentation")
    titles = ["Opening", "Hidden", "Builds", "Middle", "Fade", "Quiet", "Closing"]
    for number in range(1, 8):
        page = element(show, "draw:page", {"draw:name": "Slide%d" % number, "draw:master-page-name": "Default",
                                           "draw:style-name": {2: "dpHidden", 5: "dpFade"}.get(number, "dp1")})
        shape(page, (1, 1, 23.4, 6), "gr%d" % number, "Slide %d %s" % (number, titles[number - 1]))
        if number == 3:
            for i in range(4):
                shape(page, (1 + 6 * i, 8, 5, 5), "gr%d" % (i + 4), "Part %d" % (i + 1), "id%d" % (i + 1))
            timing = element(page, "anim:par", {"presentation:node-type": "timing-root"})
            sequence = element(timing, "anim:seq", {"presentation:node-type": "main-sequence"})
            for i in range(3):
                group = element(sequence, "anim:par", {"smil:begin": "next"})
                build(element(group, "anim:par", {"smil:begin": "0s"}), "id%d" % (i + 1), "on-click")
                if i == 2:
                    build(element(group, "anim:par", {"smil:begin": "0.5s"}), "id4", "after-previous")
        if number in NOTES:
            notes = element(page, "presentation:notes")
            element(notes, "draw:page-thumbnail", {"draw:layer": "layout", "svg:x": "3cm", "svg:y": "2cm",
                                                   "svg:width": "15cm", "svg:height": "11cm",
                                                   "draw:page-number": str(number), "presentation:class": "page"})
            box = element(notes, "draw:frame", {"draw:layer": "layout", "svg:x": "2cm", "svg:y": "14cm",
                                                "svg:width": "17cm", "svg:height": "10cm",
                                                "presentation:class": "notes", "presentation:style-name": "pr1"})
            element(element(box, "draw:text-box"), "text:p", None, NOTES[number])
    etree.ElementTree(root).write(path, xml_declaration=True, encoding="UTF-8")


def pptx_facts(path):
    """From the PPTX with lxml: each slide's hidden flag, its tap-started
    builds and its notes text, in slide order."""
    p = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
    a = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
    r = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
    rel = "{http://schemas.openxmlformats.org/package/2006/relationships}"
    facts = []
    with zipfile.ZipFile(path) as package:
        presentation = etree.fromstring(package.read("ppt/presentation.xml"))
        rels = etree.fromstring(package.read("ppt/_rels/presentation.xml.rels"))
        targets = {e.get("Id"): e.get("Target") for e in rels.iter(rel + "Relationship")}
        for sld in presentation.iter(p + "sldId"):
            part = "ppt/" + targets[sld.get(r + "id")].lstrip("/").replace("ppt/", "")
            tree = etree.fromstring(package.read(part))
            folder, name = os.path.split(part)
            slide_rels = etree.fromstring(package.read(folder + "/_rels/" + name + ".rels"))
            notes = [e.get("Target") for e in slide_rels.iter(rel + "Relationship")
                     if e.get("Type").endswith("/notesSlide")]
            text = ""
            if notes:
                notes_tree = etree.fromstring(package.read(os.path.normpath(os.path.join(folder, notes[0]))))
                # The notes placeholder's text, not the slide image's.
                for shape in notes_tree.iter(p + "sp"):
                    ph = shape.find(".//" + p + "ph")
                    if ph is not None and ph.get("type") == "body":
                        text = "\n".join("".join(t.text or "" for t in para.iter(a + "t"))
                                         for para in shape.iter(a + "p")).strip("\n")
            facts.append({"hidden": tree.get("show") == "0",
                          "taps": sum(1 for n in tree.iter(p + "cTn") if n.get("nodeType") == "clickEffect"),
                          "notes": text,
                          "fade": tree.find(".//" + p + "transition/" + p + "fade") is not None})
    return facts


def pdf_pages(pdf):
    prefix = os.path.join(WORK, "page")
    subprocess.run(["pdftoppm", "-png", "-scale-to-x", "512", "-scale-to-y", "384", pdf, prefix], check=True,
                   timeout=240)
    pages = {}
    for name in sorted(os.listdir(WORK)):
        if name.startswith("page-") and name.endswith(".png"):
            pages[int(name[5:-4])] = np.array(Image.open(os.path.join(WORK, name)).convert("RGB")).astype(float)
    return pages


def nearest_page(shot, area, pages):
    """The PDF page the area shows (the part of it inside the window, which
    may run past its edge), with its mean difference and the next one's."""
    ax, ay, aw, ah = (float(area[k]) for k in ("x", "y", "w", "h"))
    x0, y0 = max(int(np.ceil(ax)) + 2, 0), max(int(np.ceil(ay)) + 2, 0)
    x1, y1 = min(int(ax + aw) - 2, WIDTH), min(int(ay + ah) - 2, HEIGHT)
    if x1 - x0 < 40 or y1 - y0 < 40:
        fail("a slide area %r lies outside the window" % area)
    crop = shot[y0:y1, x0:x1].astype(float)
    scores = []
    for number, page in pages.items():
        big = np.array(Image.fromarray(page.astype(np.uint8)).resize((int(round(aw)), int(round(ah))),
                                                                     Image.BILINEAR)).astype(float)
        part = big[y0 - int(round(ay)):y1 - int(round(ay)), x0 - int(round(ax)):x1 - int(round(ax))]
        if part.shape != crop.shape:
            part = np.array(Image.fromarray(part.astype(np.uint8)).resize((crop.shape[1], crop.shape[0]),
                                                                         Image.BILINEAR)).astype(float)
        scores.append((np.abs(part - crop).mean(), number))
    scores.sort()
    return scores[0][1], scores[0][0], scores[1][0]


class Run:
    """One kelmo view process over a container's copy of the deck, on a
    paced clock."""

    def __init__(self, display, name, deck, verb="view"):
        self.display = display
        self.tree = os.path.join(WORK, name + "-views.jsonl")
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree,
                        ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        if verb == "view":
            # A container of its own: the presenter's stored preferences
            # start afresh each run.
            root = os.path.join(WORK, name + "-root")
            subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
            inside = "/Documents/deck" + os.path.splitext(deck)[1]
            shutil.copyfile(deck, root + inside)
            args = [KELMO, "view", "--container", root, inside]
        else:
            args = [KELMO, "play", deck]
        self.play = xvfb.PacedPlay(args + ["--external-display", "auto", "--idiom", "pad"], self.env)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env, check=True,
                       capture_output=True, timeout=60)
        self.play.advance(500)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.env, check=True, timeout=30)
        self.play.tick()

    def shot(self, screen=0):
        """One capture of X screen 0 (the window) or 1 (the audience's): on
        the paced clock both show the clock's time once it is answered."""
        size = (HEIGHT, WIDTH) if not screen else (OUTSIDE[1], OUTSIDE[0])
        rgb = xvfb.root_rgb("%s.%d" % (self.display, screen))
        return np.frombuffer(rgb, dtype=np.uint8).reshape(size[0], size[1], 3).astype(int)

    def views(self):
        return xvfb.shown_views(self.tree)

    def find(self, text, kind=None):
        try:
            return xvfb.find_view(self.tree, text, kind, timeout=30)
        except RuntimeError as error:
            fail(str(error))

    def presenter(self):
        """The slide areas (largest first), the current slide's label and
        the notes view's text."""
        views = self.views()
        roots = [v for v in views if v["type"] == "PresentersModeRootView"]
        if not roots:
            fail("no presenter shown: %s" % sorted({v["type"] for v in views}))
        depth = roots[-1]["depth"] + 1
        areas = sorted((v for v in views if v["depth"] == depth and v["type"] in ("UIImageView", "SingleSlideView")
                        and v["w"] > 100), key=lambda v: -v["w"] * v["h"])
        if not areas:
            fail("the presenter shows no slide area")
        labels = [v for v in views if v["type"] == "UILabel" and v.get("text") and v["text"][0].isdigit()
                  and ":" not in v["text"]]
        if not labels:
            fail("no slide number labels shown")
        a = areas[0]
        label = min(labels, key=lambda v: abs(v["x"] + v["w"] - a["x"]) + abs(v["y"] + v["h"] - a["y"]))
        notes = [v for v in views if v["type"] == "SlideNotesView"]
        return areas, label["text"], notes[-1].get("text", "") if notes else None

    def end(self):
        self.play.stop()


def expected_steps(facts):
    """(slide from 1, taps) of each step a show visits, in order."""
    steps = []
    for index, fact in enumerate(facts):
        if not fact["hidden"]:
            steps += [(index + 1, k) for k in range(fact["taps"] + 1)]
    return steps


def step_through(display, name, deck, facts, pages, page_of, by_click):
    run = Run(display, name, deck)
    try:
        run.xdo("key", "F5")
        views = run.views()
        texts = {v.get("text") for v in views}
        if "Loading" not in texts or not any(v["type"] == "UIProgressView" for v in views):
            fail("%s: F5 showed no loading bar and \"Loading\": %s" % (name, sorted(t for t in texts if t)[:20]))
        print("%s: the loading bar and \"Loading\"" % name)
        run.play.advance(1500)
        steps = expected_steps(facts)
        for number, (slide, taps) in enumerate(steps):
            if number:
                if by_click:
                    areas = run.presenter()[0]
                    a = areas[0]
                    run.xdo("mousemove", str(int(a["x"] + a["w"] / 2)), str(int(a["y"] + a["h"] / 2)), "click", "1")
                else:
                    run.xdo("key", "Right")
                if facts[slide - 1]["fade"] and not taps:
                    # Mid-fade on the audience screen: the step runs once
                    # the presenter's row of slides has turned (0.3 s), so
                    # the presenter shows the incoming slide, its label and
                    # its notes, while the audience's fade still plays.
                    run.play.advance(450)
                    run.shot()
                    _, label, notes = run.presenter()
                    if notes != facts[slide - 1]["notes"] or label != str(slide):
                        fail("%s: mid-fade the presenter shows %r with notes %r (before: %r)" % (
                            name, label, notes, previous))
                    print("%s: mid-fade into slide %d the presenter shows %r with its notes %r" % (
                        name, slide, label, notes))
                # A fade, an appear, the after-previous build half a second on.
                run.play.advance(3000)
            what = "%s, slide %d after %d taps" % (name, slide, taps)
            shot = run.shot()
            areas, label, notes = run.presenter()
            # A slide with builds is lettered from "a" before its first.
            want = str(slide) + (LETTERS[taps] if facts[slide - 1]["taps"] else "")
            if label != want:
                fail("%s: the slide label reads %r, not %r" % (what, label, want))
            if notes is not None and notes != facts[slide - 1]["notes"]:
                fail("%s: the notes view shows %r, lxml's notes %r" % (what, notes, facts[slide - 1]["notes"]))
            if notes is None:
                fail("%s: no notes view shown" % what)
            shown = sorted({s for s, _ in steps})
            later = [s for s in shown if s > slide]
            earlier = [s for s in shown if s < slide]
            current = areas[0]
            sides = {"next": [a for a in areas[1:] if a["x"] > current["x"] + current["w"] / 2],
                     "previous": [a for a in areas[1:] if a["x"] + a["w"] < current["x"] + current["w"] / 2]}
            checks = [("current", current, slide)]
            for role, others in (("next", later[:1]), ("previous", earlier[-1:])):
                if others and sides[role]:
                    checks.append((role, sides[role][0], others[0]))
                elif others and role == "next":
                    fail("%s: no next slide area shown" % what)
            want_pages = [page_of[s] for _, _, s in checks]
            scores = []
            for role, area, shown_slide in checks:
                page = page_of[shown_slide]
                # Within 5 of 255 on average (the window draws them within
                # 1.5; the nearest other page lies 19 off); a slide with
                # builds equals its page once all are shown:
                # the current one at its last step; a neighbour not at all.
                if role == "current" and taps < facts[slide - 1]["taps"]:
                    continue
                if role != "current" and (facts[shown_slide - 1]["taps"] or taps < facts[slide - 1]["taps"]):
                    continue
                got, score, second = nearest_page(shot, area, pages)
                scores.append("%s %.1f (next %.1f)" % (role, score, second))
                if got != page or score > 5:
                    Image.fromarray(shot.astype(np.uint8)).save(os.path.join(WORK, "capture-%s.png" % name))
                    fail("%s: the %s area shows PDF page %d (difference %.1f), not %d" % (what, role, got, score,
                                                                                       page))
            try:
                slide_captures.compare(what + " on the audience screen", run.shot(1),
                                       slide_captures.render(KELMO, WORK, deck, slide, OUTSIDE, taps=taps,
                                                             external=OUTSIDE), WORK)
            except slide_captures.Failure as failure:
                fail(str(failure))
            previous = label
            print("%s: label %r, notes %r, pages %s, mean differences %s" % (what, label, notes, want_pages,
                                                                          ", ".join(scores) or "-"))
        # Past the last slide: the exit alert; Cancel stays, OK ends.
        for answer in ("Cancel", "OK"):
            if by_click:
                a = run.presenter()[0][0]
                run.xdo("mousemove", str(int(a["x"] + a["w"] / 2)), str(int(a["y"] + a["h"] / 2)), "click", "1")
            else:
                run.xdo("key", "Right")
            run.play.advance(1000)
            run.find("Exit Alert")
            run.find("Do you want to stop presenting slides?")
            x, y = run.find(answer)
            run.xdo("mousemove", str(x), str(y), "click", "1")
            run.play.advance(2500)
            run.shot()
            if answer == "Cancel":
                label = run.presenter()[1]
                if label != str(steps[-1][0]):
                    fail("%s: Cancel left the presenter on %r" % (name, label))
        views = run.views()
        if any(v["type"] == "PresentersModeRootView" for v in views):
            fail("%s: OK left the presenter on show" % name)
        if not any(v["type"] == "ScrollingSlideList" for v in views):
            fail("%s: the editor's strip is not back after OK: %s" % (name, sorted({v["type"] for v in views})))
        print("%s: %d steps, the exit alert, Cancel stays, OK returns to the editor" % (name, len(steps)))
        if run.play.process.poll() is not None:
            fail("%s: kelmo view ended" % name)
    except RuntimeError as error:
        fail("%s: %s" % (name, error))
    finally:
        run.end()


def host_play(display, deck, facts):
    """kelmo play DECK --external-display auto: straight into the presenter
    at the load (no F5), the first slide on the audience screen; Escape
    and "OK" end the show in the editor's screen."""
    run = Run(display, "play", deck, verb="play")
    try:
        views = run.views()
        if not any(v.get("text") == "Loading" for v in views):
            fail("kelmo play: no \"Loading\" at the load: %s" % sorted({v["type"] for v in views}))
        run.play.advance(1500)
        run.shot()
        _, label, notes = run.presenter()
        if label != "1" or notes != facts[0]["notes"]:
            fail("kelmo play: the presenter opened on %r with notes %r" % (label, notes))
        try:
            slide_captures.compare("kelmo play: slide 1 on the audience screen", run.shot(1),
                                   slide_captures.render(KELMO, WORK, deck, 1, OUTSIDE, external=OUTSIDE), WORK)
        except slide_captures.Failure as failure:
            fail(str(failure))
        run.xdo("key", "Escape")
        run.play.advance(1000)
        x, y = run.find("OK")
        run.xdo("mousemove", str(x), str(y), "click", "1")
        run.play.advance(2500)
        run.shot()
        views = run.views()
        if any(v["type"] == "PresentersModeRootView" for v in views) or not any(
                v["type"] == "ScrollingSlideList" for v in views):
            fail("kelmo play: OK did not return to the editor's screen")
        print("kelmo play --external-display auto: the presenter at once, slide 1 outside, OK back to the screen")
    except RuntimeError as error:
        fail("kelmo play: %s" % error)
    finally:
        run.end()


def main():
    libreoffice.skip_unless_available(uno=False)
    odp = os.path.join(WORK, "deck.fodp")
    write_odp(odp)
    pptx = libreoffice.convert([odp], "pptx", os.path.join(WORK, "pptx"))[os.path.abspath(odp)]
    ppt = libreoffice.convert([odp], "ppt", os.path.join(WORK, "ppt"))[os.path.abspath(odp)]
    pdf = libreoffice.convert([pptx], "pdf", os.path.join(WORK, "pdf"))[os.path.abspath(pptx)]
    facts = pptx_facts(pptx)
    print("lxml of LibreOffice's PPTX: %s" % facts)
    if [f["hidden"] for f in facts] != [False, True, False, False, False, False, False]:
        fail("LibreOffice's PPTX hides %s" % [f["hidden"] for f in facts])
    if facts[2]["taps"] != 3 or not facts[4]["fade"] or facts[5]["notes"] != "":
        fail("LibreOffice's PPTX does not hold the deck written: %s" % facts)
    pages = pdf_pages(pdf)
    shown = [i + 1 for i, f in enumerate(facts) if not f["hidden"]]
    if len(pages) != len(shown):
        fail("LibreOffice's PDF has %d pages for %d shown slides" % (len(pages), len(shown)))
    page_of = {slide: page for page, slide in enumerate(shown, start=1)}
    server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT), more_screens=("%dx%dx24" % OUTSIDE,))
    try:
        step_through(display, "pptx", pptx, facts, pages, page_of, by_click=False)
        step_through(display, "ppt", ppt, facts, pages, page_of, by_click=True)
        host_play(display, pptx, facts)
    finally:
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
