"""Whole-process cost of `kelmo convert` of long word-processing documents
against LibreOffice's --convert-to pdf of the same files, in the same run
(run by hand: bench/document_layout_cost_bench.py KELMO [PAGES...]).

Documents (python-docx): PAGES pages (57, 560 and 5,600 by default) of
paragraphs with a heading every ten pages, a three-by-four table every five
and a small picture every twenty; and documents of page breaks only (3,000
and 30,000 paragraphs, each ending in a break). For each: CPU (user +
system) and peak resident memory of one kelmo convert to PDF and of one
LibreOffice conversion (a fresh profile, the peer cache off), their ratio,
the page counts of both PDFs, and the CPU exponent of kelmo's runs over the
sizes (log of the CPU ratio over log of the page ratio, between neighbours).
Also page 1 alone to PNG (--page 1) of the largest document. With --doc,
the same documents saved as DOC by kelmo are timed too (after the rest).
Pin the run (taskset -c N) so both programs get one core."""

import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))
import libreoffice  # noqa: E402

os.environ["KELMO_PEER_CACHE"] = "off"

WORDS = "alpha beta gamma delta river stone window garden letter number paper market".split()


def picture(path):
    from PIL import Image
    image = Image.new("RGB", (240, 160))
    pixels = image.load()
    for y in range(160):
        for x in range(240):
            pixels[x, y] = (x, y, (x * y) % 256)
    image.save(path)


def generate(path, pages, png):
    import docx
    from docx.shared import Inches, Pt
    document = docx.Document()
    document.styles["Normal"].font.name = "Liberation Serif"
    document.styles["Normal"].font.size = Pt(11)
    # About five paragraphs of eight lines a page.
    for i in range(pages * 5):
        if i % 50 == 0:
            document.add_heading("Part %d" % (i // 50 + 1), 1)
        if i % 25 == 10:
            table = document.add_table(rows=3, cols=4)
            table.style = "Table Grid"
            for r, row in enumerate(table.rows):
                for c, cell in enumerate(row.cells):
                    cell.text = "%s %d" % (WORDS[(i + r + c) % 12], r * 4 + c)
        if i % 100 == 40:
            document.add_picture(png, width=Inches(1.5))
        document.add_paragraph(" ".join(WORDS[(i * 7 + k * 5) % 12] for k in range(110)))
    document.save(path)


def generate_breaks(path, count):
    import docx
    from docx.enum.text import WD_BREAK
    document = docx.Document()
    for i in range(count):
        paragraph = document.add_paragraph("p%d" % i)
        paragraph.runs[0].add_break(WD_BREAK.PAGE)
    document.save(path)


def measured(command):
    """CPU seconds and peak resident MiB of one process run to its end, as
    /usr/bin/time reports them (a child forked from this Python would count
    the interpreter's pages before its exec)."""
    result = subprocess.run(["/usr/bin/time", "-f", "kelmo-bench %U %S %M"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    lines = [line for line in result.stderr.splitlines() if line.startswith("kelmo-bench ")]
    if result.returncode != 0 or not lines:
        raise SystemExit("failed (%d): %s\n%s" % (result.returncode, " ".join(command), result.stderr[-2000:]))
    user, system, peak = lines[-1].split()[1:]
    return float(user) + float(system), int(peak) / 1024.0


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    return int(info.split("Pages:")[1].split()[0])


def soffice_command(path, outdir, profile):
    return [libreoffice.program(), "--headless", "--norestore", "-env:UserInstallation=file://" + profile,
            "--convert-to", "pdf", "--outdir", outdir, path]


def main():
    kelmo = sys.argv[1]
    with_doc = "--doc" in sys.argv[2:]
    sizes = [int(a) for a in sys.argv[2:] if a != "--doc"] or [57, 560, 5600]
    work = tempfile.mkdtemp(prefix="kelmo-layout-cost-")
    try:
        png = os.path.join(work, "picture.png")
        picture(png)
        inputs = []
        for pages in sizes:
            path = os.path.join(work, "long%d.docx" % pages)
            generate(path, pages, png)
            inputs.append(("%d pages" % pages, path, pages))
        for count in (3000, 30000):
            path = os.path.join(work, "breaks%d.docx" % count)
            generate_breaks(path, count)
            inputs.append(("%d page breaks" % count, path, count))
        if with_doc:
            for pages in sizes:
                path = os.path.join(work, "long%d.doc" % pages)
                subprocess.run([kelmo, "convert", os.path.join(work, "long%d.docx" % pages), path], check=True,
                               stdout=subprocess.DEVNULL)
                inputs.append(("%d pages DOC" % pages, path, pages))
        profile = os.path.join(work, "profile")
        # LibreOffice's first start builds its profile: not timed.
        subprocess.run(soffice_command(inputs[0][1], os.path.join(work, "warm"), profile),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        rows = []
        for name, path, size in inputs:
            ours_pdf = os.path.join(work, "ours.pdf")
            ours_cpu, ours_mem = measured([kelmo, "convert", path, ours_pdf])
            lo_dir = os.path.join(work, "lo")
            lo_cpu, lo_mem = measured(soffice_command(path, lo_dir, profile))
            lo_pdf = os.path.join(lo_dir, os.path.splitext(os.path.basename(path))[0] + ".pdf")
            rows.append((name, size, ours_cpu, ours_mem, page_count(ours_pdf), lo_cpu, lo_mem, page_count(lo_pdf)))
            print("%-18s kelmo %7.2f s %7.1f MiB %6d pages | LibreOffice %7.2f s %7.1f MiB %6d pages | "
                  "CPU %.2fx memory %.2fx" % (name, ours_cpu, ours_mem, rows[-1][4], lo_cpu, lo_mem, rows[-1][7],
                                              ours_cpu / lo_cpu, ours_mem / lo_mem), flush=True)
        for group in (rows[:len(sizes)], rows[len(sizes):len(sizes) + 2], rows[len(sizes) + 2:]):
            for a, b in zip(group, group[1:]):
                exponent = math.log(b[2] / a[2]) / math.log(b[1] / a[1])
                print("kelmo CPU exponent %s -> %s: %.3f" % (a[0], b[0], exponent))
        largest = inputs[len(sizes) - 1][1]
        cpu, mem = measured([kelmo, "convert", largest, os.path.join(work, "page1.png"), "--page", "1"])
        print("page 1 alone to PNG of %s: %.2f s CPU, %.1f MiB" % (inputs[len(sizes) - 1][0], cpu, mem))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
