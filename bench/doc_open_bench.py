"""Makes the DOC file of doc_open_bench (python-docx writes a DOCX of about
2,000 pages of Cyrillic and Latin text with bold and italic runs, which
LibreOffice converts to DOC: 16-bit text, thousands of runs), then times
in separate processes, with peak memory, `kelmo dump FILE glyphs` against
antiword, catdoc and LibreOffice's --convert-to txt of the same file, and
msoffcrypto-tool's decryption of the protected corpus file in-process.

Usage: /usr/bin/python3 bench/doc_open_bench.py KELMO WORKDIR
(KELMO a Release build's kelmo). Prints one line per program and the
ratios against ours; run build/release/bench/doc_open_bench with
KELMO_DOC_BENCH_FILE=WORKDIR/bench.doc for the in-process figures.
"""

import os
import resource
import subprocess
import sys
import time

import docx


def make(work):
    path = os.path.join(work, "bench.doc")
    if os.path.exists(path):
        return path
    document = docx.Document()
    words = ("Съешь же ещё этих мягких французских булок да выпей чаю; "
             "the quick brown fox jumps over the lazy dog. ").split()
    for page in range(2000):
        document.add_heading("Раздел %d" % (page + 1), level=2)
        for line in range(12):
            paragraph = document.add_paragraph()
            # Eight runs of six words: bold, italic and plain in turn.
            for i in range(8):
                text = " ".join(words[(page + line + 6 * i + k) % len(words)] for k in range(6)) + " "
                run = paragraph.add_run(text)
                run.bold = i % 3 == 0
                run.italic = i % 3 == 1
    source = os.path.join(work, "bench.docx")
    document.save(source)
    subprocess.run(["soffice", "--headless", "--convert-to", "doc", "--outdir", work, source], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def timed(command, stdout=subprocess.DEVNULL):
    start = time.monotonic()
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    process = subprocess.run(command, stdout=stdout, stderr=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return seconds, max(peak, before) / 1024.0, process.returncode


def peak_of(command):
    # A fresh interpreter per program, so each peak is its own.
    script = ("import resource, subprocess, sys, time; s = time.monotonic(); "
              "p = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL); "
              "print(time.monotonic() - s, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0, "
              "p.returncode)")
    out = subprocess.run([sys.executable, "-c", script] + command, capture_output=True, text=True).stdout.split()
    return float(out[0]), float(out[1]), int(out[2])


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    path = make(work)
    print("file: %s, %.1f MB" % (path, os.path.getsize(path) / 1e6))
    programs = [
        ("kelmo dump glyphs", [kelmo, "dump", path, "glyphs"]),
        ("antiword", ["antiword", "-w", "0", "-m", "UTF-8.txt", path]),
        ("catdoc", ["catdoc", "-d", "utf-8", path]),
        ("LibreOffice --convert-to txt", ["soffice", "--headless", "--convert-to", "txt:Text", "--outdir", work,
                                          path]),
    ]
    results = {}
    for name, command in programs:
        best = min((peak_of(command) for _ in range(3)), key=lambda r: r[0])
        results[name] = best
        print("%-30s %8.3f s  peak %8.1f MB  status %d" % (name, best[0], best[1], best[2]))
    ours = results["kelmo dump glyphs"][0]
    for name, (seconds, _, _) in results.items():
        if name != "kelmo dump glyphs":
            print("%s / kelmo: %.2f" % (name, seconds / ours))

    import msoffcrypto
    protected = os.path.join(os.environ.get("KELMO_SHARED_DIR", "../shared"), "corpus", "poi", "document",
                             "password_tika_binaryrc4.doc")
    if os.path.exists(protected):
        import io
        rounds = 50
        start = time.monotonic()
        for _ in range(rounds):
            office = msoffcrypto.OfficeFile(open(protected, "rb"))
            office.load_key(password="tika")
            office.decrypt(io.BytesIO())
        theirs = (time.monotonic() - start) / rounds
        print("msoffcrypto-tool decrypt of %s: %.2f ms a file (compare BM_OpenProtected)" % (
            os.path.basename(protected), 1000 * theirs))


if __name__ == "__main__":
    main()
