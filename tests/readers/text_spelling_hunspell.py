# kelmo-check
"""The spelling checker against hunspell's own pipe mode on the same
dictionary files: every body paragraph of the corpus's DOCX files (as
python-docx reads them, NFC, tabs and line breaks as spaces) is fed as one
line prefixed with "^" to `hunspell -d en_US -a`. The (word, offset) pairs
our checker reports (UTF-16 offsets turned into code points) equal those of
hunspell's "&" and "#" lines, and each word's guesses equal hunspell's first
seven, in order; words holding a digit are left out on both sides.
Paragraphs where the two split a word differently (a word of one overlaps a
word of the other with other bounds) are listed with both splits and not
counted."""

import os
import re
import subprocess
import unicodedata

import kelmo_check as k

k.need_modules("docx")
import docx  # noqa: E402

hunspell = k.need_programs("hunspell", package="hunspell")
if not os.path.isfile("/usr/share/hunspell/en_US.dic"):
    k.skip("the en_US dictionary is missing (hunspell-en-us)")
probe = k.test_program("kelmo_text_probe")
corpus = k.corpus()
faults = k.Faults(limit=40)

paragraphs, seen = [], set()
for path, full in k.files(corpus, "docx"):
    try:
        texts = [p.text for p in docx.Document(full).paragraphs]
    except Exception:
        continue
    for text in texts:
        text = unicodedata.normalize("NFC", re.sub(r"[\t\r\n\x0b\x0c]", " ", text))
        if text.strip() and text not in seen:
            seen.add(text)
            paragraphs.append(text)
if not paragraphs:
    k.skip("no DOCX paragraphs in the corpus")


def code_points(text, units):
    """The code-point offset of a UTF-16 offset."""
    return len(text.encode("utf-16-le")[:2 * units].decode("utf-16-le", errors="ignore"))


result = k.run(probe, "spell", "en_US", stdin="".join(p + "\n" for p in paragraphs), text=True)
lines = result.stdout.splitlines()
if result.returncode != 0 or not lines or lines[0] != "dictionary 1":
    k.fail("the checker found no en_US dictionary: %s" % (lines[:1] or result.stderr.strip()))
ours_words, ours_misses = [], []
for line in lines[1:]:
    fields = line.split("\t")
    if fields[0] == "words":
        ours_words.append([])
        ours_misses.append([])
        offsets = list(map(int, fields[1:]))
        text = paragraphs[len(ours_words) - 1]
        for i in range(0, len(offsets), 2):
            start = code_points(text, offsets[i])
            ours_words[-1].append((start, code_points(text, offsets[i] + offsets[i + 1]) - start))
    elif fields[0] == "miss":
        text = paragraphs[len(ours_words) - 1]
        ours_misses[-1].append((fields[3], code_points(text, int(fields[1])), fields[4:]))
if len(ours_words) != len(paragraphs):
    k.fail("%d paragraphs checked of %d" % (len(ours_words), len(paragraphs)))

out = subprocess.run([hunspell, "-d", "en_US", "-a"], input="".join("^" + p + "\n" for p in paragraphs),
                     capture_output=True, text=True).stdout.split("\n")
theirs, current = [], []
for line in out[1:]:  # after the version banner
    if line == "":
        theirs.append(current)
        current = []
    elif line[0] == "&":
        head, _, guesses = line.partition(": ")
        _, word, _, offset = head.split(" ")
        current.append((word, int(offset), guesses.split(", ")[:7]))
    elif line[0] == "#":
        _, word, offset = line.split(" ")
        current.append((word, int(offset), []))
theirs = theirs[:len(paragraphs)]
if len(theirs) != len(paragraphs):
    k.fail("hunspell answered %d paragraphs of %d" % (len(theirs), len(paragraphs)))
# Offsets count from the line or from after its "^": whichever agrees.
shift = max((0, 1), key=lambda s: sum((w, o - s) in {(x, y) for x, y, _ in ours}
                                      for ours, t in zip(ours_misses, theirs) for w, o, _ in t))
print("hunspell's offsets %s the \"^\"" % ("count" if shift == 0 else "do not count"))


def digitless(entries):
    return [e for e in entries if not any(c.isdigit() for c in e[0])]


matched = split = 0
for text, words, ours, t in zip(paragraphs, ours_words, ours_misses, theirs):
    ours = digitless(ours)
    t = [(w, o - shift, g) for w, o, g in digitless(t)]
    if [(w, o) for w, o, _ in ours] == [(w, o) for w, o, _ in t]:
        matched += 1
        for (word, offset, mine), (_, _, guesses) in zip(ours, t):
            faults.check(mine == guesses, "%r at %d: guesses %s, hunspell %s" % (word, offset, mine, guesses))
        continue
    bounds = set(words)
    other = [(o, len(w)) for w, o, _ in t if (o, len(w)) not in bounds]
    overlapping = [(o, n) for o, n in other if any(s < o + n and o < s + m for s, m in words)]
    if overlapping:
        split += 1
        print("split differently in %r: ours %s, hunspell %s"
              % (text[:80], [text[s:s + m] for s, m in words if any(s < o + n and o < s + m for o, n in overlapping)],
                 [text[o:o + n] for o, n in overlapping]))
        continue
    faults.bad("%r: we report %s, hunspell %s" % (text[:80], [(w, o) for w, o, _ in ours], [(w, o) for w, o, _ in t]))
print("paragraphs agreeing: %d of %d (%.1f%%), split differently: %d"
      % (matched, len(paragraphs), 100.0 * matched / len(paragraphs), split))
faults.finish(len(paragraphs), "paragraphs")
