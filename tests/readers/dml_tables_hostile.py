# kelmo-check
"""Hostile table-styles parts and tables, built from the corpus deck
table_test.pptx (its table names the style {5C22544A-...} of its
table-styles part).

With the table naming a built-in style instead, the table-styles part is
left out, left as it is (without that style), emptied, and made a document
without a root element: `dump dml` must say the style is the built-in one
and `dump shapes` must show the same cell fills every time. With the
deck's own style and the part's root renamed, the style still comes from
the package. No run may fail.

Then the slide's table is made hostile: a row of 10,000 cells, spans of
2^31, two "a:tblPr" (the later
one, without a style, wins), and a style whose "a:fillRef" index is
negative, huge or not a number: every run succeeds, the typed dump holds
every cell and the span's text, and the table has no style.
"""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import re
import zipfile

DECK = "poi/slideshow/table_test.pptx"
STYLE = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"
BUILT_IN = "{6E25E649-3F16-4E02-A733-19D2CDBF48F0}"


def rewritten(source, target, replace, drop=()):
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for info in original.infolist():
            if info.filename in drop:
                continue
            body = replace.get(info.filename, original.read(info.filename))
            out.writestr(info, body)
        for name, body in replace.items():
            if name not in original.namelist():
                out.writestr(name, body)


def fills(shapes):
    return [m.group(0) for m in re.finditer(r"^\s+cell at=\S+ .*?fill=\S+", shapes, re.M)]


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    scratch = kc.scratch_dir()
    faults = kc.Faults()
    source = os.path.join(corpus, DECK)
    if not os.path.exists(source):
        kc.skip("%s is not in the corpus" % DECK)
    with zipfile.ZipFile(source) as archive:
        slide = archive.read("ppt/slides/slide1.xml").decode("utf-8")
        styles = archive.read("ppt/tableStyles.xml").decode("utf-8")
    if STYLE not in slide:
        kc.skip("%s no longer names %s" % (DECK, STYLE))

    if BUILT_IN in styles:
        kc.skip("%s holds the built-in style %s" % (DECK, BUILT_IN))
    built_in = slide.replace(STYLE, BUILT_IN).encode("utf-8")
    parts = [
        ("no table-styles part", built_in, None, "built-in"),
        ("a part without the style", built_in, styles.encode("utf-8"), "built-in"),
        ("an empty part", built_in, b"", "built-in"),
        ("a part without a root", built_in, b'<?xml version="1.0" encoding="UTF-8"?>\n<!-- nothing -->\n',
         "built-in"),
        ("a root of another name", slide.encode("utf-8"),
         styles.replace("a:tblStyleLst", "a:other").encode("utf-8"), "package"),
    ]
    jobs, decks = [], []
    for index, (what, body, part, _) in enumerate(parts):
        target = os.path.join(scratch, "styles%d.pptx" % index)
        if part is None:
            rewritten(source, target, {"ppt/slides/slide1.xml": body}, drop=("ppt/tableStyles.xml",))
        else:
            rewritten(source, target, {"ppt/slides/slide1.xml": body, "ppt/tableStyles.xml": part})
        decks.append(target)
        jobs += [["dump", target, "dml"], ["dump", target, "shapes"]]

    # The hostile table.
    row = "<a:tr h=\"9144\">" + "<a:tc><a:tcPr/></a:tc>" * 10000 + "</a:tr>"
    hostile = slide.replace("<a:tr ", row + "<a:tr ", 1)
    hostile = re.sub(r"<a:tc>", '<a:tc gridSpan="2147483648" rowSpan="4294967296">', hostile, count=1)
    hostile = hostile.replace("</a:tblPr>", "</a:tblPr><a:tblPr firstRow=\"1\"/>", 1)
    bad_refs = styles.replace("<a:tcStyle>", '<a:tcStyle><a:fillRef idx="-1"/><a:fillRef idx="99999999999"/>'
                              '<a:fillRef idx="x"/>')
    target = os.path.join(scratch, "hostile.pptx")
    rewritten(source, target, {"ppt/slides/slide1.xml": hostile.encode("utf-8"),
                               "ppt/tableStyles.xml": bad_refs.encode("utf-8")})
    jobs += [["dump", target, "dml"], ["dump", target, "shapes"]]

    results = kc.batch(kelmo, jobs)
    plain_fills = None
    for index, (what, _, _, source_of_style) in enumerate(parts):
        dml, shapes = results[2 * index], results[2 * index + 1]
        if not faults.check(dml.returncode == 0 and shapes.returncode == 0, "%s: kelmo fails" % what):
            continue
        text = dml.stdout.decode("utf-8", "replace")
        found = re.findall(r"^  style=(\S+)$", text, re.M)
        faults.check(found == [source_of_style], "%s: the style comes from %s, not %s" % (
            what, found, source_of_style))
        cells = fills(shapes.stdout.decode("utf-8", "replace"))
        if index == 0:
            plain_fills = cells
            faults.check(any("solid:" in c for c in cells), "%s: the built-in style fills no cell" % what)
        elif source_of_style == "built-in":
            faults.check(cells == plain_fills, "%s: the cells differ from a package without the part" % what)
    dml, shapes = results[-2], results[-1]
    if faults.check(dml.returncode == 0 and shapes.returncode == 0, "the hostile table fails: %s" % (
            (dml.stderr + shapes.stderr).decode("utf-8", "replace")[:200])):
        text = dml.stdout.decode("utf-8", "replace")
        cells = text.count("DML_21_1_3_tc")
        faults.check(cells >= 10000, "the typed table holds %d cells" % cells)
        faults.check('gridSpan="2147483648"' in text, "the span's text is not kept")
        faults.check("style=" not in text.split("# part ppt/slides/slide1.xml", 1)[-1].split("# part", 1)[0],
                     "the later table properties, without a style, do not win")
        shown = shapes.stdout.decode("utf-8", "replace")
        faults.check(shown.count(" cell at=") >= 10000, "dump shapes lost cells of the long row")
    print("%d table-styles variants and one hostile table read" % len(parts))
    faults.finish(faults.checked, "checks")


main()
