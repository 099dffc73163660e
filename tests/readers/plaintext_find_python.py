# kelmo-check
"""Plain text's search against Python: `kelmo find --json FILE.txt TEXT`
over the corpus's UTF-8 text and three of Debian's licence texts, for 50
needles a file (words and substrings drawn from the text in their own,
upper and lower case, and strings that do not occur), each with no option,
--case, --word and --backward --case. Python computes, per paragraph in
document order (split at CR LF, LF CR, CR and LF):
- forward, each match the first at or after the previous one's end
  (str.find), paragraph after paragraph;
- backward, each the last ending at or before the previous one's start
  (str.rfind), from the last paragraph's end;
- without --case, both texts folded per code point (c.lower() where it
  gives one character of the same UTF-16 length);
- with --word, only matches whose neighbours in the paragraph are not
  letters or marks (unicodedata category L* or M*), a failed one searched on
  from the next unit.
Offsets and lengths are UTF-16 units. A difference where ICU's simple case
folding and Python's lower() disagree on a code point names the code point."""

import json
import os
import random
import re
import shutil
import unicodedata

import kelmo_check as kc

work = kc.scratch_dir()
faults = kc.Faults(limit=30)
LINE_END = re.compile(r"\r\n|\n\r|\r|\n")

sources = ["/usr/share/common-licenses/" + n for n in ("Apache-2.0", "CC0-1.0", "MPL-2.0")]
corpus = kc.corpus_dir()
if corpus:
    sources.insert(0, os.path.join(corpus, "generated", "gen-text-utf8.txt"))
files = []
for k, path in enumerate(p for p in sources if os.path.isfile(p)):
    target = os.path.join(work, "find%d.txt" % k)
    shutil.copyfile(path, target)
    text = open(path, "rb").read().decode("utf-8-sig")
    paragraphs = LINE_END.split(text)
    if text.endswith(("\n", "\r")):
        paragraphs.pop()
    files.append((path, target, paragraphs))
if not files:
    kc.skip("none of the texts is on this machine")


def units(c):
    return 2 if ord(c) > 0xFFFF else 1


def fold(text):
    out = []
    for c in text:
        low = c.lower()
        out.append(low if len(low) == 1 and units(low) == units(c) else c)
    return "".join(out)


def letter(c):
    return unicodedata.category(c)[0] in "LM"


def whole(paragraph, at, length):
    return not (at > 0 and letter(paragraph[at - 1])) and not (at + length < len(paragraph)
                                                                 and letter(paragraph[at + length]))


def utf16(paragraph, at):
    return sum(units(c) for c in paragraph[:at])


def expected(paragraphs, needle, case, word, backward):
    found = []
    if not needle:
        return found
    n = needle if case else fold(needle)
    order = range(len(paragraphs) - 1, -1, -1) if backward else range(len(paragraphs))
    for p in order:
        text = paragraphs[p]
        hay = text if case else fold(text)
        matches = []
        if backward:
            end = len(hay)
            while True:
                m = hay.rfind(n, 0, end)
                if m < 0:
                    break
                if word and not whole(text, m, len(n)):
                    end = m + len(n) - 1
                    continue
                matches.append(m)
                end = m
        else:
            at = 0
            while True:
                m = hay.find(n, at)
                if m < 0:
                    break
                if word and not whole(text, m, len(n)):
                    at = m + 1
                    continue
                matches.append(m)
                at = m + len(n)
        for m in matches:
            found.append((p, utf16(text, m), utf16(text, m + len(n)) - utf16(text, m)))
    return found


def needles(paragraphs, rng):
    words = sorted({w for p in paragraphs for w in re.findall(r"\w+", p)})
    text = "\n".join(paragraphs)
    out = []
    for _ in range(20):
        out.append(rng.choice(words))
    out += [rng.choice(words).upper() for _ in range(10)]
    out += [rng.choice(words).lower() for _ in range(10)]
    for _ in range(5):
        p = rng.choice([p for p in paragraphs if len(p) > 8] or ["abcdefghij"])
        start = rng.randrange(len(p) - 6)
        out.append(p[start:start + rng.randint(2, 6)])
    out += ["qzxv%d" % k for k in range(4)] + ["\u00df\u017f"]
    return [n for n in out if "\n" not in n and "\t" not in n]


MODES = [(False, False, False), (True, False, False), (False, True, False), (True, False, True)]
rng = random.Random(106)
jobs, wanted = [], []
for source, path, paragraphs in files:
    for needle in needles(paragraphs, rng):
        for case, word, backward in MODES:
            args = ["find", "--json"] + (["--case"] if case else []) + (["--word"] if word else []) \
                + (["--backward"] if backward else []) + ["--", path, needle]
            jobs.append(args)
            wanted.append((source, paragraphs, needle, case, word, backward))
results = kc.batch(kc.kelmo(), jobs)
same = 0
for result, (source, paragraphs, needle, case, word, backward) in zip(results, wanted):
    what = "%s %r%s%s%s" % (os.path.basename(source), needle, " --case" if case else "", " --word" if word else "",
                            " --backward" if backward else "")
    if result.returncode != 0:
        faults.bad("%s: status %d: %s" % (what, result.returncode, result.stderr.decode(errors="replace")[:200]))
        continue
    ours = [(o["paragraph"], o["offset"], o["length"]) for o in json.loads(result.stdout)["occurrences"]]
    theirs = expected(paragraphs, needle, case, word, backward)
    if ours == theirs:
        same += 1
        continue
    folded = sorted({c for p in paragraphs for c in p + needle
                     if not case and c.lower() != c and len(c.lower()) == 1 and units(c.lower()) == units(c)
                     and c.casefold() != c.lower()})
    faults.bad("%s: kelmo %d matches %s, Python %d %s%s" % (what, len(ours), ours[:4], len(theirs), theirs[:4],
               (" (folding differs at %s)" % ", ".join("U+%04X" % ord(c) for c in folded)) if folded else ""))
print("%d searches over %d files equal Python's" % (same, len(files)))

# Replacing: `kelmo edit FILE -e 'replace [--case] [--word] OLD NEW' -o OUT`
# writes every forward match find gives with those options (case ignored
# without --case) replaced by NEW as it is, and every other paragraph with
# its own bytes.
replace_jobs, replace_wanted = [], []
for k, (source, path, paragraphs) in enumerate(files):
    data = open(path, "rb").read()
    words = [n for n in needles(paragraphs, rng) if re.fullmatch(r"\w+", n)]
    # Eight without options, then each option, once with the word upper-cased.
    cases = [(w, False, False) for w in words[:8]]
    if len(words) >= 13:
        cases += [(words[8], True, False), (words[9].upper(), True, False), (words[10].upper(), False, True),
                  (words[11], True, True), (words[12][:2], False, True)]
    for j, (old, case, word) in enumerate(cases):
        new = ["X", "", "dog\u00e9", "\"two words\""][j % 4]
        out = os.path.join(work, "replaced%d-%d.txt" % (k, j))
        flags = ("--case " if case else "") + ("--word " if word else "")
        replace_jobs.append(["edit", path, "-e", "replace %s%s %s" % (flags, old, new if new else '""'), "-o", out])
        replace_wanted.append((source, data, paragraphs, old, new.strip('"'), out, case, word))
# Begins With and Ends With are word processing's: refused, nothing written.
refused_out = os.path.join(work, "refused.txt")
replace_jobs.append(["edit", files[0][1], "-e", "replace --begins a b", "-o", refused_out])
replaced = kc.batch(kc.kelmo(), replace_jobs)
refusal = replaced.pop()
faults.check(refusal.returncode != 0 and b"word processing" in refusal.stderr and not os.path.exists(refused_out),
             "replace --begins on plain text: status %d, %r" % (refusal.returncode, refusal.stderr[:200]))
for result, (source, data, paragraphs, old, new, out, case, word) in zip(replaced, replace_wanted):
    what = "%s: replace%s%s %r %r" % (os.path.basename(source), " --case" if case else "", " --word" if word else "",
                                      old, new)
    if result.returncode != 0:
        faults.bad("%s: status %d: %s" % (what, result.returncode, result.stderr.decode(errors="replace")[:200]))
        continue
    text = data.decode("utf-8")
    pieces = LINE_END.split(text)
    ends = LINE_END.findall(text)
    by_paragraph = {}
    for p, offset, length in expected(paragraphs, old, case, word, False):
        by_paragraph.setdefault(p, []).append((offset, length))
    rebuilt = []
    for p, piece in enumerate(pieces):
        units16 = piece.encode("utf-16-le")
        for offset, length in reversed(by_paragraph.get(p, [])):
            units16 = units16[:2 * offset] + new.encode("utf-16-le") + units16[2 * (offset + length):]
        rebuilt.append(units16.decode("utf-16-le") + (ends[p] if p < len(ends) else ""))
    # Saved in the encoding it was read in: ASCII reads as 8-bit text.
    want = "".join(rebuilt).encode("cp1252" if data.isascii() else "utf-8")
    if data.startswith(b"\xef\xbb\xbf") and not want.startswith(b"\xef\xbb\xbf"):
        want = b"\xef\xbb\xbf" + want
    got = open(out, "rb").read() if os.path.isfile(out) else b""
    faults.check(got == want, "%s: %d bytes written, Python's %d" % (what, len(got), len(want)))
print("%d replacements compared" % len(replace_jobs))
faults.finish(len(jobs) + len(replace_jobs), "searches and replacements")
