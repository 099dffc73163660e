# kelmo-check
"""Plain text's spelling view against hunspell's pipe mode on the same
dictionary files: the corpus's UTF-8 text and three of Debian's licence
texts, as `kelmo dump FILE spelling` reports them under LANG=en_US.UTF-8.
For every paragraph (split at CR LF, LF CR, CR and LF, as the reader splits
them) the (word, offset) pairs reported, UTF-16 offsets turned into code
points, equal those of hunspell's "&" and "#" lines for the paragraph fed as
one "^" line to `hunspell -d en_US -a`, and each word's guesses are
hunspell's first seven, in order; words holding a digit are left out on both
sides. Paragraphs where the two split a word differently (a word of one
overlaps a word of the other with other bounds) are listed and not counted.
Under a language without an installed dictionary nothing is reported."""

import os
import re
import shutil
import subprocess

import kelmo_check as kc

hunspell = kc.need_programs("hunspell", package="hunspell")
if not os.path.isfile("/usr/share/hunspell/en_US.dic"):
    kc.skip("the en_US dictionary is missing (hunspell-en-us)")
work = kc.scratch_dir()
faults = kc.Faults(limit=40)
LINE_END = re.compile(r"\r\n|\n\r|\r|\n")

sources = ["/usr/share/common-licenses/" + name for name in ("Apache-2.0", "CC0-1.0", "LGPL-2.1")]
corpus = kc.corpus_dir()
if corpus:
    sources.insert(0, os.path.join(corpus, "generated", "gen-text-utf8.txt"))
files = []
for k, path in enumerate(p for p in sources if os.path.isfile(p)):
    target = os.path.join(work, "text%d.txt" % k)
    shutil.copyfile(path, target)
    files.append((path, target, open(path, "rb").read().decode("utf-8-sig")))
if not files:
    kc.skip("none of the texts is on this machine")


def code_points(text, units):
    return len(text.encode("utf-16-le")[:2 * units].decode("utf-16-le", errors="ignore"))


def utf8_env(lang):
    """The environment under the language alone (an LC_ALL of the caller's
    would override it). Hunspell reads its input in the locale's charset, so
    it gets C.UTF-8 as LC_ALL, installed where en_US.UTF-8 may not be."""
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE")}
    env["LANG"] = lang
    return env


def hunspell_pipe(lines):
    """Per line, hunspell's (word, offset without the "^", guesses)."""
    out = subprocess.run([hunspell, "-d", "/usr/share/hunspell/en_US", "-a"],
                         input="".join("^" + t + "\n" for t in lines), capture_output=True, text=True,
                         env=dict(utf8_env("en_US.UTF-8"), LC_ALL="C.UTF-8")).stdout.split("\n")
    answers, current = [], []
    for line in out[1:]:
        if line == "":
            answers.append(current)
            current = []
        elif line[0] == "&":
            head, _, guesses = line.partition(": ")
            _, word, _, offset = head.split(" ")
            current.append((word, int(offset) - 1, guesses.split(", ")[:7]))
        elif line[0] == "#":
            _, word, offset = line.split(" ")
            current.append((word, int(offset) - 1, []))
    return answers[:len(lines)]


def ours_of(path, lang):
    out = subprocess.run([kc.kelmo(), "dump", path, "spelling"], env=utf8_env(lang), capture_output=True, text=True,
                         stdin=subprocess.DEVNULL)
    if out.returncode != 0:
        kc.fail("kelmo dump %s spelling: %s" % (path, out.stderr.strip()[:300]))
    words = []
    for line in kc.lines(out.stdout):
        if line.startswith("  "):
            words[-1][4].append(line[2:])
        else:
            p, offset, length, word = line.split(" ", 3)
            words.append((int(p), int(offset), int(length), word, []))
    return words


def digitless(entries):
    return [e for e in entries if not any(c.isdigit() for c in e[0])]


LATIN = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
paragraphs_checked = matched = split = guessed = 0
outside = []
for source, path, text in files:
    paragraphs = LINE_END.split(text)
    if text.endswith(("\n", "\r")):
        paragraphs.pop()
    ours = ours_of(path, "en_US.UTF-8")
    by_paragraph = {}
    for p, offset, length, word, guesses in ours:
        if p >= len(paragraphs) or paragraphs[p].encode("utf-16-le")[2 * offset:2 * (offset + length)] \
                != word.encode("utf-16-le"):
            faults.bad("%s: paragraph %d: %r at %d is not the paragraph's text there" % (source, p, word, offset))
            continue
        by_paragraph.setdefault(p, []).append((word, code_points(paragraphs[p], offset), guesses))
    theirs = hunspell_pipe(paragraphs)
    if len(theirs) != len(paragraphs):
        kc.fail("hunspell answered %d paragraphs of %d" % (len(theirs), len(paragraphs)))
    for p, (paragraph, t) in enumerate(zip(paragraphs, theirs)):
        mine = digitless(by_paragraph.get(p, []))
        t = digitless(t)
        paragraphs_checked += 1
        if [(w, o) for w, o, _ in mine] == [(w, o) for w, o, _ in t]:
            matched += 1
            for (word, _, a), (_, _, b) in zip(mine, t):
                guessed += 1
                faults.check(a == b, "%s: %r: guesses %s, hunspell %s" % (source, word, a, b))
            continue
        # Hunspell's tokenizer passes over some letters its dictionary's
        # alphabet lacks (CJK), and keeps a closing quotation mark in a
        # word as an apostrophe: those words are told apart, not counted.
        def latin(entries):
            return [(w, o) for w, o, _ in entries if any(c in LATIN for c in w)]

        if latin(mine) == latin(t):
            outside.append((source, sorted({w for w, _, _ in mine} ^ {w for w, _, _ in t})))
            continue
        if [(w, o) for w, o in latin(t) if not w.endswith(("\u2019", "'"))] == latin(mine):
            split += 1
            print("split differently in %r: hunspell %s" % (paragraph[:80], [w for w, _, _ in t]))
            continue
        if any(o < o2 + len(w2) and o2 < o + len(w) and (o, len(w)) != (o2, len(w2))
               for w, o, _ in mine for w2, o2, _ in t):
            split += 1
            print("split differently in %r: ours %s, hunspell %s"
                  % (paragraph[:80], [w for w, _, _ in mine], [w for w, _, _ in t]))
            continue
        faults.bad("%s: %r: we report %s, hunspell %s"
                   % (source, paragraph[:80], [(w, o) for w, o, _ in mine], [(w, o) for w, o, _ in t]))

# No dictionary for the language: nothing is misspelled.
for source, path, _ in files[:1]:
    faults.check(ours_of(path, "qq_QQ.UTF-8") == [], "%s: words reported under a language without a dictionary"
                 % source)
for source, words in outside:
    print("%s: words of other scripts only one side reports: %s" % (source, words))
print("paragraphs agreeing: %d of %d, split differently: %d, other scripts: %d; guesses compared: %d"
      % (matched, paragraphs_checked, split, len(outside), guessed))
faults.finish(paragraphs_checked, "paragraphs")
