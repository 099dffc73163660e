"""Floating objects moved through the page view, and printed pages.

A document of ninety one-line paragraphs (two A4 pages) gets a floating
picture in its second paragraph, placed from the page's corner. Each case
runs `kelmo edit -e 'move-object 0 PAGE X Y'`, a long-press drag of the
picture's frame dropped with its corner at (X, Y) of page PAGE, and saves:
  - python-docx (through its XML access) reads the anchoring paragraph and
    the wp:positionH / wp:positionV offsets: the paragraph is the one under
    the drop point on the same page, or the first laid out on a later page
    (the paragraphs as `dump layout` lays out the unmoved file), and the
    offsets are X and Y in EMU;
  - LibreOffice's PDF of the saved file shows the picture's box
    (`pdftohtml -xml -zoom 1`) on page PAGE within 2 pt of ours (our PDF of
    the same file through `kelmo convert`).
Refused moves (a page past the end, item N that is not there, a length
that is no number) save nothing and exit 1. `qpdf --check` passes on every
PDF we print here and on the printed and the screen PDFs of corpus DOCX
files.

Usage: page_view_libreoffice.py KELMO WORKDIR
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
from docx_floating_libreoffice import libreoffice_images  # noqa: E402

EMU = 914400
CORPUS_FILES = ["generated/gen-docx-pydocx-sections.docx", "poi/document/Bug54771a.docx",
                "poi/document/VariousPictures.docx"]
# (page, x, y): onto the next page, within the first, and in other units.
CASES = [(2, "2", "3"), (1, "4", "5"), (2, "144pt", "10cm")]


def inches(word):
    if word.endswith("pt"):
        return float(word[:-2]) / 72
    if word.endswith("cm"):
        return float(word[:-2]) / 2.54
    return float(word.rstrip("in"))


def run(kelmo, *args, ok=True):
    done = subprocess.run([kelmo, *args], capture_output=True, text=True, timeout=300)
    if ok and done.returncode != 0:
        raise RuntimeError(f"kelmo {' '.join(args)}: {done.stderr.strip()}")
    return done


def layout_frames(kelmo, path):
    """(page from 1, paragraph index, top, height) of every body paragraph frame."""
    frames, page = [], 0
    for line in run(kelmo, "dump", path, "layout").stdout.splitlines():
        m = re.match(r"page (\d+) ", line)
        if m:
            page = int(m.group(1))
        m = re.match(r"    frame paragraph (\d+):\S+ \d+ rect (\S+) (\S+) (\S+) (\S+)", line)
        if m and page:
            frames.append((page, int(m.group(1)), float(m.group(3)), float(m.group(5))))
    return frames


def first_paragraph(frames, page):
    return next((index for p, index, _, _ in frames if p == page), None)


def paragraph_at(frames, page, y):
    """The paragraph whose frame holds y on the page, or the nearest."""
    best = None
    for p, index, top, height in frames:
        if p != page:
            continue
        distance = 0 if top <= y < top + height else min(abs(y - top), abs(y - top - height))
        if best is None or distance < best[0]:
            best = (distance, index)
    return best[1] if best else None


def anchored(path):
    """(paragraph index, posH EMU, posV EMU) of the first floating picture."""
    import docx
    body = docx.Document(path).element.body
    ns = {"w": "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
          "wp": "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"}
    for index, paragraph in enumerate(body.findall("w:p", ns)):
        anchor = paragraph.find(".//wp:anchor", ns)
        if anchor is None:
            continue
        h = anchor.find("wp:positionH/wp:posOffset", ns)
        v = anchor.find("wp:positionV/wp:posOffset", ns)
        return index, int(h.text), int(v.text)
    return None


def qpdf_ok(pdf):
    done = subprocess.run(["qpdf", "--check", pdf], capture_output=True, text=True, timeout=120)
    return done.returncode == 0, done.stdout.strip().splitlines()[-1:] + done.stderr.strip().splitlines()[-1:]


def main(kelmo, work):
    from PIL import Image
    faults = []
    picture = os.path.join(work, "pic.png")
    Image.new("RGB", (192, 96), (200, 40, 40)).save(picture)
    text = "\\p".join(f"Paragraph number {i} with some words to fill a line" for i in range(90))
    source = os.path.join(work, "moves.docx")
    run(kelmo, "edit", "--new", "docx", "-o", source, "-e", f'insert 0:0 "{text}"',
        "-e", f"float-picture 1:0 1 1 {picture}")
    frames = layout_frames(kelmo, source)
    if first_paragraph(frames, 2) is None:
        print("FAIL: the generated document has fewer than 2 pages")
        return 1

    saved = []
    for page, x, y in CASES:
        out = os.path.join(work, f"moved-{page}-{x}-{y}.docx")
        run(kelmo, "edit", source, "-o", out, "-e", f"move-object 0 {page} {x} {y}")
        found = anchored(out)
        want_h, want_v = round(inches(x) * EMU), round(inches(y) * EMU)
        # From page 1 to a later page: its first paragraph; on page 1: the
        # paragraph under the drop point.
        want = first_paragraph(frames, page) if page > 1 else paragraph_at(frames, page, inches(y) * 72)
        print(f"move to page {page} at {x}, {y}: anchored in paragraph {found[0] if found else None} "
              f"(expected {want}), offsets {found[1:] if found else None} (expected {want_h}, {want_v})")
        if not found:
            faults.append(f"{out}: no floating picture after the move")
            continue
        if found[0] != want:
            faults.append(f"{out}: anchored in paragraph {found[0]}, not {want}")
        if abs(found[1] - want_h) > 1 or abs(found[2] - want_v) > 1:
            faults.append(f"{out}: offsets {found[1:]} EMU, not ({want_h}, {want_v})")
        saved.append((out, page))

    converted = libreoffice.convert([out for out, _ in saved], "pdf", os.path.join(work, "lo"))
    for out, page in saved:
        if out not in converted:
            faults.append(f"{out}: LibreOffice wrote no PDF")
            continue
        theirs = libreoffice_images(converted[out], work).get(page, [])
        pdf = out + ".ours.pdf"
        run(kelmo, "convert", out, pdf)
        ours = libreoffice_images(pdf, work).get(page, [])
        print(f"  page {page}: ours {ours}, LibreOffice's {theirs}")
        if len(ours) != 1 or len(theirs) != 1:
            faults.append(f"{out}: page {page} shows {len(ours)} of our pictures and {len(theirs)} of LibreOffice's")
        elif any(abs(a - b) > 2 for a, b in zip(ours[0], theirs[0])):
            faults.append(f"{out}: our box {ours[0]} is not within 2 pt of LibreOffice's {theirs[0]}")
        good, said = qpdf_ok(pdf)
        if not good:
            faults.append(f"{pdf}: qpdf --check: {said}")

    # Refused moves leave no file.
    for args, why in [(["move-object", "0", "9", "1", "1"], "a page past the end"),
                      (["move-object", "4", "1", "1", "1"], "an item that is not there"),
                      (["move-object", "0", "1", "x", "1"], "a length that is no number")]:
        out = os.path.join(work, "refused.docx")
        done = run(kelmo, "edit", source, "-o", out, "-e", " ".join(args), ok=False)
        if done.returncode != 1 or os.path.exists(out) or not done.stderr.strip():
            faults.append(f"{why}: status {done.returncode}, file {'written' if os.path.exists(out) else 'not written'}")
        else:
            print(f"refused ({why}): {done.stderr.strip()}")

    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join(HERE, "..", "..", "..", "shared")), "corpus")
    for name in CORPUS_FILES:
        path = os.path.join(corpus, name)
        if not os.path.exists(path):
            print(f"(no {name} in the corpus)")
            continue
        for mode in ([], ["--screen"]):
            pdf = os.path.join(work, os.path.basename(name) + ("-screen" if mode else "") + ".pdf")
            run(kelmo, "convert", path, pdf, *mode)
            good, said = qpdf_ok(pdf)
            print(f"qpdf --check {name} {' '.join(mode) or 'printed'}: {'ok' if good else said}")
            if not good:
                faults.append(f"{pdf}: qpdf --check: {said}")

    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
