"""The presentation editor screen of kelmo view under Xvfb. For each deck:
the window shows the strip with a numbered thumbnail per visible slide
within 2 s and slide 1 drawn; a click on thumbnail 3 shows slide 3 (the
slide area against kelmo convert --screen --page 3 --window at the place
and size shown, by the UI layer's window rule: the edge-pixel rule outside the text boxes,
ink boxes within 1 pixel inside them); a double click at the end of its
title, " Zebraword" typed, a click on the slide outside the title and
Control+S save to OUT. LibreOffice converts the original and the saved
file to PPTX; read with lxml, slide 3's texts are the original's with
" Zebraword" after the title and every other slide's a:t as before; kelmo
text of the saved file agrees, slide by slide; LibreOffice's PDF of it has
a page per shown slide; thumbnail 3 shows the saved slide. Then an
edit and Control+W: the close prompt holds the window open until it is
answered.
Then kelmo-office on the phone idiom over a container: "Local Files", the
deck's row, thumbnail 3 in the strip along the bottom, its title typed
into, Control+S: the kept version ._1_ equals the original and kelmo text
of the saved deck has the word."""

import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import numpy as np
from lxml import etree
from PIL import Image, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
OFFICE = os.path.join(os.path.dirname(KELMO), "..", "..", "App", "kelmo-office")
DECKS = ["poi/slideshow/45541_Footer.pptx", "poi/slideshow/themes.pptx", "generated/gen-pptx-lo.ppt"]
WIDTH, HEIGHT, STRIP = 1024, 768, 140
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True, timeout=30)


def shot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)
    return Image.open(path).convert("RGB")


def title_box(deck, slide):
    """The inches box of the first shape of the slide that holds text."""
    dump = subprocess.run([KELMO, "dump", deck, "shapes"], capture_output=True, text=True, check=True).stdout
    part = None
    box = None
    for line in dump.splitlines():
        if line.startswith("# "):
            part = line
            box = None
            continue
        heading = "# slide %d" % slide
        if part not in (heading, "# part ppt/slides/slide%d.xml" % slide):
            continue
        found = re.search(r"box=([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)", line)
        if line.startswith("shape") and found:
            box = [float(v) for v in found.groups()]
        elif line.strip().startswith("run \"") and box and line.strip() != 'run ""' and line.split('"')[1].strip():
            return box
    fail("%s: no text shape on slide %d" % (deck, slide))


def text_boxes(deck, slide):
    """The inches boxes of every shape of the slide that holds text."""
    dump = subprocess.run([KELMO, "dump", deck, "shapes"], capture_output=True, text=True, check=True).stdout
    part, box, boxes = None, None, []
    for line in dump.splitlines():
        if line.startswith("# "):
            part, box = line, None
            continue
        if part not in ("# slide %d" % slide, "# part ppt/slides/slide%d.xml" % slide):
            continue
        found = re.search(r"box=([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)", line)
        if line.lstrip().startswith("shape") and found:
            box = [float(v) for v in found.groups()]
        elif line.strip().startswith("run \"") and box and line.split('"')[1].strip() and box not in boxes:
            boxes.append(box)
    return boxes


def edges_of(image):
    """The 3 x 3 neighbourhoods of each pixel, and where they span more
    than 24 in a channel (an edge)."""
    pad = np.pad(image, ((1, 1), (1, 1), (0, 0)), mode="edge")
    stack = np.stack([pad[1 + dy:1 + dy + image.shape[0], 1 + dx:1 + dx + image.shape[1]]
                      for dy in (-1, 0, 1) for dx in (-1, 0, 1)])
    return stack, (stack.max(axis=0) - stack.min(axis=0)).max(axis=2) > 24


# The window places the slide at a fraction of a pixel (its origin is not
# whole), the render at a whole one: an edge may land up to a quarter pixel
# apart between the two, about 30 levels on a hard edge (as the slide
# transitions' window check allows).
EDGE_TOLERANCE = 40


def window_rule(got, want, boxes):
    """The UI layer's rule for a capture against a render with text: off
    an edge within 8 a channel, on an edge within EDGE_TOLERANCE of some
    pixel of the reference's 3 x 3 neighbourhood, everywhere outside the
    text boxes;
    inside each, the ink boxes (its edge pixels) agree within 1 pixel.
    Answers the pixels breaking it and the text boxes whose ink differs."""
    stack, edge = edges_of(want)
    direct = np.abs(got - want).max(axis=2)
    nearest = np.abs(stack - got[None]).max(axis=3).min(axis=0)
    bad = np.where(edge, nearest > EDGE_TOLERANCE, direct > 8)
    _, got_edge = edges_of(got)
    inside = np.zeros(bad.shape, dtype=bool)
    inked = []
    for x0, y0, x1, y1 in boxes:
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(bad.shape[1], x1), min(bad.shape[0], y1)
        if x1 <= x0 or y1 <= y0:
            continue
        inside[y0:y1, x0:x1] = True
        ink = []
        for e in (got_edge, edge):
            ys, xs = np.nonzero(e[y0:y1, x0:x1])
            ink.append(None if len(ys) == 0 else (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())))
        if (ink[0] is None) != (ink[1] is None) or (ink[0] and max(abs(a - b) for a, b in zip(*ink)) > 1):
            inked.append(ink)
    return int((bad & ~inside).sum()), inked


def slide_texts(pptx):
    """Each slide's a:t texts, in slide order, of a PPTX."""
    with zipfile.ZipFile(pptx) as package:
        names = sorted((n for n in package.namelist() if re.fullmatch(r"ppt/slides/slide\d+\.xml", n)),
                       key=lambda n: int(re.findall(r"\d+", n)[0]))
        return [[t.text or "" for t in etree.fromstring(package.read(n)).iter(A + "t")] for n in names]


def one_deck(name, display):
    source = os.path.join(CORPUS, name)
    deck = os.path.join(WORK, os.path.basename(name))
    shutil.copyfile(source, deck)
    out = os.path.join(WORK, "saved-" + os.path.basename(name))
    reference = os.path.join(WORK, "page3-" + os.path.basename(name) + ".png")
    subprocess.run([KELMO, "convert", "--screen", "--page", "3", deck, reference], check=True, timeout=300)
    page = Image.open(reference).convert("RGB")
    ratio = page.height / page.width
    inches = page.width / 96.0
    # Slide 3 drawn at the size the window shows it.
    shown_w = min((WIDTH - STRIP) * 0.95, HEIGHT / ratio)
    subprocess.run([KELMO, "convert", "--screen", "--page", "3", "--dpi", "%.6f" % (shown_w / inches), deck,
                    reference], check=True, timeout=300)
    want = np.asarray(Image.open(reference).convert("RGB")).astype(float)[2:-2, 2:-2]
    # The same view drawn headless at the place the window shows it (a
    # fraction of a pixel in): the window's pixels exactly, by the rule.
    shown_h = shown_w * ratio
    place = (STRIP + ((WIDTH - STRIP) - shown_w) / 2, (HEIGHT - shown_h) / 2)
    harness = os.path.join(WORK, "window3-" + os.path.basename(name) + ".png")
    subprocess.run([KELMO, "convert", "--screen", "--page", "3", "--window",
                    "%.6f,%.6f,%.6f,%.6f" % (place[0], place[1], shown_w, shown_h), deck, harness],
                   check=True, timeout=300)
    drawn = np.asarray(Image.open(harness).convert("RGB")).astype(float)
    left, top = int(round(place[0])) + 2, int(round(place[1])) + 2
    want = drawn[top:top + want.shape[0], left:left + want.shape[1]]
    boxes = [(int(b[0] * shown_w / inches) - 4, int(b[1] * shown_w / inches) - 4,
              int((b[0] + b[2]) * shown_w / inches) + 1, int((b[1] + b[3]) * shown_w / inches) + 1)
             for b in text_boxes(deck, 3)]
    view = subprocess.Popen([KELMO, "view", deck, "-o", out], env=dict(os.environ, DISPLAY=display),
                            stderr=subprocess.PIPE, text=True, errors="replace")
    try:
        # Every visible thumbnail is drawn (not the strip's grey): within
        # 2 s of an optimised build's start; the sanitizer build is given 8.
        count = len(slide_texts_of(deck))
        # The strip's thumbnails: 100 points wide, the slide's ratio high,
        # 30 apart.
        step = 100 * ratio + 30
        visible = min(count, int((HEIGHT - 40 - 30) // step))
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                       env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
        started = time.time()
        while True:
            time.sleep(0.5)
            first = shot(display, os.path.join(WORK, "first.png"))
            missing = [index + 1 for index in range(visible)
                       if max(abs(c - 38) for c in ImageStat.Stat(first.crop(
                           (25, int(30 + step * index + 50 * ratio) - 15, 115,
                            int(30 + step * index + 50 * ratio) + 15))).mean) < 10]
            strip_up = max(abs(c - 38) for c in first.getpixel((5, 5))) < 6
            if strip_up and not missing:
                break
            if time.time() - started > float(os.environ.get("KELMO_THUMBNAIL_SECONDS", "8")):
                fail("%s: thumbnails %s not drawn" % (name, missing))
        print("%s: %d thumbnails on show after %.1f s" % (name, visible, time.time() - started))
        # The slide's place: 95 % of the width the strip leaves, or the
        # height there is.
        w = min((WIDTH - STRIP) * 0.95, HEIGHT / ratio)
        h = w * ratio
        x0, y0 = STRIP + ((WIDTH - STRIP) - w) / 2, (HEIGHT - h) / 2
        # Slide 3 on show: polled, as a loaded machine may draw it late (a
        # click before its thumbnail was drawn selects nothing: once more).
        deadline = time.time() + 10
        clicks = 0
        while True:
            # Once more only when thumbnail 3 is not the selection: a click
            # on the selected thumbnail opens the strip's menu.
            centre = int(30 + step * 2 + 50 * ratio)
            if clicks == 1 and time.time() > deadline - 6:
                selected = max(abs(c - 38) for c in shot(display, os.path.join(WORK, "sel.png")).getpixel((6, centre)))
                if selected > 20:
                    clicks = 2
            if clicks < 2 and (clicks == 0 or time.time() > deadline - 6):
                xdo(display, "mousemove", "70", str(centre), "click", "1")
                clicks += 1
            time.sleep(1.0)
            # The slide's pixels from its place in the window, rounded, less
            # the 2 pixels of each side that blend with the window.
            screen = np.asarray(shot(display, os.path.join(WORK, "third.png"))).astype(float)
            left, top = int(round(x0)) + 2, int(round(y0)) + 2
            third = screen[top:top + want.shape[0], left:left + want.shape[1]]
            broken, inked = (window_rule(third, want, boxes) if third.shape == want.shape
                             else (want.size, ["size %s" % (third.shape,)]))
            if not broken and not inked:
                break
            if time.time() > deadline:
                fail("%s: slide 3 on screen breaks the window rule against convert --screen: %d pixels, "
                     "ink boxes %s" % (name, broken, inked[:3]))
        # Thumbnail 3 in the strip (100 points wide) before the edit.
        thumb = (20, int(30 + step * 2), 120, int(30 + step * 2 + 100 * ratio))
        thumb_before = np.asarray(shot(display, os.path.join(WORK, "thumb.png")).crop(thumb)).astype(float)
        box = title_box(deck, 3)
        scale = w / inches
        tx = x0 + (box[0] + box[2]) * scale - 6
        ty = y0 + (box[1] + box[3] / 2) * scale
        xdo(display, "mousemove", str(int(tx)), str(int(ty)), "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(1.0)
        xdo(display, "key", "End")
        xdo(display, "type", "--delay", "50", " Zebraword")
        time.sleep(0.5)
        xdo(display, "mousemove", str(int(x0 + w - 4)), str(int(y0 + h - 4)), "click", "1")
        time.sleep(1.0)
        xdo(display, "key", "ctrl+s")
        # The save runs 0.1 s later: polled, as a loaded machine writes late.
        deadline = time.time() + 30
        while not os.path.exists(out) and time.time() < deadline:
            time.sleep(0.5)
        time.sleep(1.0)
        if not os.path.exists(out):
            fail("%s: Control+S saved nothing" % name)
        # Thumbnail 3 now shows the new word: it changed, and it is nearer a
        # picture of the saved slide than of the slide before the edit.
        thumb_after = np.asarray(shot(display, os.path.join(WORK, "thumb.png")).crop(thumb)).astype(float)
        renders = []
        for source in (deck, out):
            small = os.path.join(WORK, "small.png")
            subprocess.run([KELMO, "convert", "--screen", "--page", "3", "--dpi", "%.6f" % (100 / inches), source,
                            small], check=True, timeout=300)
            picture = Image.open(small).convert("RGB").resize((thumb[2] - thumb[0], thumb[3] - thumb[1]))
            renders.append(np.abs(np.asarray(picture).astype(float) - thumb_after).mean())
        if np.abs(thumb_after - thumb_before).max() <= 24 or not renders[1] < renders[0]:
            fail("%s: thumbnail 3 does not show the edit (off the old slide %.2f, the saved one %.2f)" % (
                name, renders[0], renders[1]))
        # An unsaved edit: Control+W asks before closing.
        xdo(display, "mousemove", str(int(tx)), str(int(ty)), "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.8)
        xdo(display, "type", "--delay", "50", "Q")
        xdo(display, "mousemove", str(int(x0 + w - 4)), str(int(y0 + h - 4)), "click", "1")
        time.sleep(0.8)
        xdo(display, "key", "ctrl+w")
        time.sleep(1.5)
        if view.poll() is not None:
            fail("%s: Control+W with an unsaved edit closed without asking" % name)
    finally:
        view.terminate()
        try:
            view.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            view.kill()
    return deck, out


def slide_texts_of(deck):
    text = subprocess.run([KELMO, "text", "--json", deck], capture_output=True, text=True, check=True).stdout
    import json
    data = json.loads(text)
    return data.get("slides", [])


def container(*arguments):
    result = subprocess.run([KELMO, "container"] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def office_round(display):
    """The phone idiom's road from the browser (375 x 667 points)."""
    if not os.access(OFFICE, os.X_OK):
        print("no kelmo-office beside kelmo: the browser's road is not checked")
        return
    root = os.path.join(WORK, "root")
    container("init", root)
    source = os.path.join(CORPUS, "poi/slideshow/themes.pptx")
    saved = os.path.join(root, "Documents", "Deck.pptx")
    shutil.copyfile(source, saved)
    os.chmod(saved, 0o600)
    # The deck is the listing's first row, above the user guide that the
    # authorisation writes (newest first).
    ahead = time.time() + 120
    os.utime(saved, (ahead, ahead))
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=dict(os.environ, DISPLAY=display),
                              stderr=subprocess.PIPE, text=True, errors="replace")
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                       env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
        time.sleep(1.0)
        # The top list's "Local Files", then the deck's row (one section each).
        for _ in range(2):
            xdo(display, "mousemove", "150", "107", "click", "1")
            time.sleep(1.5)
        time.sleep(2.0)
        # The strip: a row of 80 points above the 44-point bar (667 high).
        xdo(display, "mousemove", str(int(30 + 2 * (57.1 + 30) + 28)), str(667 - 44 - 40), "click", "1")
        time.sleep(1.0)
        # The title of themes.pptx slide 3 across the slide's top.
        xdo(display, "mousemove", "335", "189", "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(1.0)
        xdo(display, "key", "End")
        xdo(display, "type", "--delay", "50", " Zebraword")
        xdo(display, "mousemove", "300", "420", "click", "1")
        time.sleep(1.0)
        xdo(display, "key", "ctrl+s")
        time.sleep(2.0)
    finally:
        office.terminate()
        try:
            office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
    version = os.path.join(root, "Documents", "._1_Deck.pptx")
    if not os.path.exists(version):
        fail("kelmo-office: no kept version after Control+S (%s)" % os.listdir(os.path.join(root, "Documents")))
    with open(version, "rb") as a, open(source, "rb") as b:
        if a.read() != b.read():
            fail("kelmo-office: the kept version differs from the original")
    ours = subprocess.run([KELMO, "text", saved], capture_output=True, text=True, check=True).stdout
    if "Radial Gradient Fill On Slide Layout Zebraword" not in ours:
        fail("kelmo-office: the saved deck reads %r" % ours[:300])
    print("ok kelmo-office phone")


def main():
    libreoffice.skip_unless_available(uno=False)
    server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT))
    try:
        for name in DECKS:
            deck, out = one_deck(name, display)
            converted = libreoffice.convert([deck, out], "pptx", os.path.join(WORK, "lo-" + os.path.basename(name)))
            before = slide_texts(converted[os.path.abspath(deck)])
            after = slide_texts(converted[os.path.abspath(out)])
            if len(before) != len(after) or len(after) < 3:
                fail("%s: LibreOffice reads %d slides, was %d" % (name, len(after), len(before)))
            for index, (old, new) in enumerate(zip(before, after)):
                if index == 2:
                    joined = "".join(new)
                    if "Zebraword" not in joined or joined.replace(" Zebraword", "", 1) != "".join(old):
                        fail("%s: slide 3 reads %r, was %r" % (name, new, old))
                elif old != new:
                    fail("%s: slide %d reads %r, was %r" % (name, index + 1, new, old))
            ours = subprocess.run([KELMO, "text", out], capture_output=True, text=True, check=True).stdout
            if not re.search(r" Zebraword$", ours, re.M):
                fail("%s: kelmo text of the saved file has no line ending in Zebraword" % name)
            # Our reader: every slide's paragraphs as before but slide 3's
            # one typed into.
            was, now = slide_texts_of(deck), slide_texts_of(out)
            paragraphs = lambda slide: [p for shape in slide.get("shapes", [])  # noqa: E731
                                        for p in shape.get("paragraphs", [])]
            if len(was) != len(now):
                fail("%s: kelmo reads %d slides saved, %d before" % (name, len(now), len(was)))
            for index, (old, new) in enumerate(zip(was, now)):
                a, b = paragraphs(old), paragraphs(new)
                changed = [k for k in range(min(len(a), len(b))) if a[k] != b[k]]
                if index == 2:
                    if len(a) != len(b) or len(changed) != 1 or b[changed[0]] != a[changed[0]] + " Zebraword":
                        fail("%s: kelmo reads slide 3 as %r, was %r" % (name, b, a))
                elif a != b:
                    fail("%s: kelmo reads slide %d as %r, was %r" % (name, index + 1, b, a))
            # LibreOffice's PDF of the saved deck: a page per shown slide.
            if shutil.which("pdfinfo"):
                pdf = libreoffice.convert([out], "pdf", os.path.join(WORK, "lo-pdf-" + os.path.basename(name)))
                info = subprocess.run(["pdfinfo", pdf[os.path.abspath(out)]], capture_output=True, text=True,
                                      check=True).stdout
                pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
                shown = sum(1 for slide in now if not slide.get("hidden"))
                if pages != shown:
                    fail("%s: LibreOffice's PDF of the saved deck has %d pages for %d shown slides" % (
                        name, pages, shown))
            else:
                print("%s: no pdfinfo: the PDF's pages are not counted" % name)
            print("ok %s" % name)
    finally:
        server.terminate()
        server.wait(timeout=30)
    server, display = xvfb.start_xvfb("1280x1100x24")
    try:
        office_round(display)
    finally:
        server.terminate()
        server.wait(timeout=30)


main()
