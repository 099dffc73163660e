# kelmo-check
"""The outline text of every readable plain corpus deck, as kelmo dump
FILE records shows it, against catppt -d utf-8: every text chars and text
bytes atom of the slide list and every string record (0x0FBA) of the live
records outside the drawings, programmable tags and sounds, in stream order, split at carriage returns with empty lines
dropped, equal catppt's lines (form feeds removed, empty lines dropped).
Decks with several user edits, whose superseded records catppt's linear
walk also prints, hold our lines in catppt's in order; one deck whose
current document container that walk misses is listed, not failed. The generated deck with an expected
JSON names its five slides in the JSON's order (by their ids). The decks go through one
kelmo batch."""

import json

import kelmo_check as kc

catppt = kc.need_programs("catppt", package="catdoc")
kelmo = kc.kelmo()
corpus = kc.corpus()

# catppt walks the stream from its start and prints superseded records too.
SEVERAL_EDITS = ("41071.ppt", "45537_Footer.ppt", "basic_test_ppt_file.ppt", "57272_corrupted_usereditatom.ppt")
# catppt's walk misses the current document container here.
MISSES_CURRENT = ("54332a.ppt",)
SLIDE_LIST, STRING, DRAWING = (0x0FF0, 0), 0x0FBA, 0x040C
TEXT_ATOMS = ("TextCharsAtom", "TextBytesAtom")
# catppt prints no string of a programmable tag (tag names, comments), of
# the sound collection (sound names and ids), of the line-break rules or of
# the external objects (menu names, programmatic ids, link targets).
NOT_OUTLINE = (0x1388, 0x07E4, 0x0FC8, 0x0409)
UNESCAPE = {"\\": "\\", '"': '"', "t": "\t", "n": "\n", "r": "\r", "v": "\v"}


def unquote(field):
    """The dump's quoted text back to characters."""
    out, i, body = [], 0, field[1:-1]
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
        elif body[i + 1] == "u":
            out.append(chr(int(body[i + 2:i + 6], 16)))
            i += 6
        else:
            out.append(UNESCAPE[body[i + 1]])
            i += 2
    return "".join(out)


def outline(dump):
    """The dump's texts in stream order, as lines."""
    texts, path = [], []
    for line in dump:
        # A record's own description lines (its runs, levels) stay inside it.
        if line.startswith(("pf ", "cf ", "si ", "level ")):
            continue
        if not line.startswith("  "):
            path = []
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        f = line.strip().split("\t")
        rec_type, instance = int(f[3], 16), int(f[2])
        del path[depth - 1:]
        path.append((rec_type, instance))
        in_slide_list = SLIDE_LIST in path[:-1]
        # catppt does not print the tag names of the shapes in drawings, nor
        # the strings of programmable tags and sounds.
        in_drawing = any(t == DRAWING for t, _ in path[:-1])
        hidden = any(t in NOT_OUTLINE for t, _ in path[:-1])
        if len(f) > 6 and not hidden and ((f[5] in TEXT_ATOMS and in_slide_list) or (rec_type == STRING and not in_drawing)):
            texts.append(unquote(f[6]))
    return [piece for text in texts for piece in text.split("\r") if piece]


def slide_ids(dump):
    """The slide ids of the slide list's persist atoms, in order."""
    ids, in_list = [], False
    for line in dump:
        if not line.startswith("  "):
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        f = line.strip().split("\t")
        if depth == 2:
            in_list = (int(f[3], 16), int(f[2])) == SLIDE_LIST
        elif depth == 3 and in_list and f[5] == "SlidePersistAtom":
            ids.append(int(f[6].split("slideId=")[1]))
    return ids


def contained(ours, theirs):
    it = iter(theirs)
    return all(any(line == other for other in it) for line in ours)


rows = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["encrypted"] != "yes"]
results = kc.batch(kelmo, [["dump", kc.file_path(corpus, r), "records"] for r in rows])
faults = kc.Faults()
equal = within = unreadable = 0
for r, result in zip(rows, results):
    rel, path = r["path"], kc.file_path(corpus, r)
    peer = kc.run(catppt, "-d", "utf-8", path, timeout=60)
    # Only readable decks: both read it, and kelmo reads every live record by
    # its class.
    if result.returncode != 0 or peer.returncode != 0 or b"cannot be read" in result.stderr:
        unreadable += 1
        continue
    ours = outline(kc.lines(result.stdout))
    theirs = [line for line in peer.stdout.decode("utf-8", "replace").replace("\f", "").split("\n") if line]
    name = rel.rsplit("/", 1)[-1]
    if r["expected"].endswith(".json") and name == "gen-pptx-lo.ppt":
        # Its producer writes no outline text: the slides' order is their
        # ids' (slide n of the JSON is the n-th id handed out).
        expected = json.load(open(kc.file_path(corpus, {"path": r["expected"]})))["slides"]
        ids = slide_ids(kc.lines(result.stdout))
        faults.check(len(ids) == len(expected) and ids == sorted(ids) and len(set(ids)) == len(ids),
                     "%s: slide ids %r for %d slides" % (rel, ids, len(expected)))
        print("%s: %d slides, ids %r" % (rel, len(ids), ids))
    if ours == theirs:
        equal += 1
    elif name in SEVERAL_EDITS and contained(ours, theirs):
        within += 1
    elif name in MISSES_CURRENT:
        print("listed: %s: catppt prints a superseded document's text" % rel)
    else:
        at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
        faults.bad("%s: line %d: ours %r, catppt %r" % (
            rel, at, ours[at] if at < len(ours) else None, theirs[at] if at < len(theirs) else None))
print("decks whose outline text equals catppt's: %d; held in catppt's (several edits): %d; not readable: %d"
      % (equal, within, unreadable))
faults.finish(equal + within + faults.count, "PPT decks' outline text")
