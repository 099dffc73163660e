"""The page layout against LibreOffice's on generated documents.

A generator (python-docx and lxml) writes 120 documents in Liberation Serif
and Sans, Carlito and Caladea at 9 to 16 pt, widow and orphan control off in
the defaults and on every paragraph, no keep properties: set A (60) with
exact line spacing, set B (60) with single, 1.5 and double. Content: sections
of 1 to 3 columns with next-page, continuous and next-column breaks, page
breaks, page-number restarts, first-page and odd/even headers and footers,
tabs, and paragraphs with space after. LibreOffice converts each to PDF;
`pdfinfo` and `pdftotext -bbox-layout` give its pages, lines and words.
Differences the layout keeps on purpose are rows of ACCEPTED, which take
a document's pages out of a rule. Rules, per document (words
NFKC-normalised; the body band of a page is y from its top margin - 1 pt
to paper height - bottom margin + 1 pt):
  1. the page counts are equal and every page size is within 0.5 pt;
  2. each page's first word inside the body band equals our first body
     line's;
  3. per page, LibreOffice's lines inside the band (first word, xMin, yMax)
     and ours (first word, x, baseline) are aligned by first word
     (difflib.SequenceMatcher, autojunk off); a line agrees when matched and
     the x differ by at most 3 pt;
  4. set A: for agreeing lines, (our baseline - our first agreeing line's)
     and (LibreOffice's yMax - its first agreeing line's) differ by at most
     1 pt.
Set C (40) has one-column pages with tables across pages, footnotes,
endnotes and boxed paragraphs, exact spacing on even indexes: its notes'
lines come after the body's (the notes' area is the lines below the body's
lowest column), a table's lines row by row and cell by cell; endnote lines
and pages holding only endnotes are left out on both sides (reported only);
rule 4 takes its body lines, the notes' lines are measured from the page's
first note line.
The rates are printed with every failing document, page and line; each rate
must not fall below its floor (FLOORS), which may only rise.

Usage: docx_pagination_libreoffice.py KELMO WORKDIR
"""

import difflib
import os
import random
import re
import statistics
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

# Every file's layout dump, from one kelmo batch.
DUMPS = {}

from lxml import etree  # noqa: E402

FACES = ["Liberation Serif", "Liberation Sans", "Carlito", "Caladea"]
WORDS = ("alpha beta gamma delta epsilon zeta theta iota kappa lambda omicron sigma tau upsilon phi chi psi "
         "omega river stone window garden letter number paper market winter summer forest island bridge "
         "harbour signal voice morning evening quiet simple bright narrow").split()
# Known differences the layout keeps on purpose: (document, rule, pages,
# reason). A row takes its pages out of that rule for that document: rule 1
# holds when the first page only one side has has a row (page sizes are
# still compared); rule 2 holds for the document when every page that fails
# it has a row; rule 3 and 4 leave the rows' lines out of their totals. Rows are printed with what
# they took out, and a row that takes nothing out is printed as stale.
ACCEPTED = [
    ("A014", 2, (6,), "balancing: a continuous two-column section before the last, continuous three-column one is "
     "balanced and the last goes on below it on page 5; LibreOffice leaves the columns unbalanced and starts the last "
     "section on a new page"),
    ("A014", 3, (5, 6), "balancing: as for rule 2, page 5 holds what LibreOffice puts on page 6"),
    # Carlito ligates "tt" (1270 units for two glyphs of 657): LibreOffice
    # applies it, our paragraph strings set ligatures off, so a line with the
    # pair that fills the column in LibreOffice is a word short in ours.
    ("A026", 3, (3,), "no ligatures: a line with Carlito's 'tt' fits one more word in LibreOffice"),
    ("B074", 3, (3,), "no ligatures: LibreOffice fits 'pauiu naerar chlp fottnlum' in the 120 pt column at 119.79 pt "
     "with 'tt' ligated, 120.18 pt without"),
    ("B082", 3, (3,), "no ligatures: a line with Carlito's 'tt' fits one more word in LibreOffice"),
    ("B071", 2, (3,), "balancing: the probes balance page 2's three continuous columns at 607.26 pt; LibreOffice's "
     "are a line (27.6 pt) taller, so the one-column section after them no longer fits page 2 there"),
    ("B071", 3, (2, 3), "balancing: as for rule 2, LibreOffice's columns on page 2 hold a line more each, and page 3 "
     "starts a line earlier in the text"),
    ("A030", 4, (3,), "balancing: the balanced columns' height is the probes' (480.06 pt); LibreOffice's takes the "
     "first column's last paragraph's 6 pt space after as well, so the next section starts 5.94 pt lower there"),
    ("A001", 2, (3,), "balancing: the probes balance page 2's two continuous columns at 324.61 pt, 0.61 pt over "
     "their 18 lines of 18 pt (a probe step is 0.66 pt); the three-column section below starts there, so its 18th "
     "line would end at 720.61 pt, past the 720 pt foot, and two columns move a line to page 3; LibreOffice starts "
     "that section at 396 pt and fills the columns to 720 pt"),
    ("A001", 3, (3,), "balancing: as for rule 2, page 3 starts two lines earlier in the text"),
    ("A001", 4, (2,), "balancing: as for rule 2, the third column starts a line later in the text (18 pt lower)"),
    # LibreOffice moves to the next page the last line that fits below
    # continuous columns (its box ends above the foot; widow and orphan
    # control are off); the layout fills the column to its foot. The
    # measured room is what LibreOffice leaves empty.
    ("A011", 2, (3,), "fill to the foot: below page 2's balanced three columns, LibreOffice ends the one-column section "
     "at 682 pt and moves paragraph 17's first line (21 pt, room 38 pt) to page 3"),
    ("A011", 3, (3,), "fill to the foot: as for rule 2, page 3 holds a line less"),
    ("B086", 2, (5, 6), "fill to the foot: below page 4's balanced three columns, LibreOffice moves paragraph 23's first "
     "line (its text ends 1.05 pt above the foot, its double spacing's blank below hangs 20.6 pt past it) to page 5; "
     "every later page starts a line earlier in the text in ours"),
    ("B086", 3, (5, 6), "fill to the foot: as for rule 2"),
    ("B091", 2, (3, 4), "fill to the foot: below page 2's balanced two columns, LibreOffice moves paragraph 13's first "
     "lines in the three continuous columns (27.6 pt lines ending at 707.3 pt, 12.7 pt above the foot) to page 3, "
     "so the next page starts three column lines earlier there"),
    ("B091", 3, (3, 4), "fill to the foot: as for rule 2"),
    ("B115", 2, (5,), "fill to the foot: below page 4's balanced three columns (LibreOffice's take the 6 pt space "
     "after of their last paragraph, 5.6 pt taller), LibreOffice moves paragraph 25's first line (27.6 pt, its box "
     "ending 1.2 pt above the foot there) to page 5"),
    ("B115", 3, (5,), "fill to the foot: as for rule 2"),
    ("B067", 2, (2,), "fill to the foot: in page 1's continuous two columns LibreOffice moves paragraph 7's first line "
     "(text ending 4.4 pt above the foot, its 1.5 spacing's blank hanging 4.8 pt past it) to the second column, while "
     "it lets like lines hang at the foot elsewhere (B062, B073, B092); the second column then holds a line less"),
    ("B067", 3, (1, 2), "fill to the foot: as for rule 2"),
    ("B107", 2, (3,), "fill to the foot: in page 2's continuous three columns LibreOffice moves paragraph 10's first "
     "line (text ending 4 pt above the foot, its double spacing's blank hanging 14.4 pt past it) from the last column "
     "to page 3, while it keeps paragraph 7's like first line in the first"),
    ("B107", 3, (2, 3), "fill to the foot: as for rule 2; the columns on page 2 hold the lines LibreOffice moves"),
    # Measured widths that tie with the column: ours are exact, LibreOffice's
    # advances are rounded to twips (0.05 pt).
    ("A039", 2, (5,), "width tie: 'nud upiinu galdponp sik' measures 120.00 pt in the 120 pt column in ours and "
     "120.03 pt in LibreOffice, which breaks before 'sik'; its balanced columns on page 4 take a line more (16 pt) "
     "and the section below them has a line less room"),
    ("A039", 3, (4, 5), "width tie: as for rule 2"),
    ("A039", 4, (4,), "width tie: as for rule 2, the section below the balanced columns starts 15.38 pt lower there"),
    ("A052", 3, (1,), "fill to the foot: in page 1's continuous two columns LibreOffice ends the first column at 702 pt "
     "and moves paragraph 11's fifth line (17 pt, its box ending at 719 pt, 1 pt above the foot) to the second"),
    ("A052", 4, (1,), "fill to the foot: as for rule 3, the second column's lines stand a line (17 pt) lower there"),
    ("C152", 2, (2,), "fill to the foot: after page 1's table LibreOffice moves paragraph 41's first line (12 pt, its box "
     "ending at 708.5 pt, 11.5 pt above the foot; its second line would end 0.5 pt past it) to page 2"),
    ("C152", 3, (2,), "fill to the foot: as for rule 2"),
    # A note's label is "N. " in the notes' 9 pt face before its text;
    # LibreOffice's is the raised number alone, some 6 pt narrower, so a
    # note's lines take a word more there.
    ("C128", 3, (3,), "note label: note 8's first line 'moennna ... gau' (400.75 pt) takes 'gampma' in LibreOffice"),
    ("C135", 3, (3,), "note label: note 1's lines take a word more in LibreOffice ('thom' ends the line above)"),
    ("C136", 3, (3,), "note label: note 5's lines take a word more in LibreOffice ('alsltpu' ends the line above)"),
    ("C138", 3, (3, 7), "note label: notes 6, 10 and 11 take a word more on a line in LibreOffice ('beososn', "
     "'sittl', 'iommm' end the line above)"),
    ("C138", 3, (6,), "raised mark: the note reference in paragraph 165 is set at 0.625 of the 11 pt size (3.49 pt "
     "wide), so 'epm ... maasri map' (428.63 pt of text) is 0.1 pt too wide for the 432 pt column; LibreOffice's "
     "smaller mark leaves room for 'map'"),
    ("C146", 3, (5,), "width tie: 'quisidm ... psttdld gams' measures 432.25 pt in the 432 pt column; LibreOffice "
     "keeps 'gams' on the line"),
    ("C148", 3, (2,), "width tie: 'mapmmn omem stourl isi' measures 133.24 pt in the 133.2 pt cell; LibreOffice's "
     "twip-rounded advances give 133.1 pt and keep 'isi' on the line"),
    ("C139", 3, (9,), "hanging blank: the split row's fourth cell keeps 'upto' on page 8 (its text ending at 711.1 pt, "
     "its 1.5 spacing's blank hanging past the foot); LibreOffice moves it to page 9 here, and keeps a like line in "
     "C149"),
    # A box split at the foot: LibreOffice closes it there, drawing the
    # bottom border (its space and width) at the foot of the page, and opens
    # it again on the next page. The layout's box is the paragraph's or the
    # row's, with no border at the split.
    ("C147", 2, (3, 4, 9, 10, 11), "split box: on page 2 the boxed paragraph 34's second line ends at 719.6 pt; "
     "LibreOffice's bottom border at the split (4 pt space, 0.5 pt line) would end at 724.1 pt, so it moves the line "
     "and starts page 3 with its top border, 4.5 pt lower; on page 8 the split row 16's first cell's fourth line ends "
     "at 720 pt, and its 0.5 pt bottom border at the split would not fit there; later pages follow"),
    ("C147", 3, (3, 4, 9, 10, 11), "split box: as for rule 2"),
    # Footnote room: the layout reserves the room of the fewest of a page's
    # notes, in reference order, that holds the notes of the text then
    # fitting (their lines and 5 % more each; where a reference moved on,
    # the room between is halved six times), with 0.1 in over the notes.
    # LibreOffice places each note as its reference's line is placed and
    # keeps its separator's space above them (10 to 57 pt measured under
    # the earlier fixed steps): the text ends a line or so otherwise, and
    # later pages follow.
    ("C120", 3, (3,), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose separator "
     "keeps more space"),
    ("C121", 2, (2, 3, 4, 5, 6, 7), "footnote room: the text ends otherwise above the notes than LibreOffice's, "
     "whose separator keeps more space"),
    ("C121", 3, (1, 2, 3, 4, 5, 6), "footnote room: as for rule 2"),
    ("C122", 2, (2, 4, 6), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose "
     "separator keeps more space"),
    ("C122", 3, (1, 3, 4, 5, 6), "footnote room: as for rule 2"),
    ("C123", 2, (6,), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose separator "
     "keeps more space"),
    ("C123", 3, (5, 6), "footnote room: as for rule 2"),
    ("C124", 2, (5,), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose separator "
     "keeps more space"),
    ("C124", 3, (4,), "footnote room: as for rule 2"),
    ("C125", 2, (2, 3, 4, 5), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose "
     "separator keeps more space"),
    ("C125", 3, (1, 2, 3, 4), "footnote room: as for rule 2"),
    ("C126", 2, (3, 7, 8), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose "
     "separator keeps more space"),
    ("C126", 3, (2, 6, 7), "footnote room: as for rule 2"),
    ("C127", 2, (2, 3, 4, 5, 6, 7, 8, 9), "footnote room: the text ends otherwise above the notes than "
     "LibreOffice's, whose separator keeps more space"),
    ("C127", 1, (10,), "footnote room: as for rule 2, the text runs a page longer"),
    ("C127", 3, (1, 2, 3, 4, 5, 6, 7, 8, 9), "footnote room: as for rule 2"),
    ("C129", 2, (3,), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose separator "
     "keeps more space"),
    ("C129", 3, (2, 3), "footnote room: as for rule 2"),
    ("C131", 2, (3, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19, 20), "footnote room: the text ends otherwise above the "
     "notes than LibreOffice's, whose separator keeps more space"),
    ("C131", 1, (21,), "footnote room: as for rule 2, the text runs a page longer"),
    ("C131", 3, (2, 3, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20), "footnote room: as for rule 2"),
    ("C133", 2, (3, 4, 5), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose "
     "separator keeps more space"),
    ("C133", 3, (2, 3, 4), "footnote room: as for rule 2"),
    ("C134", 2, (2, 3, 4, 5, 6), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose "
     "separator keeps more space"),
    ("C134", 3, (1, 2, 3, 4, 5), "footnote room: as for rule 2"),
    ("C135", 2, (4,), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose separator "
     "keeps more space"),
    ("C136", 2, (2,), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose separator "
     "keeps more space"),
    ("C136", 3, (2,), "footnote room: as for rule 2"),
    ("C137", 2, (2, 3, 4, 6, 7, 8, 9, 10, 11), "footnote room: the text ends otherwise above the notes than "
     "LibreOffice's, whose separator keeps more space"),
    ("C137", 3, (1, 2, 3, 5, 6, 7, 8, 9, 10), "footnote room: as for rule 2"),
    ("C139", 2, (6,), "footnote room: the text ends otherwise above the notes than LibreOffice's, whose separator "
     "keeps more space"),
    ("C139", 3, (5,), "footnote room: as for rule 2"),
]

# Rates measured when the floor was last raised; they may only rise.
FLOORS = {"rule 1 A": 1.0, "rule 1 B": 1.0, "rule 2 A": 1.0, "rule 2 B": 1.0, "rule 3 A": 0.998, "rule 3 B": 0.998,
          "rule 4 A": 1.0, "rule 1 C": 1.0, "rule 2 C": 1.0, "rule 3 C": 1.0, "rule 4 C": 1.0}


# Sets A (0 to 59) and B (60 to 119), and C (120 to SET_C_END - 1).
SET_C_END = 160


def set_of(index):
    return "A" if index < 60 else "B" if index < 120 else "C"


def base_document(face, size, rule):
    """A document of one face and size, no paragraph spacing and no widow
    control (in the defaults too); lines exactly 1.25 × size + 1 pt apart
    when rule is None, else of that spacing rule."""
    import docx
    from docx.enum.text import WD_LINE_SPACING
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Pt

    d = docx.Document()
    normal = d.styles["Normal"]
    normal.font.name = face
    normal.font.size = Pt(size)
    rfonts = normal.element.get_or_add_rPr().get_or_add_rFonts()
    for attr in ("w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"):
        rfonts.set(qn(attr), face)
    fmt = normal.paragraph_format
    fmt.space_before = Pt(0)
    fmt.space_after = Pt(0)
    fmt.widow_control = False
    if rule is None:
        fmt.line_spacing_rule = WD_LINE_SPACING.EXACTLY
        fmt.line_spacing = Pt(round(size * 1.25 + 1))
    else:
        fmt.line_spacing_rule = rule
    ppr_default = d.styles.element.find(qn("w:docDefaults"))
    if ppr_default is not None:
        for ppr in ppr_default.iter(qn("w:pPr")):
            ppr.append(OxmlElement("w:widowControl"))
            ppr[-1].set(qn("w:val"), "0")
    return d


def generate(path, index):
    if index >= 120:
        return generate_notes_and_tables(path, index)
    from docx.enum.section import WD_SECTION
    from docx.enum.text import WD_BREAK, WD_LINE_SPACING
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Pt

    rng = random.Random(index)
    exact = index < 60
    face = FACES[index % 4]
    size = 9 + (index * 5) % 8
    spacing = ["single", "onehalf", "double"][index % 3]
    d = base_document(face, size, None if exact else {"single": WD_LINE_SPACING.SINGLE,
                                                       "onehalf": WD_LINE_SPACING.ONE_POINT_FIVE,
                                                       "double": WD_LINE_SPACING.DOUBLE}[spacing])
    for name in ("Header", "Footer"):
        if name in [s.name for s in d.styles]:
            d.styles[name].font.name = face
    section = d.sections[0]
    if index % 5 == 1:
        section.different_first_page_header_footer = True
        section.first_page_header.paragraphs[0].text = "First page header"
    if index % 6 == 2:
        d.settings.odd_and_even_pages_header_footer = True
        section.even_page_header.paragraphs[0].text = "Even header"
    if index % 3 == 0:
        section.header.paragraphs[0].text = "Running header %d" % index
        section.footer.paragraphs[0].text = "Footer line"

    def paragraph(words, tab=False):
        # Made-up words, nearly all different, so lines align by their first.
        text = " ".join(rng.choice(WORDS)[:2] + "".join(rng.choice("aeioulnrstmkdp") for _ in range(rng.randint(1, 7)))
                        for _ in range(words))
        if tab:
            text = text.replace(" ", "\t", 1)
        p = d.add_paragraph(text)
        p.paragraph_format.widow_control = False
        if rng.random() < 0.2:
            p.paragraph_format.space_after = Pt(6)
        return p

    blocks = 3 + index % 4
    for block in range(blocks):
        for _ in range(rng.randint(4, 10)):
            p = paragraph(rng.randint(3, 45), tab=rng.random() < 0.1)
        if block == blocks - 1:
            break
        choice = (index + block) % 5
        if choice == 0:
            p.add_run().add_break(WD_BREAK.PAGE)
        else:
            start = {1: WD_SECTION.NEW_PAGE, 2: WD_SECTION.CONTINUOUS, 3: WD_SECTION.NEW_PAGE,
                     4: WD_SECTION.NEW_COLUMN}[choice]
            new = d.add_section(start)
            columns = 1 + (index + block) % 3
            cols = new._sectPr.find(qn("w:cols"))
            if cols is None:
                cols = OxmlElement("w:cols")
                new._sectPr.append(cols)
            cols.set(qn("w:num"), str(columns))
            cols.set(qn("w:space"), "720")
            if choice == 3:
                pg = OxmlElement("w:pgNumType")
                pg.set(qn("w:start"), "5")
                new._sectPr.append(pg)
    d.save(path)


NOTES_TYPES = {"footnote": "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml",
               "endnote": "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml"}


def generate_notes_and_tables(path, index):
    """Set C (indexes 120 to 159): one-column pages of the same faces, sizes
    and spacings (exact on even indexes, single, 1.5 and double on odd), with
    tables that run across pages (single-line cells, some of two or three
    lines, grid borders), endnotes, footnotes on indexes below 140 (the notes'
    texts up to several lines long), and boxed paragraphs, alone and in runs
    of like borders, among plain ones and page breaks."""
    from docx.enum.text import WD_BREAK, WD_LINE_SPACING
    from docx.opc.constants import RELATIONSHIP_TYPE as RT
    from docx.opc.packuri import PackURI
    from docx.opc.part import Part
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Pt

    rng = random.Random(index)
    exact = index % 2 == 0
    # Footnotes in the first half only: the second shows tables and boxes
    # apart from the room footnotes take.
    footnotes = index < 140
    face = FACES[index % 4]
    size = 9 + (index * 5) % 8
    d = base_document(face, size, None if exact else [WD_LINE_SPACING.SINGLE, WD_LINE_SPACING.ONE_POINT_FIVE,
                                                      WD_LINE_SPACING.DOUBLE][index % 3])
    if index % 3 == 0:
        d.sections[0].header.paragraphs[0].text = "Running header %d" % index
        d.sections[0].footer.paragraphs[0].text = "Footer line"

    def text(words):
        return " ".join(rng.choice(WORDS)[:2] + "".join(rng.choice("aeioulnrstmkdp") for _ in range(rng.randint(1, 7)))
                        for _ in range(words))

    def no_widow(p):
        p.paragraph_format.widow_control = False
        return p

    def boxed(p, style, width, space):
        borders = OxmlElement("w:pBdr")
        for side in ("top", "left", "bottom", "right"):
            edge = OxmlElement("w:" + side)
            edge.set(qn("w:val"), style)
            edge.set(qn("w:sz"), str(width))
            edge.set(qn("w:space"), str(space))
            edge.set(qn("w:color"), "000000")
            borders.append(edge)
        p.paragraph_format.element.get_or_add_pPr().append(borders)

    notes = {"footnote": [], "endnote": []}

    def reference(p, kind):
        notes[kind].append(text(rng.randint(6, 40)))
        run = p.add_run()
        rpr = run._r.get_or_add_rPr()
        rpr.append(OxmlElement("w:vertAlign"))
        rpr[-1].set(qn("w:val"), "superscript")
        ref = OxmlElement("w:%sReference" % kind)
        ref.set(qn("w:id"), str(len(notes[kind])))
        run._r.append(ref)
        p.add_run(" " + text(rng.randint(1, 12)))

    def table(rows, cols):
        width = 432 // cols
        t = d.add_table(rows=rows, cols=cols)
        t.style = d.styles["Table Grid"]
        t.autofit = False
        for row in t.rows:
            for cell in row.cells:
                cell.width = Pt(width)
                # Mostly one line; now and then two or three.
                words = rng.randint(1, 3) if rng.random() < 0.8 else rng.randint(6, 14)
                no_widow(cell.paragraphs[0]).text = text(words)

    blocks = 4 + index % 4
    for block in range(blocks):
        kind = (index + block) % 4
        for _ in range(rng.randint(2, 6)):
            p = no_widow(d.add_paragraph(text(rng.randint(3, 45))))
            if rng.random() < 0.2:
                p.paragraph_format.space_after = Pt(6)
            if rng.random() < 0.3:
                reference(p, "footnote" if footnotes and rng.random() < 0.75 else "endnote")
        if kind == 0:
            table(rng.randint(3, 40), rng.randint(2, 4))
        elif kind == 1:
            # A run of paragraphs with like borders, boxed as one group, then
            # a lone box with more room inside.
            style, width = rng.choice([("single", 4), ("single", 8), ("double", 6), ("single", 12)])
            space = rng.choice([1, 2, 4])
            for _ in range(rng.randint(1, 4)):
                boxed(no_widow(d.add_paragraph(text(rng.randint(3, 40)))), style, width, space)
            no_widow(d.add_paragraph(text(rng.randint(3, 20))))
            boxed(no_widow(d.add_paragraph(text(rng.randint(10, 60)))), "single", 4, 4)
        elif kind == 2 and footnotes:
            for _ in range(rng.randint(2, 5)):
                p = no_widow(d.add_paragraph(text(rng.randint(10, 45))))
                reference(p, "footnote")
        if block < blocks - 1 and rng.random() < 0.25:
            p.add_run().add_break(WD_BREAK.PAGE)
    for kind, texts in notes.items():
        if not texts:
            continue
        # Separators first, then each note: its mark, superscript, and text.
        body = ['<w:%s w:type="separator" w:id="-1"><w:p><w:pPr><w:spacing w:after="0" w:line="240" '
                'w:lineRule="auto"/></w:pPr><w:r><w:separator/></w:r></w:p></w:%s>' % (kind, kind),
                '<w:%s w:type="continuationSeparator" w:id="0"><w:p><w:pPr><w:spacing w:after="0" w:line="240" '
                'w:lineRule="auto"/></w:pPr><w:r><w:continuationSeparator/></w:r></w:p></w:%s>' % (kind, kind)]
        for i, note in enumerate(texts, 1):
            body.append('<w:%s w:id="%d"><w:p><w:pPr><w:widowControl w:val="0"/></w:pPr><w:r><w:rPr>'
                        '<w:vertAlign w:val="superscript"/></w:rPr><w:%sRef/></w:r><w:r><w:t xml:space="preserve">'
                        ' %s</w:t></w:r></w:p></w:%s>' % (kind, i, kind, note, kind))
        blob = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:%ss xmlns:w="http://schemas.openxmlformats'
                '.org/wordprocessingml/2006/main">%s</w:%ss>' % (kind, "".join(body), kind)).encode()
        part = Part(PackURI("/word/%ss.xml" % kind), NOTES_TYPES[kind], blob, d.part.package)
        d.part.relate_to(part, RT.FOOTNOTES if kind == "footnote" else RT.ENDNOTES)
    d.save(path)


def word(text):
    # A tab between words shows in the PDF as no space at all: the first
    # word is taken up to the first space, with tabs left out.
    parts = unicodedata.normalize("NFKC", text).replace("\t", "").split()
    return parts[0] if parts else ""


NOTE_MARK = re.compile(r"^([0-9]+|[ivxlc]+)\.?$")


def note_word(text):
    # A note's first line starts with its mark ("1." in ours, a raised "1"
    # in LibreOffice's PDF): the first word after it.
    parts = unicodedata.normalize("NFKC", text).replace("\t", "").split()
    if parts and NOTE_MARK.match(parts[0]):
        parts = parts[1:]
    return parts[0] if parts else ""


def our_layout(kelmo, path):
    run = DUMPS[path]
    if run.returncode != 0:
        return None
    pages = []
    body = note = False
    for line in run.stdout.decode("utf-8", "replace").splitlines():
        s = line.strip()
        if line.startswith("page "):
            pages.append({"lines": []})
            body = note = False
        elif not pages:
            continue
        elif line.startswith("  paper "):
            pages[-1]["paper"] = tuple(float(v) for v in s.split()[1:3])
        elif line.startswith("  margins "):
            f = s.split()
            pages[-1]["margins"] = {f[i]: float(f[i + 1]) for i in range(1, len(f), 2)}
        elif line.startswith("  footnote") or line.startswith("  endnote"):
            # A note's lines, listed after the body's; its rect runs from
            # its top to the foot of the notes' area.
            body = False
            pages[-1].setdefault("note_tops", []).append(float(s.split()[-3]))
            note = "endnote" if line.startswith("  endnote") else "footnote"
        elif line.startswith("  header") or line.startswith("  footer"):
            body = note = False
        elif line.startswith("  column "):
            body = True
            pages[-1].setdefault("columns", []).append(tuple(float(v) for v in s.split()[3:7]))
        elif body and s.startswith("cell "):
            pages[-1].setdefault("cells", []).append(tuple(float(v) for v in s.split()[3:7]))
        elif note and s.startswith("line "):
            m = re.search(r' at ([-\d.]+) ([-\d.]+) width [-\d.]+ "?(.*?)"?$', s)
            if m:
                w = note_word(m.group(3).replace("\\t", " "))
                if w:
                    pages[-1].setdefault(note + "s", []).append((w, float(m.group(1)), float(m.group(2))))
                # Every word: LibreOffice breaks an endnote's lines otherwise.
                pages[-1].setdefault(note + "_words", set()).update(
                    unicodedata.normalize("NFKC", m.group(3).replace("\\t", " ")).split())
        elif body and s.startswith("line "):
            m = re.search(r' at ([-\d.]+) ([-\d.]+) width .*? descent [-\d.]+ "?(.*?)"?$', s)
            if m:
                w = word(m.group(3).replace("\\t", " "))
                if w:
                    pages[-1]["lines"].append((w, float(m.group(1)), float(m.group(2))))
    return pages


def reading_order(lines, columns, notes_top=None, cells=()):
    # pdftotext lists the lines of side-by-side columns row by row; the
    # reading order is column by column. Each of LibreOffice's lines goes to
    # the column (as we list them: left to right, region by region) whose
    # rect holds its start, else to the first whose x range does; lines top
    # down within each. Below `notes_top` the lines are the notes', after
    # every column's; a table's lines go row by row, cell by cell.
    def cell_of(line):
        x, mid = line[1], (line[2] + line[3]) / 2
        return next((c for c in cells if c[0] - 1 <= x <= c[0] + c[2] and c[1] <= mid <= c[1] + c[3]), None)

    def key(line):
        x, mid = line[1], (line[2] + line[3]) / 2
        if notes_top is not None and mid > notes_top:
            return (len(columns) + 1, line[3])
        cell = cell_of(line) if cells else None
        if cell:
            for i, (left, top, width, height) in enumerate(columns):
                if left - 3 <= cell[0] + 3 <= left + width and top - 2 <= mid <= top + height + 2:
                    return (i, cell[1], cell[0], line[3])
        for i, (left, top, width, height) in enumerate(columns):
            if left - 3 <= x <= left + width and top - 2 <= mid <= top + height + 2:
                # Against a table's cells by its middle: the line just above
                # a table may reach past the table's top.
                return (i, mid, line[3]) if cells else (i, line[3])
        # Outside every rect (one side's column runs longer): the column
        # holding its x that is nearest up or down.
        near = [(max(top - mid, mid - top - height, 0), i) for i, (left, top, width, height) in enumerate(columns)
                if left - 3 <= x <= left + width]
        if near:
            return (min(near)[1], line[3])
        return (len(columns), line[3])
    ordered = sorted(lines, key=key)
    # A tab's gap splits one printed line into two of pdftotext's: a line
    # that goes on the same baseline in the same column, right of the last,
    # is that line's continuation.
    merged = []
    for line in ordered:
        last = merged[-1] if merged else None
        if last and key(last)[0] == key(line)[0] and abs(last[3] - line[3]) < 0.5 and line[1] > last[1] \
                and (not cells or cell_of(last) == cell_of(line)):
            continue
        merged.append(line)
    return merged


def their_layout(pdf):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "100000", pdf], capture_output=True, text=True).stdout
    sizes = [(float(a), float(b)) for a, b in re.findall(r"Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+)", info)]
    count = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        lines = []
        for line in page.iter("line"):
            words = list(line.iter("word"))
            if words:
                # With the second word: a tab's gap may split the first.
                lines.append((word("".join(words[0].itertext())), float(line.get("xmin")), float(line.get("ymin")),
                              float(line.get("ymax")),
                              word("".join(words[0].itertext()) + "".join(words[1].itertext()))
                              if len(words) > 1 else "",
                              word("".join(words[1].itertext())) if len(words) > 1 else ""))
        pages.append(lines)
    return count, sizes, pages


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    docs = os.path.join(work, "docs")
    os.makedirs(docs, exist_ok=True)
    paths = []
    for i in range(SET_C_END):
        path = os.path.join(docs, "%s%03d.docx" % (set_of(i), i))
        generate(path, i)
        paths.append(path)
    outputs = libreoffice.convert(paths, "pdf", os.path.join(work, "pdf"), timeout=900)
    DUMPS.update(zip(paths, kelmo_check.batch(kelmo, [["dump", p, "layout"] for p in paths])))
    accepted = {(doc, rule, page): reason for doc, rule, pages, reason in ACCEPTED for page in pages}
    took = {}  # (doc, rule, page) -> what the row took out
    raw = {k: [0, 0] for k in ("rule 3 A", "rule 3 B", "rule 3 C", "rule 4 A", "rule 4 C")}  # rows not applied
    count = {k: 0 for k in ("rule 1 A", "rule 1 B", "rule 1 C", "rule 2 A", "rule 2 B", "rule 2 C")}
    lines_total = {"A": 0, "B": 0, "C": 0}
    lines_agree = {"A": 0, "B": 0, "C": 0}
    rule4_total = {"A": 0, "C": 0}
    rule4_ok = {"A": 0, "C": 0}
    pitch = {}
    notes = []
    note_rate = [0, 0]  # set C's exact-spaced note lines: in place, agreeing
    note_shift = []  # how much lower our notes' first line stands, per page
    for path in paths:
        name = os.path.basename(path)
        kind = name[0]
        index = int(name[1:4])
        # Set C's exact-spaced documents have their vertical positions checked.
        positions = kind == "A" or (kind == "C" and index % 2 == 0)
        ours = our_layout(kelmo, path)
        if ours is None:
            notes.append("%s: kelmo dump layout failed" % name)
            continue
        pages, sizes, their = their_layout(outputs[os.path.abspath(path)])
        # Endnotes are placed otherwise (reported only): LibreOffice gives
        # them pages of their own at the end, ours follow the text. Their
        # lines and pages holding nothing else are left out on both sides.
        endnote_words = {w for page in ours for w in page.get("endnote_words", ())}
        body_words = {l[0] for page in ours for l in page["lines"] + page.get("footnotes", [])}

        def endnote_line(l, page=None, anywhere=False):
            # Within the text a word the body's lines start with is the
            # body's; on a page of its own every endnote word counts.
            w = l[5] if NOTE_MARK.match(l[0]) and l[5] else l[0]
            return w in endnote_words and (anywhere or w not in body_words)

        def endnotes_only(lines, top, bottom):
            # LibreOffice's endnote pages have margins of their own: any
            # line but a header's or footer's (outside the body band) is an
            # endnote's.
            return any(endnote_line(l) for l in lines) and all(
                endnote_line(l, anywhere=True) or l[3] < top or l[2] > bottom for l in lines)
        if endnote_words:
            while their and endnotes_only(their[-1], ours[-1]["margins"]["top"] - 1,
                                          ours[-1]["paper"][1] - ours[-1]["margins"]["bottom"] + 1):
                their.pop()
                sizes.pop()
                pages -= 1
                notes.append("%s: endnotes: LibreOffice's page %d holds only endnotes (reported only)" % (
                    name, pages + 1))
            while len(ours) > 1 and ours[-1].get("endnotes") and not ours[-1]["lines"] \
                    and not ours[-1].get("footnotes"):
                ours.pop()
                notes.append("%s: endnotes: our page %d holds only endnotes (reported only)" % (name, len(ours) + 1))
        stem = name[:-len(".docx")]
        sizes_ok = all(abs(a[0] - b["paper"][0]) <= 0.5 and abs(a[1] - b["paper"][1]) <= 0.5
                       for a, b in zip(sizes, ours))
        # A rule 1 row names the first page that only one side has.
        row1 = (stem, 1, min(pages, len(ours)) + 1)
        counts_ok = pages == len(ours)
        if not counts_ok and sizes_ok and row1 in accepted:
            took[row1] = "LibreOffice %d pages, ours %d" % (pages, len(ours))
            counts_ok = True
        if counts_ok and sizes_ok:
            count["rule 1 " + kind] += 1
        else:
            notes.append("%s: rule 1: LibreOffice %d pages, ours %d" % (name, pages, len(ours)))
        starts_ok = counts_ok
        for p, page in enumerate(ours[:len(their)]):
            row2, row3, row4 = ((stem, r, p + 1) for r in (2, 3, 4))
            top = page["margins"]["top"] - 1
            bottom = page["paper"][1] - page["margins"]["bottom"] + 1
            # Notes come after the body, top down (endnotes below the text,
            # footnotes at the foot).
            ours_lines = page["lines"] + sorted(page.get("footnotes", []), key=lambda l: l[2])
            notes_top = None
            if kind == "C" and page.get("note_tops"):
                body_bottom = max((c[1] + c[3] for c in page.get("columns", [])), default=top)
                below = [t for t in page["note_tops"] if t >= body_bottom - 1]
                notes_top = min(below) - 2 if below else None
            band = reading_order([l for l in their[p] if l[2] >= top and l[3] <= bottom
                                  and not endnote_line(l, page)], page.get("columns", []),
                                 notes_top, page.get("cells", ()) if kind == "C" else ())
            if notes_top is not None:
                # LibreOffice's note lines start with the raised mark.
                band = [(l[5],) + l[1:] if (l[2] + l[3]) / 2 > notes_top and NOTE_MARK.match(l[0]) and l[5] else l
                        for l in band]
            # A tab gap may or may not split a word in the PDF's text: a
            # word that one side's word starts is taken as that word.
            mine = sorted({l[0] for l in ours_lines})

            def ours_for(l):
                if l[0] in mine:
                    return l[0]
                if l[4] in mine:
                    return l[4]
                return next((m for m in mine if len(m) >= 3 and len(l[0]) >= 3
                             and (l[0].startswith(m) or m.startswith(l[0]))), l[0])
            band = [(ours_for(l),) + l[1:] for l in band]
            if (band[0][0] if band else None) != (ours_lines[0][0] if ours_lines else None):
                what = "page %d: LibreOffice %r, ours %r" % (
                    p + 1, band[0][0] if band else None, ours_lines[0][0] if ours_lines else None)
                if row2 in accepted:
                    took[row2] = what
                else:
                    starts_ok = False
                    notes.append("%s: rule 2: %s" % (name, what))
            matcher = difflib.SequenceMatcher(None, [l[0] for l in band], [l[0] for l in ours_lines], autojunk=False)
            agreeing = []
            misplaced = []
            for block in matcher.get_matching_blocks():
                for k in range(block.size):
                    a, b = band[block.a + k], ours_lines[block.b + k]
                    if abs(a[1] - b[1]) <= 3:
                        agreeing.append((a, b))
                    else:
                        misplaced.append("%s: rule 3: page %d line %r: x %.2f, ours %.2f" % (
                            name, p + 1, a[0], a[1], b[1]))
            raw["rule 3 " + kind][0] += len(agreeing)
            raw["rule 3 " + kind][1] += len(band)
            if row3 in accepted:
                if len(agreeing) < len(band):
                    took[row3] = "page %d: %d of %d lines agree" % (p + 1, len(agreeing), len(band))
            else:
                notes.extend(misplaced)
                lines_total[kind] += len(band)
                lines_agree[kind] += len(agreeing)
                if len(agreeing) < len(band):
                    notes.append("%s: rule 3: page %d: %d of %d lines agree" % (name, p + 1, len(agreeing), len(band)))
            if kind == "C":
                # The notes' lines keep their own spacing, measured from the
                # page's first agreeing note line; their area's top is the
                # footnote pass's (reported with it).
                body_pairs = [(a, b) for a, b in agreeing if b in page["lines"]]
                note_pairs = [(a, b) for a, b in agreeing if b not in page["lines"]]
                if note_pairs and positions:
                    n0, m0 = note_pairs[0]
                    note_off = [a for a, b in note_pairs if abs((b[2] - m0[2]) - (a[3] - n0[3])) > 1]
                    note_rate[0] += len(note_pairs) - len(note_off)
                    note_rate[1] += len(note_pairs)
                    body0 = body_pairs[0] if body_pairs else None
                    if body0:
                        note_shift.append((m0[2] - body0[1][2]) - (n0[3] - body0[0][3]))
                agreeing = body_pairs
            if agreeing and positions:
                a0, b0 = agreeing[0]
                off = [a[0] for a, b in agreeing if abs((b[2] - b0[2]) - (a[3] - a0[3])) > 1]
                raw["rule 4 " + kind][0] += len(agreeing) - len(off)
                raw["rule 4 " + kind][1] += len(agreeing)
                if row4 in accepted:
                    if off:
                        took[row4] = "page %d: %d of %d lines off" % (p + 1, len(off), len(agreeing))
                else:
                    for a, b in agreeing:
                        rule4_total[kind] += 1
                        if abs((b[2] - b0[2]) - (a[3] - a0[3])) <= 1:
                            rule4_ok[kind] += 1
                        else:
                            notes.append("%s: rule 4: page %d line %r: %.2f, LibreOffice %.2f" % (
                                name, p + 1, a[0], b[2] - b0[2], a[3] - a0[3]))
            # Line pitch: consecutive agreeing lines in one column.
            for (a1, b1), (a2, b2) in zip(agreeing, agreeing[1:]):
                if abs(b1[1] - b2[1]) < 1 and 0 < b2[2] - b1[2] < 60 and 0 < a2[3] - a1[3] < 60:
                    pitch.setdefault(name, []).append((b2[2] - b1[2], a2[3] - a1[3]))
        if starts_ok:
            count["rule 2 " + kind] += 1
    sizes = {"A": 60, "B": 60, "C": SET_C_END - 120}
    rates = {"rule %d %s" % (r, k): count["rule %d %s" % (r, k)] / n for r in (1, 2) for k, n in sizes.items()}
    rates.update({"rule 3 " + k: lines_agree[k] / max(1, lines_total[k]) for k in sizes})
    rates.update({"rule 4 " + k: rule4_ok[k] / max(1, rule4_total[k]) for k in ("A", "C")})
    for line in notes:
        print(line)
    for doc, rule, pages, reason in ACCEPTED:
        for page in pages:
            key = (doc, rule, page)
            if key in took:
                print("%s: rule %d: accepted: %s (%s)" % (doc, rule, took[key], reason))
            else:
                print("%s: rule %d: page %d: stale accepted row, nothing to take out" % (doc, rule, page))
    # Line pitch per face, size and spacing (the median over a document).
    for name, pairs in sorted(pitch.items()):
        i = int(name[1:4])
        ours = statistics.median(p[0] for p in pairs)
        theirs = statistics.median(p[1] for p in pairs)
        exact = i < 60 or (i >= 120 and i % 2 == 0)
        if theirs and abs(ours - theirs) / theirs > 0.03:
            print("%s: pitch %s %d pt %s: ours %.2f, LibreOffice %.2f" % (
                name, FACES[i % 4], 9 + (i * 5) % 8, "exact" if exact else ["single", "1.5", "double"][i % 3],
                ours, theirs))
    print("set A: rule 1 %d/60, rule 2 %d/60, rule 3 %d/%d lines (%.1f %%), rule 4 %d/%d (%.1f %%)" % (
        count["rule 1 A"], count["rule 2 A"], lines_agree["A"], lines_total["A"], 100 * rates["rule 3 A"],
        rule4_ok["A"], rule4_total["A"], 100 * rates["rule 4 A"]))
    print("set B: rule 1 %d/60, rule 2 %d/60, rule 3 %d/%d lines (%.1f %%)" % (
        count["rule 1 B"], count["rule 2 B"], lines_agree["B"], lines_total["B"], 100 * rates["rule 3 B"]))
    print("set C: rule 1 %d/%d, rule 2 %d/%d, rule 3 %d/%d lines (%.1f %%), rule 4 (exact) %d/%d (%.1f %%)" % (
        count["rule 1 C"], sizes["C"], count["rule 2 C"], sizes["C"], lines_agree["C"], lines_total["C"],
        100 * rates["rule 3 C"], rule4_ok["C"], rule4_total["C"], 100 * rates["rule 4 C"]))
    print("set C notes (exact spacing): %d/%d agreeing lines in place from the page's first note line; our notes' "
          "first line stands %s pt higher than LibreOffice's, from the first body line (median of %d pages)" % (
              note_rate[0], note_rate[1], "%.2f" % -statistics.median(note_shift) if note_shift else "-",
              len(note_shift)))
    print("without the accepted rows: rule 3 A %d/%d, rule 3 B %d/%d, rule 3 C %d/%d, rule 4 A %d/%d, rule 4 C %d/%d"
          % tuple(v for k in ("rule 3 A", "rule 3 B", "rule 3 C", "rule 4 A", "rule 4 C") for v in raw[k]))
    low = [k for k, floor in FLOORS.items() if rates[k] + 1e-9 < floor]
    for k in low:
        print("%s at %.3f, below its floor %.3f" % (k, rates[k], FLOORS[k]))
    return 1 if low else 0


if __name__ == "__main__":
    sys.exit(main())
