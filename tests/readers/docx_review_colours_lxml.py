# kelmo-check
"""Review colours against lxml: in `kelmo dump F layout --runs`, every glyph
of a run that lxml finds inside a w:ins carries the strong colour of its
author's index (authors counted in order of first appearance), and no glyph
outside one carries any author's colour. Over a generated file of three
authors' insertions (python-docx and lxml) and the corpus DOCX files that
hold w:ins."""

import kelmo_check as kc
import os
import re
import zipfile

kc.need_modules("lxml", "docx")
import docx  # noqa: E402
from lxml import etree  # noqa: E402

kelmo, corpus, work = kc.kelmo(), kc.corpus(), kc.scratch_dir()
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
STRONG = [(0.173, 0.3, 0.656), (0.5, 0.1, 0.1), (0, 0.5, 0), (1, 0.5, 0), (0.5, 0, 1), (0, 0.5, 1)]
STRONG_HEX = ["%02X%02X%02XFF" % tuple(int(v * 255 + 0.5) for v in c) for c in STRONG]


def w(local):
    return "{%s}%s" % (W, local)


def generate(path):
    d = docx.Document()
    pieces = [
        [("plain start ", None), ("added by Ann", "Ann"), (" middle ", None), ("and Bob", "Bob")],
        [("nothing tracked here", None)],
        [("Cleo", "Cleo"), (" then ", None), ("Ann again", "Ann"), (" end", None)],
    ]
    ids = 1
    for parts in pieces:
        p = d.add_paragraph()
        for text, author in parts:
            run = etree.SubElement(p._p, w("r"))
            t = etree.SubElement(run, w("t"))
            t.text = text
            t.set("{http://www.w3.org/XML/1998/namespace}space", "preserve")
            if author:
                ins = etree.Element(w("ins"))
                ins.set(w("id"), str(ids))
                ins.set(w("author"), author)
                ins.set(w("date"), "2024-01-02T03:04:05Z")
                ids += 1
                run.addprevious(ins)
                ins.append(run)
    d.save(path)


def expected(path):
    """Per body paragraph (document order), each glyph's author or None."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    paragraphs, authors = [], []
    for p in root.iter(w("p")):
        flags = []
        for node in p.iter(w("t"), w("tab"), w("ins"), w("del")):
            ins = next((a for a in node.iterancestors(w("ins"))), None)
            if node.tag in (w("ins"), w("del")):
                author = node.get(w("author"))
                if author not in authors:
                    authors.append(author)
                continue
            # Deleted and moved-away text is not in the final view.
            if next(node.iterancestors(w("del"), w("moveFrom")), None) is not None:
                continue
            author = ins.get(w("author")) if ins is not None else None
            flags += [author] * (len(node.text or "") if node.tag == w("t") else 1)
        paragraphs.append(flags)
    return paragraphs, authors


RUN = re.compile(r"^\s+run (\d+):(\d+) (\d+) .*? colour ([0-9A-F]{8})")


def colours(path):
    """(paragraph, offset) -> colour of the body's glyphs."""
    out = kc.run(kelmo, "dump", path, "layout", "--runs")
    if out.returncode != 0:
        kc.fail("%s: kelmo dump layout --runs failed: %s" % (path, out.stderr.decode("utf-8", "replace")[:200]))
    found, body = {}, False
    for line in kc.lines(out.stdout):
        if line.startswith("  column "):
            body = True
        elif line.startswith("  ") and not line.startswith("   "):
            body = False
        m = RUN.match(line)
        if body and m:
            p, off, n = int(m.group(1)), int(m.group(2)), int(m.group(3))
            for i in range(n):
                found[(p, off + i)] = m.group(4)
    return found


generated = os.path.join(work, "review-colours.docx")
generate(generated)


def has_insertions(path):
    try:
        with zipfile.ZipFile(path) as z:
            return b"<w:ins " in z.read("word/document.xml")
    except (zipfile.BadZipFile, KeyError):
        return False


paths = [generated] + [p for _, p in kc.files(corpus, "docx") if has_insertions(p)]
glyphs, faults = 0, []
for path in paths:
    flags, authors = expected(path)
    shown = colours(path)
    name = os.path.basename(path)
    for p, paragraph in enumerate(flags):
        for off, author in enumerate(paragraph):
            colour = shown.get((p, off))
            if colour is None:
                continue
            glyphs += 1
            if author is not None and colour != STRONG_HEX[authors.index(author) % 6]:
                faults.append("%s P%d:%d: %s's insertion in %s, not %s" % (
                    name, p, off, author, colour, STRONG_HEX[authors.index(author) % 6]))
            elif author is None and colour in STRONG_HEX:
                faults.append("%s P%d:%d: untracked text in review colour %s" % (name, p, off, colour))
    if path == generated:
        coloured = sum(1 for p, paragraph in enumerate(flags) for off, a in enumerate(paragraph)
                       if a and shown.get((p, off)) in STRONG_HEX)
        if coloured != sum(1 for paragraph in flags for a in paragraph if a):
            faults.append("%s: %d inserted glyphs coloured of %d" % (
                name, coloured, sum(1 for paragraph in flags for a in paragraph if a)))
for line in faults[:40]:
    print(line)
kc.compared(glyphs, "glyphs in %d files" % len(paths), len(faults))
