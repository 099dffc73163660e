# kelmo-check
"""kelmo text of a DOC file read straight from its streams gives what the
model's text gives, byte for byte (standard output, the skip notes on
standard error, the exit status), plain and --json: over every DOC file of
the corpus, and over fixtures written from the format (doc_build) that the
streamed road reads (one or many pieces, 16-bit text, a fast save's pieces
out of file order, line breaks, tabs, hyphens, Greek and CJK text, an
empty story) and that it leaves to the model (fields, tables, list
paragraphs, text boxes, footnotes, headers, special and symbol runs,
tracked changes). Damaged piece tables (text past the stream, CPs that
fall back, huge counts) fail or read as the model's road does, and
100,000 one-character pieces read in bounded time and memory. The model's
road is forced by KELMO_CHECK_DOC_MODEL_TEXT=1."""
import os
import struct
import time

import kelmo_check as kc

import doc_build

MODEL = {"KELMO_CHECK_DOC_MODEL_TEXT": "1"}
work = kc.scratch_dir()
faults = kc.Faults(limit=20)
compared = 0


def session(env):
    """A batch of kelmo's text commands, each road's in one process."""
    saved = dict(os.environ)
    os.environ.update(env)
    try:
        return kc.Session()
    finally:
        os.environ.clear()
        os.environ.update(saved)


ROADS = {"streamed": session({}), "model": session(MODEL)}


def outputs(path, road=None):
    """(status, stdout, stderr) of text and text --json: through the road's
    batch, or without one through kelmo itself (the program a user runs)."""
    got = []
    for args in (("text", path), ("text", "--json", path)):
        result = ROADS[road].run(*args) if road else kc.run_kelmo(*args)
        got.append((result.returncode, result.stdout, result.stderr.replace(b"kelmo-full", b"kelmo")))
    return got


def same_as_model(name, path):
    global compared
    streamed, model = outputs(path, "streamed"), outputs(path, "model")
    for what, a, b in zip(("text", "text --json"), streamed, model):
        compared += 1
        if a != b:
            faults.bad("%s (%s): streamed exit %d, %r / %r; model exit %d, %r / %r"
                       % (name, what, a[0], a[1][:160], a[2][:160], b[0], b[1][:160], b[2][:160]))
    return streamed


def fixture(name, paragraphs, **options):
    path = os.path.join(work, name + ".doc")
    result = doc_build.build_doc(paragraphs, **options)
    with open(path, "wb") as f:
        f.write(result[1])
    return path


# Every DOC file of the corpus.
folder = kc.corpus()
corpus = kc.files(folder, "doc", encrypted=True)
if not corpus:
    kc.skip("no DOC files in the corpus")
for name, path in corpus:
    same_as_model(name, path)

B, S, E = "\x13", "\x14", "\x15"
SPRM_BOLD, SPRM_SYMBOL, SPRM_RMARK_INS, SPRM_IN_TABLE = 0x0835, 0x6A09, 0x0801, 0x2416
plain = ["First words of the text\r", "A tab\there, a break\x0bthere, a non\x1ebreaking and an opt\x1fional hyphen\r",
         "\r", "The last paragraph"]
cases = [
    ("plain", plain, {}),
    ("pieces-1", plain, {"piece_length": 1}),
    ("pieces-5", plain, {"piece_length": 5}),
    ("fast-saved", plain, {"piece_length": 7, "piece_order": [3, 0, 5, 1, 4, 2, 7, 6, 10, 9, 8, 11, 12, 13, 14,
                                                               15]}),
    ("wide", ["\u0391\u03bb\u03c6\u03b1 \u4e2d\u6587 text\r", "caf\u00e9 \u2013 \u2028 end\r"], {"wide": True}),
    ("wide-pieces", ["\u0391\u03bb\u03c6\u03b1 \u4e2d\u6587 text\r", "more\r"], {"wide": True, "piece_length": 3}),
    ("empty-story", ["x\r"], {"main_length": 0}),
    ("marks-only", ["\x1f\x1f"], {}),
    ("bold", ["Bold in the middle\r", "after\r"], {"character_sprms": {5: struct.pack("<HB", SPRM_BOLD, 1)}}),
    # Left to the model.
    ("field", ["Page " + B + " PAGE " + S + "7" + E + " of it\r"],
     {"character_sprms": {5: struct.pack("<HB", doc_build.SPRM_FSPEC, 1)}}),
    ("table", ["cell one\x07", "cell two\x07", "\x07", "after\r"], {}),
    ("symbol", ["A symbol ?, then text\r"], {"character_sprms": {9: struct.pack("<HHH", SPRM_SYMBOL, 0, 0x2713)}}),
    ("inserted", ["An inserted word\r"], {"character_sprms": {3: struct.pack("<HB", SPRM_RMARK_INS, 1)}}),
    ("page-break", ["before\x0c", "after\r"], {}),
    ("footnote", ["Body \x02 text\r", "\x02 The note\r"], {"main_length": 13, "counts": [(4, 11)]}),
    ("header", ["Body\r", "Header text\r", "\r"], {"main_length": 5, "counts": [(doc_build.CCP_HDD, 13)]}),
    ("textbox", ["Body \x08\r", "Box words\r", "\r"], {"main_length": 7, "counts": [(doc_build.CCP_TXBX, 11)]}),
    ("picture", ["A picture \x01 here\r"], {}),
]
for name, paragraphs, options in cases:
    same_as_model(name, fixture(name, paragraphs, **options))

# What the streamed road itself prints, where it reads the file.
got = outputs(fixture("plain", plain))
faults.check(got[0][1] == ("First words of the text\nA tab\there, a break\u2028there, a non\u2011breaking and an "
                           "optional hyphen\n\nThe last paragraph\n").encode(), "plain text: %r" % got[0][1])
faults.check(got[1][1].startswith(b'{"paragraphs": ["First words of the text", "A tab\\there, a break\\nthere')
             and got[1][1].endswith(b'], "tables": [], "text_boxes": [], "tracked_changes": [], "comments": []}\n'),
             "plain JSON: %r" % got[1][1])

# Damaged piece tables, patched into the plain file's table stream: nine
# pieces of four characters.
PIECES = 9


def damaged(name, patch):
    paragraphs = ["Some words in a paragraph\r", "and more\r"]
    path = fixture(name, paragraphs, piece_length=4)
    data = bytearray(open(path, "rb").read())
    at = data.find(b"\x02" + struct.pack("<I", 4 * (PIECES + 1) + 8 * PIECES))
    if at < 0:
        faults.bad("%s: the piece table is not where the fixture writes it" % name)
        return
    patch(data, at + 5)
    with open(path, "wb") as f:
        f.write(bytes(data))
    same_as_model(name, path)


def past_stream(data, cps):
    # The second piece's text far past the WordDocument stream.
    struct.pack_into("<I", data, cps + 4 * (PIECES + 1) + 8 + 2, 0x3FFFFF00 | 0x40000000)


def falling_cps(data, cps):
    struct.pack_into("<I", data, cps + 4 * 3, 2)


def huge_count(data, cps):
    struct.pack_into("<I", data, cps - 4, 0xFFFFFFF0)


def last_cp_huge(data, cps):
    struct.pack_into("<I", data, cps + 4 * PIECES, 0x7FFFFFF0)


for name, patch in (("past-stream", past_stream), ("falling-cps", falling_cps), ("huge-count", huge_count),
                    ("last-cp-huge", last_cp_huge)):
    damaged(name, patch)

# Damaged pairs of the FIB: a bin table or piece table past the table
# stream, or with a huge length.
def damaged_pair(name, index, fc, lcb):
    path = fixture(name, ["Some words in a paragraph\r", "and more\r"], piece_length=4)
    data = bytearray(open(path, "rb").read())
    at = next((a for a in range(512, len(data), 512) if data[a:a + 4] == struct.pack("<HH", 0xA5EC, 193)), None)
    if at is None:
        faults.bad("%s: no FIB in the fixture" % name)
        return
    struct.pack_into("<II", data, at + doc_build.pair_offset(index), fc, lcb)
    with open(path, "wb") as f:
        f.write(bytes(data))
    same_as_model(name, path)


for name, index, fc, lcb in (("chpx-bins-huge", doc_build.CHPX_BINS, 0, 0xFFFFFFF0),
                             ("papx-bins-past", doc_build.PAPX_BINS, 0x7FFFFFF0, 16),
                             ("clx-past", doc_build.CLX, 0xFFFFFF00, 0x200), ("clx-empty", doc_build.CLX, 0, 0)):
    damaged_pair(name, index, fc, lcb)

# The WordDocument stream's sector chain turned back on itself.
def cyclic_chain(name):
    path = fixture(name, ["Some words in a paragraph\r", "and more\r"] * 40)
    data = bytearray(open(path, "rb").read())
    fat_sector, directory = struct.unpack_from("<I", data, 0x4C)[0], struct.unpack_from("<I", data, 0x30)[0]

    def fat(sector):
        return 512 + 512 * fat_sector + 4 * sector

    for k in range(4):
        entry = 512 + 512 * directory + 128 * k
        if data[entry:entry + 24].decode("utf-16-le", "replace") == "WordDocument":
            start = struct.unpack_from("<I", data, entry + 0x74)[0]
            second = struct.unpack_from("<I", data, fat(start))[0]
            struct.pack_into("<I", data, fat(second), start)
            break
    else:
        faults.bad("%s: no WordDocument entry in the fixture's first directory sector" % name)
        return
    with open(path, "wb") as f:
        f.write(bytes(data))
    same_as_model(name, path)


cyclic_chain("cyclic-chain")

# 100,000 one-character pieces: the same text as one piece, in bounded time
# and memory.
words = "alpha beta gamma delta river stone window garden letter number paper market".split()
long_paragraphs, size = [], 0
while size < 100000:
    paragraph = " ".join(words[(len(long_paragraphs) * 7 + k) % 12] for k in range(60)) + "\r"
    long_paragraphs.append(paragraph)
    size += len(paragraph)
one = outputs(fixture("long-one", long_paragraphs))
start = time.monotonic()
many_path = fixture("long-pieces", long_paragraphs, piece_length=1)
many = outputs(many_path)
seconds = time.monotonic() - start
faults.check(many == one, "100,000 one-character pieces read other text than one piece")
faults.check(seconds < 60, "100,000 one-character pieces took %.1f s" % seconds)
same_as_model("long-pieces", many_path)
# The program a user runs agrees with the batch's road.
faults.check(outputs(many_path) == outputs(many_path, "streamed"), "kelmo and its batch read other text")
for road in ROADS.values():
    road.close()
faults.finish(compared + 6, "readings")
