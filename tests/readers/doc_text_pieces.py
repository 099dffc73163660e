# kelmo-check
"""The same DOC text cut into pieces of 1, 2, 3 and 7 characters reads as
the one-piece file does (kelmo text, and text --json with the tables):
pieces end runs of plain characters wherever they fall, next to field
marks, shown equation text, bold runs, tabs, line breaks, non-breaking
hyphens, a symbol's run and paragraph marks; and 100,000 characters in pieces of one
character each read in bounded time (doc_build writes the files from the
format)."""
import os
import struct
import time

import kelmo_check as kc

import doc_build

B, S, E = "\x13", "\x14", "\x15"
SPRM_BOLD, SPRM_SYMBOL = 0x0835, 0x6A09
PARAGRAPHS = [
    "Plain words, then a tab\there and a break\x0bthere.\r",
    "Page " + B + " PAGE " + S + "7" + E + " of the text\r",
    "Guide " + B + " EQ \\o\\ad(\\s\\up 9(g),Base)" + E + " after\r",
    "Bold in the middle of a line, and a non\x1ebreaking hyphen\r",
    "A symbol run ?, then plain text\r",
    "x\r",
    "\r",
    "The last paragraph's words\r",
]

work = kc.scratch_dir()
text = "".join(PARAGRAPHS)
bold_from = text.index("middle")
marks = {i: struct.pack("<HB", doc_build.SPRM_FSPEC, 1) for i, c in enumerate(text) if c in (B, S, E)}
marks.update({i: struct.pack("<HB", SPRM_BOLD, 1) for i in range(bold_from, bold_from + len("middle"))})
# A symbol's run shows its character (font 0, U+2713) and ends before the
# comma, wherever the pieces fall.
marks[text.index("?")] = struct.pack("<HHH", SPRM_SYMBOL, 0, 0x2713)


def read(name, paragraphs, character_sprms, piece_length):
    path = os.path.join(work, name)
    _, data = doc_build.build_doc(paragraphs, character_sprms=character_sprms, piece_length=piece_length)
    with open(path, "wb") as f:
        f.write(data)
    outputs = []
    for args in (("text", path), ("text", "--json", path)):
        result = kc.run_kelmo(*args)
        if result.returncode != 0:
            kc.fail("kelmo %s: %s" % (" ".join(args), result.stderr.decode(errors="replace").strip()))
        outputs.append(result.stdout)
    return outputs


faults = kc.Faults()
whole = read("whole.doc", PARAGRAPHS, marks, None)
lines = whole[0].decode().split("\n")
faults.check(lines[1] == "Page 7 of the text", "the field's result: %r" % lines[1])
faults.check(lines[2] == "Guide Base after", "the shown equation text: %r" % lines[2])
faults.check(lines[4] == "A symbol run \u2713, then plain text", "the symbol's run: %r" % lines[4])
for length in (1, 2, 3, 7):
    cut = read("pieces-%d.doc" % length, PARAGRAPHS, marks, length)
    faults.check(cut[0] == whole[0], "pieces of %d: text %r, one piece %r" % (length, cut[0][:200], whole[0][:200]))
    faults.check(cut[1] == whole[1], "pieces of %d: the JSON differs from one piece's" % length)

# The hostile file: 100,000 characters, one a piece.
words = "alpha beta gamma delta river stone window garden letter number paper market".split()
long_paragraphs, size = [], 0
while size < 100000:
    paragraph = " ".join(words[(len(long_paragraphs) * 7 + k) % 12] for k in range(60)) + "\r"
    long_paragraphs.append(paragraph)
    size += len(paragraph)
long_paragraphs[-1] = long_paragraphs[-1][:len(long_paragraphs[-1]) - (size - 100000) - 1] + "\r"
one = read("long-whole.doc", long_paragraphs, {}, None)
start = time.monotonic()
many = read("long-pieces.doc", long_paragraphs, {}, 1)
seconds = time.monotonic() - start
faults.check(many[0] == one[0], "100,000 one-character pieces read other text than one piece")
faults.check(seconds < 120, "100,000 one-character pieces took %.1f s" % seconds)
faults.finish(4 * 2 + 5, "readings")
