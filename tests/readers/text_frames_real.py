# kelmo-check
"""Frames of the text layout against independent readers: corpus
paragraphs (the first 20 distinct python-docx paragraphs of the corpus's
DOCX files with 40 to 600 characters) in four faces, left aligned and
justified, laid in frames 440 pt wide stacked down pages, drawn into a PDF
page and an image.
- hb-shape on the text of each of a line's glyph runs (Pango shapes its
  items apart, so no kerning joins them; the advances of the spaces ending
  the line left out, though their kerning with the letter before stays):
  the line's typographic width is the sum of the advances x
  size / units per em within 1/512 pt a glyph (justified lines but the
  last left out);
- pdftotext -bbox-layout of the PDF reads each line's words at the origin
  the layer gives: the first word's left edge at the line's x and the
  baseline (the word box's bottom less the face's descent) at its baseline,
  within half a point;
- the left-aligned page rasterised by pdftoppm and by Ghostscript inks each line's box
  (pixels a quarter covered or more) within two pixels of the image's: an
  accent's faintest row passes that cut in one rasteriser and not another.
  The graphics tests' raster rule is printed beside, not required: Cairo
  writes each glyph's width into the PDF cut to a thousandth of an em, so a
  long line drifts from where the image has it."""

import html
import os
import re
import shutil
import subprocess
import unicodedata

import kelmo_check as k

k.need_modules("docx", "fontTools", "PIL")
import docx  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402
from PIL import Image  # noqa: E402

pdftotext, pdftoppm = k.need_programs("pdftotext", "pdftoppm", package="poppler-utils")
hb_shape = k.need_programs("hb-shape", package="libharfbuzz-bin")
probe = k.test_program("kelmo_text_probe")
corpus = k.corpus()
faults = k.Faults(limit=40)
compared = 0

FACES = [("Liberation Serif", 11), ("Liberation Sans", 10), ("Carlito", 12), ("Caladea", 11)]
WIDTH, HEIGHT = 500, 1400

paragraphs, seen = [], set()
for _, full in k.files(corpus, "docx"):
    try:
        texts = [p.text for p in docx.Document(full).paragraphs]
    except Exception:
        continue
    for text in texts:
        text = "".join(" " if c in "\t\r\n\x0b\x0c" else c for c in text)
        if 40 <= len(text) <= 600 and text not in seen:
            seen.add(text)
            paragraphs.append(text)
    if len(paragraphs) >= 20:
        break
if not paragraphs:
    k.skip("no DOCX paragraphs in the corpus")

looked_up = k.run(probe, "lookup", stdin="".join("%s\t%s\t0\n" % face for face in FACES), text=True).stdout
files = [line.split("\t")[2] for line in looked_up.splitlines()]
descents = [float(line.split("\t")[6]) for line in looked_up.splitlines()]
folder = k.scratch_dir("kelmo-text-frames-")
diffs = os.path.join(k.binary_dir(), "text-frames")
os.makedirs(diffs, exist_ok=True)


def shaped(font, lines):
    text_file = os.path.join(folder, "lines.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    out = subprocess.run([hb_shape, "--output-format=json", "--text-file=" + text_file, font],
                         capture_output=True, text=True, check=True).stdout
    import json
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def ink_boxes(path, lines):
    image = Image.open(path).convert("RGBA")
    flat = Image.new("RGBA", image.size, (255, 255, 255, 255))
    flat.alpha_composite(image)
    ink = flat.convert("L").point(lambda v: 255 if v < 192 else 0)
    boxes = []
    for x, baseline, size in lines:
        band = (0, int(baseline - size * 0.8), WIDTH, int(baseline + size * 0.25) + 1)
        box = ink.crop(band).getbbox()
        boxes.append(None if box is None else (box[0], box[1] + band[1], box[2], box[3] + band[1]))
    return boxes


for (family, size), font, descent in zip(FACES, files, descents):
    upem = TTFont(font, lazy=True)["head"].unitsPerEm
    cmap = TTFont(font, lazy=True).getBestCmap()
    covered = [p for p in paragraphs if all(ord(c) in cmap or c == " " for c in p)]
    for justified in (0, 1):
        pdf = os.path.join(folder, "frames.pdf")
        tag = "%s-%d" % (family.replace(" ", ""), justified)
        png = os.path.join(diffs, tag + ".png")
        rows = "".join("%s\t%s\t%d\t%s\n" % (family, size, justified, p) for p in covered)
        drawn = k.run(probe, "frame-draw", pdf, png, WIDTH, HEIGHT, stdin=rows, text=True)
        if drawn.returncode != 0:
            k.fail("frame-draw ended with status %d: %s" % (drawn.returncode, drawn.stderr.strip()))
        rows = [line.split("\t", 6) for line in drawn.stdout.splitlines()]
        lines = [(float(a), float(b), float(c), float(d), e == "1", t) for a, b, c, d, e, _, t in rows]
        runs = [[int(n) for n in r.split(",") if n] for *_, r, _ in rows]
        # Widths against hb-shape, run by run.
        pieces, owner = [], []
        for i, ((*_, text), lengths) in enumerate(zip(lines, runs)):
            units = text.encode("utf-16-le")
            at = 0
            for n in lengths:
                piece = units[2 * at:2 * (at + n)].decode("utf-16-le")
                at += n
                if piece.strip(" "):
                    pieces.append(piece)
                    owner.append(i)
        totals, counts = [0.0] * len(lines), [0] * len(lines)
        last_piece = {i: piece for i, piece in zip(owner, pieces)}
        for i, piece, glyphs in zip(owner, pieces, shaped(font, pieces)):
            # The spaces ending a line (clusters count code points) take no
            # room, but the kerning of the
            # letter before them with a space stays (Pango's own rule).
            end = len(piece.rstrip(" ")) if last_piece[i] is piece else None
            kept = [g for g in glyphs if end is None or g["cl"] < end]
            totals[i] += sum(g["ax"] for g in kept) * size / upem
            counts[i] += len(kept)
        for (x, baseline, width, trailing, stretched, text), theirs, glyphs in zip(lines, totals, counts):
            if stretched:
                continue
            compared += 1
            faults.check(abs(width - trailing - theirs) <= max(1, glyphs) / 512,
                         "%s %s %r: width %.4f, hb-shape %.4f" % (family, size, text[:50], width - trailing, theirs))
        # Words read back at the lines' origins.
        layout = subprocess.run([pdftotext, "-bbox-layout", pdf, "-"], capture_output=True, text=True,
                                check=True).stdout
        read = []
        for block in re.findall(r"<line [^>]*>(.*?)</line>", layout, re.S):
            words = re.findall(r'<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>',
                               block)
            if words:
                read.append((float(words[0][0]), float(words[0][3]),
                             " ".join(html.unescape(w[4]) for w in words)))
        read.sort(key=lambda r: (round(r[1], 1), r[0]))
        read = [r for r in read if r[1] < HEIGHT - descent]
        for (x, baseline, width, trailing, stretched, text), got in zip(lines, read):
            compared += 1
            want = " ".join(unicodedata.normalize("NFKC", text).split())
            # Cairo's PDF maps a ligature of a face's own ("ti") to no
            # text: the reader's U+FFFD stands for its letters.
            pattern = "".join(".{1,3}" if c == "\ufffd" else re.escape(c)
                              for c in " ".join(unicodedata.normalize("NFKC", got[2]).split()))
            faults.check(re.fullmatch(pattern, want) is not None
                         and abs(got[0] - x) <= 0.5 and abs(got[1] + descent - baseline) <= 0.5,
                         "%s %r: read %r at %.3f, %.3f; laid at %.3f, %.3f"
                         % (family, text, got[2], got[0], got[1] + descent, x, baseline))
        faults.check(len(read) == len(lines), "%s: %d lines read of %d drawn" % (family, len(read), len(lines)))
        # Rasterised, the left-aligned pages only: justified lines draw
        # through the same glyph runs.
        if justified:
            continue
        rasters = [("pdftoppm", [pdftoppm, "-r", "72", "-png", "-singlefile", pdf, os.path.join(diffs, tag + "-poppler")],
                    os.path.join(diffs, tag + "-poppler.png"))]
        gs = shutil.which("gs")
        if gs:
            rasters.append(("ghostscript", [gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r72",
                                            "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-dGridFitTT=0",
                                            "-sOutputFile=" + os.path.join(diffs, tag + "-gs.png"), pdf],
                            os.path.join(diffs, tag + "-gs.png")))
        boxes = [(x, baseline, size) for x, baseline, *_ in lines]
        ours = ink_boxes(png, boxes)
        for name, command, output in rasters:
            subprocess.run(command, check=True, capture_output=True)
            counts = k.run(probe, "compare", png, output, text=True).stdout.split()
            print("%s %s justified %d: failing pixels %s strict, %s with edges as coverage"
                  % (name, family, justified, counts[0], counts[1]))
            for (x, baseline, *_), mine, theirs in zip(lines, ours, ink_boxes(output, boxes)):
                compared += 1
                faults.check(mine is not None and theirs is not None
                             and all(abs(a - b) <= 2 for a, b in zip(mine, theirs)),
                             "%s %s line at %.1f: inked %s, ours %s" % (name, family, baseline, theirs, mine))

faults.finish(compared, "line widths, origins and rasters")
