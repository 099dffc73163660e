"""insert_chooser_xvfb.py KELMO WORK: see insert_chooser_xvfb.sh.

The picture is compared with PIL's own upright and scaled copy of the
source (ImageOps.exif_transpose, then a Lanczos resize to the width the
chooser's host gives, at most 500 points): two resamplings of a smooth
picture differ by a few levels, so the mean difference must stay within
MEAN_TOLERANCE and the 99th percentile within P99_TOLERANCE (0..255).
Against LibreOffice, at 96 dpi: the picture's coloured area, the table's
outer rules and the shape's ink (alone below the middle of the page) lie
within BOX_TOLERANCE pixels of ours, and each page's ink finds the
other's within 2 pixels for at least INK_FLOOR of it.
"""
import io
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

import docx  # noqa: E402
import numpy as np  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image, ImageOps  # noqa: E402

KELMO, WORK = sys.argv[1:3]
MEAN_TOLERANCE = 6.0
P99_TOLERANCE = 40
BOX_TOLERANCE = 6
INK_FLOOR = 0.9
MAX_WIDTH_PT = 500
EMU_PER_PT = 12700
# The pad's 320 x 460 pane sits here in the 900 x 1000 window (pointed at
# the window's top right corner, as the control bench shows its panels).
PANE = (570, 57)
SEGMENT_Y = 22
SEGMENTS = {"Media": 58, "Tables": 160, "Shapes": 261}
ALBUM = (160, 110)
FIRST_TILE = (24, 112)
THIRD_TABLE = (83, 212)
FIRST_SHAPE = (60, 60)
SWIPE_Y = 430
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
NS = {"w": W[1:-1], "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
      "wps": "http://schemas.microsoft.com/office/word/2010/wordprocessingShape", "v": "urn:schemas-microsoft-com:vml",
      "o": "urn:schemas-microsoft-com:office:office"}
TEXT = ["Plan for the year.", "Milestones follow the budget review.", "Owners sign off in March."]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(*args, **kw):
    return subprocess.run([KELMO] + list(args), capture_output=True, text=True, timeout=300, **kw)


def make_container(root, pictures_on=True):
    made = run("container", "init", root, *([] if pictures_on else ["--policy", "enableInsertPhoto=false"]))
    if made.returncode != 0:
        raise SystemExit("container init failed: " + made.stderr)
    document = docx.Document()
    for line in TEXT:
        document.add_paragraph(line)
    plan = os.path.join(root, "Documents", "Plan.docx")
    document.save(plan)
    os.chmod(plan, 0o600)
    # A smooth picture with four differently coloured quarters, stored on
    # its side (EXIF orientation 6: turn it a quarter clockwise to view).
    w, h = 200, 1000
    x = np.linspace(0, 1, w)[None, :]
    y = np.linspace(0, 1, h)[:, None]
    red = 60 + 150 * x + 0 * y
    green = 40 + 160 * y + 0 * x
    blue = np.where((x < 0.5) == (y < 0.5), 200.0, 60.0) + 0 * x
    pixels = np.clip(np.stack([red, green, blue], axis=2), 0, 255).astype(np.uint8)
    exif = Image.Exif()
    exif[0x0112] = 6
    jpeg = os.path.join(WORK, "turned.jpg")
    Image.fromarray(pixels).save(jpeg, quality=95, exif=exif.tobytes())
    png = os.path.join(WORK, "green.png")
    Image.new("RGB", (300, 200), (20, 200, 40)).save(png)
    put = run("container", "put", root, "--pictures", png, jpeg)
    if put.returncode != 0:
        raise SystemExit("container put failed: " + put.stderr)
    # The JPEG newest: the grid's first tile.
    now = time.time()
    os.utime(os.path.join(root, "Pictures", "green.png"), (now - 100, now - 100))
    os.utime(os.path.join(root, "Pictures", "turned.jpg"), (now, now))
    return plan, jpeg


def said_lines(process, lines):
    for line in process.stdout:
        lines.put(line.rstrip("\n"))


def wait_for(lines, seen, prefix, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            line = lines.get(timeout=0.2)
        except queue.Empty:
            continue
        seen.append(line)
        if line.startswith(prefix):
            return line
    return None


def expected_fills(said, rows, columns):
    """The fill each cell should have from the bench's line about the
    record: None where the colour is see-through."""
    words = said.split()
    counts = [int(n) for n in words[words.index("rows") + 1].split("+")]
    header_columns = int(words[words.index("columns") + 1].split("+")[0])
    colour = {k: words[words.index(k) + 1] for k in ("header", "column", "row", "alternate", "footer")}
    alternating = "alternating" in words

    def fill(value):
        return None if value.endswith("00") else value[:6]
    grid = []
    for r in range(rows):
        line = []
        for c in range(columns):
            if r < counts[0]:
                kind = "header"
            elif r >= counts[0] + counts[1]:
                kind = "footer"
            elif c < header_columns:
                kind = "column"
            elif alternating and (r - counts[0]) % 2 == 1:
                kind = "alternate"
            else:
                kind = "row"
            line.append(fill(colour[kind]))
        grid.append(line)
    return grid


def check_saved(path, jpeg, table_line, shape_line):
    document = docx.Document(path)
    shapes = document.inline_shapes
    if len(shapes) != 1:
        fail("%d inline pictures saved, want 1" % len(shapes))
    else:
        shape = shapes[0]
        if shape.width > MAX_WIDTH_PT * EMU_PER_PT:
            fail("the picture's extent is %d EMU wide, more than %d points" % (shape.width, MAX_WIDTH_PT))
        rid = shape._inline.graphic.graphicData.pic.blipFill.blip.embed
        got = Image.open(__import__("io").BytesIO(document.part.related_parts[rid].blob)).convert("RGB")
        upright = ImageOps.exif_transpose(Image.open(jpeg)).convert("RGB")
        width = min(MAX_WIDTH_PT, upright.width)
        want = upright.resize((width, round(upright.height * width / upright.width)), Image.LANCZOS)
        if abs(got.width - want.width) > 0 or abs(got.height - want.height) > 1:
            fail("the picture is %dx%d, want %dx%d" % (got.width, got.height, want.width, want.height))
        else:
            h = min(got.height, want.height)
            diff = np.abs(np.asarray(got, np.int16)[:h] - np.asarray(want, np.int16)[:h])
            mean, p99 = float(diff.mean()), float(np.percentile(diff, 99))
            print("picture: %dx%d, mean difference %.2f, 99th percentile %.0f" % (got.width, got.height, mean, p99))
            if mean > MEAN_TOLERANCE or p99 > P99_TOLERANCE:
                fail("the picture differs from PIL's upright copy: mean %.2f, 99th percentile %.0f" % (mean, p99))
    if len(document.tables) != 1:
        fail("%d tables saved, want 1" % len(document.tables))
    else:
        table = document.tables[0]._tbl
        rows = table.xpath("./w:tr")
        columns = max(len(r.xpath("./w:tc")) for r in rows)
        want = expected_fills(table_line, len(rows), columns)
        for r, row in enumerate(rows):
            for c, cell in enumerate(row.xpath("./w:tc")):
                fills = cell.xpath("./w:tcPr/w:shd/@w:fill")
                got = fills[0].upper() if fills and fills[0].lower() != "auto" else None
                if got != want[r][c]:
                    fail("cell %d,%d: fill %s, want %s" % (r, c, got, want[r][c]))
        print("table: %d x %d, fills as the record (%s)" % (len(rows), columns, table_line))
    # The engine writes a floating drawing as VML (w:pict): one shape, of
    # a line's or a connector's kind, as the first example of page 2 is.
    body = etree.fromstring(document.part.blob)
    drawn = body.xpath("//w:pict/*[local-name()!='shapetype']", namespaces=NS)
    kinds = body.xpath("//w:pict/v:shapetype/@o:spt", namespaces=NS)
    if len(drawn) != 1:
        fail("%d floating drawings saved, want 1" % len(drawn))
    elif etree.QName(drawn[0]).localname != "line" and kinds[:1] not in (["20"], ["32"], ["33"], ["34"], ["38"]):
        fail("the floating drawing is %s of kind %s, not a line or connector (%s)"
             % (etree.QName(drawn[0]).localname, kinds, shape_line))
    else:
        print("shape: %s (VML %s, kind %s)" % (shape_line, etree.QName(drawn[0]).localname, kinds))
    texts = [p.text for p in document.paragraphs if p.text]
    if texts != TEXT:
        fail("the text is now %s" % texts)


def check_undone(path):
    document = docx.Document(path)
    texts = [p.text for p in document.paragraphs if p.text]
    body = etree.fromstring(document.part.blob)
    left = (len(document.inline_shapes), len(document.tables),
            len(body.xpath("//wps:wsp|//w:pict", namespaces=NS)))
    if texts != TEXT or left != (0, 0, 0):
        fail("after three undos: text %s, pictures/tables/shapes %s" % (texts, left))
    else:
        print("undone: the original text, no picture, table or shape")


def ink(image, threshold=160):
    return np.asarray(image.convert("L")) < threshold


def near(a, b):
    if not a.any():
        return 1.0
    h, w = b.shape
    grown = np.zeros((h + 4, w + 4), dtype=bool)
    for dy in range(5):
        for dx in range(5):
            grown[dy:dy + h, dx:dx + w] |= b
    grown = grown[2:2 + h, 2:2 + w]
    hh, ww = min(a.shape[0], h), min(a.shape[1], w)
    return float((a[:hh, :ww] & grown[:hh, :ww]).sum()) / float(a.sum())


def coloured_box(image):
    rgb = np.asarray(image.convert("RGB"), np.int16)
    saturation = rgb.max(axis=2) - rgb.min(axis=2)
    ys, xs = np.nonzero(saturation > 60)
    return (xs.min(), ys.min(), xs.max(), ys.max()) if len(xs) else None


def rules(image, x0, x1):
    """Rows where dark ink runs across most of [x0, x1]: the table's rules."""
    dark = ink(image, 128)[:, x0:x1]
    return [y for y in range(dark.shape[0]) if dark[y].mean() > 0.8]


def compare_with_libreoffice(saved):
    import libreoffice
    if not libreoffice.available(uno=False):
        print("SKIP (LibreOffice part): soffice is not installed")
        return
    lo = os.path.join(WORK, "lo")
    saved = os.path.abspath(saved)
    theirs_pdf = libreoffice.convert([saved], "pdf", lo)[saved]
    subprocess.run(["pdftoppm", "-r", "96", "-png", "-f", "1", "-l", "1", theirs_pdf, os.path.join(lo, "page")],
                   check=True, timeout=120)
    theirs_png = [os.path.join(lo, f) for f in sorted(os.listdir(lo)) if f.startswith("page") and f.endswith(".png")]
    ours_png = os.path.join(WORK, "ours-1.png")
    made = run("convert", saved, os.path.join(WORK, "ours-%d.png"), "--dpi", "96")
    if made.returncode != 0 or not theirs_png or not os.path.exists(ours_png):
        fail("no pages to compare: %s" % made.stderr[-300:])
        return
    ours, theirs = Image.open(ours_png), Image.open(theirs_png[0])
    if ours.size != theirs.size:
        fail("our page is %s, LibreOffice's %s" % (ours.size, theirs.size))
        return
    a, b = coloured_box(ours), coloured_box(theirs)
    if not a or not b or max(abs(p - q) for p, q in zip(a, b)) > BOX_TOLERANCE:
        fail("the picture lies at %s in ours, %s in LibreOffice's" % (a, b))
    else:
        print("picture box: ours %s, LibreOffice's %s" % (a, b))
    x0, x1 = ours.width // 5, ours.width * 3 // 5
    ra, rb = rules(ours, x0, x1), rules(theirs, x0, x1)
    if not ra or not rb or abs(ra[0] - rb[0]) > BOX_TOLERANCE or abs(ra[-1] - rb[-1]) > BOX_TOLERANCE:
        fail("the table's rules span %s in ours, %s in LibreOffice's" % (ra[:1] + ra[-1:], rb[:1] + rb[-1:]))
    else:
        print("table rules: ours %d..%d, LibreOffice's %d..%d" % (ra[0], ra[-1], rb[0], rb[-1]))
    # The shape, alone below the middle of the page: where its ink lies.
    ia, ib = ink(ours), ink(theirs)
    low = ours.height * 9 // 20

    def box(mask):
        ys, xs = np.nonzero(mask[low:])
        return (xs.min(), ys.min() + low, xs.max(), ys.max() + low) if len(xs) else None
    sa, sb = box(ia), box(ib)
    if not sa or not sb or max(abs(p - q) for p, q in zip(sa, sb)) > BOX_TOLERANCE:
        fail("the shape lies at %s in ours, %s in LibreOffice's" % (sa, sb))
    else:
        print("shape box: ours %s, LibreOffice's %s" % (sa, sb))
    forward, backward = near(ia, ib), near(ib, ia)
    print("page ink: %.3f of ours near LibreOffice's, %.3f of theirs near ours" % (forward, backward))
    if min(forward, backward) < INK_FLOOR:
        Image.fromarray(np.where(ia[..., None], [255, 0, 0], np.where(ib[..., None], [0, 0, 255], 255)).astype(
            np.uint8)).save(os.path.join(WORK, "ink-diff.png"))
        fail("the page's ink differs from LibreOffice's: %.3f / %.3f" % (forward, backward))


def window_run():
    root = os.path.join(WORK, "c")
    plan, jpeg = make_container(root)
    server, display = xvfb.start_xvfb("1280x1024x24")
    env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
    view = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/Plan.docx", "--panel", "insert",
                             "--idiom", "pad"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines, seen = queue.Queue(), []
    threading.Thread(target=said_lines, args=(view, lines), daemon=True).start()
    table_line = shape_line = None
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            fail("no window appeared")
            return
        window = found[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
        time.sleep(1.0)

        def click(x, y, pause=0.8):
            subprocess.run(["xdotool", "mousemove", "--window", window, str(PANE[0] + x), str(PANE[1] + y),
                            "click", "1"], env=env, check=True)
            time.sleep(pause)

        def key(name):
            subprocess.run(["xdotool", "key", name], env=env, check=True)

        click(*ALBUM, pause=2.0)
        click(*FIRST_TILE)
        if not wait_for(lines, seen, "picture"):
            fail("the JPEG was not inserted (%s)" % seen)
        click(SEGMENTS["Tables"], SEGMENT_Y)
        click(*THIRD_TABLE)
        table_line = wait_for(lines, seen, "table")
        click(SEGMENTS["Shapes"], SEGMENT_Y)
        # A swipe right to left under the examples, in steps as a hand moves.
        subprocess.run(["xdotool", "mousemove", "--window", window, str(PANE[0] + 280), str(PANE[1] + SWIPE_Y),
                        "mousedown", "1"], env=env, check=True)
        for step in range(1, 11):
            subprocess.run(["xdotool", "mousemove", "--window", window, str(PANE[0] + 280 - 24 * step),
                            str(PANE[1] + SWIPE_Y)], env=env, check=True)
            time.sleep(0.03)
        subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)
        time.sleep(1.2)
        click(*FIRST_SHAPE)
        shape_line = wait_for(lines, seen, "shape")
        key("ctrl+s")
        if not wait_for(lines, seen, "saved"):
            fail("Control+S saved nothing (%s)" % seen)
        saved = os.path.join(WORK, "saved.docx")
        shutil.copy(plan, saved)
        if not table_line or not shape_line:
            fail("the picks said %s" % seen)
        else:
            check_saved(saved, jpeg, table_line, shape_line)
            compare_with_libreoffice(saved)
        for _ in range(3):
            key("ctrl+z")
            time.sleep(0.4)
        key("ctrl+s")
        if not wait_for(lines, seen, "saved"):
            fail("the save after the undos saved nothing (%s)" % seen)
        check_undone(plan)
    finally:
        view.terminate()
        try:
            view.wait(timeout=20)
        except subprocess.TimeoutExpired:
            view.kill()
        server.terminate()
        server.wait(timeout=20)


def pictures_off_run():
    """Headless: the container forbids pictures."""
    root = os.path.join(WORK, "off")
    plan, _ = make_container(root, pictures_on=False)
    steps = "tap-pane %d %d\nwait 1\nwait 1\nwait 1\ntap-pane %d %d\nwait 1\nkey Control+s\n" % (ALBUM + FIRST_TILE)
    done = subprocess.run([KELMO, "view", "--container", root, "/Documents/Plan.docx", "--panel", "insert",
                           "--idiom", "pad"], input=steps, capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    said = done.stdout.splitlines()
    if done.returncode != 0 or "alert Feature disabled" not in said or any(s.startswith("picture") for s in said):
        fail("pictures off: ended %d, said %s (%s)" % (done.returncode, said, done.stderr[-300:]))
    if len(docx.Document(plan).inline_shapes) != 0:
        fail("pictures off: a picture was saved")
    else:
        print("pictures off: \"Feature disabled\", nothing inserted")


def tile(index):
    """The pane point of the album grid's tile index (7 a row on the pad)."""
    side = (320 - 2 * 8) / 7
    return (round(2 + (index % 7) * (side + 2) + side / 2), round(88 + 2 + (index // 7) * (side + 2) + side / 2))


def hostile_run():
    """Headless: pictures no one should be able to insert, and ones whose
    EXIF orientation is no turn, among 10,000 in an album of their own."""
    root = os.path.join(WORK, "hostile")
    plan, _ = make_container(root)
    pictures = os.path.join(root, "Pictures")
    for name in os.listdir(pictures):
        os.remove(os.path.join(pictures, name))
    good = Image.new("RGB", (64, 40), (200, 30, 30))
    raw = io.BytesIO()
    good.save(raw, "JPEG")
    jpeg = raw.getvalue()
    raw = io.BytesIO()
    good.save(raw, "PNG")
    png = raw.getvalue()
    files = []  # (name, bytes or None for a PIL save, insertable)

    def add(name, data, insertable):
        with open(os.path.join(pictures, name), "wb") as out:
            out.write(data)
        files.append((name, insertable))
    add("truncated.jpg", jpeg[:len(jpeg) // 2], False)
    add("truncated.png", png[:len(png) // 2], False)
    # A valid PNG header and chunk declaring 65,535 x 65,535 pixels.
    import struct
    import zlib
    ihdr = struct.pack(">IIBBBBB", 65535, 65535, 8, 6, 0, 0, 0)
    huge = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + ihdr + struct.pack(
        ">I", zlib.crc32(b"IHDR" + ihdr)) + struct.pack(">I", 0) + b"IEND" + struct.pack(">I", zlib.crc32(b"IEND"))
    add("huge.png", huge, False)
    add("text.png", b"this is not a picture\n", False)
    for orientation in (0, 9, 255):
        exif = Image.Exif()
        exif[0x0112] = orientation
        raw = io.BytesIO()
        good.save(raw, "JPEG", exif=exif.tobytes())
        add("exif%d.jpg" % orientation, raw.getvalue(), True)
    raw = io.BytesIO()
    good.save(raw, "GIF")
    add("still.gif", raw.getvalue(), True)
    # A link to a picture outside the container: never listed.
    outside = os.path.join(WORK, "outside.png")
    good.save(outside)
    os.symlink(outside, os.path.join(pictures, "outside.png"))
    os.makedirs(os.path.join(pictures, "Many"))
    for i in range(10000):
        with open(os.path.join(pictures, "Many", "p%05d.png" % i), "wb") as out:
            out.write(png)
    # Newest first in the grid: the order written.
    now = time.time()
    for i, (name, _) in enumerate(files):
        os.utime(os.path.join(pictures, name), (now - i, now - i))
    steps = "tap-pane %d %d\nwait 1\nwait 1\nwait 1\nwait 1\n" % ALBUM
    for i in range(len(files)):
        steps += "tap-pane %d %d\nwait 0.5\n" % tile(i)
    steps += "key Control+s\n"
    done = subprocess.run([KELMO, "view", "--container", root, "/Documents/Plan.docx", "--panel", "insert",
                           "--idiom", "pad"], input=steps, capture_output=True, text=True, timeout=600,
                          env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    said = [line for line in done.stdout.splitlines() if line.startswith("picture")]
    want = ["picture 64x40"] * sum(1 for _, ok in files if ok)
    if done.returncode != 0 or said != want:
        fail("hostile pictures: ended %d, said %s, want %s (%s)" % (done.returncode, said, want, done.stderr[-300:]))
    # Each picture that gives none is reported by name, nothing inserted.
    refused = sorted(line.split(": ")[1] for line in done.stdout.splitlines() if line.startswith("refused: "))
    want_refused = sorted("/Pictures/" + name for name, ok in files if not ok)
    if refused != want_refused:
        fail("hostile pictures: reported %s, want %s" % (refused, want_refused))
    saved = docx.Document(plan).inline_shapes
    sizes = [(round(s.width / EMU_PER_PT), round(s.height / EMU_PER_PT)) for s in saved]
    if sizes != [(64, 40)] * len(want):
        fail("hostile pictures: saved %s" % sizes)
    else:
        print("hostile pictures: %d of %d inserted, as stored (orientations 0, 9, 255 and a GIF), the rest reported; "
              "the link not listed, 10,000 in an album" % (len(sizes), len(files)))


pictures_off_run()
hostile_run()
window_run()
if failures:
    sys.exit(1)
print("insert chooser: picture, table and shape saved as picked, and undone")
