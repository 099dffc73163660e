"""Metafile pictures on pages: every corpus DOCX holding a WMF or EMF
picture is drawn by `kelmo convert F out.pdf` and by LibreOffice
(--convert-to pdf), both rasterised by pdftoppm -r 96.

Each picture is found on either side by difference: F's copy with every
metafile's text records made unknown (fonts differ between any two
renderers) against the same copy with that one picture replaced by an empty
metafile of the same header, so the ink that picture adds is compared
wherever either renderer's layout put it. The two inks are compared by the
rule of the metafile checks (trimmed, 512 px on the long side, 5 x 5
dilation, intersection over union at least 0.90).

Each picture's score is printed, with the rate; the check fails when a
picture LibreOffice draws leaves no ink on our page, or overlaps it by
less than a half (a picture drawn in the wrong place or not at all)."""

import os
import struct
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("PIL", "numpy")
import libreoffice  # noqa: E402
import numpy  # noqa: E402
import wmf_corpus  # noqa: E402
from metafile_compare import emf_without_text, wmf_without_text, grey, ink_of, iou  # noqa: E402

libreoffice.skip_unless_available(uno=False)
pdftoppm = kc.need_programs("pdftoppm", package="poppler-utils")


def is_emf(data):
    return len(data) >= 44 and data[40:44] == b" EMF"


def without_text(data):
    return emf_without_text(data) if is_emf(data) else wmf_without_text(data)


def empty_like(data):
    """A metafile with data's header and nothing drawn: its header record
    and an end record, the header's counts made to fit."""
    if is_emf(data):
        size = struct.unpack_from("<I", data, 4)[0]
        out = bytearray(data[:size]) + struct.pack("<IIIII", 14, 20, 0, 16, 20)
        struct.pack_into("<II", out, 48, len(out), 2)
        struct.pack_into("<I", out, 68, 0)
        return bytes(out)
    start = 22 if struct.unpack_from("<I", data)[0] == wmf_corpus.PLACEABLE_KEY else 0
    out = bytearray(data[:start + 18]) + struct.pack("<IH", 3, 0)
    struct.pack_into("<IH", out, start + 6, (len(out) - start) // 2, 0)
    struct.pack_into("<I", out, start + 12, 3)
    return bytes(out)


def rewrite(source, target, replaced):
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            data = zin.read(info.filename)
            zout.writestr(info, replaced.get(info.filename, data))


def page_grey(prefix):
    """Every page pdftoppm wrote for prefix, stacked top to bottom."""
    folder, base = os.path.split(prefix)
    pages = sorted(n for n in os.listdir(folder) if n.startswith(base + "-") and n.endswith(".ppm"))
    images = [grey(os.path.join(folder, n)) for n in pages]
    images = [i for i in images if i is not None]
    if not images:
        return None
    width = max(i.shape[1] for i in images)
    return numpy.vstack([numpy.pad(i, ((0, 0), (0, width - i.shape[1])), constant_values=255) for i in images])


def added_ink(full, empty):
    """The ink the picture adds: dark in full, changed from empty."""
    if full is None or empty is None:
        return None
    h, w = max(full.shape[0], empty.shape[0]), max(full.shape[1], empty.shape[1])
    a = numpy.full((h, w), 255, numpy.uint8)
    b = numpy.full((h, w), 255, numpy.uint8)
    a[:full.shape[0], :full.shape[1]] = full
    b[:empty.shape[0], :empty.shape[1]] = empty
    return ink_of((a < 250) & (numpy.abs(a.astype(int) - b.astype(int)) > 8))


corpus = kc.corpus()
work = kc.scratch_dir("kelmo-metafile-pages-")
documents = []  # (name, base copy, [(member, empty copy)])
for name, path in kc.files(corpus, "docx"):
    try:
        with zipfile.ZipFile(path) as z:
            members = {n: z.read(n) for n in z.namelist()
                       if n.startswith("word/") and n.lower().endswith((".emf", ".wmf"))}
    except (zipfile.BadZipFile, OSError):
        continue
    if not members:
        continue
    stem = "d%d" % len(documents)
    plain = {n: without_text(d) for n, d in members.items()}
    base = os.path.join(work, stem + ".docx")
    rewrite(path, base, plain)
    empties = []
    for i, member in enumerate(sorted(members)):
        empty = os.path.join(work, "%s-e%d.docx" % (stem, i))
        rewrite(path, empty, dict(plain, **{member: empty_like(members[member])}))
        empties.append((member, empty))
    documents.append((name, base, empties))
if not documents:
    kc.skip("no corpus DOCX holds a metafile picture")

copies = [base for _, base, _ in documents] + [e for _, _, es in documents for _, e in es]
lo_dir = os.path.join(work, "lo")
os.makedirs(lo_dir)
libreoffice.convert(copies, "pdf", lo_dir, missing_ok=True)
ours = kc.batch(kc.kelmo(), [["convert", c, c + ".pdf"] for c in copies])
pages = {}
for copy, done in zip(copies, ours):
    stem = os.path.splitext(os.path.basename(copy))[0]
    for side, pdf in (("ours", copy + ".pdf"), ("lo", os.path.join(lo_dir, stem + ".pdf"))):
        prefix = os.path.join(work, "%s.%s" % (stem, side))
        if os.path.exists(pdf) and (side == "lo" or done.returncode == 0):
            # As PPM: a PNG's pixels, without compressing each page only to read it.
            subprocess.run([pdftoppm, "-r", "96", pdf, prefix], capture_output=True, timeout=120)
        pages[(copy, side)] = page_grey(prefix)

good = compared = 0
faults = []
for name, base, empties in documents:
    for member, empty in empties:
        theirs = added_ink(pages[(base, "lo")], pages[(empty, "lo")])
        if theirs is None:
            print("%s %s: LibreOffice draws nothing for it, not compared" % (name, member))
            continue
        mine = added_ink(pages[(base, "ours")], pages[(empty, "ours")])
        score = iou(mine, theirs)
        compared += 1
        good += score >= 0.90
        print("%s %s: %.3f against LibreOffice" % (name, member, score))
        if mine is None or score < 0.5:
            faults.append("%s %s (%.3f)" % (name, member, score))
print("pixels: %d of %d pictures on pages" % (good, compared))
if faults:
    kc.fail("pictures missing or misdrawn on our pages: " + ", ".join(faults))
kc.compared(compared, "pictures on pages", 0)
