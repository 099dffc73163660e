# kelmo-check
"""Plain-text line breaking against Pango: every paragraph of the real texts
(plaintext_texts.py) laid out by `kelmo dump FILE layout --width W --scale
1.5` at widths 200, 320 and 600 in the default font (10 pt Helvetica, which
the project's fonts resolve to Liberation Sans) starts each line at the
UTF-16 offset where a PangoLayout (PyGObject) in the same face at 15 pt,
72 dpi, unrounded glyph positions, width W, WRAP_WORD starts it.

Pango is an independent breaker, so the differences the model's rules make
are stated, not tuned; at a paragraph's first differing line the line is
classed and the rest of the paragraph is not compared:
  (i) Pango's line ends in a space that overflows the width as the model
      measures it (each word with its trailing space, the words' widths
      summed, so no kerning across a space), and the model moves it down;
 (ii) the longer of the two lines is within one point per word of W in
      Pango's measure (the model truncates each word's width);
(iii) a word wider than W (cut at characters, Pango and the model alike
      but not at the same character);
 (iv) Pango breaks after a character that is no space or tab (a hyphen, a
      slash: places Unicode's line breaking allows and the model's rules
      do not);
  (v) the line meets a run of spaces: the model takes each space as a word
      of its own and may break between them, Pango breaks after the run
      and weighs the run with the word before it;
 (vi) the model breaks after a space where Unicode's line breaking forbids
      it (a closing quotation mark, spaces, then an opening bracket: "
      (or): laid out at that line's own width, Pango still ends it sooner.
Anything else fails. Paragraphs holding tabs or other controls (Pango
moves to tab stops), soft hyphens, zero-width spaces or characters the
face lacks (Pango takes them from another face) are left out, and the
spaces ending a paragraph are cut off (Pango counts them into its last
line's width, where every other line lets them hang)."""

import os
import re

import kelmo_check as kc
import plaintext_texts

kc.need_modules("gi", "fontTools")
import gi  # noqa: E402

try:
    gi.require_version("Pango", "1.0")
    gi.require_version("PangoCairo", "1.0")
    from gi.repository import Pango, PangoCairo  # noqa: E402
except (ValueError, ImportError):
    kc.skip("Pango's introspection data is not installed (Debian package gir1.2-pango-1.0)")
from fontTools.ttLib import TTFont  # noqa: E402

WIDTHS = [200, 320, 600]
FAMILY, SIZE = "Liberation Sans", 15
work = kc.scratch_dir()
faults = kc.Faults(limit=30)

found = kc.run("fc-match", "Helvetica", "--format=%{file}", text=True).stdout.strip()
if not found.endswith("LiberationSans-Regular.ttf"):
    kc.fail("Helvetica resolves to %r, not Liberation Sans, under this font configuration" % found)
cmap = TTFont(found, lazy=True).getBestCmap()


def comparable(text):
    return all((ord(c) >= 0x20 and ord(c) in cmap and c not in "\u00ad\u200b\u2028\u2029") or c == " "
               for c in text)


every = plaintext_texts.paragraphs()
# Pango counts the spaces that end a paragraph into its last line's width,
# where every other line lets its spaces hang: they are cut off first.
texts = list(dict.fromkeys(t.rstrip(" ") for t in every if comparable(t)))
texts = [t for t in texts if t]
if not texts:
    kc.skip("no real texts on this machine")
print("paragraphs: %d distinct, %d comparable" % (len(every), len(texts)))
source = os.path.join(work, "paragraphs.txt")
plaintext_texts.write_paragraphs(source, texts)

font_map = PangoCairo.FontMap.new()
context = font_map.create_context()
PangoCairo.context_set_resolution(context, 72)
context.set_round_glyph_positions(False)
description = Pango.FontDescription.from_string(FAMILY)
description.set_absolute_size(SIZE * Pango.SCALE)
layout = Pango.Layout.new(context)
layout.set_font_description(description)
measure = Pango.Layout.new(context)
measure.set_font_description(description)


def width_of(text):
    measure.set_text(text, -1)
    return measure.get_extents()[1].width / Pango.SCALE


def utf16_offsets(text):
    """UTF-8 byte offset -> UTF-16 offset."""
    table, units, at = {0: 0}, 0, 0
    for c in text:
        at += len(c.encode("utf-8"))
        units += 2 if ord(c) > 0xFFFF else 1
        table[at] = units
    return table


def pango_starts(text, width):
    layout.set_width(int(width * Pango.SCALE))
    layout.set_wrap(Pango.WrapMode.WORD)
    layout.set_text(text, -1)
    table = utf16_offsets(text)
    return [table[line.start_index] for line in layout.get_lines_readonly()]


def our_starts(width):
    out = kc.run_kelmo("dump", source, "layout", "--width", width, "--scale", 1.5, text=True)
    if out.returncode != 0:
        kc.fail("kelmo dump layout --width %s: %s" % (width, out.stderr.strip()))
    paragraphs = []
    for line in out.stdout.splitlines():
        if line.startswith("paragraph "):
            paragraphs.append([])
        elif line.startswith("  line "):
            start = line.split()[3]
            block, index = start.split(":")
            if block != "0":
                kc.fail("a text paragraph's line starts in block %s" % block)
            paragraphs[-1].append(int(index))
    return paragraphs


def model_width(line):
    """A line's width as the model sums it: each word with its trailing
    spaces measured alone."""
    return sum(width_of(word) for word in re.findall(r"[^ ]+ *| +", line))


def pango_forbids_break_at(text, start, offset):
    """Whether Pango refuses to start a line at this offset even when the
    line before it fits: laid out from `start` at that line's own width,
    Pango's first line ends sooner."""
    rest = text[start:]
    layout.set_width(int((width_of(text[start:offset].rstrip(" ")) + 0.5) * Pango.SCALE))
    layout.set_wrap(Pango.WrapMode.WORD)
    layout.set_text(rest, -1)
    lines = layout.get_lines_readonly()
    if len(lines) < 2:
        return False
    return utf16_offsets(rest)[lines[1].start_index] < offset - start


def classify(text, width, start, ours, theirs):
    """The exception a first differing line falls under, or None. Offsets
    are UTF-16 units; the texts here are all in the basic plane."""
    end = max(ours, theirs)
    pango_line = text[start:theirs]
    longer = text[start:end]
    if ours < theirs and pango_line.endswith(" ") and max(width_of(pango_line), model_width(pango_line)) > width:
        return "i"
    words = [w for w in text[start:end + 1].split(" ") if w]
    if any(width_of(w) > width for w in words + [text[start:].split(" ")[0]]):
        return "iii"
    if abs(width_of(longer.rstrip(" ")) - width) <= max(1, len(longer.split())):
        return "ii"
    if theirs > start and text[theirs - 1] not in " \t":
        return "iv"
    if "  " in text[start:end + 1]:
        return "v"
    if ours > theirs and text[ours - 1] == " " and pango_forbids_break_at(text, start, ours):
        return "vi"
    return None


for width in WIDTHS:
    ours_all = our_starts(width)
    if len(ours_all) != len(texts):
        kc.fail("width %d: kelmo laid out %d paragraphs of %d" % (width, len(ours_all), len(texts)))
    equal, excepted = 0, {"i": 0, "ii": 0, "iii": 0, "iv": 0, "v": 0, "vi": 0}
    for text, ours in zip(texts, ours_all):
        theirs = pango_starts(text, width)
        if ours == theirs:
            equal += 1
            continue
        k = next((k for k in range(min(len(ours), len(theirs))) if ours[k] != theirs[k]), min(len(ours), len(theirs)))
        start = ours[k - 1] if k > 0 else 0
        mine = ours[k] if k < len(ours) else len(text)
        pango = theirs[k] if k < len(theirs) else len(text)
        kind = classify(text, width, start, mine, pango)
        if kind:
            excepted[kind] += 1
        else:
            faults.bad("width %d: %r: line %d at %d, Pango's at %d (line from %d)"
                       % (width, text[:70], k, mine, pango, start))
    print("width %d: %d of %d paragraphs break as Pango's; first differing lines excepted: "
          "(i) %d, (ii) %d, (iii) %d, (iv) %d, (v) %d, (vi) %d"
          % ((width, equal, len(texts)) + tuple(excepted[k] for k in ("i", "ii", "iii", "iv", "v", "vi"))))

faults.finish(len(texts) * len(WIDTHS), "paragraph layouts")
