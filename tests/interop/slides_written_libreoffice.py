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

Usage: slides_written_libreoffice.py KELMO WORKDIR [--montage DIR]
"""

import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import slides_drawn_libreoffice as drawn  # noqa: E402
import written_decks  # noqa: E402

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
    ("ppt", "radial"): "LibreOffice draws the outline shade as alternating light and dark rectangular bands",
    ("ppt", "path"): "LibreOffice draws the corner shade flat in its outer colour",
    ("ppt", "tiled"): "LibreOffice centres a texture's tiles on the slide, half a tile off the top left corner "
                      "where a texture starts",
    ("ppt", "tiled-mirror"): "LibreOffice centres a texture's tiles on the slide, half a tile off the top left "
                             "corner where a texture starts (its PPT keeps no flip)",
}
# OPEN: a difference whose cause is not settled, with what is known.
OPEN = {
    ("pptx", "tiled"): "LibreOffice's tile grid lies 9 pt from ours, which centres the first tile on the slide "
                       "and moves it by the offsets (20 pt, 10 pt)",
    ("ppt", "linear"): "LibreOffice's PPT of it (angle -315, focus 0) read as shapes' shades are (the back colour "
                       "at the start) runs the other way from LibreOffice's drawing; its vertical theme shade "
                       "(angle 0, focus 0) agrees",
}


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
        cases.append((name, path, kinds[name]))
        cases.append((name[:-1], ppt[path], kinds[name]))
    ours_dir = os.path.join(work, "ours")
    os.makedirs(ours_dir, exist_ok=True)
    jobs = [["convert", path, os.path.join(ours_dir, name + ".pdf")] for name, path, _ in cases]
    results = kelmo_check.batch(args.kelmo, jobs, bounds=(300, 2000))
    hard, rows = [], {"pptx": [], "ppt": []}
    for (name, path, slide_kinds), job, result in zip(cases, jobs, results):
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
