"""Montages for a person to look at: for every corpus PPTX and PPT that
both kelmo and LibreOffice convert to PDF (not encrypted, not fuzzed: the
decks of slides_drawn_libreoffice.py), one PNG a deck with a row a slide,
ours | LibreOffice's, each row labelled with the slide's number and its
image difference (the drawn-slides measure: both at 36 dpi, a 3 x 3 box
blur, the share of pixels whose largest channel differs by more than 40).
LibreOffice's PDFs come from the peer cache when a run made them before.
Run by hand, not a CTest entry (it converts every deck):

  /usr/bin/python3 tests/interop/slide_montages.py build/test/tools/kelmo/kelmo \\
      "$KELMO_SHARED_DIR/corpus" build/test/slide-montages [--only SUBSTRING] [--dpi 48]

OUT gets NNN-deck.png per deck (NNN-deck-partK.png for a long one) and
index.tsv (deck, its montages, our pages,
LibreOffice's pages, the worst slide's difference and its number), worst
deck first. Needs LibreOffice, poppler-utils, ImageMagick, python3-pil,
python3-numpy and python3-lxml.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import slides_drawn_libreoffice as drawn  # noqa: E402

from PIL import Image  # noqa: E402

# The pixels of a montage part's height: ImageMagick refuses pictures
# past 16,000 on a side.
PART_HEIGHT = 12000


def pages(pdf, prefix, dpi):
    """The PDF's pages as PNGs at DPI, in page order."""
    subprocess.run(["pdftoppm", "-png", "-r", str(dpi), pdf, prefix], capture_output=True, timeout=600)
    folder, stem = os.path.split(prefix)
    made = [n for n in os.listdir(folder) if n.startswith(stem + "-") and n.endswith(".png")]
    return [os.path.join(folder, n) for n in sorted(made, key=lambda n: int(n[len(stem) + 1:-4]))]


def montage(path, name, ours_pdf, theirs_pdf, work, out, dpi):
    """Writes OUT/NAME.png (or its parts); answers (our pages, theirs, the
    worst difference, its slide number, the files written)."""
    scratch = tempfile.mkdtemp(dir=work)
    try:
        # The measure at its own resolution, the montage at DPI.
        small_ours = drawn.rasters(ours_pdf, os.path.join(scratch, "m-ours"))
        small_theirs = drawn.rasters(theirs_pdf, os.path.join(scratch, "m-lo"))
        diffs = [drawn.difference(a, b) for a, b in zip(small_ours, small_theirs)]
        ours = pages(ours_pdf, os.path.join(scratch, "ours"), dpi)
        theirs = pages(theirs_pdf, os.path.join(scratch, "lo"), dpi)
        # A deck of many slides in parts, each under ImageMagick's limit
        # on a picture's side.
        parts, rows, height = [], [], 0
        for n in range(max(len(ours), len(theirs))):
            pair = [ours[n] if n < len(ours) else None, theirs[n] if n < len(theirs) else None]
            tall = max(Image.open(p).height for p in pair if p) + 30
            if rows and height + tall > PART_HEIGHT:
                parts.append(rows)
                rows, height = [], 0
            rows.append((n, pair))
            height += tall
        if rows:
            parts.append(rows)
        written = []
        for k, rows in enumerate(parts):
            tiles = []
            for n, (a, b) in rows:
                diff = "%.3f" % diffs[n] if n < len(diffs) else "no pair"
                tiles += ["-label", "slide %d  ours  (difference %s)" % (n + 1, diff), a or "xc:#c00",
                          "-label", "slide %d  LibreOffice" % (n + 1), b or "xc:#c00"]
            target = os.path.join(out, name + (".png" if len(parts) == 1 else "-part%d.png" % (k + 1)))
            title = path if len(parts) == 1 else "%s (part %d of %d)" % (path, k + 1, len(parts))
            result = subprocess.run(["montage", "-title", title, "-pointsize", "12"] + tiles
                                    + ["-tile", "2x", "-geometry", "+6+6", "-background", "#999", target],
                                    capture_output=True, text=True, timeout=900)
            if result.returncode != 0:
                print("montage of %s failed: %s" % (path, result.stderr.strip()[:300]))
            else:
                written.append(os.path.basename(target))
        worst = max(range(len(diffs)), key=lambda k: diffs[k]) if diffs else -1
        return len(ours), len(theirs), diffs[worst] if diffs else 0.0, worst + 1, written
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kelmo")
    parser.add_argument("corpus")
    parser.add_argument("out")
    parser.add_argument("--only")
    parser.add_argument("--dpi", type=int, default=48)
    args = parser.parse_args()
    if not 10 <= args.dpi <= 150:
        parser.error("--dpi is 10 to 150")
    for program in ("montage", "pdftoppm"):
        if not shutil.which(program):
            sys.exit("%s is not installed" % program)
    if libreoffice.program() is None:
        sys.exit("LibreOffice (soffice) is not installed")
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="slide-montages-")
    try:
        rows = [r for r in kelmo_check.rows(args.corpus) if r["format"] in ("pptx", "ppt")
                and r["encrypted"] != "yes" and "fuzzed" not in r["notes"]]
        decks = []
        for n, row in enumerate(rows):
            if args.only and args.only not in row["path"]:
                continue
            # Named as the drawn-slides check names them (numbered over every
            # deck, with --only too): two corpus files may share a name.
            base = os.path.basename(row["path"]).rsplit(".", 1)[0]
            name = "%03d-%s" % (n, "".join(c if c.isalnum() or c in "-_" else "_" for c in base))
            copy = os.path.join(work, name + "." + row["format"])
            shutil.copyfile(kelmo_check.file_path(args.corpus, row), copy)
            decks.append((row["path"], name, copy))
        theirs = {}
        for start in range(0, len(decks), 6):
            chunk = [d[2] for d in decks[start:start + 6]]
            try:
                theirs.update(libreoffice.convert(chunk, "pdf", os.path.join(work, "lo"), timeout=400,
                                                  missing_ok=True))
            except libreoffice.PeerFailure as error:
                print("left out decks %d-%d: %s" % (start, start + len(chunk) - 1, error))
        ours_dir = os.path.join(work, "ours")
        os.makedirs(ours_dir, exist_ok=True)
        jobs = [["convert", d[2], os.path.join(ours_dir, d[1] + ".pdf")] for d in decks if d[2] in theirs]
        parts = [jobs[k::2] for k in range(2)]
        with ThreadPoolExecutor(2) as pool:
            done = list(pool.map(lambda part: kelmo_check.batch(args.kelmo, part, bounds=(600, 4000)), parts))
        status = {job[1]: result for part, results in zip(parts, done) for job, result in zip(part, results)}
        tasks = []
        for path, name, copy in decks:
            if copy not in theirs:
                print("left out %s: LibreOffice wrote no PDF" % path)
            elif status[copy].returncode != 0:
                print("left out %s: kelmo convert failed: %s"
                      % (path, status[copy].stderr.decode(errors="replace").strip()[:200]))
            else:
                tasks.append((path, name, os.path.join(ours_dir, name + ".pdf"), theirs[copy]))
        with ThreadPoolExecutor(2) as pool:
            made = list(pool.map(lambda t: montage(t[0], t[1], t[2], t[3], work, args.out, args.dpi), tasks))
        index = sorted(zip(tasks, made), key=lambda item: -item[1][2])
        with open(os.path.join(args.out, "index.tsv"), "w", encoding="utf-8") as f:
            f.write("deck\tmontage\tour pages\tLibreOffice pages\tworst slide difference\tworst slide\n")
            for (path, name, _, _), (ours, lo, worst, slide, written) in index:
                f.write("%s\t%s\t%d\t%d\t%.4f\t%d\n" % (path, " ".join(written) or "(none)", ours, lo, worst, slide))
        print("%d montages in %s (index.tsv lists them worst first)" % (len(tasks), args.out))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
