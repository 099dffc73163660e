"""kelmo convert of a 300-page DOCX to PDF against LibreOffice's
--convert-to pdf of the same file, wall time, in the same run (run by hand:
bench/page_convert_bench.py KELMO [PAGES]). LibreOffice's time includes its
start-up with a fresh profile, as a user's one-off conversion does."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402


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


def main():
    kelmo = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    work = tempfile.mkdtemp(prefix="kelmo-convert-bench-")
    path = os.path.join(work, "long.docx")
    generate(path, pages)
    start = time.monotonic()
    subprocess.run([kelmo, "convert", path, os.path.join(work, "ours.pdf")], check=True)
    ours = time.monotonic() - start
    start = time.monotonic()
    libreoffice.convert([path], "pdf", os.path.join(work, "lo"), timeout=1800)
    theirs = time.monotonic() - start
    count = lambda pdf: subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout.split("Pages:")[1].split()[0]
    print("kelmo %.2f s (%s pages), LibreOffice %.2f s (%s pages): ratio %.2f"
          % (ours, count(os.path.join(work, "ours.pdf")), theirs, count(os.path.join(work, "lo", "long.pdf")),
             ours / theirs))


if __name__ == "__main__":
    main()
