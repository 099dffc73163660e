"""The strip's commands of kelmo view under Xvfb, driven with xdotool on
copies of three corpus decks: "+" then the "Title and Content" picture of
master 1 (found by the chooser's geometry: its grey header on screen),
Control+D on slide 2, slide 3 (the copy) hidden from the strip's menu (a
click on the selected thumbnail, then its "Hide" row), slide 1 held 0.8 s and dragged to
position 4, the last slide deleted (Page_Down to it, Delete), Control+S.
Then:
  - kelmo text of the saved deck: the slides in the strip's order, the copy's
    texts its source's, the new slide empty, the hidden flag on slide 3 only;
  - lxml on the saved PPTX (on LibreOffice's PPTX of the saved PPT): the
    p:sldIdLst order gives the same texts, show="0" on slide 3 only, ids
    unique and >= 256, every relationship's target a part of the package
    with a content type, every notes slide pointing back at its own slide,
    and (PPTX) the new slide's layout of type "obj" named "Title and
    Content";
  - LibreOffice's PDF of the saved deck: one page per shown slide, each
    page's pdftotext holding that slide's words;
  - a second open and save (kelmo edit with no operation) changes no byte.

Usage: slide_strip_xvfb.py KELMO CORPUS WORK
"""

import json
import os
import posixpath
import re
import shutil
import subprocess
import sys
import time
import zipfile

from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
DECKS = ["poi/slideshow/themes.pptx", "poi/slideshow/45541_Footer.pptx", "generated/gen-pptx-lo.ppt"]
if os.environ.get("KELMO_STRIP_DECKS"):
    DECKS = os.environ["KELMO_STRIP_DECKS"].split(",")
WIDTH, HEIGHT = 1024, 768
SLOW = float(os.environ.get("KELMO_STRIP_PAUSE", "1.0"))
P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PR = "{http://schemas.openxmlformats.org/package/2006/relationships}"
CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], env=dict(os.environ, DISPLAY=display), check=True,
                   timeout=30)


def shot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)
    return Image.open(path).convert("RGB")


def texts_of(deck):
    data = json.loads(subprocess.run([KELMO, "text", "--json", deck], capture_output=True, text=True,
                                     check=True).stdout)
    slides = []
    for slide in data.get("slides", []):
        words = [p for shape in slide.get("shapes", []) for p in shape.get("paragraphs", []) if p.strip()]
        slides.append({"hidden": slide.get("hidden", False), "texts": words})
    return slides


def title_and_content_index(deck):
    dump = subprocess.run([KELMO, "dump", deck, "slides"], capture_output=True, text=True, check=True).stdout
    usable = []
    masters = 0
    for line in dump.splitlines():
        if line.startswith("master "):
            masters += 1
            if masters > 1:
                break
        found = re.match(r"\s+layout \d+ type=(\d+) name=\"([^\"]*)\" usable=1", line)
        if found and masters == 1:
            usable.append((int(found.group(1)), found.group(2)))
    for index, (kind, _) in enumerate(usable):
        if kind == 10:
            return index, usable[index][1]
    fail("%s: master 1 has no usable layout of type 10" % deck)


def find_chooser(image):
    """The chooser's top left: the first header band of grey 217 on screen."""
    pixels = image.load()
    grey = lambda p: all(abs(c - 217) <= 3 for c in p)  # noqa: E731
    white = lambda p: all(c >= 250 for c in p)  # noqa: E731
    for y in range(1, HEIGHT - 34):
        for x in range(1, WIDTH - 320):
            if grey(pixels[x, y]) and grey(pixels[x + 15, y]) and grey(pixels[x + 300, y]) and grey(
                    pixels[x + 300, y + 25]) and grey(pixels[x + 5, y + 25]) and not grey(pixels[x - 1, y]) \
                    and not grey(pixels[x, y - 1]) and white(pixels[x + 5, y + 32]) and white(pixels[x + 300, y + 32]):
                return x, y
    return None


def package_checks(name, pptx, expected, new_index, layout_name, exact=True):
    """lxml on a saved (or LibreOffice-converted) PPTX."""
    with zipfile.ZipFile(pptx) as package:
        names = set(package.namelist())
        types = etree.fromstring(package.read("[Content_Types].xml"))
        defaults = {d.get("Extension").lower() for d in types.iter(CT + "Default")}
        overrides = {o.get("PartName") for o in types.iter(CT + "Override")}
        for part in names:
            if part.endswith("/") or part == "[Content_Types].xml":
                continue
            if "/" + part not in overrides and part.rsplit(".", 1)[-1].lower() not in defaults:
                fail("%s: part %s has no content type" % (name, part))

        def relationships(part):
            folder, base = posixpath.split(part)
            rels = posixpath.join(folder, "_rels", base + ".rels")
            if rels not in names:
                return {}
            out = {}
            for rel in etree.fromstring(package.read(rels)).iter(PR + "Relationship"):
                if rel.get("TargetMode") == "External":
                    continue
                target = posixpath.normpath(posixpath.join(folder, rel.get("Target")))
                if target not in names:
                    fail("%s: %s's relationship %s targets %s, which is not there" % (name, part, rel.get("Id"),
                                                                                       target))
                out[rel.get("Id")] = (rel.get("Type").rsplit("/", 1)[-1], target)
            return out

        for part in sorted(names):
            if part.endswith(".xml") and "_rels" not in part:
                relationships(part)
        main = etree.fromstring(package.read("ppt/presentation.xml"))
        main_rels = relationships("ppt/presentation.xml")
        ids = [s.get("id") for s in main.iter(P + "sldId")]
        if len(set(ids)) != len(ids) or any(int(i) < 256 for i in ids):
            fail("%s: slide ids %s are not unique and >= 256" % (name, ids))
        parts = [main_rels[s.get(R + "id")][1] for s in main.iter(P + "sldId")]
        if len(parts) != len(expected):
            fail("%s: %d slides in p:sldIdLst, the strip had %d" % (name, len(parts), len(expected)))
        for index, part in enumerate(parts):
            root = etree.fromstring(package.read(part))
            words = [t.text or "" for t in root.iter(A + "t")]
            # White space aside (kelmo text leaves out blank paragraphs).
            joined = re.sub(r"\s+", "", "".join(words))
            want = re.sub(r"\s+", "", "".join(expected[index]["texts"]))
            # LibreOffice's conversion may add its own fields: each of the
            # slide's texts is looked for there.
            found = joined == want if exact else all(
                re.sub(r"\s+", "", t) in joined for t in expected[index]["texts"])
            if not found:
                fail("%s: slide %d (%s) reads %r, the strip's slide %r" % (name, index + 1, part, joined[:200],
                                                                          want[:200]))
            hidden = root.get("show") == "0"
            if hidden != expected[index]["hidden"]:
                fail("%s: slide %d's show flag is %s" % (name, index + 1, root.get("show")))
            rels = relationships(part)
            for kind, target in rels.values():
                if kind == "notesSlide":
                    back = [t for k, t in relationships(target).values() if k == "slide"]
                    if back != [part]:
                        fail("%s: the notes slide %s of %s points at %s" % (name, target, part, back))
            if index == new_index and layout_name:
                layouts = [t for k, t in rels.values() if k == "slideLayout"]
                if len(layouts) != 1:
                    fail("%s: the new slide has %d layouts" % (name, len(layouts)))
                layout = etree.fromstring(package.read(layouts[0]))
                csld = layout.find(P + "cSld")
                if layout.get("type") != "obj" or csld is None or csld.get("name") != layout_name:
                    fail("%s: the new slide's layout is %s %r" % (name, layout.get("type"),
                                                                 csld.get("name") if csld is not None else None))


def ppt_persist_checks(name, ppt, expected):
    """olefile on the saved PPT, the records walked as ppt_walk walks them:
    the document container the newest user edit names holds the slide list
    (instance 0), one SlidePersistAtom per slide in the strip's order, each
    persist id unique and resolving through the persist directories to a
    Slide container whose SlideAtom's hidden flag is the strip's."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
    import struct
    try:
        from ppt_walk import header, walk
    except ImportError as missing:
        print("%s: no %s: the PPT's persist entries are not read" % (name, missing.name))
        return

    details = {}
    walk(ppt, None, details)
    doc, directory = details["document"], details["directory"]
    newest = details["edits"][0][1]
    document_at = directory.get(newest[6])
    if document_at is None or header(doc, document_at)[2] != 0x03E8:
        fail("%s: olefile: the user edit names no document container" % name)

    def children(at):
        end = at + 8 + header(doc, at)[3]
        p = at + 8
        while p + 8 <= end:
            ver, instance, kind, length = header(doc, p)
            yield p, ver, instance, kind, length
            p += 8 + length

    persists = []
    for at, _, instance, kind, _ in children(document_at):
        if kind == 0x0FF0 and instance == 0:
            persists = [struct.unpack_from("<I", doc, p + 8)[0] for p, _, _, k, _ in children(at) if k == 0x03F3]
    if len(persists) != len(expected) or len(set(persists)) != len(persists):
        fail("%s: olefile: %d slide persist entries %r for %d slides" % (name, len(persists), persists,
                                                                           len(expected)))
    for slot, persist in enumerate(persists):
        at = directory.get(persist)
        if at is None or header(doc, at)[2] != 0x03EE:
            fail("%s: olefile: slide %d's persist id %d reaches no Slide record" % (name, slot + 1, persist))
        atoms = [p for p, _, _, k, _ in children(at) if k == 0x03EF]
        if not atoms:
            fail("%s: olefile: slide %d has no SlideAtom" % (name, slot + 1))
        # The slide's SlideShowSlideInfoAtom: slide time and sound (4 bytes
        # each), effect direction and type (1 each), then the flags, whose
        # 0x0004 is fHidden; a slide without one is shown.
        info = [p for p, _, _, k, _ in children(at) if k == 0x03F9]
        hidden = bool(info) and bool(struct.unpack_from("<H", doc, info[0] + 8 + 10)[0] & 0x0004)
        if hidden != expected[slot]["hidden"]:
            fail("%s: olefile: slide %d hidden=%s, the strip had %s" % (name, slot + 1, hidden,
                                                                      expected[slot]["hidden"]))
    print("%s: olefile: %d slide persist entries, each a Slide record, hidden flags as the strip's" % (
        name, len(persists)))


def pdf_words(pdf):
    """The PDF's text, white space out and case aside."""
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return re.sub(r"\s+", "", text).lower()


def pdf_checks(name, pdf, expected, drawn):
    shown = [slide for slide in expected if not slide["hidden"]]
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    if pages != len(shown):
        fail("%s: LibreOffice's PDF has %d pages, %d slides are shown" % (name, pages, len(shown)))
    for index, slide in enumerate(shown):
        text = subprocess.run(["pdftotext", "-f", str(index + 1), "-l", str(index + 1), pdf, "-"],
                              capture_output=True, text=True, check=True).stdout
        # Case aside: a title drawn in capitals reads in capitals.
        flat = re.sub(r"\s+", "", text).lower()
        for words in slide["texts"]:
            # Words LibreOffice fills in (fields) may differ: the longest
            # plain words of each paragraph are looked for.
            for word in re.findall(r"[A-Za-z]{5,}", words)[:3]:
                # drawn: LibreOffice's PDF of the corpus deck, where a word
                # it does not draw whole (a table cell a letter a line) is
                # not looked for.
                if word.lower() in drawn and word.lower() not in flat:
                    fail("%s: PDF page %d lacks %r of its slide" % (name, index + 1, word))


def one_deck(name, display):
    source = os.path.join(CORPUS, name)
    deck = os.path.join(WORK, os.path.basename(name))
    shutil.copyfile(source, deck)
    out = os.path.join(WORK, "saved-" + os.path.basename(name))
    first = os.path.join(WORK, "page1.png")
    subprocess.run([KELMO, "convert", "--screen", "--page", "1", deck, first], check=True, timeout=300)
    page = Image.open(first)
    ratio = page.height / page.width
    step = 100 * ratio + 30
    original = texts_of(deck)
    count = len(original)
    layout_index, layout_name = title_and_content_index(deck)
    centre = lambda i: (70, int(30 + step * i + 50 * ratio))  # noqa: E731
    view = subprocess.Popen([KELMO, "view", deck, "-o", out], env=dict(os.environ, DISPLAY=display),
                            stderr=subprocess.PIPE, text=True, errors="replace")
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                       env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
        time.sleep(4 * SLOW + 2)
        # "+" at the strip's end, then the chooser's picture.
        xdo(display, "mousemove", 70, HEIGHT - 20, "click", 1)
        time.sleep(2 * SLOW)
        at = find_chooser(shot(display, os.path.join(WORK, "chooser.png")))
        if not at:
            fail("%s: no chooser on screen after +" % name)
        column, row = layout_index % 2, layout_index // 2
        xdo(display, "mousemove", at[0] + column * 160 + 80, at[1] + 30 + row * 140 + 67, "click", 1)
        time.sleep(2 * SLOW)
        order = list(range(count)) + ["new"]
        # Slide 2 selected, Control+D: the copy's texts are its source's in
        # every reader below.
        xdo(display, "mousemove", *centre(1))
        xdo(display, "click", 1)
        time.sleep(SLOW)
        xdo(display, "key", "ctrl+d")
        time.sleep(3 * SLOW)
        order.insert(2, order[1])
        # Slide 3 (the copy, selected by Control+D): a click on it shows the
        # strip's menu beside it (a click first selects it when it is not
        # the selection); its "Hide" row.
        menu_y = 30 + step * 2
        list_at = (124 + 40, int(menu_y + 13))
        for attempt in range(2):
            xdo(display, "mousemove", *centre(2))
            xdo(display, "click", 1)
            time.sleep(SLOW + 0.5)
            menu = shot(display, os.path.join(WORK, "menu-" + os.path.basename(name) + ".png"))
            if all(abs(c - 51) <= 4 for c in menu.getpixel(list_at)):
                break
        else:
            fail("%s: no strip menu beside slide 3" % name)
        xdo(display, "mousemove", list_at[0], int(menu_y + 26 * 2 + 13), "click", 1)
        time.sleep(SLOW)
        # Slide 1 held and dragged three places.
        x, y = centre(0)
        xdo(display, "mousemove", x, y, "mousedown", 1)
        time.sleep(0.8 + SLOW)
        for k in range(1, 13):
            xdo(display, "mousemove", x, int(y + step * 3 * k / 12))
            time.sleep(0.15 + SLOW / 4)
        time.sleep(SLOW)
        xdo(display, "mouseup", 1)
        time.sleep(2 * SLOW)
        moved = order.pop(0)
        order.insert(3, moved)
        # The hidden slide moved up one place when slide 1 left.
        hidden_slot = 1
        flags = [False] * len(order)
        flags[hidden_slot] = True
        # The deck's own last slide (the new one, last of all, is kept for
        # its layout's check): Page_Down to the end, Page_Up, Delete.
        xdo(display, "mousemove", *centre(0))
        xdo(display, "click", 1)
        time.sleep(SLOW)
        for _ in range(len(order) + 2):
            xdo(display, "key", "Next")
        xdo(display, "key", "Prior")
        time.sleep(SLOW)
        xdo(display, "key", "Delete")
        time.sleep(2 * SLOW)
        order.pop(len(order) - 2)
        flags.pop(len(flags) - 2)
        xdo(display, "key", "ctrl+s")
        time.sleep(4 * SLOW)
        if not os.path.exists(out):
            fail("%s: Control+S saved nothing" % name)
    finally:
        view.terminate()
        try:
            _, err = view.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            view.kill()
            err = ""
    expected = []
    for slot, source_index in enumerate(order):
        texts = [] if source_index == "new" else original[source_index]["texts"]
        expected.append({"hidden": flags[slot], "texts": texts})
    new_index = order.index("new")
    ours = texts_of(out)
    if [s["texts"] for s in ours] != [s["texts"] for s in expected]:
        fail("%s: kelmo text of the saved deck reads %r, the strip had %r" % (
            name, [s["texts"][:1] for s in ours], [s["texts"][:1] for s in expected]))
    if [s["hidden"] for s in ours] != flags:
        fail("%s: hidden flags %r, expected %r" % (name, [s["hidden"] for s in ours], flags))
    print("%s: kelmo reads the strip's order, flags and texts" % name)
    again = os.path.join(WORK, "again-" + os.path.basename(name))
    subprocess.run([KELMO, "edit", out, "-o", again], check=True, timeout=300)
    with open(out, "rb") as a, open(again, "rb") as b:
        if a.read() != b.read():
            fail("%s: a second open and save changed the file" % name)
    return out, expected, new_index, layout_name


def main():
    libreoffice.skip_unless_available(uno=False)
    server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT))
    results = []
    try:
        for name in DECKS:
            results.append((name,) + one_deck(name, display))
    finally:
        server.terminate()
        server.wait(timeout=30)
    for name, out, expected, new_index, layout_name in results:
        if out.endswith(".pptx"):
            package_checks(name, out, expected, new_index, layout_name)
        else:
            ppt_persist_checks(name, out, expected)
            converted = libreoffice.convert([out], "pptx", os.path.join(WORK, "lo-pptx"))
            package_checks(name, converted[os.path.abspath(out)], expected, new_index, None, exact=False)
        source = os.path.join(WORK, os.path.basename(name))
        pdf = libreoffice.convert([out, source], "pdf", os.path.join(WORK, "lo-pdf-" + os.path.basename(out)))
        pdf_checks(name, pdf[os.path.abspath(out)], expected, pdf_words(pdf[os.path.abspath(source)]))
        print("ok %s" % name)


main()
