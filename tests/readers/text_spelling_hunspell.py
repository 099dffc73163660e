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
counted.

Hunspell's offsets, settled on a line of its own first: code points from the
start of the input line, the "^" included, so a paragraph's offset is
hunspell's less one.

Guessing costs hunspell tens of milliseconds a word, so the pairs come from
a copy of the dictionary whose affix file turns its slow guessing off (the
word list and affix rules, and so every verdict, are the same), and the
guesses are compared for the first GUESSED distinct misspelled words of the
agreeing paragraphs with the installed dictionary;
KELMO_SPELLING_GUESSES=all compares them all."""

import atexit
import os
import re
import shutil
import subprocess
import tempfile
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


GUESSED = 40
DICTIONARY = "/usr/share/hunspell/en_US"


def hunspell_pipe(dictionary, lines):
    """Hunspell's answers to each line, fed with "^": per line a list of
    (word, offset, guesses)."""
    out = subprocess.run([hunspell, "-d", dictionary, "-a"], input="".join("^" + t + "\n" for t in lines),
                         capture_output=True, text=True).stdout.split("\n")
    answers, current = [], []
    for line in out[1:]:  # after the version banner
        if line == "":
            answers.append(current)
            current = []
        elif line[0] == "&":
            head, _, guesses = line.partition(": ")
            _, word, _, offset = head.split(" ")
            current.append((word, int(offset), guesses.split(", ")[:7]))
        elif line[0] == "#":
            _, word, offset = line.split(" ")
            current.append((word, int(offset), []))
    return answers[:len(lines)]


workdir = tempfile.mkdtemp(prefix="kelmo-spelling-")
atexit.register(shutil.rmtree, workdir, True)
quick = os.path.join(workdir, "en_US")
with open(DICTIONARY + ".aff", "rb") as src, open(quick + ".aff", "wb") as dst:
    dst.write(src.read() + b"\nMAXNGRAMSUGS 0\nMAXCPDSUGS 0\nNOSPLITSUGS\n")
os.symlink(DICTIONARY + ".dic", quick + ".dic")

# "ï" is one code point and two UTF-8 bytes, "𝑆" one code point and two
# UTF-16 units (and no word to hunspell): "xqzt" is at 9 counting code
# points and the "^", 8 without the "^", 10 in UTF-16 units, 13 in bytes.
probe_line = hunspell_pipe(quick, ["naïve 𝑆 xqzt"])
if [o for w, o, _ in (probe_line or [[]])[0] if w == "xqzt"] != [9]:
    k.fail("hunspell's offsets are not code points counted with the \"^\": %s" % probe_line)
print("hunspell's offsets: code points from the line's start, the \"^\" included")

result = k.run(probe, "spell", "en_US", "words", stdin="".join(p + "\n" for p in paragraphs), text=True)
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
        ours_misses[-1].append((fields[3], code_points(text, int(fields[1]))))
if len(ours_words) != len(paragraphs):
    k.fail("%d paragraphs checked of %d" % (len(ours_words), len(paragraphs)))

theirs = hunspell_pipe(quick, paragraphs)
if len(theirs) != len(paragraphs):
    k.fail("hunspell answered %d paragraphs of %d" % (len(theirs), len(paragraphs)))


def digitless(entries):
    return [e for e in entries if not any(c.isdigit() for c in e[0])]


matched = split = 0
to_guess = []
for text, words, ours, t in zip(paragraphs, ours_words, ours_misses, theirs):
    ours = digitless(ours)
    t = [(w, o - 1) for w, o, _ in digitless(t)]
    if ours == t:
        matched += 1
        to_guess += [w for w, _ in ours if w not in to_guess]
        continue
    bounds = set(words)
    other = [(o, len(w)) for w, o in t if (o, len(w)) not in bounds]
    overlapping = [(o, n) for o, n in other if any(s < o + n and o < s + m for s, m in words)]
    if overlapping:
        split += 1
        print("split differently in %r: ours %s, hunspell %s"
              % (text[:80], [text[s:s + m] for s, m in words if any(s < o + n and o < s + m for o, n in overlapping)],
                 [text[o:o + n] for o, n in overlapping]))
        continue
    faults.bad("%r: we report %s, hunspell %s" % (text[:80], ours, t))
print("paragraphs agreeing: %d of %d (%.1f%%), split differently: %d"
      % (matched, len(paragraphs), 100.0 * matched / len(paragraphs), split))

if os.environ.get("KELMO_SPELLING_GUESSES") != "all":
    to_guess = to_guess[:GUESSED]
result = k.run(probe, "guess", "en_US", stdin="".join(w + "\n" for w in to_guess), text=True)
mine = [line.split("\t") if line else [] for line in result.stdout.split("\n")][:len(to_guess)]
guesses = hunspell_pipe(DICTIONARY, to_guess)
if len(mine) != len(to_guess) or len(guesses) != len(to_guess):
    k.fail("guesses for %d words, %d from us, %d from hunspell" % (len(to_guess), len(mine), len(guesses)))
same = 0
for word, ours, t in zip(to_guess, mine, guesses):
    theirs_guesses = t[0][2] if t else []
    same += faults.check(ours == theirs_guesses, "%r: guesses %s, hunspell %s" % (word, ours, theirs_guesses))
print("words whose guesses agree: %d of %d" % (same, len(to_guess)))
faults.finish(len(paragraphs), "paragraphs")
