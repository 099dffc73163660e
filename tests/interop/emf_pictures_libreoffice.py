"""The first distinct enhanced metafile of each corpus file that holds any
(emf_corpus: the .emf files, OOXML media entries and the EMF BLIPs of
compound files; every distinct one with KELMO_EMF_ALL=1, which takes a few
times longer) drawn by kelmo against LibreOffice (--convert-to pdf, then pdftoppm -r 288 and
pdftotext).

Pixels: on copies whose text records (EMR_EXTTEXTOUTA, EMR_EXTTEXTOUTW,
EMR_POLYTEXTOUTA, EMR_POLYTEXTOUTW, EMR_SMALLTEXTOUT) are turned into an
unknown type (fonts differ between any two renderers), each picture's ink
(luma < 250, over white) is trimmed to its box, scaled to 512 px on the
long side and dilated by a 5 x 5 window; ours must reach an intersection
over union of 0.90 against LibreOffice's.

Text: the characters `kelmo dump FILE canvas` draws against those of
pdftotext of LibreOffice's PDF of the picture as it is, both as multisets
(NFKC, white space and private-use characters left out): the two split the
same strings into runs and words differently (a run drawn per glyph group,
or two runs joined into one word).

Each rate is printed with its failures; the check fails when fewer than
two in five pictures reach the pixel rule (the playback widens no clip,
draws no EMF+-only content and no chords, so pictures that rely on them
fall short), or fewer than half the pictures with text
match."""

import hashlib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("olefile", "PIL", "numpy")
import libreoffice  # noqa: E402
import emf_corpus  # noqa: E402

libreoffice.skip_unless_available(uno=False)
pdftoppm, pdftotext = kc.need_programs("pdftoppm", "pdftotext", package="poppler-utils")
from metafile_compare import emf_without_text as without_text, ink, iou, words, our_words  # noqa: E402


work = kc.scratch_dir("kelmo-emf-peers-")
every = os.environ.get("KELMO_EMF_ALL") == "1"
pictures, seen, sources = [], set(), set()
for name, path in emf_corpus.pictures(kc.corpus(), work):
    with open(path, "rb") as f:
        data = f.read()
    digest = hashlib.sha1(data).hexdigest()
    source = name.split(":")[0]
    if digest in seen or (source in sources and not every):
        continue
    seen.add(digest)
    sources.add(source)
    plain = path
    if without_text(data) != data:
        plain = path[:-4] + "-plain.emf"
        with open(plain, "wb") as f:
            f.write(without_text(data))
    pictures.append((name, path, plain))
if not pictures:
    kc.skip("no enhanced metafiles in the corpus")

lo_dir = os.path.join(work, "lo")
os.makedirs(lo_dir)
libreoffice.convert([p for _, _, p in pictures] + [p for _, p, q in pictures if p != q], "pdf", lo_dir,
                    missing_ok=True)
for name, path, plain in pictures:
    base = os.path.splitext(os.path.basename(plain))[0]
    pdf = os.path.join(lo_dir, base + ".pdf")
    if os.path.exists(pdf):
        subprocess.run([pdftoppm, "-r", "288", "-png", "-singlefile", pdf, os.path.join(work, base + ".lo")],
                       capture_output=True, timeout=120)
# Ours at LibreOffice's resolution, so that lines of one device pixel come
# out alike on both sides before the ink is scaled.
canvases = kc.batch(kc.kelmo(), [["dump", path, "canvas", "--size", "64x64"] for _, path, _ in pictures])
jobs = [["convert", plain, plain + ".ours.png", "--dpi", "288"] for _, _, plain in pictures]
drawings = kc.batch(kc.kelmo(), jobs)

pixel_good = 0
text_pairs = text_good = 0
for (name, path, plain), drawn, canvas in zip(pictures, drawings, canvases):
    base = os.path.splitext(os.path.basename(plain))[0]
    lo = ink(os.path.join(work, base + ".lo.png"))
    ours = ink(plain + ".ours.png") if drawn.returncode == 0 else None
    score = iou(ours, lo)
    if score >= 0.90:
        pixel_good += 1
    else:
        print("pixels %s: %.3f against LibreOffice" % (name, score))
    text_pdf = os.path.join(lo_dir, os.path.splitext(os.path.basename(path))[0] + ".pdf")
    theirs_text = ""
    if os.path.exists(text_pdf):
        done = subprocess.run([pdftotext, text_pdf, "-"], capture_output=True, timeout=120)
        theirs_text = done.stdout.decode("utf-8", "replace")
    ours_words, theirs_words = our_words(canvas.stdout), words(theirs_text)
    if not ours_words and not theirs_words:
        continue
    text_pairs += 1
    if ours_words == theirs_words:
        text_good += 1
    else:
        missing = "".join(c for c in set(theirs_words) if theirs_words.count(c) > ours_words.count(c))[:20]
        extra = "".join(c for c in set(ours_words) if ours_words.count(c) > theirs_words.count(c))[:20]
        print("text %s: %d characters ours, %d LibreOffice's; theirs only %s, ours only %s"
              % (name, len(ours_words), len(theirs_words), missing, extra))
print("pixels: %d of %d pictures" % (pixel_good, len(pictures)))
print("text: %d of %d pictures with text" % (text_good, text_pairs))
if pixel_good * 5 < len(pictures) * 2:
    kc.fail("pixels agree on %d of %d pictures" % (pixel_good, len(pictures)))
if text_pairs and text_good * 2 < text_pairs:
    kc.fail("text agrees on %d of %d pictures" % (text_good, text_pairs))
kc.compared(len(pictures) + text_pairs, "comparisons", 0)
