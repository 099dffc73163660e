"""Line breaks of kerned runs against LibreOffice's.

One paragraph of words full of kerned pairs ("AV", "To", "Wa") in Carlito
20 pt, written twice: with w:kern on its runs (kerning from 1 pt up) and
without. The column width is picked from our layout where the two break
differently on the first line, and stays so 3 pt either way. LibreOffice
converts both to PDF; for each, the first words of its lines
(pdftotext -bbox-layout) must equal the first words of ours, so the
kerned paragraph's breaks come from kerning, as LibreOffice's do.

Usage: docx_kerning_libreoffice.py KELMO WORKDIR
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

TEXT = ("AVAVA WAVY Tova LAVA Yoyo AWAY VAVA Tyra WAVA AVOW Tavo YAVA VOTA Wavy TAWA AVAT Vova LYVA "
        "Towa AVAY Wovo YTAV")
PAGE_WIDTH_PT = 612


def generate(path, column_pt, kern):
    import docx
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Pt

    d = docx.Document()
    normal = d.styles["Normal"]
    normal.font.name = "Carlito"
    normal.font.size = Pt(20)
    rfonts = normal.element.get_or_add_rPr().get_or_add_rFonts()
    for attr in ("w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"):
        rfonts.set(qn(attr), "Carlito")
    section = d.sections[0]
    section.page_width = Pt(PAGE_WIDTH_PT)
    section.left_margin = Pt(72)
    section.right_margin = Pt(PAGE_WIDTH_PT - 72 - column_pt)
    p = d.add_paragraph()
    p.paragraph_format.space_after = Pt(0)
    run = p.add_run(TEXT)
    if kern:
        k = OxmlElement("w:kern")
        k.set(qn("w:val"), "2")
        run._r.get_or_add_rPr().append(k)
    d.save(path)


def first_words(text_lines):
    return [l.split()[0] for l in text_lines if l.split()]


def our_lines(run):
    if run.returncode != 0:
        return None
    out = []
    for line in run.stdout.decode("utf-8", "replace").splitlines():
        m = re.search(r'^\s+line .* descent [-\d.]+ "?(.*?)"?$', line)
        if m:
            out.append(m.group(1))
    return first_words(out)


def their_lines(pdf):
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    out = []
    for line in root.iter("line"):
        words = ["".join(w.itertext()) for w in line.iter("word")]
        if words:
            out.append(" ".join(words))
    return first_words(out)


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    docs = os.path.join(work, "docs")
    os.makedirs(docs, exist_ok=True)
    # Our breaks over a range of widths, kerned and not.
    widths = list(range(200, 420, 3))
    paths = {}
    for w in widths:
        for kern in (True, False):
            path = os.path.join(docs, "%s%d.docx" % ("K" if kern else "U", w))
            generate(path, w, kern)
            paths[(w, kern)] = path
    keys = list(paths)
    runs = dict(zip(keys, kelmo_check.batch(kelmo, [["dump", paths[k], "layout"] for k in keys])))
    ours = {k: our_lines(r) for k, r in runs.items()}
    if any(v is None for v in ours.values()):
        kelmo_check.fail("kelmo dump layout failed on %s" % [paths[k] for k, v in ours.items() if v is None])

    def differs(w):
        a, b = ours.get((w, True)), ours.get((w, False))
        return a is not None and b is not None and len(a) > 1 and len(b) > 1 and a[1] != b[1]
    chosen = [w for w in widths if differs(w) and differs(w - 3) and differs(w + 3)]
    if not chosen:
        kelmo_check.fail("no width where the kerned paragraph breaks its first line elsewhere than the unkerned one")
    w = chosen[len(chosen) // 2]
    picked = [paths[(w, True)], paths[(w, False)]]
    outputs = libreoffice.convert(picked, "pdf", os.path.join(work, "pdf"), timeout=600)
    faults = 0
    for kern, path in zip((True, False), picked):
        theirs = their_lines(outputs[os.path.abspath(path)])
        mine = ours[(w, kern)]
        what = "kerned" if kern else "unkerned"
        print("%s at %d pt: LibreOffice %s" % (what, w, theirs))
        print("%s at %d pt: ours        %s" % (what, w, mine))
        if theirs != mine:
            faults += 1
            print("%s: the line starts differ" % what)
    if ours[(w, True)] == ours[(w, False)]:
        faults += 1
        print("the kerned and unkerned paragraphs break alike")
    kelmo_check.compared(2, "paragraphs", faults)


if __name__ == "__main__":
    sys.exit(main())
