"""Documents with tracked changes drawn by kelmo against LibreOffice's PDF
of their accepted and their rejected copies.

Our final view lays tracked changes out accepted and `--original` lays
them out rejected, while LibreOffice draws them unresolved. So this check
writes, with lxml, over every part under word/:
  - the accepted copy: w:del and w:moveFrom removed with their content,
    w:ins and w:moveTo unwrapped, property changes (w:rPrChange,
    w:pPrChange, ...) dropped; a deleted paragraph mark joins its
    paragraph's content to the next paragraph, a deleted table row goes;
  - the rejected copy, the reverse: w:ins and w:moveTo removed, w:del and
    w:moveFrom unwrapped (w:delText read as w:t), each property change's
    old properties put back; an inserted paragraph mark joins, an inserted
    row goes.
`kelmo convert F out.pdf` is compared with LibreOffice's PDF of the
accepted copy and `kelmo convert F out.pdf --original` with that of the
rejected copy (and their PNGs a page at 96 dpi) by the page drawing rules
(pagedraw_compare.py: words, positions, ink), plus the share of our own
words that LibreOffice's page holds, which catches a change drawn on the
wrong side. Documents: the corpus DOCX files with tracked changes, the
DOCX LibreOffice makes of the corpus's gen-docx-lo.doc, and one written
here with insertions, deletions, a move, formatting and paragraph changes
and an inserted paragraph. Each rate must stay at or above its floor.
Every other plain corpus DOCX, which holds no tracked change, must draw its
first page the same (PNG bytes at 30 dpi) in both views, but for those
KNOWN_VIEW_DIFFERENCES lists.

Usage: docx_pagedraw_review_libreoffice.py KELMO WORKDIR DIFFDIR
"""

import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import pagedraw_compare as compare  # noqa: E402

from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
CORPUS_FILES = ["poi/document/58067.docx", "poi/document/Tika-792.docx"]
CHANGES = ("rPrChange", "pPrChange", "sectPrChange", "tblPrChange", "tblPrExChange", "trPrChange", "tcPrChange",
           "tblGridChange", "numberingChange")
RANGES = ("moveFromRangeStart", "moveFromRangeEnd", "moveToRangeStart", "moveToRangeEnd")
# (words, our words, xy 1.5, precision, recall) per document and view,
# floored at two places from the rates reached when they were set; they may
# only rise. The generated document's original view rose to 1.00 once an
# indented paragraph (its own w:ind) kept the space after its document
# defaults give. What keeps them low, in the DOCX LibreOffice makes of the
# DOC: the table's column widths, the centred line's x, the bullets
# (LibreOffice's come from a symbol face pdftotext reads no text from) and
# the Japanese words we draw with no face.
# Its final precision went from 0.74 to 0.73 when printed insertions lost
# their author's colour: "Added later." is black now, and LibreOffice draws
# it in a serif face, so more of our ink has none of theirs beside it.
FLOORS = {
    ("poi/document/58067.docx", "final"): (1.00, 1.00, 1.00, 1.00, 1.00),
    ("poi/document/58067.docx", "original"): (1.00, 1.00, 1.00, 1.00, 1.00),
    ("poi/document/Tika-792.docx", "final"): (1.00, 1.00, 1.00, 1.00, 1.00),
    ("poi/document/Tika-792.docx", "original"): (1.00, 1.00, 1.00, 1.00, 1.00),
    # Our own words fell as the list bullets and the missing-glyph boxes of
    # its Japanese (text LibreOffice draws in another face) came to be drawn.
    ("gen-docx-lo.doc as DOCX", "final"): (0.82, 0.78, 0.42, 0.77, 0.92),
    ("gen-docx-lo.doc as DOCX", "original"): (0.82, 0.78, 0.41, 0.77, 0.93),
    ("review-generated.docx", "final"): (1.00, 1.00, 0.96, 0.99, 0.99),
    ("review-generated.docx", "original"): (1.00, 1.00, 1.00, 1.00, 1.00),
}
# Corpus files without tracked changes whose original view still differs
# from the final one, and why.
KNOWN_VIEW_DIFFERENCES = {}
TRACKED = re.compile(rb"<w:(ins|del|moveFrom|moveTo|[a-zA-Z]*PrChange)\b")


def untracked_corpus_files(corpus):
    """The plain corpus DOCX files that hold no tracked change in any part."""
    import csv
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    found = []
    for row in rows:
        if row["format"] != "docx" or row["encrypted"] != "no" or "fuzzed" in row["notes"]:
            continue
        try:
            with zipfile.ZipFile(os.path.join(corpus, row["path"])) as z:
                if any(TRACKED.search(z.read(n)) for n in z.namelist() if n.startswith("word/")):
                    continue
        except (zipfile.BadZipFile, OSError):
            continue
        found.append(row["path"])
    return found


def same_in_both_views(kelmo, corpus, work):
    """Faults: untracked corpus files whose first page differs between the views."""
    names = untracked_corpus_files(corpus)
    jobs = []
    for k, name in enumerate(names):
        for view, extra in (("final", []), ("original", ["--original"])):
            jobs.append(["convert", os.path.join(corpus, name), os.path.join(work, "same-%d-%s.png" % (k, view)),
                         "--dpi", "30"] + extra)
    results = kelmo_check.batch(kelmo, jobs)
    faults, same = [], 0
    for k, name in enumerate(names):
        final, original = results[2 * k], results[2 * k + 1]
        if final.returncode != 0:
            continue
        if original.returncode != 0:
            faults.append("%s: --original failed: %s" % (name, original.stderr.decode(errors="replace").strip()))
            continue
        with open(os.path.join(work, "same-%d-final.png" % k), "rb") as a, \
                open(os.path.join(work, "same-%d-original.png" % k), "rb") as b:
            equal = a.read() == b.read()
        if name in KNOWN_VIEW_DIFFERENCES:
            print("%s: %s (%s)" % (name, "now the same" if equal else "differs", KNOWN_VIEW_DIFFERENCES[name]))
        elif equal:
            same += 1
        else:
            faults.append("%s holds no tracked change, but its original view differs from the final one" % name)
    print("%d of %d corpus files without tracked changes draw the same in both views" % (same, len(names)))
    return faults


def w(tag):
    return "{%s}%s" % (W, tag)


def join_with_next(paragraph):
    """Moves the paragraph's content (not its properties) to the start of
    the next paragraph, whose mark survives, and removes it. The last
    paragraph of its container has no next one and stays."""
    following = paragraph.getnext()
    while following is not None and following.tag != w("p"):
        following = following.getnext() if following.tag in (w("bookmarkStart"), w("bookmarkEnd")) else None
    if following is None:
        return
    at = 1 if following.find(w("pPr")) is not None and following[0].tag == w("pPr") else 0
    for child in [c for c in paragraph if c.tag != w("pPr")]:
        following.insert(at, child)
        at += 1
    paragraph.getparent().remove(paragraph)


def resolve(root, accept):
    """Accepts (or rejects) every tracked change under root, in place."""
    gone, kept = (("del", "moveFrom"), ("ins", "moveTo")) if accept else (("ins", "moveTo"), ("del", "moveFrom"))
    joined, rows = [], []
    for tag in gone + kept:
        for element in list(root.iter(w(tag))):
            parent = element.getparent()
            if parent is None:
                continue
            if parent.tag in (w("rPr"), w("trPr"), w("tcPr")):
                # A mark on a paragraph mark, a row or a cell, not a range of content.
                if tag in gone and parent.tag == w("rPr") and parent.getparent() is not None \
                        and parent.getparent().tag == w("pPr"):
                    joined.append(parent.getparent().getparent())
                elif tag in gone and parent.tag == w("trPr"):
                    rows.append(parent.getparent())
                parent.remove(element)
            elif tag in gone:
                parent.remove(element)
    for tag in kept:
        for element in list(root.iter(w(tag))):
            parent = element.getparent()
            if parent is None:
                continue
            at = parent.index(element)
            for child in list(element):
                parent.insert(at, child)
                at += 1
            parent.remove(element)
    if not accept:
        for old, new in (("delText", "t"), ("delInstrText", "instrText")):
            for element in root.iter(w(old)):
                element.tag = w(new)
    for tag in CHANGES:
        for change in list(root.iter(w(tag))):
            parent = change.getparent()
            if parent is None:
                continue
            parent.remove(change)
            if accept:
                continue
            old = change[0] if len(change) else None
            keep = {"pPr": ("rPr", "sectPr"), "sectPr": ("headerReference", "footerReference")}.get(
                etree.QName(parent).localname, ())
            for child in list(parent):
                if etree.QName(child).localname not in keep:
                    parent.remove(child)
            if old is not None:
                for at, child in enumerate(list(old)):
                    parent.insert(at, child)
    for tag in RANGES:
        for element in list(root.iter(w(tag))):
            element.getparent().remove(element)
    for row in rows:
        if row.getparent() is not None:
            row.getparent().remove(row)
    for paragraph in joined:
        if paragraph is not None and paragraph.getparent() is not None:
            join_with_next(paragraph)


def resolved_copy(path, out, accept):
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename.startswith("word/") and item.filename.endswith(".xml"):
                root = etree.fromstring(data, etree.XMLParser(resolve_entities=False))
                resolve(root, accept)
                data = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
            target.writestr(item, data)


def generated_document(path):
    """Paragraphs of several lines with tracked insertions, deletions, a
    move, a formatting change, a paragraph property change and an inserted
    paragraph."""
    import docx
    from docx.shared import Pt
    d = docx.Document()
    d.styles["Normal"].font.name = "Liberation Serif"
    d.styles["Normal"].font.size = Pt(12)
    filler = ("The river ran past the old stone mill where the letters of the market were kept in a "
              "paper box beside the window. ")
    for _ in range(6):
        d.add_paragraph(filler * 3)
    d.save(path)
    with zipfile.ZipFile(path) as z:
        parts = {i.filename: z.read(i.filename) for i in z.infolist()}
    root = etree.fromstring(parts["word/document.xml"])
    body = root.find(w("body"))
    paragraphs = body.findall(w("p"))
    mark = {w("id"): "0", w("author"): "Reviewer", w("date"): "2024-01-01T00:00:00Z"}
    ident = [100]

    def change(tag, *children):
        ident[0] += 1
        element = etree.Element(w(tag), {**mark, w("id"): str(ident[0])})
        element.extend(children)
        return element

    def run(text, deleted=False):
        r = etree.Element(w("r"))
        t = etree.SubElement(r, w("delText" if deleted else "t"))
        t.text = text
        t.set("{http://www.w3.org/XML/1998/namespace}space", "preserve")
        return r

    # Insertions and deletions in the first two paragraphs.
    paragraphs[0].append(change("ins", run("Words inserted at the end of the first paragraph, enough of them "
                                           "to move the line breaks after them along.")))
    paragraphs[1].insert(1, change("del", run("A sentence deleted from the start of the second paragraph, long "
                                              "enough to take most of a line. ", True)))
    paragraphs[1].append(change("ins", run("And a short insertion.")))
    # A sentence moved from the third paragraph to the end of the fifth.
    paragraphs[2].append(change("moveFrom", run(" This sentence is moved from the third paragraph to the fifth.")))
    paragraphs[4].append(change("moveTo", run(" This sentence is moved from the third paragraph to the fifth.")))
    # A run made bold and larger, once plain.
    bold = run("These words were made bold and larger while changes were tracked. ")
    rpr = etree.SubElement(bold, w("rPr"))
    bold.insert(0, rpr)
    etree.SubElement(rpr, w("b"))
    etree.SubElement(rpr, w("sz"), {w("val"): "32"})
    rpr.append(change("rPrChange", etree.Element(w("rPr"))))
    paragraphs[3].insert(0, bold)
    # The fourth paragraph centred, once left aligned and indented.
    ppr = paragraphs[3].find(w("pPr"))
    if ppr is None:
        ppr = etree.Element(w("pPr"))
        paragraphs[3].insert(0, ppr)
    etree.SubElement(ppr, w("jc"), {w("val"): "center"})
    old = etree.Element(w("pPr"))
    etree.SubElement(old, w("ind"), {w("left"): "1440"})
    ppr.append(change("pPrChange", old))
    # A paragraph inserted whole before the last one.
    inserted = etree.Element(w("p"))
    ipr = etree.SubElement(inserted, w("pPr"))
    etree.SubElement(etree.SubElement(ipr, w("rPr")), w("ins"), {**mark, w("id"): "99"})
    inserted.append(change("ins", run("A whole paragraph inserted before the last one, its mark inserted too.")))
    paragraphs[5].addprevious(inserted)
    parts["word/document.xml"] = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def main():
    kelmo, work, diffs = sys.argv[1:4]
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join(HERE, "..", "..", "..", "shared")),
                          "corpus")
    os.makedirs(diffs, exist_ok=True)
    sources = {}
    for name in CORPUS_FILES:
        if os.path.exists(os.path.join(corpus, name)):
            sources[name] = os.path.join(corpus, name)
        else:
            print("(no %s in the corpus)" % name)
    doc = os.path.join(corpus, "generated", "gen-docx-lo.doc")
    if os.path.exists(doc):
        made = libreoffice.convert([doc], "docx", os.path.join(work, "lo-docx"))
        if doc in made:
            sources["gen-docx-lo.doc as DOCX"] = made[doc]
    generated = os.path.join(work, "review-generated.docx")
    generated_document(generated)
    sources["review-generated.docx"] = generated

    cases = []  # (name, view, source, resolved copy, our pdf, stem)
    for name, path in sources.items():
        stem = re.sub(r"[^A-Za-z0-9_.-]", "_", os.path.splitext(name)[0])
        for view, accept in (("final", True), ("original", False)):
            # The copy keeps the source's file name, so LibreOffice's PDFs of
            # both views land in folders of their own.
            folder = os.path.join(work, view, stem)
            os.makedirs(folder, exist_ok=True)
            copy_path = os.path.join(folder, stem + ".docx")
            resolved_copy(path, copy_path, accept)
            cases.append((name, view, path, copy_path, os.path.join(work, "%s-%s.pdf" % (stem, view)),
                          "%s-%s" % (stem, view)))
    theirs = {}
    for view in ("final", "original"):
        copies = [c[3] for c in cases if c[1] == view]
        theirs.update(libreoffice.convert(copies, "pdf", os.path.join(work, "lo-" + view)))
    option = {"final": [], "original": ["--original"]}
    # Each case's pages drawn by one job ("%d" in OUT), each laid out once.
    first = kelmo_check.batch(kelmo, [job for c in cases for job in (
        ["convert", c[2], c[4]] + option[c[1]], ["dump", c[2], "layout"],
        ["convert", c[2], os.path.join(work, c[5] + "-%d.png")] + option[c[1]])])
    png_path = lambda k, n: os.path.join(work, "%s-%d.png" % (cases[k][5], n))  # noqa: E731
    pngs, drawn = [], {}
    for k, c in enumerate(cases):
        count = re.search(r"^pages (\d+)", first[3 * k + 1].stdout.decode(errors="replace"), re.M)
        for n in range(1, int(count.group(1)) + 1 if count else 1):
            pngs.append((k, n))
            drawn[(k, n)] = first[3 * k + 2].returncode == 0 and os.path.exists(png_path(k, n))

    rows, failures, below = [], [], []
    for k, (name, view, path, copy_path, ours_pdf, stem) in enumerate(cases):
        if first[3 * k].returncode != 0:
            below.append("%s %s: kelmo convert failed: %s" % (name, view, first[3 * k].stderr.decode().strip()))
            continue
        if copy_path not in theirs:
            below.append("%s %s: LibreOffice wrote no PDF of the resolved copy" % (name, view))
            continue
        pages = {n: png_path(k, n) for (j, n) in pngs if j == k and drawn[(j, n)]}
        rates, classes, lines = compare.compare(stem, ours_pdf, theirs[copy_path], pages,
                                                compare.DocumentFacts(copy_path), work, diffs)
        rows.append(("%s %s" % (name, view), rates, classes))
        failures.extend(lines)
        floors = FLOORS.get((name, view), (0, 0, 0, 0, 0))
        for key, floor in zip(("words", "our words", "xy 1.5", "precision", "recall"), floors):
            if compare.rate(rates[key]) + 1e-9 < floor:
                below.append("%s %s: %s %.4f under its floor %.2f" % (name, view, key, compare.rate(rates[key]),
                                                                     floor))
    below.extend(same_in_both_views(kelmo, corpus, work))
    compare.table(rows)
    print("our words matched: " + ", ".join("%s %.3f" % (row[0], compare.rate(row[1]["our words"])) for row in rows))
    print("floors, as measured (words, our words, xy 1.5, precision, recall):")
    for name, rates, _ in rows:
        source, view = name.rsplit(" ", 1)
        print('    ("%s", "%s"): (%s),' % (source, view, ", ".join(
            "%.2f" % (int(compare.rate(rates[k]) * 100) / 100.0)
            for k in ("words", "our words", "xy 1.5", "precision", "recall"))))
    for line in failures:
        print("  " + line)
    for line in below:
        print("FAIL: " + line)
    return 1 if below else 0


if __name__ == "__main__":
    sys.exit(main())
