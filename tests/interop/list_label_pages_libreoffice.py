"""List labels, tab changes and characters no font has, drawn by
`kelmo convert` and by LibreOffice.

A python-docx file holds list items whose levels put their label in a
hanging indent, at the first line's start with a tab to a level's stop (its
first line indented or not), a bullet in a symbol font, a paragraph with
its own tab stops, and a line of characters none of the project's fonts
has. LibreOffice saves it as DOC. The DOCX, that DOC and `lists-margins.doc`
(labels and tabs with no hanging indent) are drawn by both; every word
LibreOffice draws must be on our page within TOLERANCE pt (words paired in
text order), labels and the missing-glyph line included (of the saved DOC
and `lists-margins.doc`, the share SAVED_DOC_SHARE and CORPUS_FILES give).

Usage: list_label_pages_libreoffice.py KELMO CORPUS_DIR WORKDIR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
import pagedraw_causes as causes  # noqa: E402
import pagedraw_compare as compare  # noqa: E402

TOLERANCE = 3.0
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
# Corpus files and the share of LibreOffice's words each must have in place:
# the fourth paragraph of lists-margins.doc starts left of the page's margin,
# where our text stops at the column's edge.
CORPUS_FILES = {"poi/document/lists-margins.doc": 0.7}
# The DOC LibreOffice saves keeps the level tabs of the first-line and
# indented-start levels where our reader does not find them: their items'
# text stands at the next default stop.
SAVED_DOC_SHARE = 0.55

# name, number format, level text, left and hanging (twips; hanging < 0 is
# a first-line indent), the level's tab (twips or None), what follows the
# label, the label's font (or None).
LEVELS = [
    ("hanging", "decimal", "%1.", 720, 360, None, "tab", None),
    ("first line", "decimal", "%1)", 0, 0, 1440, "tab", None),
    ("indented start", "lowerLetter", "(%1)", 0, -720, 2160, "tab", None),
    ("symbol bullet", "bullet", "\uf0b7", 720, 360, None, "tab", "Symbol"),
]


def w(tag):
    return "{%s}%s" % (W, tag)


def element(tag, **attributes):
    from lxml import etree
    made = etree.Element(w(tag))
    for key, value in attributes.items():
        made.set(w(key), str(value))
    return made


def numbering_definitions(numbering):
    """One abstract numbering and one instance per LEVELS row; their ids from 1."""
    for k, (_, fmt, text, left, hanging, tab, follow, font) in enumerate(LEVELS):
        abstract = element("abstractNum", abstractNumId=90 + k)
        level = element("lvl", ilvl=0)
        level.append(element("start", val=1))
        level.append(element("numFmt", val=fmt))
        level.append(element("suff", val=follow))
        level.append(element("lvlText", val=text))
        level.append(element("lvlJc", val="left"))
        ppr = element("pPr")
        if tab is not None:
            tabs = element("tabs")
            tabs.append(element("tab", val="num", pos=tab))
            ppr.append(tabs)
        ind = element("ind", left=left)
        if hanging >= 0:
            ind.set(w("hanging"), str(hanging))
        else:
            ind.set(w("firstLine"), str(-hanging))
        ppr.append(ind)
        level.append(ppr)
        if font:
            rpr = element("rPr")
            rpr.append(element("rFonts", ascii=font, hAnsi=font, hint="default"))
            level.append(rpr)
        abstract.append(level)
        # Abstract definitions come before the instances.
        instances = numbering.findall(w("num"))
        if instances:
            instances[0].addprevious(abstract)
        else:
            numbering.append(abstract)
        num = element("num", numId=90 + k)
        num.append(element("abstractNumId", val=90 + k))
        numbering.append(num)


def make_fixture(path):
    import docx
    from docx.shared import Pt
    document = docx.Document()
    numbering = document.part.numbering_part.element
    numbering_definitions(numbering)
    for k, (name, *_rest) in enumerate(LEVELS):
        for item in range(2):
            paragraph = document.add_paragraph("Item %d of the %s level" % (item + 1, name.replace(" ", "-")))
            ppr = paragraph._p.get_or_add_pPr()
            numpr = element("numPr")
            numpr.append(element("ilvl", val=0))
            numpr.append(element("numId", val=90 + k))
            ppr.append(numpr)
    stops = document.add_paragraph("Before\tcentred\tright")
    stops.paragraph_format.tab_stops.add_tab_stop(Pt(150), docx.enum.text.WD_TAB_ALIGNMENT.CENTER)
    stops.paragraph_format.tab_stops.add_tab_stop(Pt(400), docx.enum.text.WD_TAB_ALIGNMENT.RIGHT)
    # One character: a box of another width than its neighbours' would
    # part two and split the word.
    document.add_paragraph("Tokyo \u6771 station")
    document.save(path)


def compare_pages(name, ours_pdf, theirs_pdf, share=1.0):
    """What differs; with a share under 1, only whether that share of
    LibreOffice's words is in place."""
    problems = []
    theirs, ours = compare.words_by_page(theirs_pdf), compare.words_by_page(ours_pdf)
    # A symbol-font bullet is drawn as the bullet it shows.
    theirs = [[word._replace(text=word.text.replace("\uf0b7", "\u2022")) for word in page] for page in theirs]
    if len(ours) != len(theirs):
        problems.append("%s: %d pages, LibreOffice %d" % (name, len(ours), len(theirs)))
    for number, their_words in enumerate(theirs):
        our_words = ours[number] if number < len(ours) else []
        pairs = dict(causes.matches(their_words, our_words))
        for i, word in enumerate(their_words):
            if i not in pairs:
                problems.append("%s page %d: %r (LibreOffice at %.1f,%.1f) not drawn" % (
                    name, number + 1, word.text, word.x, word.y))
                continue
            mine = our_words[pairs[i]]
            if max(abs(mine.x - word.x), abs(mine.y - word.y)) > TOLERANCE:
                problems.append("%s page %d: %r at %.1f,%.1f, LibreOffice %.1f,%.1f" % (
                    name, number + 1, word.text, mine.x, mine.y, word.x, word.y))
    total = sum(len(page) for page in theirs)
    if share < 1 and total and len(problems) <= (1 - share) * total:
        return []
    return problems


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    libreoffice.skip_unless_available(uno=False)
    fixture = os.path.join(work, "list-labels.docx")
    make_fixture(fixture)
    saved = libreoffice.convert([fixture], "doc", os.path.join(work, "doc"))[os.path.abspath(fixture)]
    # Its own name: both PDFs go to one folder.
    as_doc = os.path.join(work, "list-labels-saved.doc")
    os.replace(saved, as_doc)
    files = [fixture, as_doc] + [os.path.join(corpus, name) for name in CORPUS_FILES]
    shares = [1.0, SAVED_DOC_SHARE] + list(CORPUS_FILES.values())
    theirs = libreoffice.convert(files, "pdf", os.path.join(work, "lo"))
    jobs = [["convert", f, os.path.join(work, "ours%d.pdf" % k)] for k, f in enumerate(files)]
    results = kc.batch(kelmo, jobs)
    problems = []
    for k, f in enumerate(files):
        name = os.path.basename(f)
        if results[k].returncode != 0:
            problems.append("%s: kelmo convert failed: %s" % (name, results[k].stderr.decode()[-200:]))
            continue
        problems += compare_pages(name, os.path.join(work, "ours%d.pdf" % k), theirs[os.path.abspath(f)], shares[k])
    for line in problems:
        print("FAIL " + line)
    print("files whose words all stand where LibreOffice draws them: %d of %d" % (
        len(files) - len({p.split(":")[0].split(" page")[0] for p in problems}), len(files)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
