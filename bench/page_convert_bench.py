"""kelmo convert of a 300-page DOCX to PDF and to a 150-dpi PNG of every
page against LibreOffice's --convert-to pdf of the same file and pdftoppm
-r 150 of its PDF, wall time, in the same run (run by hand:
bench/page_convert_bench.py KELMO [PAGES [SINGLE_PAGES]]). LibreOffice's
time includes its start-up with a fresh profile, as a user's one-off
conversion does; the peer cache is off, so it converts every run. Our PNGs
are one `kelmo convert IN OUT-%d.png --dpi 150` (every page in one run);
for reference, SINGLE_PAGES (10 by default) pages drawn one a job
(`--page N`) through one `kelmo batch` process, each opening and laying out
the document again, and pdftoppm -r 150 of our own PDF, the peer's route
through our PDF."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

# Time LibreOffice's conversion, not a fetch of an earlier one.
os.environ["KELMO_PEER_CACHE"] = "off"


def generate(path, pages):
    import docx
    from docx.shared import Pt
    d = docx.Document()
    d.styles["Normal"].font.name = "Liberation Serif"
    d.styles["Normal"].font.size = Pt(11)
    words = "alpha beta gamma delta river stone window garden letter number paper market".split()
    # About five paragraphs of eight lines a page.
    for i in range(pages * 5):
        d.add_paragraph(" ".join(words[(i * 7 + k * 5) % 12] for k in range(110)))
    d.save(path)


def timed(action):
    start = time.monotonic()
    action()
    return time.monotonic() - start


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    return int(info.split("Pages:")[1].split()[0])


def main():
    kelmo = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    work = tempfile.mkdtemp(prefix="kelmo-convert-bench-")
    path = os.path.join(work, "long.docx")
    generate(path, pages)
    ours_pdf, lo_dir = os.path.join(work, "ours.pdf"), os.path.join(work, "lo")
    ours = timed(lambda: subprocess.run([kelmo, "convert", path, ours_pdf], check=True))
    theirs = timed(lambda: libreoffice.convert([path], "pdf", lo_dir, timeout=1800))
    lo_pdf = os.path.join(lo_dir, "long.pdf")
    count, lo_count = page_count(ours_pdf), page_count(lo_pdf)
    single = min(int(sys.argv[3]), count) if len(sys.argv) > 3 else min(10, count)
    os.makedirs(os.path.join(work, "png"))
    ours_png = timed(lambda: subprocess.run([kelmo, "convert", path, os.path.join(work, "png", "ours-%d.png"),
                                             "--dpi", "150"], check=True))
    written = len([f for f in os.listdir(os.path.join(work, "png")) if f.startswith("ours-")])
    jobs = [["convert", path, os.path.join(work, "png", "alone-%d.png" % n), "--page", str(n), "--dpi", "150"]
            for n in range(1, single + 1)]
    results = []
    alone = timed(lambda: results.extend(kelmo_check.batch(kelmo, jobs, timeout=7200)))
    failed = sum(1 for r in results if r.returncode != 0)
    ours_raster = timed(lambda: subprocess.run(["pdftoppm", "-r", "150", "-png", ours_pdf,
                                                os.path.join(work, "png", "ours-pp")], check=True))
    lo_raster = timed(lambda: subprocess.run(["pdftoppm", "-r", "150", "-png", lo_pdf,
                                              os.path.join(work, "png", "lo-pp")], check=True))
    print("PDF: kelmo %.2f s (%d pages), LibreOffice %.2f s (%d pages): ratio %.2f"
          % (ours, count, theirs, lo_count, ours / theirs))
    print("every page's PNG at 150 dpi: kelmo %.2f s (%d files), pdftoppm -r 150 of LibreOffice's PDF %.2f s: "
          "ratio %.2f" % (ours_png, written, lo_raster, ours_png / lo_raster))
    print("PDF and PNGs: kelmo %.2f s, LibreOffice and pdftoppm %.2f s: ratio %.2f"
          % (ours + ours_png, theirs + lo_raster, (ours + ours_png) / (theirs + lo_raster)))
    print("for reference: one page a job (--page N) %.3f s a page over %d pages%s; pdftoppm -r 150 of our PDF "
          "%.2f s" % (alone / max(single, 1), single, ", %d failed" % failed if failed else "", ours_raster))
    shutil.rmtree(work, ignore_errors=True)

if __name__ == "__main__":
    main()
