# kelmo-check
"""Misspellings of laid-out DOCX bodies against the hunspell command: every
corpus DOCX paragraph (as `kelmo text` prints it) is fed as one line,
prefixed with "^", to `hunspell -d en_US -a`; its "&" and "#" lines give
each misspelt word and its offset. Per paragraph, the (word, offset) pairs
`kelmo dump F spelling` reports (offsets turned from UTF-16 units into code
points) must equal hunspell's after NFC, both sides leaving out words that
hold a digit. Our offsets count glyphs, which `kelmo text` may leave out (anchors, field
codes): a word is placed at its nearest occurrence in the text at or
before its glyph offset. A paragraph that differs only where the two split words
differently (one side's word overlaps a differing word of the other) is
listed with both splits and not counted as failing."""

import concurrent.futures
import kelmo_check as kc
import os
import sys
import unicodedata

kc.need_programs("hunspell", package="hunspell")
if not os.path.exists("/usr/share/hunspell/en_US.dic"):
    kc.skip("the en_US dictionary is not installed (hunspell-en-us)")

kelmo, corpus = kc.kelmo(), kc.corpus()
# The whole corpus takes minutes (the guesses cost most): by default every
# fourth file, with --all every file.
files = [p for _, p in kc.files(corpus, "docx")]
if "--all" not in sys.argv:
    files = files[::4]


def code_points(units_offset, text16):
    """A UTF-16 offset into text16 (as bytes of UTF-16-LE) as a code-point offset."""
    return len(text16[:units_offset * 2].decode("utf-16-le", "replace"))


def clean(pairs):
    return {(unicodedata.normalize("NFC", w), o) for w, o in pairs if not any(c.isdigit() for c in w)}


# A dictionary folder that is missing turns spelling off with one line on
# stderr; the dump still succeeds, reporting nothing, and so does typing.
missing = {"KELMO_DICTIONARY_FOLDER": "/nonexistent/kelmo-dictionaries"}
for args in (["dump", files[0], "spelling"], ["edit", files[0], "--dump", "layout", "-e", "type 0:0 \"Helo wrold \""]):
    off = kc.run(kelmo, *args, env=missing, text=True)
    if off.returncode != 0:
        kc.fail("kelmo %s without dictionaries: status %d: %s" % (args[0], off.returncode, off.stderr.strip()[:200]))
    if args[0] == "dump" and (off.stdout.strip() or "spelling is off" not in off.stderr):
        kc.fail("kelmo dump spelling without dictionaries: %r, stderr %r" % (off.stdout[:200], off.stderr[:200]))

texts = kc.batch(kelmo, [["text", p] for p in files])
# The guesses cost most: three batches at once.
chunks = [files[i::3] for i in range(3)]
with concurrent.futures.ThreadPoolExecutor(3) as pool:
    parts = list(pool.map(lambda chunk: kc.batch(kelmo, [["dump", p, "spelling"] for p in chunk]), chunks))
by_file = {f: r for chunk, results in zip(chunks, parts) for f, r in zip(chunk, results)}
spelt = [by_file[f] for f in files]
paragraphs = agree = split = 0
faults = []
for path, text, spelling in zip(files, texts, spelt):
    if text.returncode != 0:
        continue
    if spelling.returncode != 0:
        faults.append("%s: kelmo dump spelling failed" % os.path.basename(path))
        continue
    lines = kc.lines(text.stdout)
    ours = {}
    for line in kc.lines(spelling.stdout):
        if line.startswith("  "):
            continue
        fields = line.split(" ")
        p, off, length, word = int(fields[0]), int(fields[1]), int(fields[2]), fields[3]
        if p >= len(lines):
            faults.append("%s: paragraph %d is past the text's %d" % (os.path.basename(path), p, len(lines)))
            continue
        units = lines[p].encode("utf-16-le", "surrogatepass")
        at = code_points(off, units)
        # Glyphs the text leaves out (anchors, field codes) come before the
        # word: it is the nearest occurrence at or before its glyph offset.
        found = [i for i in range(len(lines[p])) if lines[p].startswith(word, i) and i <= at]
        ours.setdefault(p, []).append((word, found[-1] if found else at))
    feed = "".join("^" + line.replace("\t", " ") + "\n" for line in lines)
    run = kc.run("hunspell", "-d", "en_US", "-a", "-i", "utf-8", stdin=feed.encode("utf-8"))
    blocks = run.stdout.decode("utf-8", "replace").split("\n")[1:]
    theirs, p = {}, 0
    for line in blocks:
        if line == "":
            p += 1
            continue
        f = line.split(" ")
        if f[0] == "&":
            theirs.setdefault(p, []).append((f[1], int(f[3].rstrip(":")) - 1))
        elif f[0] == "#":
            theirs.setdefault(p, []).append((f[1], int(f[2]) - 1))
    for i in range(len(lines)):
        if not lines[i].strip():
            continue
        paragraphs += 1
        a, b = clean(ours.get(i, [])), clean(theirs.get(i, []))
        if a == b:
            agree += 1
            continue
        only_ours, only_theirs = a - b, b - a

        def overlaps(x, others):
            return any(x[1] < o[1] + len(o[0]) and o[1] < x[1] + len(x[0]) for o in others)

        where = "%s P%d: ours %s, hunspell %s" % (os.path.basename(path), i, sorted(only_ours), sorted(only_theirs))
        # One side's word lying inside a differing word of the other, or a
        # word holding a joiner one tokeniser keeps and the other splits at.
        # The other side's words before the digit rule count: a word one
        # side joined to a number is split there by the other.
        raw_ours, raw_theirs = set(ours.get(i, [])), set(theirs.get(i, []))
        joined = all(any(c in w for c in "'’.-_/@") or overlaps((w, o), raw_theirs if (w, o) in only_ours
                                                                 else raw_ours - {(w, o)}) for w, o in only_ours | only_theirs)
        if joined:
            split += 1
            print("split differently: " + where)
        else:
            faults.append(where)
for line in faults:
    print(line)
print("paragraphs: %d, equal %d (%.1f %%), split differently %d, differing %d" % (
    paragraphs, agree, 100 * agree / max(1, paragraphs), split, len(faults)))
kc.compared(paragraphs, "paragraphs", len(faults))
