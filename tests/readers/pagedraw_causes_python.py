# kelmo-check
"""The causes the corpus page check gives LibreOffice's words that differ
from ours (tests/interop/pagedraw_causes.py), on small hand-made pages: a
word list each side, the pairs the page's alignment matched, our layout
dump's lines and floating boxes, and pdftohtml's font pieces."""
import kelmo_check as kc
kc.need_modules("lxml")
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "interop"))
import pagedraw_causes as causes  # noqa: E402
from lxml import etree  # noqa: E402

Word, Font, Line = causes.Word, causes.Font, causes.Line
BODY = Font("carlito", 11, False, False)
BOLD = Font("carlito", 11, True, False)
BIG = Font("carlito", 14, False, False)


def word(text, x, y, line, font=BODY, width=None):
    width = 6.0 * len(text) if width is None else width
    return Word(text, x, y, line, x + width, y - 5, y + 5, font)


def run_page(theirs, ours, layout=None, numbered=False, floating_only=(), elsewhere=()):
    """The causes of a page whose pairs are the equal words the page's
    alignment matches."""
    pairs = causes.matches(theirs, ours)
    got = causes.classify_page(theirs, ours, pairs, set(elsewhere), layout, numbered, set(floating_only))
    return {theirs[i].text: cause for i, cause in got}


def page_cases():
    """(name, LibreOffice's words, ours, keyword arguments, {word: cause})."""
    text_start = causes.LayoutPage(612, 792, [Line(90, 95, 105, 300)], [])
    return [
        ("a word within 1.5 pt has no cause",
         [word("Near", 72, 100, 0)], [word("Near", 73.4, 101.4, 0)], {}, {}),
        ("an unmatched symbol bullet in a numbered document is a label",
         [word("\uf0b7", 72, 100, 0), word("Item", 90, 100, 0)], [word("Item", 90, 100, 0)],
         {"numbered": True}, {"\uf0b7": "list label"}),
        ("the same bullet without numbering is a glyph the faces map apart",
         [word("\uf0b7", 72, 100, 0), word("Item", 90, 100, 0)], [word("Item", 90, 100, 0)],
         {}, {"\uf0b7": "font"}),
        ("a label and its text moved across by the list's indent are the label's",
         [word("1.", 72, 100, 0), word("One", 90, 100, 0)], [word("1.", 54, 100, 0), word("One", 72, 100, 0)],
         {"numbered": True}, {"1.": "list label", "One": "list label"}),
        ("a list line moved down whole is not the label's",
         [word("1.", 72, 100, 0), word("One", 90, 100, 0)], [word("1.", 72, 112, 0), word("One", 90, 112, 0)],
         {"numbered": True}, {"1.": "other", "One": "other"}),
        ("a word of ours left of our line's text start is a label by our layout",
         [word("A-1", 80, 100, 0, width=10), word("Step", 93, 100, 0)],
         [word("A-1", 62, 100, 0, width=10), word("Step", 93, 100, 0)],
         {"numbered": True, "layout": text_start}, {"A-1": "list label"}),
        ("the same word without our layout is not read as a label",
         [word("A-1", 80, 100, 0, width=10), word("Step", 93, 100, 0)],
         [word("A-1", 62, 100, 0, width=10), word("Step", 93, 100, 0)],
         {"numbered": True}, {"A-1": "other"}),
        ("a word inside one of our floating boxes",
         [word("Boxed", 300, 200, 0)], [word("Boxed", 310, 200, 0)],
         {"layout": causes.LayoutPage(612, 792, [], [(280, 180, 400, 260)])}, {"Boxed": "floating object"}),
        ("an unmatched word only text boxes hold",
         [word("Aside", 300, 200, 0)], [], {"floating_only": {"Aside"}}, {"Aside": "floating object"}),
        ("an unmatched word the whole document matches on another page",
         [word("Moved", 72, 700, 0), word("Gone", 72, 712, 1)], [], {"elsewhere": {0}},
         {"Moved": "page break", "Gone": "other"}),
        ("a matched word in another face",
         [word("Title", 72, 100, 0, font=BIG)], [word("Title", 72, 104, 0)], {}, {"Title": "font"}),
        ("a word pushed across by a word before it in another face",
         [word("Wide", 72, 100, 0, font=BOLD), word("after", 110, 100, 0)],
         [word("Wide", 72, 100, 0), word("after", 104, 100, 0)], {}, {"after": "font"}),
        ("an unmatched word where we draw another in another face",
         [word("Heading", 72, 100, 0, font=BIG)], [word("Head-", 72, 100, 0)], {}, {"Heading": "font"}),
        ("a word split otherwise is a glyph mapping; the same word out of order is not",
         [word("Budget", 72, 100, 0), word("ab", 72, 112, 1), word("cd", 90, 112, 1)],
         [word("Bud", 72, 100, 0), word("get", 90, 100, 0), word("cd", 72, 112, 1), word("ab", 90, 112, 1)], {},
         {"Budget": "font", "ab": "other", "cd": "other"}),
        ("words that moved to the next line",
         [word("one", 72, 100, 0), word("two", 100, 100, 0), word("three", 128, 100, 0)],
         [word("one", 72, 100, 0), word("two", 100, 100, 0), word("three", 72, 114, 1)], {},
         {"three": "line break"}),
        ("a line moved down whole, broken alike",
         [word("one", 72, 100, 0), word("two", 100, 100, 0)], [word("one", 72, 106, 0), word("two", 100, 106, 0)],
         {}, {"one": "other", "two": "other"}),
    ]


DUMP = """pages 2
page 1 number "1"
  paper 612 792
  column 0 rect 72 72 468 648
    frame paragraph 0:0 12 rect 72 72 468 15
      line 0:0 12 at 90 83.5 width 60.25 ascent 8.25 descent 2.75 "Hello world"
  floating 0 at 0:0 rect 300 100 120 80 h 0/0 v 0/0 wrap 1 z 5 container 72 72
  floating 1 at 0:0 rect 10 10 50 50 h 0/0 v 0/0 wrap 0 below-text z 1 container 72 72
  floating 2 at 0:0 rect 0 0 612 792 h 0/0 v 0/0 wrap 0 z 2 container 72 72
page 2 number "2"
  paper 612 792
  header default rect 72 36 468 20
    frame paragraph default-header@0:0:0 4 rect 72 36 468 14
      line default-header@0:0:0 4 at 72 46 width 20 ascent 8 descent 3 "Head"
  footnote 1 at 3:0 rect 72 700 468 12
    line 0 5 at 72 710 width 20 "Note"
"""

PIECES = b"""<?xml version="1.0" encoding="UTF-8"?>
<pdf2xml producer="poppler" version="22.12.0">
<page number="1" position="absolute" top="0" left="0" height="792" width="612">
  <fontspec id="0" size="11" family="ABCDEF+Carlito" color="#000000"/>
  <fontspec id="1" size="14" family="QWERTY+Carlito-Bold" color="#000000"/>
<text top="95" left="72" width="100" height="10" font="0">plain words</text>
<text top="120" left="72" width="60" height="14" font="1"><b>Bold</b></text>
<text top="150" left="72" width="10" height="10" font="0">ab</text>
<text top="150" left="82" width="30" height="10" font="1"><b>cdef</b></text>
</page>
<page number="2" position="absolute" top="0" left="0" height="792" width="612">
  <fontspec id="2" size="9" family="ZXCVBN+Caladea" color="#000000"/>
<text top="95" left="72" width="40" height="9" font="2"><i>slant</i></text>
</page>
</pdf2xml>"""


def main():
    faults = kc.Faults()
    count = 0
    for name, theirs, ours, options, want in page_cases():
        got = run_page(theirs, ours, **options)
        faults.check(got == want, "%s: causes %r, expected %r" % (name, got, want))
        count += 1
        for cause in got.values():
            faults.check(cause in causes.CLASSES, "%s: %r is not a cause" % (name, cause))

    # The whole document's alignment finds the words a page boundary moved.
    theirs = [[word(t, 72, 100 + 12 * k, k) for k, t in enumerate("a b c".split())],
              [word(t, 72, 100 + 12 * k, k) for k, t in enumerate("d e".split())]]
    ours = [[word(t, 72, 100 + 12 * k, k) for k, t in enumerate("a b".split())],
            [word(t, 72, 100 + 12 * k, k) for k, t in enumerate("c d e".split())]]
    moved = causes.pages_elsewhere(theirs, ours)
    want = {(0, 0): 0, (0, 1): 0, (0, 2): 1, (1, 0): 1, (1, 1): 1}
    faults.check(moved == want, "pages_elsewhere: %r, expected %r" % (moved, want))
    count += 1

    # Our layout dump: every line with a band (body, cells, header), not the
    # notes' lines; floating boxes not behind the text nor over the page.
    pages = causes.layout_pages(DUMP)
    faults.check(len(pages) == 2, "layout_pages: %d pages, expected 2" % len(pages))
    if len(pages) == 2:
        faults.check(pages[0].lines == [Line(90, 75.25, 86.25, 150.25)], "page 1 lines: %r" % pages[0].lines)
        faults.check(pages[0].floats == [(300, 100, 420, 180)], "page 1 floats: %r" % pages[0].floats)
        faults.check(pages[1].lines == [Line(72, 38, 49, 92)], "page 2 lines: %r" % pages[1].lines)
        faults.check(pages[1].floats == [], "page 2 floats: %r" % pages[1].floats)
    count += 1
    label, text = word("1.", 70, 80, 0, width=8), word("Hello", 90, 80, 0)
    faults.check(causes.left_of_text_start(label, pages[0].lines), "a word left of the line's start")
    faults.check(not causes.left_of_text_start(text, pages[0].lines), "a word of the line's own text")
    faults.check(not causes.left_of_text_start(word("1.", 10, 80, 0, width=8), pages[0].lines),
                 "a word over an inch left of the line is not its label")
    count += 1

    # pdftohtml's pieces: the subset tag gone, weight and slant from the
    # tags or the face's name; a word takes the piece holding its middle.
    pieces = causes.font_pieces(etree.fromstring(PIECES))
    fonts = [[p[4] for p in page] for page in pieces]
    want = [[Font("carlito", 11, False, False), Font("carlito", 14, True, False), Font("carlito", 11, False, False),
             Font("carlito", 14, True, False)], [Font("caladea", 9, False, True)]]
    faults.check(fonts == want, "font_pieces: %r, expected %r" % (fonts, want))
    # A word set in two faces takes its first letter's.
    placed = causes.with_fonts([word("plain", 74, 100, 0), word("Bold", 74, 127, 1), word("loose", 400, 400, 2),
                                word("abcdef", 72, 155, 3, width=40)], pieces[0])
    got = [w.font for w in placed]
    want = [Font("carlito", 11, False, False), Font("carlito", 14, True, False), None,
            Font("carlito", 11, False, False)]
    faults.check(got == want, "with_fonts: %r, expected %r" % (got, want))
    count += 1
    for a, b, differ in [(BODY, BODY, False), (BODY, BOLD, True), (BODY, BIG, True),
                         (BODY, Font("carlito", 11.4, False, False), False),
                         (BODY, Font("caladea", 11, False, False), True), (BODY, None, False)]:
        faults.check(causes.fonts_differ(a, b) == differ, "fonts_differ(%r, %r) is not %r" % (a, b, differ))
    count += 1
    faults.finish(count, "cause cases")


if __name__ == "__main__":
    main()
