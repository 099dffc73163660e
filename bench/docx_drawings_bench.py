"""Whole-process benchmark of opening a DOCX of 200 photos, run by hand:

    /usr/bin/python3 bench/docx_drawings_bench.py build/bench/tools/kelmo/kelmo

Makes, with python-docx, a document of 200 distinct 400 x 300 noise PNG
pictures (about 350 KB each, stored so the archive is about 70 MB), then
times `kelmo dump FILE tree` (the document opens into the model, every
picture's bytes inflated at open) against python-docx's `Document(p)` with
every `inline_shapes` blob read, and, when installed, LibreOffice's
`--headless --convert-to txt`; each in a process of its own, best of
three, with the process's peak resident memory."""

import os, random, shutil, struct, subprocess, sys, tempfile, time, zlib

kelmo = sys.argv[1]
tmp = tempfile.mkdtemp(prefix="kelmo-docx-drawings-bench-")
PY = "/usr/bin/python3"


def png(width, height, seed):
    rng = random.Random(seed)
    rows = b"".join(b"\x00" + bytes(rng.getrandbits(8) for _ in range(width * 3)) for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def make(path):
    import io
    import docx
    from docx.shared import Inches
    document = docx.Document()
    for i in range(200):
        document.add_paragraph("Photo %d" % i)
        document.add_picture(io.BytesIO(png(400, 300, i)), width=Inches(4))
    document.save(path)


PYDOCX = r"""
import sys, docx
d = docx.Document(sys.argv[1])
total = 0
for shape in d.inline_shapes:
    rid = shape._inline.graphic.graphicData.pic.blipFill.blip.embed
    total += len(d.part.related_parts[rid].blob)
"""


def timed(argv):
    """Best wall time of three runs and the largest peak resident size."""
    best, peak = None, 0
    for _ in range(3):
        start = time.perf_counter()
        p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            raise RuntimeError("%s failed" % argv[0])
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss)
    return best, peak / 1024


try:
    path = os.path.join(tmp, "photos.docx")
    make(path)
    print("document: %.1f MB" % (os.path.getsize(path) / 1e6))
    ours = timed([kelmo, "dump", path, "tree"])
    theirs = timed([PY, "-c", PYDOCX, path])
    print("kelmo dump tree        %.3f s  peak %.0f MB" % ours)
    print("python-docx + blobs    %.3f s  peak %.0f MB   ratio %.2f" % (theirs + (ours[0] / theirs[0],)))
    soffice = shutil.which("soffice")
    if soffice:
        lo = timed([soffice, "--headless", "-env:UserInstallation=file://%s/profile" % tmp, "--convert-to", "txt",
                    "--outdir", tmp, path])
        print("LibreOffice txt        %.3f s  peak %.0f MB   ratio %.2f" % (lo + (ours[0] / lo[0],)))
    else:
        print("LibreOffice: not installed")
finally:
    shutil.rmtree(tmp, ignore_errors=True)
