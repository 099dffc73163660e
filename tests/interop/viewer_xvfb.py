"""kelmo-office's read-only viewer under Xvfb (phone idiom), against
independent readers.

- A 13-page PDF (`kelmo convert` of a corpus document; pdfinfo counts its
  pages) is tapped in the browser: the window's first screen holds page 1
  as pdftoppm renders it at the view's scale (the best match found by
  ImageMagick's sub-image search, within a small RMSE), and equals the
  harness's render of the same steps. The scroll bar's thumb is dragged to
  the middle with xdotool; Back; "/settings.xml" (read with ElementTree)
  holds "scrollY_/Documents/Manual.pdf" near half the content height;
  reopened, the window shows what it showed before leaving.
- PNG, JPEG, GIF, TIFF and BMP pictures made by ImageMagick: each shown at
  its own size, found in the window by sub-image search against
  ImageMagick's decoding of the file.
- Text in UTF-8, UTF-16LE with a BOM and ISO 8859-1: the view's lines
  (`kelmo container browse --json`) equal Python's decoding with the known
  codec, and the window equals the harness's render.
- A web page whose script would write a file: its text shows, the script's
  does not, and no file appears.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

import picture_search
import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
WIDTH, HEIGHT = 375, 667


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(arguments, **kwargs):
    result = subprocess.run(arguments, capture_output=True, text=True, timeout=180, **kwargs)
    if result.returncode != 0:
        fail("%s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def browse(root, steps, png=None, wait=6):
    arguments = [KELMO, "container", "browse", root] + steps + ["--json", "--wait", str(wait)]
    if png:
        arguments += ["--png", png]
    return json.loads(run(arguments))


def screenshot(display, path):
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+0+0" % (WIDTH, HEIGHT), "+repage", path],
                   env=dict(os.environ, DISPLAY=display), check=True, timeout=60)


def wait_bars(display, shown, what, timeout=60):
    """Waits until the viewer's top bar shows (or is hidden): its grey at
    the bar's top-left corner."""
    deadline = time.time() + timeout
    while True:
        pixel = subprocess.run(["import", "-display", display, "-window", "root", "-crop", "1x1+5+5", "-depth", "8",
                                "rgb:-"], capture_output=True, timeout=60).stdout
        if len(pixel) >= 3 and (max(pixel[:3]) < 128) == shown:
            return
        if time.time() > deadline:
            fail("%s: the bars did not %s within %d s" % (what, "show" if shown else "hide", timeout))
        time.sleep(0.3)


def differing_pixels(a, b):
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", a, b, "null:"], capture_output=True,
                            text=True)
    try:
        return float(result.stderr.split()[0])
    except (ValueError, IndexError):
        fail("compare: %s" % result.stderr)


def find(picture, screen):
    """The normalised RMSE and the offset of the best match of picture in
    screen, as ImageMagick's sub-image search reports it."""
    try:
        return picture_search.best_match(screen, picture)
    except RuntimeError as e:
        fail(str(e))


def rmse(a, b, blur=False):
    if blur:
        blurred = []
        for path in (a, b):
            out = path + ".blurred.png"
            run(["convert", path, "-colorspace", "gray", "-blur", "0x1.5", out])
            blurred.append(out)
        a, b = blurred
    result = subprocess.run(["compare", "-metric", "RMSE", a, b, "null:"], capture_output=True, text=True)
    match = re.search(r"\(([0-9.e-]+)\)", result.stderr)
    if not match:
        fail("compare: %s" % result.stderr)
    return float(match.group(1))


def stored_offset(root, path):
    tree = ElementTree.parse(os.path.join(root, "settings.xml"))
    for key in tree.getroot().iter("key"):
        if key.get("name") == "scrollY_" + path:
            return int(key.get("val"))
    return None


class Window:
    def __init__(self, display, root):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, LC_ALL="en_US.UTF-8", LANG="en_US.UTF-8")
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=self.env,
                                        stderr=subprocess.PIPE, text=True)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env, check=True,
                       capture_output=True, timeout=60)
        time.sleep(1.0)

    def click(self, x, y, wait=1.0):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True, timeout=30)
        time.sleep(wait)

    def drag(self, start, end):
        steps = 12
        commands = ["mousemove", str(start[0]), str(start[1]), "mousedown", "1"]
        for i in range(1, steps + 1):
            commands += ["sleep", "0.03", "mousemove", str(start[0] + (end[0] - start[0]) * i // steps),
                         str(start[1] + (end[1] - start[1]) * i // steps)]
        commands += ["mouseup", "1"]
        subprocess.run(["xdotool"] + commands, env=self.env, check=True, timeout=30)
        time.sleep(0.5)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()


def row_centre(result, title):
    """A row's window point on the phone's plain table: the bar, then each
    section's header and rows."""
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in %s" % (title, result))


root = os.path.join(WORK, "root")
run([KELMO, "container", "init", root])
documents = os.path.join(root, "Documents")
manual = os.path.join(documents, "Manual.pdf")
run([KELMO, "convert", os.path.join(CORPUS, "poi", "document", "bug57031.docx"), manual])
pages = int(re.search(r"Pages:\s+(\d+)", run(["pdfinfo", manual])).group(1))
if pages < 3:
    fail("the PDF made has %d pages" % pages)

# Pictures by ImageMagick, each a pattern that cannot match elsewhere.
pictures = {}
# The pictures in a container of their own: every row fits on the screen.
pictures_root = os.path.join(WORK, "pictures")
run([KELMO, "container", "init", pictures_root])
for extension in ("png", "jpg", "gif", "tiff", "bmp"):
    name = "Photo-%s.%s" % (extension, extension)
    path = os.path.join(pictures_root, "Documents", name)
    run(["convert", "-size", "120x80", "plasma:fractal", "-seed", "7", "-blur", "0x1", path])
    decoded = os.path.join(WORK, "decoded-%s.png" % extension)
    run(["convert", path, "-alpha", "off", decoded])
    pictures[name] = decoded

# Text in three encodings (a name the viewer shows, not an editor's).
texts = {
    "utf8.c": ("utf-8", "caf\u00e9 \u20ac \u4e2d\u6587\nsecond line\n"),
    "utf16.c": ("utf-16", "na\u00efve \u03a9 \u20ac\nline two\n"),
    "latin1.c": ("iso-8859-1", "r\u00e9sum\u00e9 gar\u00e7on \u00e0 l'h\u00f4tel fa\u00e7ade na\u00efve\nzwei\n"),
}
for name, (codec, text) in texts.items():
    with open(os.path.join(documents, name), "wb") as f:
        f.write(text.encode(codec))  # Python's utf-16 writes the BOM (LE here)
with open(os.path.join(documents, "Page.html"), "w") as f:
    f.write("<html><head><script>document.write('SCRIPT RAN');"
            "new Image().src='file:///tmp/kelmo-viewer-script';</script></head>"
            "<body><h1>Quarterly notes</h1><p>Plain words here.</p>"
            "<iframe src='file:///etc/passwd'></iframe></body></html>")

# The PDF first in the list (the newest), the rest an hour older in turn.
now = time.time()
for index, name in enumerate(sorted(n for n in os.listdir(documents) if n != "Manual.pdf")):
    stamp = now - 3600 - index * 60
    os.utime(os.path.join(documents, name), (stamp, stamp))

# ---- The text and the page, through the view's dump ------------------------
for name, (codec, text) in texts.items():
    with open(os.path.join(documents, name), "rb") as f:
        want = f.read().decode(codec).split("\n")
    got = browse(root, ["Local Files", os.path.splitext(name)[0]], wait=1)["viewer"]
    if got["kind"] != "text" or got["lines"][:2] != want[:2]:
        fail("%s: the view shows %r, Python decodes %r" % (name, got["lines"][:2], want[:2]))
page = browse(root, ["Local Files", "Page"], wait=1)["viewer"]
shown = "\n".join(page["lines"])
if page["kind"] != "html" or "Quarterly notes" not in shown or "Plain words here." not in shown:
    fail("the web page shows %r" % shown)
if "SCRIPT RAN" in shown or "root:" in shown or os.path.exists("/tmp/kelmo-viewer-script"):
    fail("the web page's script or frame reached something: %r" % shown)

server, display = xvfb.start_xvfb()
try:
    listing = browse(root, ["Local Files"])
    top = browse(root, [])
    local = row_centre(top, "Local Files")

    # ---- The PDF: shown, slid, left, reopened -------------------------------
    window = Window(display, root)
    try:
        window.click(*local)
        window.click(*row_centre(listing, "Manual"), wait=7.0)
        first = os.path.join(WORK, "pdf-first-window.png")
        screenshot(display, first)
        render = os.path.join(WORK, "pdf-first-harness.png")
        browse(root, ["Local Files", "Manual"], png=render, wait=6)
        if differing_pixels(first, render) > 200:
            fail("the PDF's first screen differs from the harness's render (%s, %s)" % (first, render))
        # Page 1 at the view's scale (the width fitted): 375 / 612 points.
        expected = os.path.join(WORK, "page1")
        run(["pdftoppm", "-f", "1", "-l", "1", "-png", "-singlefile", "-scale-to-x", str(WIDTH), "-scale-to-y", "-1",
             manual, expected])
        # The top of the page (the window shows part of it).
        crop = os.path.join(WORK, "page1-top.png")
        run(["convert", expected + ".png", "-crop", "%dx400+0+0" % WIDTH, "+repage", "-alpha", "off", crop])
        _, at = find(crop, first)
        # pdftoppm's glyphs are its own rasteriser's: both sides blurred,
        # the page must match within 0.03 (6 points off gives 0.08);
        # pdftocairo draws as the view does, pixel for pixel.
        shown = os.path.join(WORK, "page1-shown.png")
        run(["convert", first, "-crop", "%dx400+%d+%d" % (WIDTH, at[0], at[1]), "+repage", "-colorspace", "gray",
             shown])
        error = rmse(shown, crop, blur=True)
        if error > 0.03:
            fail("page 1 is not in the window as pdftoppm draws it (RMSE %.4f at %s; %s)" % (error, at, first))
        cairo = os.path.join(WORK, "page1-cairo")
        run(["pdftocairo", "-f", "1", "-l", "1", "-png", "-singlefile", "-scale-to-x", str(WIDTH), "-scale-to-y", "-1",
             manual, cairo])
        run(["convert", cairo + ".png", "-crop", "%dx400+0+0" % WIDTH, "+repage", "-colorspace", "gray",
             cairo + "-top.png"])
        if rmse(shown, cairo + "-top.png") > 0.01:
            fail("page 1 differs from pdftocairo's (%s)" % first)

        # A tap shows the scroll bar; its thumb (at the top of the bar, by
        # the right edge) dragged to the middle of the bar.
        window.click(WIDTH // 2, HEIGHT // 2, wait=0.8)
        bar_top, bar_bottom = at[1] + 44, at[1] + (HEIGHT - at[1]) - 44
        window.drag((WIDTH - 11, bar_top + 8), (WIDTH - 11, (bar_top + bar_bottom) // 2))
        time.sleep(6.5)
        before = os.path.join(WORK, "pdf-before-back.png")
        screenshot(display, before)
        if differing_pixels(first, before) < 1000:
            fail("the slide did not scroll the page (%s, %s)" % (first, before))
        # A tap shows the bars; Back.
        window.click(WIDTH // 2, HEIGHT // 2, wait=0.8)
        window.click(30, 22, wait=1.5)
    finally:
        window.close()
    offset = stored_offset(root, "/Documents/Manual.pdf")
    height = browse(root, ["Local Files", "Manual"], wait=1)["viewer"]["contentHeight"]
    if offset is None or not (0.3 * height < offset < 0.7 * height):
        fail("/settings.xml holds %r for the PDF, content %d high" % (offset, height))
    window = Window(display, root)
    try:
        window.click(*local)
        window.click(*row_centre(listing, "Manual"), wait=7.0)
        again = os.path.join(WORK, "pdf-reopened.png")
        screenshot(display, again)
        if differing_pixels(before, again) > 200:
            fail("reopened, the PDF is not where it was left (%s, %s)" % (before, again))
        got = browse(root, ["Local Files", "Manual"], wait=1)["viewer"]
        if got["scrollY"] != offset:
            fail("the harness reopens at %d, the setting is %d" % (got["scrollY"], offset))
        window.click(30, 22, wait=0.5)
    finally:
        window.close()

    # ---- Pictures and text in the window ------------------------------------
    window = Window(display, pictures_root)
    try:
        window.click(*local)
        listing = browse(pictures_root, ["Local Files"])
        for name, decoded in sorted(pictures.items()):
            window.click(*row_centre(listing, os.path.splitext(name)[0]), wait=2.0)
            shot = os.path.join(WORK, "window-%s.png" % name)
            screenshot(display, shot)
            error, at_picture = find(decoded, shot)
            if error > 0.04:
                fail("%s is not shown as ImageMagick decodes it (RMSE %.4f at %s; %s)" % (name, error, at_picture, shot))
            # A tap toggles the bars, which hide by themselves a few seconds
            # after the picture shows: the tap is made once they have, and
            # Back once it has brought them back.
            wait_bars(display, False, name)
            window.click(WIDTH // 2, HEIGHT - 40, wait=0.5)
            wait_bars(display, True, name)
            window.click(30, 22, wait=1.5)
    finally:
        window.close()
    window = Window(display, root)
    try:
        window.click(*local)
        listing = browse(root, ["Local Files"])
        for name in sorted(texts):
            stem = os.path.splitext(name)[0]
            render = os.path.join(WORK, "harness-%s.png" % name)
            browse(root, ["Local Files", stem], png=render, wait=6)
            window.click(*row_centre(listing, stem), wait=7.0)
            shot = os.path.join(WORK, "window-%s.png" % name)
            # The window's clocks are real ones: on a loaded machine its bars
            # may hide later than the harness's virtual 6 s.
            deadline = time.time() + 60
            while True:
                screenshot(display, shot)
                if differing_pixels(shot, render) <= 200:
                    break
                if time.time() > deadline:
                    fail("%s: the window differs from the harness's render (%s, %s)" % (name, shot, render))
                time.sleep(0.5)
            window.click(WIDTH // 2, HEIGHT - 40, wait=0.5)
            window.click(30, 22, wait=1.5)
    finally:
        window.close()
finally:
    server.terminate()
    server.wait(timeout=30)


# ---- The pad: the same files in the detail pane -----------------------------
# Driven by the views the window lists (KELMO_VIEW_TREE): the browser in the
# popover of the pane's Open button, the viewer across the pane, its scroll
# bar the slider at the pane's right edge, Close to leave.
PAD_WIDTH, PAD_HEIGHT = 768, 1024


class PadWindow:
    def __init__(self, display, root, tree):
        self.display, self.tree = display, tree
        if os.path.exists(tree):
            os.remove(tree)
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree, LC_ALL="en_US.UTF-8", LANG="en_US.UTF-8")
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=self.env,
                                        stderr=subprocess.PIPE, text=True)
        xvfb.find_view(tree, text="Open", timeout=120)
        self.still()

    def still(self):
        xvfb.wait_still(self.display, timeout=120)

    def click(self, point):
        subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], env=self.env,
                       check=True, timeout=30)
        time.sleep(0.3)
        self.still()

    def tap(self, text, type=None):
        self.click(xvfb.find_view(self.tree, text=text, type=type, timeout=90))

    def views(self, kind):
        return [v for v in xvfb.shown_views(self.tree) if v["type"] == kind]

    def viewer(self, timeout=90):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = self.views("GenericFileView")
            if found and found[-1]["w"] > 700:
                return found[-1]
            time.sleep(0.2)
        fail("the pad shows no viewer across the pane")

    def shot(self, name):
        path = os.path.join(WORK, "pad-%s.png" % name)
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+0+0" % (PAD_WIDTH, PAD_HEIGHT), "+repage", path],
                       env=self.env, check=True, timeout=60)
        return path

    def bar_hidden(self, seconds=90):
        """Waits until the scroll bar has hidden on its real 5 s clock (later
        on a loaded machine) and the pane is still."""
        deadline = time.time() + seconds
        while [v for v in self.views("UISlider") if v["tag"] == 107]:
            if time.time() > deadline:
                fail("on the pad the scroll bar never hid")
            time.sleep(0.3)
        self.still()

    def open(self, stem):
        """Open, Local Files, the file's row: the viewer in the pane once
        the page stops changing."""
        self.click(xvfb.PAD_OPEN_BUTTON)
        self.tap("Local Files")
        self.tap(stem, type="UILabel")
        viewer = self.viewer()
        time.sleep(1.0)
        self.still()
        return viewer

    def close(self):
        self.process.terminate()
        try:
            _, errors = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, errors = self.process.communicate()
        if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
            fail("the app reported a memory error:\n" + errors[-3000:])


def settled(window, name, reference, seconds=60):
    """The pane's shot once it equals reference (the scroll bar hides on a
    real 5 s clock, later on a loaded machine)."""
    deadline = time.time() + seconds
    while True:
        shot = window.shot(name)
        if differing_pixels(shot, reference) <= 200:
            return shot
        if time.time() > deadline:
            fail("%s: the pane differs from %s (%s)" % (name, reference, shot))
        time.sleep(0.5)


pad_root = os.path.join(WORK, "pad")
run([KELMO, "container", "init", pad_root])
shutil.copyfile(manual, os.path.join(pad_root, "Documents", "Manual.pdf"))
for name in texts:
    shutil.copyfile(os.path.join(documents, name), os.path.join(pad_root, "Documents", name))
pad_tree = os.path.join(WORK, "pad-views.jsonl")
server, display = xvfb.start_xvfb(screen="1024x1100x24")
try:
    window = PadWindow(display, pad_root, pad_tree)
    try:
        viewer = window.open("Manual")
        first = window.shot("pdf-first")
        width = int(viewer["w"])
        expected = os.path.join(WORK, "pad-page1")
        run(["pdftoppm", "-f", "1", "-l", "1", "-png", "-singlefile", "-scale-to-x", str(width), "-scale-to-y", "-1",
             manual, expected])
        crop = os.path.join(WORK, "pad-page1-top.png")
        run(["convert", expected + ".png", "-crop", "%dx600+0+0" % width, "+repage", "-alpha", "off", crop])
        _, at = find(crop, first)
        shown = os.path.join(WORK, "pad-page1-shown.png")
        run(["convert", first, "-crop", "%dx600+%d+%d" % (width, at[0], at[1]), "+repage", "-colorspace", "gray",
             shown])
        error = rmse(shown, crop, blur=True)
        if error > 0.03:
            fail("on the pad page 1 is not in the pane as pdftoppm draws it (RMSE %.4f at %s; %s)" % (error, at, first))
        # A tap shows the scroll bar; its thumb, at the top of the slider,
        # dragged to the slider's middle.
        window.click((width // 2, 500))
        sliders = [v for v in window.views("UISlider") if v["tag"] == 107]
        if not sliders:
            fail("on the pad the viewer shows no scroll bar")
        bar = sliders[-1]
        x = int(bar["x"] + bar["w"] / 2)
        Window.drag(window, (x, int(bar["y"]) + 12), (x, int(bar["y"] + bar["h"] / 2)))
        window.still()
        window.bar_hidden()
        before = window.shot("pdf-before-close")
        if differing_pixels(first, before) < 1000:
            fail("on the pad the slide did not scroll the page (%s, %s)" % (first, before))
        window.tap("Close")
        xvfb.find_view(pad_tree, text="Open", timeout=90)
    finally:
        window.close()
    offset = stored_offset(pad_root, "/Documents/Manual.pdf")
    # The pages fitted to the pane's width: the phone's content height of
    # the same PDF scaled by the widths (a harness opened here would leave
    # its own offset behind).
    pad_height = height * width / WIDTH
    if offset is None or not (0.3 * pad_height < offset < 0.7 * pad_height):
        fail("on the pad /settings.xml holds %r for the PDF, content about %d high" % (offset, pad_height))
    window = PadWindow(display, pad_root, pad_tree)
    try:
        window.open("Manual")
        window.bar_hidden()
        settled(window, "pdf-reopened", before)
        window.tap("Close")
        # Text: the phone's render of each file's lines (checked against
        # Python's codecs above), found in the pane.
        for name in sorted(texts):
            stem = os.path.splitext(name)[0]
            render = os.path.join(WORK, "harness-%s.png" % name)
            lines = os.path.join(WORK, "lines-%s.png" % name)
            run(["convert", render, "-crop", "%dx120+0+30" % WIDTH, "+repage", "-trim", "+repage", "-bordercolor",
                 "white", "-border", "4", "-alpha", "off", lines])
            window.open(stem)
            shot = window.shot("text-" + name)
            error, at = find(lines, shot)
            if error > 0.02:
                fail("on the pad %s's lines are not in the pane as the phone draws them (RMSE %.4f at %s; %s)"
                     % (name, error, at, shot))
            window.tap("Close")
    finally:
        window.close()
    window = PadWindow(display, pictures_root, pad_tree)
    try:
        for name, decoded in sorted(pictures.items()):
            window.open(os.path.splitext(name)[0])
            shot = window.shot("picture-" + name)
            error, at = find(decoded, shot)
            if error > 0.04:
                fail("on the pad %s is not shown as ImageMagick decodes it (RMSE %.4f at %s; %s)"
                     % (name, error, at, shot))
            window.tap("Close")
    finally:
        window.close()
finally:
    server.terminate()
    server.wait(timeout=30)

print("ok: in both idioms PDF page 1 as pdftoppm, slid and reopened at the stored offset; five picture formats as "
      "ImageMagick decodes them; three text encodings as Python decodes them; the page's script never ran")
