"""Times the PPT open, in separate processes with peak memory: `kelmo text
FILE` (the deck read into the presentation model and its text walked)
against catppt's whole process and LibreOffice's --convert-to pptx of the
same file, on numbers2.ppt, alterman_security.ppt, 42474-2.ppt of the
corpus and a 500-slide deck: kelmo writes a 500-slide PPTX (each slide's
notes a sentence), LibreOffice converts it to PPT once.

Usage: /usr/bin/python3 bench/ppt_open_bench.py KELMO WORKDIR
(KELMO a Release build's kelmo). Prints one line per program and file,
best of three, and the ratios against ours.
"""

import os
import shutil
import subprocess
import sys
import time


def corpus():
    shared = os.environ.get("KELMO_SHARED_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "shared"))
    return os.path.join(shared, "corpus")


def make_big(kelmo, work):
    path = os.path.join(work, "big.ppt")
    if os.path.exists(path):
        return path
    operations = []
    for s in range(1, 500):
        operations += ["-e", "new-slide %d 10" % s]
    for s in range(500):
        operations += ["-e", 'notes %d "Speaker notes of slide %d, a sentence long enough to walk."' % (s + 1, s + 1)]
    pptx = os.path.join(work, "big.pptx")
    subprocess.run([kelmo, "edit", "--new", "pptx", "-o", pptx] + operations, check=True, stderr=subprocess.DEVNULL)
    subprocess.run(["soffice", "--headless", "--convert-to", "ppt", "--outdir", work, pptx], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def timed(args):
    """(seconds, peak RSS in MiB) of the best of three runs, each its own
    process (wait4 gives that child's peak alone)."""
    best, peak = None, 0.0
    for _ in range(3):
        start = time.perf_counter()
        child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        child.returncode = 0
        elapsed = time.perf_counter() - start
        peak = max(peak, usage.ru_maxrss / 1024.0)
        best = elapsed if best is None else min(best, elapsed)
    return best, peak


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    files = [os.path.join(corpus(), "poi", "slideshow", name)
             for name in ("numbers2.ppt", "alterman_security.ppt", "42474-2.ppt")]
    files.append(make_big(kelmo, work))
    out = os.path.join(work, "converted")
    for path in files:
        name = os.path.basename(path)
        ours, ours_peak = timed([kelmo, "text", path])
        cat, cat_peak = timed(["catppt", "-d", "utf-8", path])
        shutil.rmtree(out, ignore_errors=True)
        lo, lo_peak = timed(["soffice", "--headless", "--convert-to", "pptx", "--outdir", out, path])
        print("%-24s kelmo %.3f s (%.0f MiB)  catppt %.3f s (%.0f MiB)  LibreOffice %.3f s (%.0f MiB)  "
              "ratios catppt/kelmo %.2f, LibreOffice/kelmo %.1f"
              % (name, ours, ours_peak, cat, cat_peak, lo, lo_peak, cat / ours, lo / ours))


main()
