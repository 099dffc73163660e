"""Slides drawn whole on decks written here (written_decks.py): every
background kind on the slide, the layout and the master, theme
backgrounds, picture fills, master and layout art shown and hidden, the
footer placeholders, empty bulleted paragraphs, a white title on a
coloured layout; and the same decks saved as PPT by LibreOffice, so the
PPT reader is measured on the same content.

kelmo convert F OUT.pdf against LibreOffice's PDF of F, through the
corpus check's measure (slides_drawn_libreoffice.measure): words at
position, the per-slide image difference, the background colour of each
slide (LibreOffice's border mode). Every slide whose background is the
kind under test must differ from LibreOffice's by less than 0.03, and a
solid or gradient one must have its background colour within 8 in each
channel, unless KNOWN names the cause. The other slides (objects on a
plain background) are reported.

Against an independent reference too (slide_background_reference.py):
each background slide computed with numpy from the deck's own
definition (the PPTX's XML; the PPT's stored fill properties), and ours,
drawn at four times the measure's resolution and averaged down as the
reference is, must differ from it by less than 0.03 outside the title's
box and the art over the background on every background slide, PPTX and
PPT, KNOWN or not (a slide the reference cannot compute fails unless
NO_REFERENCE names why): where LibreOffice differs, the reference shows
which drawing follows the file.

Usage: slides_written_libreoffice.py KELMO WORKDIR [--montage DIR]
"""

import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import glob  # noqa: E402
import subprocess  # noqa: E402

import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import numpy  # noqa: E402
import slide_background_reference as reference  # noqa: E402
import slides_drawn_libreoffice as drawn  # noqa: E402
import written_decks  # noqa: E402
from PIL import Image  # noqa: E402

LIMIT = 0.03
# Background slides ("pptx" or "ppt", the kind's name after the level in the
# title: "linear" for "Layout linear") that may pass the lines, reported,
# not failed on. KNOWN: LibreOffice's drawing is the odd one, with why.
KNOWN = {
    ("pptx", "linear"): "LibreOffice draws the first two of the three stops: the cream end is lost",
    ("pptx", "path"): "LibreOffice's rectangular gradient from a corner reaches its outer colour half way across; "
                      "the file's path runs from the corner to the far edges, as ours",
    ("pptx", "tiled-mirror"): "LibreOffice ignores the tile's flip: every tile unmirrored",
    ("pptx", "pattern"): "LibreOffice draws a preset pattern as a thin-line hatch at its own spacing, not the "
                         "8-pixel cell",
    ("pptx", "tiled"): "LibreOffice moves the first tile by the offsets times the tile's scale: the tile is 24 px "
                       "at 96 an inch times 150 %, 27 pt wide; centred, its left edge is at (720 - 27) / 2 = 346.5 pt, "
                       "and tx 254000 EMU = 20 pt puts it at 366.5 pt, columns at 15.5 pt mod 27 (ours); LibreOffice's "
                       "columns start at 25.5 mod 27, 346.5 + 20 x 1.5 (its rows agree: sy is 100 %)",
    ("ppt", "radial"): "LibreOffice draws the outline shade as alternating light and dark rectangular bands",
    ("ppt", "path"): "LibreOffice draws the corner shade flat in its outer colour",
    ("ppt", "tiled"): "LibreOffice centres a texture's tiles on the slide, half a tile off the top left corner "
                      "where a texture starts",
    ("ppt", "tiled-mirror"): "LibreOffice centres a texture's tiles on the slide, half a tile off the top left "
                             "corner where a texture starts (its PPT keeps no flip)",
}
# OPEN: a difference whose cause is not settled, with what is known.
OPEN = {}
# Background slides the reference does not compute, with why; any other
# slide it cannot compute fails.
NO_REFERENCE = {
    ("ppt", "pattern"): "LibreOffice's PPT stores the pattern as a texture of a metafile (a hatch of line records)",
}
SUPERSAMPLE = 4
REFERENCES = {}


def outside(boxes, width, height):
    """The pixels outside the title's box and BOXES (EMU x, y, width,
    height: the art a slide shows over its background), each widened by
    the blur's reach: where a slide shows only its background."""
    mask = numpy.ones((height, width), bool)
    for x, y, w, h in [written_decks.TITLE_BOX] + list(boxes):
        x0, y0 = int(x / written_decks.WIDTH * width) - 2, int(y / written_decks.HEIGHT * height) - 2
        x1, y1 = int((x + w) / written_decks.WIDTH * width) + 3, int((y + h) / written_decks.HEIGHT * height) + 3
        mask[max(0, y0):max(0, y1), max(0, x0):max(0, x1)] = False
    return mask


def averaged(pdf, prefix, size, factor):
    """Each page of PDF drawn at FACTOR times the measure's 36 dpi and
    averaged down to SIZE (width, height), as the reference's pixels are."""
    for stale in glob.glob(prefix + "-*.ppm"):
        os.remove(stale)
    subprocess.run(["pdftoppm", "-r", str(36 * factor), pdf, prefix], capture_output=True, timeout=600)
    pages = []
    w, h = size
    for page in sorted(glob.glob(prefix + "-*.ppm"), key=lambda p: int(p.rsplit("-", 1)[1][:-4])):
        image = Image.open(page).convert("RGB")
        os.remove(page)
        if image.size[0] < w * factor or image.size[1] < h * factor:
            pages.append(None)
            continue
        # Each pixel the mean of its FACTOR x FACTOR block.
        pages.append(numpy.asarray(image.crop((0, 0, w * factor, h * factor)).reduce(factor)))
    return pages


def check_reference(name, path, source, ours_pdf, theirs_pdf, slide_kinds, work, hard):
    """Ours and LibreOffice's against the reference on every background
    slide of one deck (PATH, written from the PPTX SOURCE); a failure
    appends to HARD."""
    what = name.rsplit(".", 1)[1]
    fills = reference.pptx_backgrounds(path) if what == "pptx" else reference.ppt_backgrounds(path)
    size = (round(written_decks.WIDTH / 914400 * 36), round(written_decks.HEIGHT / 914400 * 36))
    stem = os.path.join(work, "ref-" + name.replace(".", "-"))
    # LibreOffice's figure is for the reader (its rows are KNOWN): at the
    # measure's own resolution, which costs a quarter of the pixels.
    ours, theirs = averaged(ours_pdf, stem + "-ours", size, SUPERSAMPLE), averaged(theirs_pdf, stem + "-lo", size, 1)
    boxes = reference.pptx_shape_boxes(source)
    for n, (title, kind) in enumerate(slide_kinds):
        if kind == "objects":
            continue
        key = (what, title.split(" ", 1)[-1])
        fill = fills[n] if n < len(fills) else reference.Unmodelled("no such slide in the file")
        line = "%s slide %d %s (%s)" % (name, n + 1, title, kind)
        if isinstance(fill, reference.Unmodelled):
            if key in NO_REFERENCE:
                print("unref %s: %s (%s)" % (line, NO_REFERENCE[key], fill))
            else:
                print("ref   %s: no reference: %s  <- over the line" % (line, fill))
                hard.append("%s: no reference: %s" % (line, fill))
            continue
        # The same fill on slide, layout and master is computed once.
        key = repr(sorted((k, v.tobytes() if isinstance(v, numpy.ndarray) else v) for k, v in fill.items()))
        if key not in REFERENCES:
            REFERENCES[key] = reference.reference(fill, size[0], size[1], written_decks.WIDTH / 12700,
                                                  written_decks.HEIGHT / 12700, SUPERSAMPLE)
        expected = REFERENCES[key]
        mine = ours[n] if n < len(ours) else None
        if mine is None:
            hard.append("%s: ours has no page to hold against the reference" % line)
            continue
        mask = outside(boxes[n] if n < len(boxes) else [], *size)
        diff = reference.difference(mine, expected, mask)
        lo = reference.difference(theirs[n], expected, mask) if n < len(theirs) and theirs[n] is not None else 1.0
        bad = diff >= LIMIT
        print("ref   %s: ours %.3f from the reference, LibreOffice's %.3f%s" % (line, diff, lo,
                                                                             "  <- over the line" if bad else ""))
        if bad:
            hard.append("%s: ours %.3f from the reference" % (line, diff))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kelmo")
    parser.add_argument("work")
    parser.add_argument("--montage")
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    if args.montage:
        os.makedirs(args.montage, exist_ok=True)
    decks_dir = os.path.join(work, "decks")
    kinds = written_decks.write_all(decks_dir)
    pptx = [os.path.join(decks_dir, name) for name in kinds]
    ppt = libreoffice.convert(pptx, "ppt", os.path.join(work, "ppt"), timeout=300)
    theirs = libreoffice.convert(pptx, "pdf", os.path.join(work, "lo"), timeout=300)
    theirs.update(libreoffice.convert(list(ppt.values()), "pdf", os.path.join(work, "lo-ppt"), timeout=300))
    cases = []
    for path in pptx:
        name = os.path.basename(path)
        cases.append((name, path, kinds[name], path))
        cases.append((name[:-1], ppt[path], kinds[name], path))
    ours_dir = os.path.join(work, "ours")
    os.makedirs(ours_dir, exist_ok=True)
    jobs = [["convert", path, os.path.join(ours_dir, name + ".pdf")] for name, path, _, _ in cases]
    results = kelmo_check.batch(args.kelmo, jobs, bounds=(300, 2000))
    hard, rows = [], {"pptx": [], "ppt": []}
    for (name, path, slide_kinds, source), job, result in zip(cases, jobs, results):
        if result.returncode != 0:
            hard.append("%s: kelmo convert failed: %s" % (name, result.stderr.decode(errors="replace").strip()))
            continue
        stem = name.replace(".", "-")
        m = drawn.measure(stem, job[2], theirs[path], work, args.montage)
        share = m["near"] / m["words"] if m["words"] else 1.0
        print("deck  %-36s pages %d/%d words %.3f (3 pt %.3f) of %d  worst slide %.3f"
              % (name, m["pages"][0], m["pages"][1], share, m["close"] / max(1, m["words"]), m["words"],
                 max(m["diffs"] or [0.0])))
        rows[name.rsplit(".", 1)[1]].append(m)
        if m["pages"][0] != m["pages"][1]:
            hard.append("%s: %d pages for LibreOffice's %d" % (name, m["pages"][0], m["pages"][1]))
        what = name.rsplit(".", 1)[1]
        if any(kind != "objects" for _, kind in slide_kinds):
            check_reference(name, path, source, job[2], theirs[path], slide_kinds, work, hard)
        for n, ((title, kind), diff, (o, t)) in enumerate(zip(slide_kinds, m["diffs"], m["borders"])):
            distance = drawn.colour_distance(o, t)
            line = "%s slide %d %s (%s): difference %.3f, background #%02x%02x%02x, LibreOffice's #%02x%02x%02x" % (
                name, n + 1, title, kind, diff, *o, *t)
            bad = kind != "objects" and diff >= LIMIT or kind in ("solid", "gradient") and distance > 8
            key = (what, title.split(" ", 1)[-1])
            if not bad:
                print("slide " + line)
            elif key in KNOWN:
                print("known " + line + ": " + KNOWN[key])
            elif key in OPEN:
                print("open  " + line + ": " + OPEN[key])
            else:
                print("slide " + line + "  <- over the line")
                hard.append(line)
    for what, ms in rows.items():
        diffs = [d for m in ms for d in m["diffs"]]
        words = sum(m["words"] for m in ms)
        print("%-5s all words %.4f (3 pt %.4f) of %d; median slide %.4f, worst %.4f"
              % (what, sum(m["near"] for m in ms) / max(1, words), sum(m["close"] for m in ms) / max(1, words),
                 words, statistics.median(diffs or [0.0]), max(diffs or [0.0])))
    for line in hard:
        print("FAIL " + line)
    return 1 if hard else 0


if __name__ == "__main__":
    sys.exit(main())
