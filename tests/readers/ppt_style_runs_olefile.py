# kelmo-check
"""Every StyleTextPropAtom of the plain corpus decks, in slide lists and in
client textboxes, decoded here from the document stream olefile gives
(ppt_walk's trees): its runs are sized from the text atom before it in its
parent (UTF-16 code units or bytes), the paragraph runs then the character
runs each covering at least L + 1 characters, each exception's length from
its mask. The body must end exactly where the last character run ends, and
the runs `kelmo dump FILE records` lists under the atom (start, count,
paragraph level, size, bold, italic, alignment) must equal these. Prints
how many atoms have run totals of exactly L + 1 and lists the others.
Every font entity's face name in the dump must equal the UTF-16 string up
to the first 0 of the atom's body, and the decks named in FONT_DECKS must
reference a font of their kind (East Asian, symbol) of the collection from
their runs or master styles."""

import kelmo_check as kc
kc.need_modules("olefile")
import struct

import ppt_slide_text as st
from ppt_walk import Unwalkable, walk

STYLE, CHARS, BYTES, HEADER, FONT = 0x0FA1, 0x0FA0, 0x0FA8, 0x0F9F, 0x0FB7
# Decks whose runs reference an East Asian or a symbol font.
FONT_DECKS = {"54880_chinese.ppt": "oldEAFont", "bug55902-mixedFontChineseCharacters.ppt": "oldEAFont",
              "49541_symbol_map.ppt": "symbolFont"}


class Short(Exception):
    pass


def u16(doc, at, end):
    if at + 2 > end:
        raise Short()
    return struct.unpack_from("<H", doc, at)[0]


def u32(doc, at, end):
    if at + 4 > end:
        raise Short()
    return struct.unpack_from("<I", doc, at)[0]


def pf_exception(doc, at, end, fields):
    mask = u32(doc, at, end)
    at += 4
    if mask & 0xF:
        at += 2
    for bit in (7, 4, 6):
        if mask >> bit & 1:
            at += 2
    if mask >> 5 & 1:
        at += 4
    if mask >> 11 & 1:
        fields["align"] = struct.unpack_from("<h", doc, at)[0]
        at += 2
    for bit in (12, 13, 14, 8, 10, 15):
        if mask >> bit & 1:
            at += 2
    if mask >> 20 & 1:
        at += 2 + 4 * u16(doc, at, end)
    if mask >> 16 & 1:
        at += 2
    if mask & (7 << 17):
        at += 2
    if mask >> 21 & 1:
        at += 2
    if at > end:
        raise Short()
    return at


def cf_exception(doc, at, end, fields):
    mask = u32(doc, at, end)
    at += 4
    if mask & 0x2B7 or mask >> 10 & 0xF:
        style = u16(doc, at, end)
        if mask & 1:
            fields["bold"] = style & 1
        if mask & 2:
            fields["italic"] = style >> 1 & 1
        at += 2
    for bit in (16, 21, 22, 23):
        if mask >> bit & 1:
            at += 2
    if mask >> 17 & 1:
        u16(doc, at, end)
        fields["size"] = struct.unpack_from("<h", doc, at)[0]
        at += 2
    if mask >> 18 & 1:
        at += 4
    if mask >> 19 & 1:
        at += 2
    if at > end:
        raise Short()
    return at


def runs(doc, at, end, length, paragraph):
    """[(start, count, fields)] and the offset after them."""
    out, total = [], 0
    while True:
        fields = {}
        count = u32(doc, at, end)
        if paragraph:
            fields["level"] = u16(doc, at + 4, end)
            at = pf_exception(doc, at + 6, end, fields)
        else:
            at = cf_exception(doc, at + 4, end, fields)
        out.append((total, count, fields))
        total += count
        if total > length:
            return out, at


def atoms(doc, tree):
    """(offset, text length, paragraph runs, character runs, end offset,
    recLen end) of each style atom of the tree."""
    out, last_text = [], {}
    for depth, at, ver, instance, rec_type, rec_len in tree:
        if rec_type == HEADER:
            last_text[depth] = 0
        elif rec_type == CHARS:
            last_text[depth] = rec_len // 2
        elif rec_type == BYTES:
            last_text[depth] = rec_len
        elif rec_type == STYLE:
            length = last_text.get(depth, 0)
            end = at + 8 + rec_len
            pf, p = runs(doc, at + 8, end, length, True)
            cf, p = runs(doc, p, end, length, False)
            out.append((at, length, pf, cf, p, end))
        for d in [d for d in last_text if d > depth]:
            del last_text[d]
    return out


def dumped(lines):
    """{offset: (pf lines, cf lines)} of the dump's style atoms, and the
    offsets of the live records it keeps whole."""
    out, current, whole, faces = {}, None, set(), {}
    for line in lines:
        if line.startswith(("pf ", "cf ")) and current is not None:
            words = line.split(" ")
            fields = {k: int(v) for k, v in (w.split("=", 1) for w in words[3:] if "=" in w)
                      if k in ("level", "align", "size", "bold", "italic")}
            out[current][0 if words[0] == "pf" else 1].append((int(words[1]), int(words[2]), fields))
            continue
        current = None
        if line.startswith("  "):
            f = line.strip().split("\t")
            if len(f) > 5 and f[5] == "StyleTextPropAtom":
                current = int(f[0])
                out[current] = ([], [])
            elif len(f) > 5 and f[5] == "opaque" and not line.startswith("   "):
                whole.add(int(f[0]))
            elif len(f) > 6 and f[5] == "FontEntityAtom":
                faces[int(f[0])] = st.unquote(f[6])
    return out, whole, faces


kelmo = kc.kelmo()
corpus = kc.corpus()
rows = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["encrypted"] != "yes" and "fuzzed" not in r["notes"]]
results = kc.batch(kelmo, [["dump", kc.file_path(corpus, r), "records"] for r in rows])
faults = kc.Faults()
total = exact = kept = fonts = 0
others = []
for r, result in zip(rows, results):
    rel = r["path"]
    try:
        details = {}
        walk(kc.file_path(corpus, r), "", details, with_trees=True)
    except (Unwalkable, OSError, struct.error, KeyError, IndexError):
        continue
    if result.returncode != 0:
        faults.bad("%s: kelmo dump failed: %s" % (rel, result.stderr[:200]))
        continue
    ours, whole, faces = dumped(kc.lines(result.stdout))
    name = rel.rsplit("/", 1)[-1]
    if name in FONT_DECKS:
        word = " %s=" % FONT_DECKS[name]
        refs = [int(w.split("=")[1]) for line in kc.lines(result.stdout) if line.startswith(("cf ", "level "))
                for w in line.split(" ") if w.startswith(word[1:])]
        named = [r for r in refs if r < len(faces)]
        print("%s: %d runs or master levels with%s, %d naming a font of the collection" % (
            name, len(refs), word, len(named)))
        faults.check(named, "%s: no run or master level references a font with%s" % (name, word))
    doc = details["document"]
    for tree in details["trees"].values():
        try:
            found = atoms(doc, tree)
        except Short:
            faults.bad("%s: a style atom's runs do not fit in it" % rel)
            continue
        parents = {}
        for depth, at, ver, instance, rec_type, rec_len in tree:
            parents[depth] = rec_type
            # The version 10 collection of a tag extension is kept whole.
            if rec_type != FONT or rec_len < 64 or tree[0][1] in whole or parents.get(depth - 1) != 0x07D5:
                continue
            face = bytes(doc[at + 8:at + 8 + 64]).decode("utf-16-le", "surrogatepass").split("\0")[0]
            fonts += 1
            faults.check(faces.get(at) == face, "%s at %d: face %r, body %r" % (rel, at, faces.get(at), face))
        for at, length, pf, cf, end, rec_end in found:
            total += 1
            faults.check(end == rec_end, "%s at %d: runs end at %d, the record at %d" % (rel, at, end, rec_end))
            if sum(c for _, c, _ in pf) == length + 1 and sum(c for _, c, _ in cf) == length + 1:
                exact += 1
            else:
                others.append("%s at %d: L %d, paragraph runs %d, character runs %d" % (
                    rel, at, length, sum(c for _, c, _ in pf), sum(c for _, c, _ in cf)))
            if tree[0][1] in whole:
                # A persist object no list names, kept whole.
                kept += 1
                continue
            faults.check(ours.get(at) == (pf, cf), "%s at %d: kelmo's runs %r, decoded %r" % (
                rel, at, ours.get(at), (pf, cf)))
for line in others:
    print("runs not totalling L + 1: " + line)
print("style atoms: %d, %d with runs totalling exactly L + 1; %d in live records kelmo keeps whole" % (
    total, exact, kept))
print("font entities: %d face names compared" % fonts)
faults.finish(total + fonts, "style atoms and font entities")
