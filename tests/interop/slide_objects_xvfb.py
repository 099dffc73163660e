"""A slide dressed in kelmo-office's window under Xvfb (the pad, one app
for both decks, each opened from the Documents listing), driven with
xdotool on copies of a PPTX and a PPT of the corpus, slide 2:
  - the insert button, Shapes, the ellipse; the Format button (the new
    ellipse is selected), Style Options, the green swatch's lightest
    shade, Border, the width slider dragged to 3 pt, Color, the red
    swatch's top;
  - the insert button, Media, the container's Pictures, a 2,000 x 1,500
    PNG; the Format button (the picture is selected), Arrange, one step
    back (behind the ellipse);
  - a right click on the empty slide, "Set background", Color, the blue
    swatch's top; Control+S (kept as the dressed deck);
  - "Set background" again, Image, the same picture; Control+S; then
    Color, "No Fill" on the chooser's last page; Control+S; Control+Z,
    Control+S (the background picture's file again); Control+W.
Then, on our saved files and LibreOffice's PPTX of each (lxml, PIL): the
ellipse at the centre a quarter of the slide wide, filled 70CE72, its
line 38100 EMU FF0000; the picture half the slide wide with its aspect,
500 pixels in its media part, before the ellipse in p:spTree; p:bg solid
43C8FF; every other shape of the slide where the source has it; the
background picture's blip 500 pixels wide; after "No Fill" no p:bg.
olefile: the PPT's "Pictures" stream holds the 500-pixel PNG. LibreOffice's
PDF of each dressed deck against its PDF of a deck lxml writes with the
same objects and background: mean difference of slide 2 under 0.03.

The fill chooser offers swatches, not typed colours: the green, red and
blue picked are the swatches' start colours.

Usage: slide_objects_xvfb.py OFFICE KELMO CORPUS WORK
"""

import copy
import io
import os
import shutil
import subprocess
import sys
import zipfile

from lxml import etree
from PIL import Image, ImageChops, ImageDraw, ImageStat

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import slide_objects_peers  # noqa: E402
import xvfb  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
ROOT = os.path.join(WORK, "root")
DOCUMENTS = os.path.join(ROOT, "Documents")
DECKS = [("generated/gen-pptx-lo-shapes.pptx", "Dress1"), ("generated/gen-pptx-lo.ppt", "Dress2")]
GREEN, RED, BLUE = "70CE72", "FF0000", "43C8FF"
NS = slide_objects_peers.NS
EMU_PER_POINT = 12700


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Window:
    def __init__(self, display, tree):
        self.display, self.tree = display, tree

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=dict(os.environ, DISPLAY=self.display),
                       check=True, timeout=60)

    def views(self, kind=None):
        return [v for v in xvfb.shown_views(self.tree) if kind is None or v["type"] == kind]

    def still(self):
        xvfb.wait_still(self.display, timeout=120, interval=0.25)

    def click(self, x, y, button=1):
        self.still()
        self.xdo("mousemove", int(x), int(y), "click", button)

    def centre(self, view):
        return view["x"] + view["w"] / 2, view["y"] + view["h"] / 2

    def tap(self, text=None, kind=None):
        self.still()
        x, y = xvfb.find_view(self.tree, text, kind)
        self.xdo("mousemove", x, y, "click", 1)

    def wait(self, condition, what, timeout=120):
        if not xvfb.wait_until(condition, timeout=timeout):
            fail(what)

    def last(self, kind, what):
        self.wait(lambda: self.views(kind), what)
        return self.views(kind)[-1]

    def segment(self, index, count):
        """Segment INDEX of the topmost segmented control of COUNT parts."""
        control = self.last("UISegmentedControl", "no segmented control shown")
        self.click(control["x"] + control["w"] * (index + 0.5) / count, control["y"] + control["h"] / 2)

    def swatch(self, index):
        """The top band (the start colour) of swatch INDEX of the shown
        fill chooser's page: three columns of two rows."""
        strip = self.last("FillChooserPagedView", "no fill chooser shown")
        chooser = self.last("FillChooserView", "no fill chooser shown")
        width = int((strip["w"] - 28) / 3)
        height = int((min(chooser["h"], 416) - 30) / 2)
        row, column = divmod(index % 6, 3)
        self.click(strip["x"] + 7 + column * (7 + width) + width / 2, strip["y"] + 10 + row * (10 + height) + 12)

    def bar_buttons(self):
        """The bar's image buttons left to right: insert, Format, tools."""
        return sorted((v for v in self.views("UIBarItemView") if not v.get("text") and v["y"] < 44),
                      key=lambda v: v["x"])

    def press_bar(self, index):
        buttons = self.bar_buttons()
        if len(buttons) < 3:
            fail("the bar shows %d image buttons, not insert, Format and tools" % len(buttons))
        self.click(*self.centre(buttons[index]))

    def popover_closed(self):
        self.xdo("key", "Escape")
        self.wait(lambda: not self.views("Overlay"), "the popover stays after Escape")

    def pick_picture(self, stem):
        """The album's first picture: its thumbnail button under the
        album's title."""
        self.tap("Pictures (1)")
        self.wait(lambda: any(v.get("text") == "Pictures" for v in self.views("UILabel")),
                  "%s: the album did not open" % stem)
        thumbnails = lambda: [v for v in self.views("UIButton") if v["tag"] == 1 and v["w"] < 100]  # noqa: E731
        self.wait(thumbnails, "%s: no picture in the album" % stem)
        self.click(*self.centre(thumbnails()[0]))

    def set_background(self, slide):
        # The slide's lower right corner holds no object on either deck.
        self.click(slide["x"] + slide["w"] - 12, slide["y"] + slide["h"] - 12, button=3)
        self.tap("Set background")
        self.wait(lambda: self.views("SwitchableViewContainer"), "no background chooser after Set background")


def save(window, deck, what):
    saved_at = os.path.getmtime(deck)
    window.still()
    window.xdo("key", "ctrl+s")
    window.wait(lambda: os.path.getmtime(deck) != saved_at, "%s: Control+S saved nothing" % what)
    window.still()


def one_deck(window, name, stem):
    deck = os.path.join(DOCUMENTS, stem + os.path.splitext(name)[1])
    window.tap("Open")
    window.tap("Local Files")
    window.tap(stem, "UILabel")
    window.wait(lambda: window.views("SingleSlideView") and window.views("ScrollingSlideList"),
                "%s: no slide and strip shown" % stem, timeout=180)
    window.still()
    strip = window.views("ScrollingSlideList")[0]
    slide = window.views("SingleSlideView")[0]
    # Thumbnail 2 of the strip along the bottom (100 wide, 30 apart).
    window.click(strip["x"] + 30 + 130 + 50, strip["y"] + strip["h"] / 2)
    window.still()
    frames = lambda: len([v for v in window.views() if v["type"].endswith("FrameView")])  # noqa: E731
    before = frames()

    # The ellipse: the insert button's Shapes page.
    window.press_bar(0)
    window.segment(1, 2)
    window.click(*window.centre(window.last("ExampleEllipse", "%s: no ellipse in the shape chooser" % stem)))
    window.wait(lambda: frames() == before + 1, "%s: the ellipse was not inserted" % stem)
    window.wait(lambda: not window.views("Overlay"), "%s: the shape chooser stays" % stem)
    # Its fill and line from the Format button's panel.
    window.press_bar(1)
    window.tap("Style Options")
    window.swatch(1)
    window.segment(1, 3)
    window.wait(lambda: any(v.get("text") == "Width" for v in window.views("UILabel")), "%s: no Border page" % stem)
    slider = [v for v in window.views("UISlider")][-1]
    width = lambda: [v.get("text") for v in window.views("UILabel") if v.get("text", "").endswith("pt")]  # noqa
    window.still()
    x, y = slider["x"] + 14, slider["y"] + slider["h"] / 2
    window.xdo("mousemove", int(x), int(y), "mousedown", 1)
    for step in range(1, 80):
        window.xdo("mousemove", int(x + step), int(y))
        if xvfb.wait_until(lambda: "3pt" in width(), timeout=0.5):
            break
    window.xdo("mouseup", 1)
    if "3pt" not in width():
        fail("%s: the width slider shows %s, not 3pt" % (stem, width()))
    window.tap("Color", "UILabel")
    window.wait(lambda: any(v.get("text") == "Choose Line Color" for v in window.views("UILabel")),
                "%s: no line colour page" % stem)
    window.swatch(3)
    window.popover_closed()

    # The picture: the insert button's Media page, the container's Pictures.
    window.press_bar(0)
    window.segment(0, 2)
    window.pick_picture(stem)
    window.wait(lambda: window.views("ImageFrameView") and frames() == before + 2,
                "%s: the picture was not inserted" % stem)
    window.wait(lambda: not window.views("Overlay"), "%s: the picker stays" % stem)
    # Behind the ellipse: the Format button's Arrange page, one step back.
    window.press_bar(1)
    window.segment(1, 2)
    window.tap("Move to Back/Front")
    buttons = sorted((v for v in window.views("UIButton") if v["w"] <= 40 and v["y"] > 100), key=lambda v: v["x"])
    if not buttons:
        fail("%s: no Move to Back button" % stem)
    window.click(*window.centre(buttons[0]))
    window.popover_closed()

    window.set_background(slide)
    window.segment(1, 2)
    window.swatch(2)
    window.wait(lambda: not window.views("Overlay"), "%s: the background chooser stays" % stem)
    save(window, deck, stem)
    dressed = os.path.join(WORK, "%s-dressed%s" % (stem, os.path.splitext(deck)[1]))
    shutil.copyfile(deck, dressed)
    window.still()
    subprocess.run(["import", "-display", window.display, "-window", "root", os.path.join(WORK, stem + ".png")],
                   check=True, timeout=60)

    # A background picture, then none.
    window.set_background(slide)
    window.pick_picture(stem)
    window.wait(lambda: not window.views("Overlay"), "%s: the background picker stays" % stem)
    save(window, deck, stem)
    pictured = os.path.join(WORK, "%s-picture%s" % (stem, os.path.splitext(deck)[1]))
    shutil.copyfile(deck, pictured)
    window.set_background(slide)
    window.segment(1, 2)
    control = window.last("UIPageControl", "%s: no page control under the colours" % stem)
    for _ in range(2):
        window.click(control["x"] + control["w"] - 10, control["y"] + control["h"] / 2)
    window.swatch(17)
    window.wait(lambda: not window.views("Overlay"), "%s: the background chooser stays after No Fill" % stem)
    save(window, deck, stem)
    bare = os.path.join(WORK, "%s-none%s" % (stem, os.path.splitext(deck)[1]))
    shutil.copyfile(deck, bare)
    # Control+Z gives the background picture back: the file saved after
    # the undo holds the slide saved before "No Fill".
    window.still()
    window.xdo("key", "ctrl+z")
    save(window, deck, stem)
    undone = os.path.join(WORK, "%s-undone%s" % (stem, os.path.splitext(deck)[1]))
    shutil.copyfile(deck, undone)
    window.still()
    window.xdo("key", "ctrl+w")
    window.wait(lambda: not window.views("ScrollingSlideList"), "%s: Control+W left the deck open" % stem)
    return dressed, pictured, bare, undone


def slide2(path):
    with zipfile.ZipFile(path) as package:
        part = slide_objects_peers.slide_part(package, 1)
        return etree.fromstring(package.read(part)), part


def shapes(tree):
    return list(tree.find("p:cSld/p:spTree", NS))[2:]


def place(shape):
    off = shape.find(".//a:xfrm/a:off", NS)
    return (etree.QName(shape).localname, int(off.get("x")), int(off.get("y"))) if off is not None else None


def same_slides(a, b):
    """Whether two saves of a deck hold the same parts (a PPTX's parts
    byte for byte, zip times aside) or the same streams (a PPT)."""
    if a.endswith(".pptx"):
        with zipfile.ZipFile(a) as x, zipfile.ZipFile(b) as y:
            return sorted(x.namelist()) == sorted(y.namelist()) and all(
                x.read(n) == y.read(n) for n in x.namelist())
    import olefile
    with olefile.OleFileIO(a) as x, olefile.OleFileIO(b) as y:
        names = sorted("/".join(e) for e in x.listdir())
        return names == sorted("/".join(e) for e in y.listdir()) and all(
            x.openstream(n).read() == y.openstream(n).read() for n in names)


def bare_background(path):
    """Slide 2's p:bg as canonical XML, None without one (or without PATH)."""
    if not path:
        return "no file"
    bg = slide2(path)[0].find("p:cSld/p:bg", NS)
    return None if bg is None else etree.tostring(bg, method="c14n")


def background(path):
    """The media part of the slide's own background picture, or None."""
    with zipfile.ZipFile(path) as package:
        tree, part = slide2(path)
        blip = tree.find("p:cSld/p:bg//a:blip", NS)
        if blip is None:
            return None
        rels = etree.fromstring(package.read(part.replace("slides/", "slides/_rels/") + ".rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(slide_objects_peers.REL + "Relationship")}
        media = os.path.normpath(os.path.join(os.path.dirname(part), targets[blip.get("{%s}embed" % NS["r"])]))
        return Image.open(io.BytesIO(package.read(media)))


def reference(saved, out):
    """SAVED (a PPTX) with slide 2's picture, ellipse and background
    written again by lxml from the values the window set."""
    with zipfile.ZipFile(saved) as package:
        size = etree.fromstring(package.read("ppt/presentation.xml")).find("p:sldSz", NS)
        width, height = int(size.get("cx")), int(size.get("cy"))
        part = slide_objects_peers.slide_part(package, 1)
        tree = etree.fromstring(package.read(part))
        tree_shapes = tree.find("p:cSld/p:spTree", NS)
        picture, ellipse = list(tree_shapes)[-2:]
        embed = picture.find(".//a:blip", NS).get("{%s}embed" % NS["r"])
        ext = picture.find(".//a:xfrm/a:ext", NS)
        aspect = int(ext.get("cy")) / int(ext.get("cx"))
        a, p = "{%s}" % NS["a"], "{%s}" % NS["p"]
        for shape in (picture, ellipse):
            tree_shapes.remove(shape)

        def frame(spPr, cx, cy):
            xfrm = etree.SubElement(spPr, a + "xfrm")
            etree.SubElement(xfrm, a + "off", x=str(int((width - cx) / 2)), y=str(int((height - cy) / 2)))
            etree.SubElement(xfrm, a + "ext", cx=str(int(cx)), cy=str(int(cy)))

        pic = etree.SubElement(tree_shapes, p + "pic")
        nv = etree.SubElement(pic, p + "nvPicPr")
        etree.SubElement(nv, p + "cNvPr", id="9001", name="Picture")
        etree.SubElement(nv, p + "cNvPicPr")
        etree.SubElement(nv, p + "nvPr")
        fill = etree.SubElement(pic, p + "blipFill")
        etree.SubElement(fill, a + "blip", {"{%s}embed" % NS["r"]: embed})
        etree.SubElement(etree.SubElement(fill, a + "stretch"), a + "fillRect")
        spPr = etree.SubElement(pic, p + "spPr")
        frame(spPr, width / 2, width / 2 * aspect)
        etree.SubElement(etree.SubElement(spPr, a + "prstGeom", prst="rect"), a + "avLst")
        # An inserted picture's line: 0 pt black.
        line = etree.SubElement(spPr, a + "ln", w="0")
        etree.SubElement(etree.SubElement(line, a + "solidFill"), a + "srgbClr", val="000000")
        sp = etree.SubElement(tree_shapes, p + "sp")
        nv = etree.SubElement(sp, p + "nvSpPr")
        etree.SubElement(nv, p + "cNvPr", id="9002", name="Ellipse")
        etree.SubElement(nv, p + "cNvSpPr")
        etree.SubElement(nv, p + "nvPr")
        spPr = etree.SubElement(sp, p + "spPr")
        frame(spPr, width / 4, width / 4)
        etree.SubElement(etree.SubElement(spPr, a + "prstGeom", prst="ellipse"), a + "avLst")
        etree.SubElement(etree.SubElement(spPr, a + "solidFill"), a + "srgbClr", val=GREEN)
        line = etree.SubElement(spPr, a + "ln", w=str(3 * EMU_PER_POINT))
        etree.SubElement(etree.SubElement(line, a + "solidFill"), a + "srgbClr", val=RED)
        common = tree.find("p:cSld", NS)
        old = common.find("p:bg", NS)
        if old is not None:
            common.remove(old)
        bg = etree.Element(p + "bg")
        pr = etree.SubElement(bg, p + "bgPr")
        etree.SubElement(etree.SubElement(pr, a + "solidFill"), a + "srgbClr", val=BLUE)
        etree.SubElement(pr, a + "effectLst")
        common.insert(0, bg)
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as written:
            for item in package.infolist():
                data = etree.tostring(tree, xml_declaration=True, encoding="UTF-8", standalone=True) \
                    if item.filename == part else package.read(item.filename)
                written.writestr(item, data)


def page2(pdf, out):
    subprocess.run(["pdftoppm", "-f", "2", "-l", "2", "-r", "48", "-png", "-singlefile", pdf, out], check=True,
                   timeout=120)
    return Image.open(out + ".png").convert("RGB")


def main():
    libreoffice.skip_unless_available(uno=False)
    subprocess.run([KELMO, "container", "init", ROOT], check=True, capture_output=True, timeout=120)
    pictures = os.path.join(ROOT, "Pictures")
    os.makedirs(pictures, exist_ok=True)
    # A 2,000 x 1,500 picture: a frame and a centre of two colours.
    image = Image.new("RGB", (2000, 1500), (240, 200, 40))
    ImageDraw.Draw(image).rectangle((200, 200, 1800, 1300), fill=(200, 40, 160))
    image.save(os.path.join(pictures, "big.png"))
    for name, stem in DECKS:
        shutil.copyfile(os.path.join(CORPUS, name), os.path.join(DOCUMENTS, stem + os.path.splitext(name)[1]))
    tree = os.path.join(WORK, "views.jsonl")
    server, display = xvfb.start_xvfb("1024x1024x24")
    office = None
    results = []
    try:
        env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
        with open(os.path.join(WORK, "office.stderr"), "wb") as log:
            office = subprocess.Popen([OFFICE, "--container", ROOT, "--idiom", "pad"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=log)
        window = Window(display, tree)
        for name, stem in DECKS:
            results.append((name, stem) + one_deck(window, name, stem))
        if office.poll() is not None:
            fail("kelmo-office ended during the dressing")
    finally:
        if office:
            office.terminate()
            try:
                office.wait(timeout=30)
            except subprocess.TimeoutExpired:
                office.kill()
        server.terminate()
        server.wait(timeout=30)

    failures = []
    colours = dict(fill=GREEN, background=BLUE)
    sources = {}
    for name, stem, dressed, pictured, bare, undone in results:
        source = os.path.join(WORK, "%s-source%s" % (stem, os.path.splitext(name)[1]))
        shutil.copyfile(os.path.join(CORPUS, name), source)
        sources[stem] = source
    peer = os.path.join(WORK, "pptx")
    files = [f for _, stem, dressed, pictured, bare, _ in results for f in (sources[stem], dressed, pictured, bare)]
    pptx = libreoffice.convert(files, "pptx", peer)
    references = []
    for name, stem, dressed, pictured, bare, undone in results:
        if not same_slides(pictured, undone):
            failures.append("%s: the file saved after Control+Z differs from the one before No Fill" % stem)
        ours = dressed.endswith(".pptx")
        if ours:
            failures += slide_objects_peers.check(dressed, "%s: our PPTX" % stem, **colours)
        else:
            failures += slide_objects_peers.check_ppt_pictures(dressed, "%s: our PPT" % stem)
        theirs = pptx.get(os.path.abspath(dressed))
        if not theirs:
            failures.append("%s: LibreOffice wrote no PPTX" % stem)
            continue
        failures += slide_objects_peers.check(theirs, "%s: LibreOffice's PPTX" % stem, **colours)
        # The picture's line: 0 pt black (the PPT's picture keeps no line
        # colour LibreOffice reads: no fill).
        for path, label in ((dressed, "our PPTX"), (theirs, "LibreOffice's PPTX")):
            if path.endswith(".pptx"):
                line = list(slide2(path)[0].find("p:cSld/p:spTree", NS))[-2].find("p:spPr/a:ln", NS)
                colour = line.find("a:solidFill/a:srgbClr", NS) if line is not None else None
                black = colour is not None and colour.get("val").upper() == "000000"
                if line is None or line.get("w") != "0" or not (black or (not ours and line.find(
                        "a:noFill", NS) is not None)):
                    failures.append("%s, %s: the picture's line is not 0 pt black: %s" % (
                        stem, label, None if line is None else etree.tostring(line)))
        # Every other shape where the source has it.
        was = [place(s) for s in shapes(slide2(pptx[os.path.abspath(sources[stem])])[0])]
        now = [place(s) for s in shapes(slide2(theirs)[0])][:-2]
        if was != now:
            failures.append("%s: the slide's other shapes moved: %s, were %s" % (stem, now, was))
        for path, label in ((pictured, "our file"), (pptx.get(os.path.abspath(pictured)), "LibreOffice's PPTX")):
            if path and (ours or label != "our file"):
                picture = background(path)
                if picture is None or picture.size[0] != 500:
                    failures.append("%s, background picture, %s: %s" % (
                        stem, label, "no blip" if picture is None else "%d pixels wide" % picture.size[0]))
        # No Fill: our PPTX holds no p:bg; LibreOffice's PPTX the source's
        # background again (its PPTX of a PPT writes every slide's).
        if ours and slide2(bare)[0].find("p:cSld/p:bg", NS) is not None:
            failures.append("%s, No Fill, our file: p:bg stays" % stem)
        if bare_background(pptx.get(os.path.abspath(bare))) != bare_background(pptx[os.path.abspath(sources[stem])]):
            failures.append("%s, No Fill, LibreOffice's PPTX: the background is not the source's" % stem)
        ref = os.path.join(WORK, "%s-reference.pptx" % stem)
        reference(theirs, ref)
        references.append((stem, dressed, ref))
    pdf = libreoffice.convert([f for _, dressed, ref in references for f in (dressed, ref)], "pdf",
                              os.path.join(WORK, "pdf"))
    for stem, dressed, ref in references:
        got = page2(pdf[os.path.abspath(dressed)], os.path.join(WORK, stem + "-got"))
        want = page2(pdf[os.path.abspath(ref)], os.path.join(WORK, stem + "-want"))
        if got.size != want.size:
            failures.append("%s: the PDF pages are %s and %s" % (stem, got.size, want.size))
            continue
        mean = sum(ImageStat.Stat(ImageChops.difference(got, want)).mean) / 3 / 255
        print("%s: LibreOffice's PDF of the saved deck against the lxml deck: %.4f" % (stem, mean))
        if mean >= 0.03:
            failures.append("%s: the PDF's slide 2 differs from the lxml deck's by %.4f" % (stem, mean))
    for line in failures:
        print("FAIL: " + line)
    if failures:
        sys.exit(1)
    print("ok: %d decks" % len(results))


main()
