"""Each drawn line of the plain-text screen against pango-view. The
paragraphs of the Debian licence texts go, some forty at a time, into text
files; kelmo convert FILE OUT.png --screen draws the first screen (a pad
window 900 wide: the document view 44 below the top, its wrap width 880)
and kelmo dump FILE layout --width 880 --scale 1.5 gives every line's
characters and height. Each line is cropped from the render where the
layout puts it and compared with pango-view's picture of the same text in
Liberation Sans at 15 pixels (10 points at scale 1.5), unhinted at
subpixel positions as the text layer draws: the ink's width and height
agree within a pixel and the ink, aligned at its top-left corner, differs
in at most 2% of its pixels."""

import os
import re
import subprocess
import sys

from PIL import Image, ImageChops

KELMO, WORK = sys.argv[1:3]
TEXTS = ["/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
         "/usr/share/common-licenses/LGPL-2.1"]
WRAP, SCALE, TOP = 880, 1.5, 44
WANTED = 200
PER_FILE = 40


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(arguments):
    result = subprocess.run([KELMO] + arguments, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def layout(path):
    """Per paragraph: its lines as (start, end, height, descender)."""
    paragraphs, current = [], None
    for line in run(["dump", path, "layout", "--width", str(WRAP), "--scale", str(SCALE)]).splitlines():
        if line.startswith("paragraph "):
            current = []
            paragraphs.append(current)
        m = re.match(r"\s+line \d+ start 0:(\d+) end 0:(\d+) width (\d+) height (\S+) descender (\S+)", line)
        if m and current is not None:
            current.append((int(m.group(1)), int(m.group(2)), int(m.group(3)), float(m.group(4))))
    return paragraphs


def ink_box(image):
    grey = image.convert("L")
    inverted = ImageChops.invert(grey)
    box = inverted.point(lambda v: 255 if v > 60 else 0).getbbox()
    return box, grey


def pango(text, out):
    subprocess.run(["pango-view", "--no-display", "--dpi", "72", "--hinting=none", "--hint-metrics=off", "--subpixel-positions",
                    "--antialias=gray", "--font", "Liberation Sans 15", "--margin", "0",
                    "--text", text, "-o", out], check=True, capture_output=True, timeout=60)
    return Image.open(out)


def main():
    paragraphs = []
    for path in TEXTS:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                # Lines of plain ASCII text, tabs left out (drawn as nothing).
                paragraphs += [p for p in f.read().split("\n") if p.strip() and "\t" not in p and p.isascii()]
    paragraphs = paragraphs[:WANTED]
    if len(paragraphs) < WANTED:
        fail("only %d paragraphs in the Debian texts" % len(paragraphs))
    compared = 0
    worst = 0.0
    for first in range(0, WANTED, PER_FILE):
        chunk = paragraphs[first:first + PER_FILE]
        text_path = os.path.join(WORK, "chunk%d.txt" % first)
        with open(text_path, "w", encoding="utf-8") as f:
            f.write("\n".join(chunk) + "\n")
        render_path = os.path.join(WORK, "chunk%d.png" % first)
        run(["convert", text_path, render_path, "--screen"])
        render = Image.open(render_path).convert("RGB")
        lines = layout(text_path)
        if len(lines) < len(chunk):
            fail("%s: %d paragraphs laid out, %d written" % (text_path, len(lines), len(chunk)))
        y = SCALE * 5
        for number, paragraph_lines in enumerate(lines[:len(chunk)]):
            top_of_paragraph = int(y)
            inside = 0.0
            for (start, end, width, height) in paragraph_lines:
                line_top = TOP + top_of_paragraph + int(inside)
                inside += height
                piece = chunk[number][start:end].rstrip()
                if not piece or line_top + height > render.size[1] - 2:
                    continue
                crop = render.crop((10, line_top, 10 + WRAP, int(line_top + height)))
                ours, ours_grey = ink_box(crop)
                theirs_image = pango(piece, os.path.join(WORK, "pango.png"))
                theirs, theirs_grey = ink_box(theirs_image)
                if not ours or not theirs:
                    fail("line %r: no ink (ours %s, pango %s)" % (piece, ours, theirs))
                ow, oh = ours[2] - ours[0], ours[3] - ours[1]
                tw, th = theirs[2] - theirs[0], theirs[3] - theirs[1]
                if abs(ow - tw) > 1 or abs(oh - th) > 1:
                    fail("line %r: ink %dx%d, pango's %dx%d (%s)" % (piece, ow, oh, tw, th, render_path))
                a = ours_grey.crop(ours)
                b = theirs_grey.crop((theirs[0], theirs[1], theirs[0] + ow, theirs[1] + oh))
                difference = ImageChops.difference(a, b).point(lambda v: 255 if v > 96 else 0)
                share = sum(1 for v in difference.getdata() if v) / float(ow * oh)
                worst = max(worst, share)
                if share > 0.02:
                    fail("line %r: %.1f%% of the ink differs from pango's (%s)" % (piece, 100 * share, render_path))
                compared += 1
            y += sum(h for (_, _, _, h) in paragraph_lines)
    if compared < 150:
        fail("only %d lines compared" % compared)
    print("%d lines equal pango-view's within tolerance (worst %.1f%% of the ink)" % (compared, 100 * worst))


main()
