"""One metafile of each corpus file that holds any (wmf_corpus: the first
distinct picture of each document, so the check stays within its time on a
small machine) drawn by kelmo against
LibreOffice (--convert-to pdf, then pdftoppm and pdftotext) and libwmf
(ImageMagick's convert where it reads metafiles, else libwmf's own
wmf2gd), each rasterised with its long side at 512 px.

Pixels: on copies whose text records are turned into an unknown function
(fonts differ between any two renderers), each picture's ink (luma < 250,
over white) is trimmed to its box, scaled to 512 px on the long side and
dilated by a 5 x 5 window; where LibreOffice and ImageMagick agree with each
other (intersection over union >= 0.90), ours must reach 0.90 against both.

Text: the characters `kelmo dump FILE canvas` draws (NFKC, white space
left out, as a multiset: runs drawn a character at a time carry no word
breaks to compare) against pdftotext of LibreOffice's PDF of the picture
as it is; runs in symbol fonts and private-use characters are left out on
both sides.

Each rate is printed with its failures; the check fails when fewer than
half the pictures the peers agree on reach the pixel rule, or fewer than
half the pictures with text match."""

import hashlib
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("olefile", "PIL", "numpy")
import libreoffice  # noqa: E402
import peer_cache  # noqa: E402
import wmf_corpus  # noqa: E402
from metafile_compare import wmf_without_text as without_text, ink, iou, words as characters  # noqa: E402

libreoffice.skip_unless_available(uno=False)
pdftoppm, pdftotext = kc.need_programs("pdftoppm", "pdftotext", package="poppler-utils")
wmf2gd = kc.need_programs("wmf2gd", package="libwmf-bin")
magick = None
for candidate in ("/usr/bin/convert", "convert"):
    probe = subprocess.run(["sh", "-c", "%s -list format 2>/dev/null | grep -qi '^ *WMF'" % candidate])
    if probe.returncode == 0:
        magick = candidate
        break
def our_words(log):
    fonts, out = {}, []
    for line in log.decode("utf-8", "replace").splitlines():
        made = re.match(r'makeFont "((?:[^"\\]|\\.)*)".* -> (font\d+)\b', line)
        if made:
            fonts[made.group(2)] = made.group(1)
            continue
        drawn = re.match(r'drawTextAtPoint "((?:[^"\\]|\\.)*)" \S+ \S+ (font\d+)', line)
        if drawn:
            face = fonts.get(drawn.group(2), "")
            # The symbol fonts themselves (not faces that merely carry the
            # word, as "Euclid Symbol"): LibreOffice's PDF gives no text for them.
            if face.lower() in ("symbol", "symbolmt", "wingdings", "wingdings-regular"):
                continue
            out.append(drawn.group(1).replace('\\"', '"').replace("\\\\", "\\"))
    return characters("".join(out))


work = kc.scratch_dir("kelmo-wmf-peers-")
pictures, seen, sources = [], set(), set()
for name, path in wmf_corpus.pictures(kc.corpus(), work):
    with open(path, "rb") as f:
        data = f.read()
    digest = hashlib.sha1(data).hexdigest()
    source = name.split(":")[0]
    if digest in seen or source in sources:
        continue
    seen.add(digest)
    sources.add(source)
    # A picture without text is its own copy: LibreOffice reads it once.
    plain = path
    if without_text(data) != data:
        plain = path[:-4] + "-plain.wmf"
        with open(plain, "wb") as f:
            f.write(without_text(data))
    pictures.append((name, path, plain))
if not pictures:
    kc.skip("no metafiles in the corpus")

lo_dir = os.path.join(work, "lo")
os.makedirs(lo_dir)
libreoffice.convert([p for _, _, p in pictures] + [p for _, p, q in pictures if p != q], "pdf", lo_dir,
                    missing_ok=True)
for name, path, plain in pictures:
    base = os.path.splitext(os.path.basename(plain))[0]
    pdf = os.path.join(lo_dir, base + ".pdf")
    if os.path.exists(pdf):
        # As PPM: a PNG's pixels, without compressing the page only to read it.
        subprocess.run([pdftoppm, "-scale-to", "512", "-singlefile", pdf, os.path.join(work, base + ".lo")],
                       capture_output=True, timeout=120)
    peer = os.path.join(work, base + ".im.png")
    # The peer's picture of the same bytes is the same every run: kept as
    # LibreOffice's conversions are.
    if magick:
        program, options = magick, ["-density", "288", "IN", "-resize", "512x512", "OUT"]
    else:
        program, options = wmf2gd, ["-t", "png", "--maxwidth=512", "--maxheight=512", "--maxpect", "-o", "OUT", "IN"]
    kept = peer_cache.key(peer_cache.program_key(program), options, [plain])
    if not peer_cache.fetch(kept, {"0.png": peer}):
        subprocess.run([program] + [{"IN": plain, "OUT": peer}.get(o, o) for o in options], capture_output=True,
                       timeout=120)
        if os.path.exists(peer):
            peer_cache.store(kept, {"0.png": peer})
# Ours at its own proportions (the first line of the canvas view gives the
# picture's size), its long side 512 px.
canvases = kc.batch(kc.kelmo(), [["dump", path, "canvas"] for _, path, _ in pictures])
jobs = []
for (_, path, plain), canvas in zip(pictures, canvases):
    size = canvas.stdout.split(b"\n", 1)[0].split()
    w, h = (float(size[1]), float(size[2])) if len(size) == 3 and size[0] == b"size" else (512.0, 512.0)
    scale = 512.0 / max(w, h)
    jobs.append(["convert", plain, plain + ".ours.png", "--size", "%dx%d" % (max(1, round(w * scale)),
                                                                            max(1, round(h * scale)))])
drawings = kc.batch(kc.kelmo(), jobs)
results = [r for pair in zip(drawings, canvases) for r in pair]

pixel_pairs = pixel_good = 0
text_pairs = text_good = 0
for index, (name, path, plain) in enumerate(pictures):
    drawn, canvas = results[2 * index], results[2 * index + 1]
    base = os.path.splitext(os.path.basename(plain))[0]
    lo, im = ink(os.path.join(work, base + ".lo.ppm")), ink(os.path.join(work, base + ".im.png"))
    ours = ink(plain + ".ours.png") if drawn.returncode == 0 else None
    peers = iou(lo, im)
    if lo is not None and im is not None and peers >= 0.90:
        pixel_pairs += 1
        a, b = iou(ours, lo), iou(ours, im)
        if a >= 0.90 and b >= 0.90:
            pixel_good += 1
        else:
            print("pixels %s: ours %.3f against LibreOffice, %.3f against libwmf (peers %.3f)"
                  % (name, a, b, peers))
    text_pdf = os.path.join(lo_dir, os.path.splitext(os.path.basename(path))[0] + ".pdf")
    theirs_text = ""
    if os.path.exists(text_pdf):
        done = subprocess.run([pdftotext, text_pdf, "-"], capture_output=True, timeout=120)
        theirs_text = done.stdout.decode("utf-8", "replace")
    ours_words, theirs_words = our_words(canvas.stdout), characters(theirs_text)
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
print("pixels: %d of %d pictures the peers agree on" % (pixel_good, pixel_pairs))
print("text: %d of %d pictures with text" % (text_good, text_pairs))
if pixel_pairs == 0 or pixel_good * 2 < pixel_pairs:
    kc.fail("pixels agree on %d of %d pictures" % (pixel_good, pixel_pairs))
if text_pairs and text_good * 2 < text_pairs:
    kc.fail("text agrees on %d of %d pictures" % (text_good, text_pairs))
kc.compared(pixel_pairs + text_pairs, "comparisons", 0)
