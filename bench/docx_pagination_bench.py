"""Cold pagination of a generated DOCX against LibreOffice, run by hand in a
Release tree:

    bench/docx_pagination_bench.py build/bench/tools/kelmo/kelmo [PAGES]

In one run, for a document of PAGES (300) pages and one of a single page
with the same paragraphs:
- ours: `kelmo dump FILE layout` (open, lay out every page, print), wall
  and CPU time and peak RSS; the time to the first page, `--page 1`, of the
  10-page and the PAGES-page documents (it must not grow with the length);
- LibreOffice: `soffice --headless --convert-to pdf` with a fresh profile
  and the project's fonts, no peer cache; its start-up and one-page
  conversion, timed on the one-page document, is subtracted (coarse: its
  time includes writing the PDF);
- the floor: plain Pango layouts (PangoCairo at 72 dpi, unrounded glyph
  positions; the hinting fontconfig gives) of the same paragraphs at the
  column width, in this process.
The paragraphs mix one- and two-column sections and tabs, in Liberation
Serif and Carlito at 11 pt."""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = ("alpha beta gamma delta epsilon zeta theta iota kappa lambda omicron sigma tau upsilon phi chi psi "
         "omega river stone window garden letter number paper market winter summer forest island bridge").split()
# About six paragraphs of seven or eight lines a page at 468 pt.
PARAGRAPHS_PER_PAGE = 6


def paragraphs(pages):
    rng = random.Random(pages)
    return [" ".join(rng.choice(WORDS) for _ in range(rng.randint(60, 110))) for _ in range(pages * PARAGRAPHS_PER_PAGE)]


def generate(path, texts):
    import docx
    from docx.enum.section import WD_SECTION
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Pt
    d = docx.Document()
    normal = d.styles["Normal"]
    normal.font.name = "Liberation Serif"
    normal.font.size = Pt(11)
    normal.paragraph_format.space_after = Pt(6)
    for i, text in enumerate(texts):
        p = d.add_paragraph(text.replace(" ", "\t", 1) if i % 7 == 3 else text)
        if i % 11 == 5:
            p.runs[0].font.name = "Carlito"
        # Every 40 paragraphs a continuous section of two columns and back.
        if i % 40 == 39:
            new = d.add_section(WD_SECTION.CONTINUOUS)
            cols = new._sectPr.find(qn("w:cols"))
            if cols is None:
                cols = OxmlElement("w:cols")
                new._sectPr.append(cols)
            cols.set(qn("w:num"), "2" if (i // 40) % 2 == 0 else "1")
            cols.set(qn("w:space"), "720")
    d.save(path)


def timed(argv, **kw):
    """Wall seconds, CPU seconds (user + system) and peak RSS (MB) of a child
    and the children it waited for."""
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("%s failed" % argv[0])
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def soffice(path, out, env):
    profile = tempfile.mkdtemp(prefix="kelmo-pagination-bench-profile-")
    try:
        return timed(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "pdf",
                      "--outdir", out, path], env=env)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def pango_floor(texts, width):
    import gi
    gi.require_version("Pango", "1.0")
    gi.require_version("PangoCairo", "1.0")
    from gi.repository import Pango, PangoCairo
    fontmap = PangoCairo.FontMap.new()
    context = fontmap.create_context()
    PangoCairo.context_set_resolution(context, 72)
    context.set_round_glyph_positions(False)
    description = Pango.FontDescription.from_string("Liberation Serif")
    description.set_absolute_size(11 * Pango.SCALE)
    start = time.process_time()
    lines = 0
    for text in texts:
        layout = Pango.Layout.new(context)
        layout.set_font_description(description)
        layout.set_width(int(width * Pango.SCALE))
        layout.set_wrap(Pango.WrapMode.WORD_CHAR)
        layout.set_text(text, -1)
        lines += layout.get_line_count()
    return time.process_time() - start, lines


def pages_of(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    return int(info.split("Pages:")[1].split()[0])


def main():
    kelmo = os.path.abspath(sys.argv[1])
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    env = dict(os.environ)
    env.setdefault("FONTCONFIG_FILE", os.path.join(HERE, "..", "resources", "fonts", "fonts.conf"))
    work = tempfile.mkdtemp(prefix="kelmo-pagination-bench-")
    try:
        texts = paragraphs(pages)
        docs = {}
        for n in (1, 10, pages):
            docs[n] = os.path.join(work, "p%d.docx" % n)
            generate(docs[n], texts[:n * PARAGRAPHS_PER_PAGE])
        dump = subprocess.run([kelmo, "dump", docs[pages], "layout"], capture_output=True, text=True, env=env)
        ours_pages = sum(1 for line in dump.stdout.splitlines() if line.startswith("page "))
        wall, cpu, rss = timed([kelmo, "dump", docs[pages], "layout"], env=env)
        one_wall, one_cpu, one_rss = timed([kelmo, "dump", docs[1], "layout"], env=env)
        first = {n: timed([kelmo, "dump", docs[n], "layout", "--page", "1"], env=env) for n in (10, pages)}
        out = os.path.join(work, "lo")
        lo_one = soffice(docs[1], out, env)
        lo = soffice(docs[pages], out, env)
        lo_pages = pages_of(os.path.join(out, "p%d.pdf" % pages))
        floor_cpu, floor_lines = pango_floor(texts, 468)
        print("document: %d paragraphs; ours %d pages, LibreOffice %d" % (len(texts), ours_pages, lo_pages))
        print("ours, cold dump layout: %.2f s wall, %.2f s CPU, peak %.0f MB (1 page: %.2f s wall, %.2f s CPU, %.0f MB)"
              % (wall, cpu, rss, one_wall, one_cpu, one_rss))
        print("ours, first page: 10 pages %.3f s, %d pages %.3f s wall" % (first[10][0], pages, first[pages][0]))
        print("LibreOffice: %.2f s wall, %.2f s CPU, peak %.0f MB (1 page: %.2f s wall, %.2f s CPU)"
              % (lo[0], lo[1], lo[2], lo_one[0], lo_one[1]))
        ours_net, lo_net = wall - one_wall, lo[0] - lo_one[0]
        print("less the one-page run: ours %.2f s, LibreOffice %.2f s wall: ratio %.2f" % (
            ours_net, lo_net, ours_net / lo_net if lo_net > 0 else float("nan")))
        print("Pango floor: %.2f s CPU for %d lines; ours less one page over the floor (CPU): %.1fx" % (
            floor_cpu, floor_lines, (cpu - one_cpu) / floor_cpu if floor_cpu else float("nan")))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
