# kelmo-check
"""kelmo text of a DOC file read straight from its streams gives what the
model's text gives, byte for byte (standard output, the skip notes on
standard error, the exit status), plain and --json: over every DOC file of
the corpus, and over fixtures written from the format (doc_build) that the
streamed road reads (one or many pieces, 16-bit text, a fast save's pieces
out of file order, line breaks, tabs, hyphens, Greek and CJK text, an
empty story; tables one level deep: spans, merges, edges that fall back, a
row without its end, row ends alone, a row end at the story's end, 10,000
rows; inline pictures, in a cell too, and a damaged picture record; a
drawing group with no drawing in the story; fields' results (nested, over
paragraphs, without a result, unbalanced marks, in a cell); a DOC
of headings, tables and pictures that kelmo saves) and that it leaves to
the model (check box and equation fields, 4,096 fields open at once,
nested tables, a picture that draws words, a drawing
group the record reader refuses, text boxes,
footnotes, headers, symbol runs, tracked changes), each checked to take
the road it should. Damaged piece tables (text past the stream, CPs that
fall back, huge counts) fail or read as the model's road does, and
100,000 one-character pieces read in bounded time and memory. The model's
road is forced by KELMO_CHECK_DOC_MODEL_TEXT=1, the streamed one required
by KELMO_CHECK_DOC_STREAMED_TEXT=1 (a file it leaves fails)."""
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


ROADS = {"streamed": session({}), "model": session(MODEL),
         # Fails where the streamed road leaves the file to the model.
         "streamed-only": session({"KELMO_CHECK_DOC_STREAMED_TEXT": "1"})}


def streams(path):
    """Whether kelmo reads the file's text straight from its streams."""
    return ROADS["streamed-only"].run("text", path).returncode == 0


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
streamed_corpus = 0
for name, path in corpus:
    same_as_model(name, path)
    streamed_corpus += streams(path)
print("%d of %d corpus DOC files read straight from their streams" % (streamed_corpus, len(corpus)))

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
    # Left to the model (the field now read, still compared).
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

# Tables one level deep, inline pictures and a heading: read straight from
# the streams, the same as the model's road (or left to it, where it is
# said so).
IN_TABLE = struct.pack("<HB", 0x2416, 1)
ROW_END = IN_TABLE + struct.pack("<HB", 0x2417, 1)
NESTED = IN_TABLE + struct.pack("<HI", 0x6649, 2)
PIC_LOCATION = 0x6A03


def row_end(edges, merged=()):
    """A row end's properties: its cells' edges, and the cells continuing
    a vertical merge."""
    cells = len(edges) - 1
    body = bytes([cells]) + struct.pack("<%dh" % len(edges), *edges)
    for c in range(cells):
        body += struct.pack("<H", 0x0020 if c in merged else 0) + b"\0" * 18
    return ROW_END + struct.pack("<HH", 0xD608, 1 + len(body)) + body


def table_case(rows, before=("Before the table\r",), after=("After it\r",)):
    """rows: [(cells, properties of the row end or None for no row end)],
    each cell [paragraph texts] (the last ends in a cell mark)."""
    paragraphs, sprms = list(before), {}
    for cells, end in rows:
        for cell in cells:
            for k, text in enumerate(cell):
                sprms[len(paragraphs)] = IN_TABLE
                paragraphs.append(text + ("\x07" if k + 1 == len(cell) else "\r"))
        if end is not None:
            sprms[len(paragraphs)] = end
            paragraphs.append("\x07")
    return paragraphs + list(after), {"paragraph_sprms": sprms}


def picf(shape_type, properties=b"", complex_data=b"", count=0):
    """An inline picture's record in the Data stream: the header, then its
    shape (and its options when given)."""
    shape = [doc_build.record(0xF00A, struct.pack("<II", 1025, 0x0A00), ver=2, inst=shape_type)]
    if properties:
        shape.append(doc_build.record(0xF00B, properties + complex_data, ver=3, inst=count))
    drawing = doc_build.container(0xF004, shape)
    head = struct.pack("<IHH", 68 + len(drawing), 68, 0x64) + b"\0" * 20 + struct.pack("<hhHH", 1440, 720, 1000, 1000)
    head += b"\0" * (68 - len(head))
    return head + drawing


def picture_case(record):
    text = "A picture \x01 in a line\r"
    at = text.index("\x01")
    spec = struct.pack("<HB", doc_build.SPRM_FSPEC, 1) + struct.pack("<HI", PIC_LOCATION, 0)
    return [text, "After\r"], {"character_sprms": {at: spec}, "data": record}


WORDART = "Drawn words".encode("utf-16-le") + b"\0\0"
ten_thousand = table_case([([["r%d a" % r], ["b"]], row_end([0, 1440, 2880])) for r in range(10000)])
structured = [
    # name, (paragraphs, options), read straight from the streams
    ("table-one-row", table_case([([["one"], ["two"]], row_end([0, 1440, 2880]))]), True),
    ("table-rows", table_case([([["a1"], ["b1"], ["c1"]], row_end([0, 1000, 2000, 3000])),
                               ([["a2"], ["b2", "more"], ["c2"]], row_end([0, 1000, 2000, 3000]))]), True),
    ("table-spans-merges", table_case([([["wide"], ["x"]], row_end([0, 2000, 3000])),
                                       ([["p"], ["q"], ["r"]], row_end([0, 1000, 2000, 3000], merged=(1,))),
                                       ([["left"], ["under"]], row_end([0, 1000, 3000], merged=(1,)))]), True),
    ("table-falling-edges", table_case([([["a"], ["b"]], row_end([0, 2000, 1000])),
                                        ([["c"], ["d"]], row_end([0, 500, 1500]))]), True),
    ("table-no-definition", table_case([([["a"], ["b"]], ROW_END)]), True),
    ("table-then-table", table_case([([["a"]], row_end([0, 900]))], after=("between\r",))[0]
     + table_case([([["b"], ["c"]], row_end([0, 900, 1800]))], before=())[0], None),
    ("cell-without-row-end", table_case([([["x"], ["y"]], None)]), True),
    ("row-after-lost-row", table_case([([["lost"]], None), ([["kept"], ["too"]], row_end([0, 700, 1400]))]), True),
    ("row-end-at-story-end", table_case([([["last"], ["row"]], row_end([0, 1440, 2880]))], after=()), True),
    ("row-ends-alone", (["Before\r", "\x07", "\x07", "After\r"], {"paragraph_sprms": {1: ROW_END, 2: ROW_END}}),
     True),
    ("text-after-table", table_case([([["a"], ["b"]], row_end([0, 700, 1400]))], after=("trailing words",)), True),
    ("table-10000-rows", ten_thousand, True),
    ("nested-table", (["Before\r", "inner\x07", "\x07", "outer\x07", "\x07", "After\r"],
                      {"paragraph_sprms": {1: NESTED, 2: NESTED + struct.pack("<HB", 0x244C, 1),
                                           3: IN_TABLE, 4: row_end([0, 2000])}}), False),
    ("picture-frame", picture_case(picf(75)), True),
    ("picture-record-damaged", picture_case(b"\x10\0\0\0\x44\0"), True),
    ("picture-of-words", picture_case(picf(136, struct.pack("<HI", 0x80C0, len(WORDART)), WORDART, 1)), False),
    ("picture-in-a-cell", None, True),
    ("tab-in-special-run", (["A marked\ttab\r", "after\r"],
                            {"character_sprms": {8: struct.pack("<HB", doc_build.SPRM_FSPEC, 1)}}), True),
    # Fields show their results; a check box or an equation is the model's.
    ("field-page", (["Page " + B + " PAGE " + S + "7" + E + " of it\r"], {}), True),
    ("fields-nested", (["See " + B + " HYPERLINK " + B + " QUOTE x " + S + "y" + E + S + "the " + B + " REF b "
                        + S + "place" + E + E + ".\r"], {}), True),
    ("field-over-paragraphs", (["A " + B + " TOC " + S + "first\r", "second" + E + " end\r"], {}), True),
    ("field-without-result", (["Before " + B + " SEQ x " + E + "after\r"], {}), True),
    ("field-marks-unbalanced", ([E + S + "words " + B + " PAGE\r", "still instructions\r"], {}), True),
    ("field-in-a-cell", table_case([([["Page " + B + " PAGE " + S + "3" + E], ["b"]], row_end([0, 700, 1400]))]),
     True),
    ("field-equation", (["An " + B + " EQ \\o(a,b)" + E + " equation\r"], {}), False),
    ("field-check-box", (["A " + B + " FORMCHECKBOX " + S + E + " box\r"], {}), False),
    ("fields-open-100000", ([B * 100000 + "words\r"], {}), False),
    # A drawing group and no drawing in the story reads straight; one the
    # record reader cannot read fails the file on both roads.
    ("drawing-group", (["Some words\r", "more\r"], {"drawing": doc_build.container(0xF000, [doc_build.record(
        0xF006, struct.pack("<IIII", 1026, 2, 1, 1) + struct.pack("<II", 1, 1))])}), True),
    ("drawing-group-short", (["Some words\r"], {"drawing": b"\x0f\x00"}), True),
    ("drawing-group-huge", (["Some words\r"], {"drawing": b"\x0f\x00\x00\xf0\xff\xff\xff\x7f"}), False),
    ("drawing-group-damaged", (["Some words\r"], {"drawing": doc_build.container(
        0xF000, [doc_build.record(0xF006, b"\xff" * 40)])}), False),
]
for name, case, streamed in structured:
    if name == "table-then-table":
        first = table_case([([["a"]], row_end([0, 900]))], after=("between\r",))
        second = table_case([([["b"], ["c"]], row_end([0, 900, 1800]))], before=())
        shift = len(first[0])
        sprms = dict(first[1]["paragraph_sprms"])
        sprms.update({k + shift: v for k, v in second[1]["paragraph_sprms"].items()})
        case, streamed = (first[0] + second[0], {"paragraph_sprms": sprms}), True
    if name == "picture-in-a-cell":
        paragraphs, options = table_case([([["A picture \x01 here"], ["b"]], row_end([0, 1440, 2880]))])
        at = "".join(paragraphs).index("\x01")
        options["character_sprms"] = {at: struct.pack("<HB", doc_build.SPRM_FSPEC, 1) + struct.pack("<HI", PIC_LOCATION, 0)}
        options["data"] = picf(75)
        case = (paragraphs, options)
    paragraphs, options = case
    path = fixture(name, paragraphs, **options)
    got = same_as_model(name, path)
    faults.check(streams(path) == streamed, "%s: %s straight from its streams" % (name, "not read" if streamed else "read"))
    if name == "table-spans-merges":
        faults.check(b'"tables": [[["wide", "wide", "x"], ["p", "wide", "r"], ["left", "wide", "r"]]]' in got[1][1],
                     "spans and merges: %r" % got[1][1][-200:])
    if name == "cell-without-row-end":
        faults.check(got[1][1].startswith(b'{"paragraphs": ["Before the table", "x", "y", "After it"], "tables": []'),
                     "a row without its end: %r" % got[1][1][:200])

# A document of headings, tables and a picture as the word processor saves
# it, made a DOC by kelmo.
try:
    import docx
    from docx.shared import Inches
except ImportError:
    docx = None
if docx is not None:
    png = os.path.join(work, "picture.png")
    import zlib
    raw = b"".join(b"\0" + bytes((x * 7 + y) % 256 for x in range(3 * 24)) for y in range(16))
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 24, 16, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    made = docx.Document()
    for part in range(3):
        made.add_heading("Part %d" % (part + 1), 1)
        made.add_paragraph("Words of the part before its table.")
        grid = made.add_table(rows=3, cols=4)
        grid.style = "Table Grid"
        for r, row in enumerate(grid.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "cell %d %d" % (r, c)
        made.add_heading("Section %d.1" % (part + 1), 2)
        made.add_picture(png, width=Inches(1))
        made.add_paragraph("Words after the picture.")
    source, saved = os.path.join(work, "mixed.docx"), os.path.join(work, "mixed.doc")
    made.save(source)
    converted = kc.run_kelmo("convert", source, saved)
    if faults.check(converted.returncode == 0, "mixed.docx to DOC: %r" % converted.stderr[-300:]):
        got = same_as_model("mixed", saved)
        faults.check(streams(saved), "mixed: not read straight from its streams")
        faults.check(got[0][1].startswith(b"Part 1\nWords of the part before its table.\ncell 0 0\ncell 0 1\n"),
                     "mixed: %r" % got[0][1][:200])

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
