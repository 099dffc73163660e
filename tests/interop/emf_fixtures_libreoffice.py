"""Enhanced metafiles made at test time by LibreOffice (--convert-to emf of
small SVGs written here: paths and Bézier curves, dashed and wide pens,
rotated text, 1-, 8-, 24- and 32-bit pictures, mirrored and scaled), then
checked as the corpus's are: `kelmo dump FILE records` against the walker
of emf_corpus, our drawing's ink against LibreOffice's PDF of the same
metafile (on copies without text records, intersection over union at
least 0.90), and the characters our canvas draws against pdftotext."""

import base64
import io
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("PIL", "numpy")
import libreoffice  # noqa: E402
from PIL import Image  # noqa: E402
import emf_corpus  # noqa: E402
from metafile_compare import emf_without_text as without_text, ink, iou, words, our_words  # noqa: E402

libreoffice.skip_unless_available(uno=False)
pdftoppm, pdftotext = kc.need_programs("pdftoppm", "pdftotext", package="poppler-utils")


def png(mode):
    """A 16 x 12 picture of four quadrants in the given PIL mode."""
    image = Image.new("RGB", (16, 12), (255, 255, 255))
    for x in range(16):
        for y in range(12):
            image.putpixel((x, y), [(200, 30, 30), (30, 30, 200), (30, 160, 30), (0, 0, 0)][(x >= 8) + 2 * (y >= 6)])
    if mode == "1":
        image = image.convert("1")
    elif mode == "P":
        image = image.convert("P", palette=Image.ADAPTIVE, colors=8)
    elif mode == "RGBA":
        image = image.convert("RGBA")
    out = io.BytesIO()
    image.save(out, "PNG")
    return "data:image/png;base64," + base64.b64encode(out.getvalue()).decode()


def svg(body, w=400, h=300):
    return ("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
            "width='%d' height='%d' viewBox='0 0 %d %d'>%s</svg>" % (w, h, w, h, body))


FIXTURES = {
    "paths": svg("<path d='M20 20 C 80 -20 120 120 180 40 S 300 200 380 60' fill='none' stroke='#c00' "
                 "stroke-width='3'/><path d='M40 250 Q 120 150 200 250 T 360 250 Z' fill='#36c' stroke='black'/>"
                 "<polygon points='220,120 300,100 340,180 260,200' fill='#6a3'/>"),
    "pens": svg("<line x1='20' y1='40' x2='380' y2='40' stroke='black' stroke-width='2' stroke-dasharray='12 6'/>"
                "<line x1='20' y1='120' x2='380' y2='120' stroke='#a0a' stroke-width='18' stroke-linecap='round'/>"
                "<rect x='40' y='170' width='300' height='100' fill='none' stroke='#088' stroke-width='9' "
                "stroke-dasharray='30 10 5 10'/>"),
    "text": svg("<text x='40' y='80' font-family='Liberation Sans' font-size='36'>Kelmo pictures</text>"
                "<text x='200' y='250' font-family='Liberation Serif' font-size='28' "
                "transform='rotate(-30 200 250)'>turned words</text>"),
    "bitmaps": svg("".join(
        "<image x='%d' y='%d' width='%d' height='%d' preserveAspectRatio='none' xlink:href='%s'%s/>"
        % (x, y, w, h, png(mode), extra)
        for x, y, w, h, mode, extra in (
            (10, 10, 160, 120, "1", ""), (210, 10, 160, 120, "P", ""), (10, 160, 160, 120, "RGB", ""),
            (210, 160, 80, 60, "RGBA", ""), (300, 160, 80, 120, "RGB", " transform='translate(680 0) scale(-1 1)'"),
        ))),
}

work = kc.scratch_dir("kelmo-emf-fixtures-")
svgs = []
for name, text in FIXTURES.items():
    path = os.path.join(work, name + ".svg")
    with open(path, "w") as f:
        f.write(text)
    svgs.append(path)
made = libreoffice.convert(svgs, "emf", work)
pictures = []
for path in svgs:
    emf = made.get(os.path.abspath(path))
    if not emf or not os.path.exists(emf):
        kc.fail("%s: LibreOffice wrote no metafile" % path)
    with open(emf, "rb") as f:
        data = f.read()
    plain = emf[:-4] + "-plain.emf"
    with open(plain, "wb") as f:
        f.write(without_text(data))
    pictures.append((os.path.basename(path)[:-4], emf, plain, data))

pdf_dir = os.path.join(work, "pdf")
libreoffice.convert([e for _, e, _, _ in pictures] + [p for _, _, p, _ in pictures], "pdf", pdf_dir)
jobs = []
for _, emf, plain, _ in pictures:
    jobs.append(["dump", emf, "records"])
    jobs.append(["dump", emf, "canvas"])
    jobs.append(["convert", plain, plain + ".ours.png", "--dpi", "288"])
results = kc.batch(kc.kelmo(), jobs)
faults = 0
for index, (name, emf, plain, data) in enumerate(pictures):
    records, canvas, drawn = results[3 * index:3 * index + 3]
    for what, result in (("records", records), ("canvas", canvas), ("convert", drawn)):
        if result.returncode != 0 or b"runtime error" in result.stderr or b"Sanitizer" in result.stderr:
            print("%s: %s ended %d: %s" % (name, what, result.returncode, result.stderr[-300:]))
            faults += 1
    ours, header = emf_corpus.listed(records.stdout)
    if ours != emf_corpus.walk(data) or header != emf_corpus.header_class(data):
        print("%s: the records differ from the walker's (%d and %d)" % (name, len(ours), len(emf_corpus.walk(data))))
        faults += 1
    base = os.path.splitext(os.path.basename(plain))[0]
    pdf = os.path.join(pdf_dir, base + ".pdf")
    # As PPM: a PNG's pixels, without compressing the page only to read it.
    subprocess.run([pdftoppm, "-r", "288", "-singlefile", pdf, os.path.join(work, base + ".lo")],
                   capture_output=True, timeout=120)
    score = iou(ink(plain + ".ours.png"), ink(os.path.join(work, base + ".lo.ppm")))
    print("%s: %d records, ink %.3f against LibreOffice" % (name, len(ours), score))
    if score < 0.90:
        faults += 1
    text_pdf = os.path.join(pdf_dir, os.path.splitext(os.path.basename(emf))[0] + ".pdf")
    theirs = subprocess.run([pdftotext, text_pdf, "-"], capture_output=True, timeout=120).stdout
    if our_words(canvas.stdout) != words(theirs.decode("utf-8", "replace")):
        print("%s: text differs: ours %r, LibreOffice's %r" % (
            name, "".join(our_words(canvas.stdout)), "".join(words(theirs.decode("utf-8", "replace")))))
        faults += 1
kc.compared(len(pictures), "fixtures", faults)
