"""Why LibreOffice's words differ from ours on drawn pages: one cause for
each of LibreOffice's words that is not matched on its page, or matched but
more than 1.5 pt from ours. Pure functions over word lists, font pieces and
our layout dump, so that they can be tried on small hand-made pages
(tests/readers/pagedraw_causes_python.py).

  list label       the word stands left of its paragraph's text start: left
                   of the x where our line's text starts (kelmo dump
                   layout), or, in a document with numbering, first on its
                   line and either read as a label ("1.", "a)", a bullet) or
                   set apart from the rest of its line by a tab's gap;
  floating object  the word stands inside the box of one of our floating
                   objects on the page, or is text only floating drawings
                   and text boxes hold;
  page break       the word is not matched on its page, but the document's
                   word lists aligned whole match it on another of ours;
  font             the word's face or size differs from ours (the pieces of
                   pdftohtml -xml), or, off in x alone, a word before it on
                   its line does; an unmatched word where we draw a word in
                   another face, one that holds a private-use character or
                   that one of our unmatched words holds or is held by
                   (glyphs mapped or split differently);
  line break       a matched word whose line holds words that stand on
                   another line in the other PDF;
  other            anything else (a matched word off in y on a line broken
                   alike: the spacing above or between lines).
"""

import collections
import difflib
import re

CLASSES = ("list label", "floating object", "font", "line break", "page break", "other")

# A word as pdftotext -bbox-layout gives it: its text, xMin, the middle of
# its box, its line's number on the page, xMax, yMin, yMax, and the font of
# the text piece it stands in (None when no piece holds it).
Word = collections.namedtuple("Word", "text x y line x1 top bottom font")
Word.__new__.__defaults__ = (None,)

# A face: family without the subset tag, size in points, bold, italic.
Font = collections.namedtuple("Font", "family size bold italic")

LABEL = re.compile(r"^(?:[\u2022\u2023\u25aa\u25ab\u25a0\u25a1\u25cf\u25cb\u25e6\u2013\u2014\u2212\u00b7\u2043"
                   r"\u27a2\u2714\u2713\u2192\u21d2\u00a7o*\-]|[\ue000-\uf8ff]"
                   r"|\(?(?:[0-9]{1,3}|[a-zA-Z]|[ivxlcdmIVXLCDM]{1,6})[.)]"
                   r"|[0-9]{1,3}(?:\.[0-9]{1,3})+\.?)$")

# Wider than a space in any text size we meet, narrower than a label's tab.
TAB_GAP = 4.5
# How far right of a line's text start a word still counts as starting it.
START_SLACK = 0.5
# A floating box over this share of the paper is a page background.
BACKGROUND_SHARE = 0.4


def private_use(text):
    return any("\ue000" <= ch <= "\uf8ff" for ch in text)


# --- pdftohtml -xml: the font of each text piece ---------------------------

def _font_of(spec, tags):
    family = re.sub(r"^[A-Z]{6}\+", "", spec.get("family", ""))
    try:
        size = float(spec.get("size", "0"))
    except ValueError:
        size = 0.0
    bold = "b" in tags or bool(re.search(r"bold|black|heavy", family, re.I))
    italic = "i" in tags or bool(re.search(r"italic|oblique", family, re.I))
    family = re.sub(r"[-,]?(bold|italic|oblique|regular|black|heavy)", "", family, flags=re.I)
    return Font(family.lower(), size, bold, italic)


def font_pieces(root):
    """Per page of a pdftohtml -xml -zoom 1 tree (lxml), its text pieces as
    (left, top, right, bottom, Font)."""
    specs, pages = {}, []
    for page in root.iter("page"):
        for spec in page.iter("fontspec"):
            specs[spec.get("id")] = spec
        pieces = []
        for text in page.iter("text"):
            spec = specs.get(text.get("font"))
            if spec is None:
                continue
            try:
                left, top = float(text.get("left")), float(text.get("top"))
                right, bottom = left + float(text.get("width")), top + float(text.get("height"))
            except (TypeError, ValueError):
                continue
            tags = {child.tag for child in text.iter() if child is not text}
            pieces.append((left, top, right, bottom, _font_of(spec, tags)))
        pages.append(pieces)
    return pages


def with_fonts(words, pieces):
    """The words of a page with the font of the piece that holds each word's
    first letter (a word set in two faces takes its first one; pdftohtml
    rounds its boxes to whole points: one point of slack), the piece nearest
    in height when several do."""
    out = []
    for w in words:
        mx = w.x + min(2.0, (w.x1 - w.x) / 2)
        best = None
        for left, top, right, bottom, font in pieces:
            if left - 1 <= mx <= right + 1 and top - 1 <= w.y <= bottom + 1:
                distance = abs((top + bottom) / 2 - w.y)
                if best is None or distance < best[0]:
                    best = (distance, font)
        out.append(w._replace(font=best[1] if best else None))
    return out


def fonts_differ(a, b):
    """Whether two Fonts are different faces or sizes; unknown is not."""
    if a is None or b is None:
        return False
    return a.family != b.family or abs(a.size - b.size) > 0.5 or a.bold != b.bold or a.italic != b.italic


# --- kelmo dump FILE layout: our lines and floating boxes ------------------

LayoutPage = collections.namedtuple("LayoutPage", "width height lines floats")
# A laid-out line: where its text starts, its top, its bottom, where it ends.
Line = collections.namedtuple("Line", "x top bottom x1")

_LINE = re.compile(r"^\s+line \S+ \d+ at (-?[\d.]+) (-?[\d.]+) width (-?[\d.]+) ascent (-?[\d.]+) "
                   r"descent (-?[\d.]+) ")
_FLOAT = re.compile(r"^\s+floating \d+ at \S+ rect (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)(.*)$")


def layout_pages(dump):
    """Per page (from 0) of `kelmo dump FILE layout`, its lines (body, cells,
    header and footer) and the boxes of its floating objects, in points from
    the paper's top-left corner. Objects behind the text and boxes over
    BACKGROUND_SHARE of the paper (page backgrounds) hold no words."""
    pages = []
    for row in dump.splitlines():
        if row.startswith("page "):
            pages.append(LayoutPage(0.0, 0.0, [], []))
            continue
        if not pages:
            continue
        page = pages[-1]
        if row.startswith("  paper "):
            fields = row.split()
            try:
                pages[-1] = page._replace(width=float(fields[1]), height=float(fields[2]))
            except (IndexError, ValueError):
                pass
            continue
        m = _LINE.match(row)
        if m:
            x, baseline, width, ascent, descent = (float(v) for v in m.groups())
            page.lines.append(Line(x, baseline - ascent, baseline + descent, x + width))
            continue
        m = _FLOAT.match(row)
        if m:
            x, y, w, h = (float(v) for v in m.groups()[:4])
            if " below-text" in m.group(5) or w <= 0 or h <= 0:
                continue
            if page.width and page.height and w * h > BACKGROUND_SHARE * page.width * page.height:
                continue
            page.floats.append((x, y, x + w, y + h))
    return pages


def in_boxes(word, boxes):
    """Whether the word's middle stands inside one of the boxes."""
    mx = (word.x + word.x1) / 2
    return any(left <= mx <= right and top <= word.y <= bottom for left, top, right, bottom in boxes)


def left_of_text_start(word, lines):
    """Whether the word ends left of where the text of the line beside it
    starts: a laid-out line whose band holds the word's middle, which starts
    right of the word and not more than an inch away, while no line there
    holds it (a cell's line left of another's)."""
    beside = [line for line in lines if line.top <= word.y <= line.bottom]
    if any(line.x - START_SLACK <= word.x <= line.x1 for line in beside):
        return False
    return any(word.x1 <= line.x + START_SLACK and line.x - word.x <= 72 and line.x1 > line.x for line in beside)


# --- the causes ----------------------------------------------------------

def first_on_line(index, words):
    line = words[index].line
    return all(w.line != line or w.x >= words[index].x for w in words)


def reads_as_label(index, words):
    """A word that reads as a list label, or is set apart from the rest of
    its line by more than a space."""
    w = words[index]
    if LABEL.match(w.text):
        return True
    after = [o.x for o in words if o.line == w.line and o.x > w.x]
    return bool(after) and min(after) - w.x1 >= TAB_GAP and len(w.text) <= 8


def matches(their_words, our_words):
    """(i, j) pairs of equal words in the matching blocks of the two lists."""
    matcher = difflib.SequenceMatcher(None, [w.text for w in their_words], [w.text for w in our_words],
                                      autojunk=False)
    return [(b.a + k, b.b + k) for b in matcher.get_matching_blocks() for k in range(b.size)]


def pages_elsewhere(their_pages, our_pages):
    """The document's words aligned whole: {(page, i): our page} for each of
    LibreOffice's words that the whole lists match."""
    theirs = [(p, i, w) for p, words in enumerate(their_pages) for i, w in enumerate(words)]
    ours = [(p, w) for p, words in enumerate(our_pages) for w in words]
    pairs = matches([t[2] for t in theirs], [o[1] for o in ours])
    return {(theirs[a][0], theirs[a][1]): ours[b][0] for a, b in pairs}


def broken_lines(their_words, our_words, pairs):
    """LibreOffice's indices of matched words on lines broken otherwise: their
    line's matched words stand on more than one of our lines, or our line
    holds matched words of more than one of theirs."""
    to_ours, to_theirs = {}, {}
    for i, j in pairs:
        to_ours.setdefault(their_words[i].line, set()).add(our_words[j].line)
        to_theirs.setdefault(our_words[j].line, set()).add(their_words[i].line)
    return {i for i, j in pairs
            if len(to_ours[their_words[i].line]) > 1 or len(to_theirs[our_words[j].line]) > 1}


def classify_page(their_words, our_words, pairs, elsewhere, layout, numbered, floating_only, limit=1.5):
    """One cause for each of LibreOffice's words on a page that is not in
    pairs or stands more than limit pt from its match. elsewhere: the
    indices of unmatched words the whole document matches on another page;
    layout: our LayoutPage (None when unknown); numbered: whether the
    document has list paragraphs; floating_only: words only floating
    drawings and text boxes hold. Returns [(i, cause)] in page order."""
    lines = layout.lines if layout else []
    floats = layout.floats if layout else []
    ours_of = dict(pairs)
    broken = broken_lines(their_words, our_words, pairs)
    taken = set(ours_of.values())
    unmatched_ours = [w for j, w in enumerate(our_words) if j not in taken]
    labels = list_labels(their_words, our_words, ours_of, lines) if numbered else {}

    def shift(k):
        o = our_words[ours_of[k]]
        return o.x - their_words[k].x, o.y - their_words[k].y
    out = []
    for i, t in enumerate(their_words):
        o = our_words[ours_of[i]] if i in ours_of else None
        if o is not None and max(abs(t.x - o.x), abs(t.y - o.y)) <= limit:
            continue
        label = labels.get(t.line)
        if in_boxes(t, floats) or (o is not None and in_boxes(o, floats)) or t.text in floating_only:
            cause = "floating object"
        elif label is not None and (i == label or o is not None) and label_moved(i, label, their_words, ours_of,
                                                                              shift, limit):
            cause = "list label"
        elif o is None:
            cause = unmatched_cause(i, their_words, unmatched_ours, elsewhere)
        elif fonts_differ(t.font, o.font):
            cause = "font"
        elif abs(t.y - o.y) <= limit and shifted_by_font(i, their_words, our_words, ours_of):
            cause = "font"
        elif i in broken:
            cause = "line break"
        else:
            cause = "other"
        out.append((i, cause))
    return out


def list_labels(their_words, our_words, ours_of, lines):
    """{LibreOffice's line: index of its list label}: the line's first word
    where, matched, ours stands first on our line and left of its text start
    (our layout), or, either way, it reads as a label."""
    firsts = {}
    for i, w in enumerate(their_words):
        if w.line not in firsts or w.x < their_words[firsts[w.line]].x:
            firsts[w.line] = i
    labels = {}
    for line, i in firsts.items():
        j = ours_of.get(i)
        ours = j is not None and first_on_line(j, our_words) and left_of_text_start(our_words[j], lines)
        if ours or reads_as_label(i, their_words):
            labels[line] = i
    return labels


def label_moved(i, label, their_words, ours_of, shift, limit):
    """Whether the list label of the i-th word's line is why the word stands
    apart: the label itself unmatched, standing apart from its line's text
    or, alone on its line, off across; or the word, in line with ours, moved across by the label's
    indent. A line moved down whole, label and all, is not the label's."""
    text = [k for k, w in enumerate(their_words) if w.line == their_words[i].line and k != label and k in ours_of]
    if i == label:
        if label not in ours_of:
            return True
        dx, dy = shift(label)
        if not text:
            return abs(dx) > limit
        tx, ty = shift(min(text, key=lambda k: their_words[k].x))
        return abs(dx - tx) > 0.75 or abs(dy - ty) > 0.75 or abs(dy) <= limit
    return abs(shift(i)[1]) <= limit


def unmatched_cause(i, their_words, unmatched_ours, elsewhere):
    t = their_words[i]
    if i in elsewhere:
        return "page break"
    if private_use(t.text):
        return "font"
    for o in unmatched_ours:
        overlaps = o.x < t.x1 and t.x < o.x1 and o.top <= t.y <= o.bottom
        if overlaps and fonts_differ(t.font, o.font):
            return "font"
        # Equal words left unpaired stand in another reading order.
        if len(o.text) > 1 and len(t.text) > 1 and o.text != t.text and (o.text in t.text or t.text in o.text):
            return "font"
    return "other"


def shifted_by_font(i, their_words, our_words, ours_of):
    """Whether a word before the i-th on its line is matched in another face."""
    t = their_words[i]
    for k, w in enumerate(their_words):
        if w.line == t.line and w.x < t.x and k in ours_of and fonts_differ(w.font, our_words[ours_of[k]].font):
            return True
    return False
