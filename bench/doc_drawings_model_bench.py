"""Whole-process benchmark of a DOC's drawings as drawing objects of the
model, run by hand:

    /usr/bin/python3 bench/doc_drawings_model_bench.py KELMO WORKDIR [SHAPES [MEGABYTES]]

(KELMO a Release build's kelmo; the bench DOC of doc_drawings_bench.py, made
the same way and kept in WORKDIR). Times, each in a process of its own, best
of three (KELMO_BENCH_RUNS to change), with its peak resident memory:
`kelmo dump FILE shapes` (open into the model, every drawing an object,
printed) against `kelmo dump FILE officeart` (the records alone, the floor)
and LibreOffice's `--convert-to docx` of the same file; then the edits,
each saved, on the DOC and on the DOCX it was made from: 200 floating
pictures inserted then deleted, and one floating item's anchor dragged 100
times. Prints one line per program and the ratios."""

import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from doc_drawings_bench import make_docx  # noqa: E402
from doc_open_bench import peak_of  # noqa: E402


def small_png(path):
    """A 16 x 16 grey PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"\x80" * 16 for _ in range(16))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 0, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def script(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    shapes = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
    megabytes = float(sys.argv[4]) if len(sys.argv) > 4 else 200
    os.makedirs(work, exist_ok=True)
    profile = "-env:UserInstallation=file://%s/lo-profile" % os.path.abspath(work)
    soffice = ["soffice", "--headless", profile]
    source = os.path.join(work, "drawings.docx")
    path = os.path.join(work, "drawings.doc")
    if not os.path.exists(path):
        make_docx(source, shapes, megabytes)
        subprocess.run(soffice + ["--convert-to", "doc", "--outdir", work, source], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("doc: %s, %.1f MB; docx %.1f MB" % (path, os.path.getsize(path) / 1e6, os.path.getsize(source) / 1e6))
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    png = os.path.join(work, "grey.png")
    small_png(png)
    inserts = script(os.path.join(work, "inserts.txt"),
                     ["float-picture 0:0 1 1 " + png for _ in range(200)] + ["float-delete 0" for _ in range(200)])
    drags = script(os.path.join(work, "drags.txt"),
                   ["float-set 0 anchor=%d:0" % (k % 2) for k in range(100)])

    def edit(file, ops, name):
        return lambda: [kelmo, "edit", file, "-o", os.path.join(out, name), "--script", ops]

    programs = [
        ("kelmo dump shapes", lambda: [kelmo, "dump", path, "shapes"]),
        ("kelmo dump officeart", lambda: [kelmo, "dump", path, "officeart"]),
        ("LibreOffice --convert-to docx", lambda: soffice + ["--convert-to", "docx", "--outdir", out, path]),
        ("DOC: 200 inserted, deleted", edit(path, inserts, "inserts.doc")),
        ("DOCX: 200 inserted, deleted", edit(source, inserts, "inserts.docx")),
        ("DOC: anchor dragged 100 times", edit(path, drags, "drags.doc")),
        ("DOCX: anchor dragged 100 times", edit(source, drags, "drags.docx")),
    ]
    runs = int(os.environ.get("KELMO_BENCH_RUNS", "3"))
    results = {}
    for name, command in programs:
        best = min((peak_of(command()) for _ in range(runs)), key=lambda r: r[0])
        results[name] = best
        print("%-32s %8.3f s  peak %8.1f MB  status %d" % (name, best[0], best[1], best[2]))
    for a, b in (("kelmo dump shapes", "kelmo dump officeart"),
                 ("LibreOffice --convert-to docx", "kelmo dump shapes"),
                 ("DOC: 200 inserted, deleted", "DOCX: 200 inserted, deleted"),
                 ("DOC: anchor dragged 100 times", "DOCX: anchor dragged 100 times")):
        print("%s / %s: %.2f" % (a, b, results[a][0] / results[b][0]))


if __name__ == "__main__":
    main()
