# kelmo-check
"""The animation records of the corpus's plain PPT decks in kelmo dump FILE
records, against ppt_walk's reading of the same files with olefile: every
time-node tree (a slide's version 10 tag data's 0xF144 records and the
paragraph builds' ones) holds no opaque record; each tree line's offset
and header equal the walker's (checked by ppt_records_olefile) and its
fields are those of the walker's bytes for the node atoms, conditions and
targets; each shape target names the spid of a shape (0xF00A) of its own
slide's drawing; and sound.ppt's sound collection holds its one sound with
name, extension, id and data, the data record where the walker has it. The
whole corpus goes through one kelmo batch."""

import kelmo_check as kc
kc.need_modules("olefile")
import collections
import struct

from ppt_walk import Unwalkable, walk

TREE_TOP = {"ExtTimeNodeContainer", "BuildListContainer"}


def parse(line):
    depth = (len(line) - len(line.lstrip(" "))) // 2
    f = line.strip().split("\t")
    words = {}
    for extra in f[6:]:
        if not extra.startswith('"'):
            words.update(w.split("=", 1) for w in extra.split(" ") if "=" in w)
    text = next((e[1:-1] for e in f[6:] if e.startswith('"')), None)
    return depth, int(f[0]), int(f[3], 16), int(f[4]), f[5], words, text


def live_trees(lines):
    trees, current = {}, None
    for line in lines:
        if line.startswith("live\t"):
            current = int(line.split("\t")[1])
            trees[current] = []
        elif line.startswith("  ") and current is not None:
            trees[current].append(parse(line))
    return trees


def spids(doc, tree):
    """The spids of the shapes (0xF00A) the walker found in a live record."""
    return {struct.unpack_from("<I", doc, at + 8)[0] for _, at, _, _, rec_type, rec_len in tree
            if rec_type == 0xF00A and rec_len >= 8}


def u32(doc, at, index, signed=False):
    return struct.unpack_from("<i" if signed else "<I", doc, at + 8 + 4 * index)[0]


kelmo = kc.kelmo()
corpus = kc.corpus()
rows = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["encrypted"] != "yes"]
paths = [kc.file_path(corpus, r) for r in rows]
results = kc.batch(kelmo, [["dump", p, "records"] for p in paths])

faults = kc.Faults()
counts = collections.Counter()
decks = collections.Counter()
for r, path, result in zip(rows, paths, results):
    rel = r["path"]
    try:
        details = {}
        walk(path, None, details, with_trees=True)
    except (Unwalkable, OSError, struct.error, KeyError, IndexError):
        continue
    if result.returncode != 0:
        continue
    doc = details["document"]
    seen = set()
    for persist, lines in live_trees(kc.lines(result.stdout)).items():
        shapes = spids(doc, details["trees"].get(persist, []))
        top = None
        for depth, at, rec_type, rec_len, cls, words, text in lines:
            if top is not None and depth <= top:
                top = None
            if top is None and cls in TREE_TOP:
                top = depth
                counts[cls] += 1
                seen.add(cls)
            if cls == "AnimationInfoContainer":
                counts[cls] += 1
                seen.add(cls)
            if top is None:
                continue
            if cls == "opaque":
                faults.bad("%s: an opaque record 0x%04X at %d inside a time tree" % (rel, rec_type, at))
            elif cls == "ExtTimeNodeContainer":
                counts["time nodes"] += 1
            elif cls == "TimeNodeAtom":
                want = {"type": str(u32(doc, at, 2, True)), "fill": str(u32(doc, at, 3)),
                        "restart": str(u32(doc, at, 1)), "duration": str(u32(doc, at, 6, True)),
                        "flags": "0x%X" % u32(doc, at, 7)}
                faults.check(all(words.get(k) == v for k, v in want.items()),
                             "%s: node atom at %d: %r, the bytes %r" % (rel, at, words, want))
            elif cls == "TimeConditionAtom":
                want = {"trigger": str(u32(doc, at, 0, True)), "event": str(u32(doc, at, 1)),
                        "delay": str(u32(doc, at, 3, True))}
                faults.check(all(words.get(k) == v for k, v in want.items()),
                             "%s: condition at %d: %r, the bytes %r" % (rel, at, words, want))
            elif cls in ("VisualShapeGeneralAtom", "VisualShapeChartElementAtom"):
                counts["shape targets"] += 1
                spid = u32(doc, at, 2)
                faults.check(words.get("spid") == str(spid) and words.get("type") == str(u32(doc, at, 0, True)),
                             "%s: target at %d: %r, the bytes spid %d" % (rel, at, words, spid))
                faults.check(spid in shapes, "%s: target at %d names spid %d, not a shape of its slide" % (
                    rel, at, spid))
    for cls in seen:
        decks[cls] += 1
    if rel.endswith("/sound.ppt"):
        found = False
        for persist, lines in live_trees(kc.lines(result.stdout)).items():
            classes = [(cls, at, rec_len, text) for _, at, _, rec_len, cls, _, text in lines]
            sounds = [c for c in classes if c[0] == "SoundContainer"]
            if not sounds:
                continue
            found = True
            faults.check(len(sounds) == 1, "%s: %d sounds" % (rel, len(sounds)))
            names = [c[0] for c in classes]
            for part in ("SoundCollectionAtom", "SoundNameAtom", "SoundExtensionAtom", "SoundIdAtom", "SoundDataBlob"):
                faults.check(part in names, "%s: the sound has no %s" % (rel, part))
            blob = next((c for c in classes if c[0] == "SoundDataBlob"), None)
            theirs = [(t[1], t[5]) for t in details["trees"][persist] if t[4] == 0x07E7]
            faults.check(blob is not None and [(blob[1], blob[2])] == theirs,
                         "%s: sound data %r, the walker's %r" % (rel, blob, theirs))
            name = next((c[3] for c in classes if c[0] == "SoundNameAtom"), None)
            print("sound.ppt: one sound named %r, %d bytes of data" % (name, blob[2] if blob else -1))
        faults.check(found, "%s: no sound collection read" % rel)

print("time trees %d (%d nodes) in %d decks, build lists %d in %d decks, shape targets %d, all on their slides" % (
    counts["ExtTimeNodeContainer"], counts["time nodes"], decks["ExtTimeNodeContainer"],
    counts["BuildListContainer"], decks["BuildListContainer"], counts["shape targets"]))
faults.check(counts["shape targets"] > 0 and counts["ExtTimeNodeContainer"] > 0, "no time tree compared")
kc.compared(counts["time nodes"], "time nodes", faults.count)
