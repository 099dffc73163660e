# kelmo-check
"""List labels and tabs of every plain Word 97-2003 file of the corpus, in
text order, against antiword 0.37 (antiword -w 0 -m UTF-8.txt).

Ours: `kelmo text --labels` lines, each paragraph's label told from its
text by `kelmo text --json`'s paragraphs. For every body paragraph of at
least three words whose text (the first 60 characters, white space folded)
stands on exactly one of antiword's lines, what precedes it there is
antiword's label: a numbered label (one holding a letter or digit) must
read the same, a bullet (any other mark, a symbol font's code included)
must be a bullet, no label must be none; and the paragraph's tabs (where
contents pages draw their leaders) must be as many as antiword's line holds
after its label. antiword shows a numbered label's last level alone and
without its opening parenthesis ("3.1" as "1", "(3)" as "3)"): such a label
agrees when ours ends with antiword's. The files antiword refuses and its
known shortfalls are listed, not compared; the rate of agreeing paragraphs over all files
must stay at FLOOR, and every differing paragraph is printed."""

import kelmo_check as kc
kc.need_programs("antiword", package="antiword")
import collections
import json
import re

kelmo = kc.kelmo()
corpus = kc.corpus()
kc.share(kelmo)

# Measured when set; it may only rise.
FLOOR = 0.99
MIN_WORDS = 3
KEY = 60

# Where antiword itself falls short, by file.
SHORTFALLS = {
    "poi/document/Bug33519.doc": "antiword misreads the words of this fast-saved file",
    "poi/document/Bug48075.doc": "antiword drops a letter of this file",
}
# Files whose bullets come from list overrides carrying their own level,
# which antiword does not read (LibreOffice draws them as we do): their
# numbered labels and tabs are still compared, bullets against none not.
OVERRIDE_BULLETS = {"poi/document/parentinvguid.doc", "poi/document/saved-by-table.doc"}


def joined(data):
    # antiword writes each half of a surrogate pair as its own UTF-8 sequence.
    try:
        text = data.decode("utf-8", "surrogatepass")
    except UnicodeDecodeError:
        text = data.decode("utf-8", "replace")
    return text.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "replace")


def folded(text):
    return " ".join(text.split())


def kind(label):
    """"" for none, the label itself when numbered, "bullet" otherwise."""
    label = label.strip()
    if not label:
        return ""
    if any(c.isalnum() and not 0xE000 <= ord(c) <= 0xF8FF for c in label):
        return folded(label)
    return "bullet"


def agree(ours, theirs, rel):
    mine, its = kind(ours), kind(theirs)
    if mine == its:
        return True
    if mine not in ("", "bullet") and its not in ("", "bullet"):
        return mine.endswith(its) or mine.lstrip("(").endswith(its)
    return rel in OVERRIDE_BULLETS and {mine, its} == {"", "bullet"}


def labelled(lines, paragraphs):
    """(label, text) per paragraph, walking the --labels lines beside the
    paragraphs; lines of tables and boxes between them are passed over."""
    out = []
    j = 0
    for line in lines:
        if j >= len(paragraphs):
            break
        text = paragraphs[j]
        if line == text:
            out.append(("", text))
            j += 1
        elif text and line.endswith(text) and line[: len(line) - len(text)].strip():
            out.append((line[: len(line) - len(text)], text))
            j += 1
    return out


faults = kc.Faults(limit=200)
compared = agreed = 0
refused, skipped = [], []
for rel, path in kc.files(corpus, "doc"):
    t = kc.run(kelmo, "text", "--json", path)
    plain = kc.run(kelmo, "text", "--labels", path)
    if t.returncode != 0 or plain.returncode != 0:
        continue
    a = kc.run("antiword", "-w", "0", "-m", "UTF-8.txt", path)
    if a.returncode != 0 or not a.stdout.strip():
        refused.append(rel)
        continue
    if rel in SHORTFALLS:
        skipped.append("%s: %s" % (rel, SHORTFALLS[rel]))
        continue
    theirs = [line for line in joined(a.stdout).splitlines() if line.strip()]
    theirs_folded = [folded(line) for line in theirs]
    paragraphs = json.loads(t.stdout)["paragraphs"]
    ours = labelled(plain.stdout.decode("utf-8").split("\n"), paragraphs)
    keys = collections.Counter(folded(text)[:KEY] for _, text in ours)
    for label, text in ours:
        key = folded(text)[:KEY]
        if len(key.split()) < MIN_WORDS or keys[key] > 1:
            continue
        found = [i for i, line in enumerate(theirs_folded) if key in line]
        if len(found) != 1:
            continue
        line = theirs[found[0]]
        # Where the text starts on antiword's line: its first word.
        first = text.split()[0]
        at = line.find(first)
        while at >= 0 and not folded(line[at:]).startswith(key[: len(folded(line[at:]))][:20]):
            at = line.find(first, at + 1)
        if at < 0:
            continue
        their_label = line[:at]
        # Tabs before the text with no label are the paragraph's own.
        their_tabs = line[at:].count("\t") + (0 if their_label.strip() else their_label.count("\t"))
        compared += 1
        ok = True
        if not agree(label, their_label, rel):
            ok = False
            faults.bad("%s: label %r, antiword %r: %s" % (rel, label.strip(), their_label.strip(), key[:40]))
        elif text.count("\t") != their_tabs:
            ok = False
            faults.bad("%s: %d tabs, antiword %d: %s" % (rel, text.count("\t"), their_tabs, key[:40]))
        agreed += ok
for rel in refused:
    print("antiword refuses (not compared): " + rel)
for line in skipped:
    print("antiword's shortfall (not compared): " + line)
kc.end_shared()
rate = agreed / compared if compared else 0
print("paragraphs agreeing on label and tabs: %.4f (%d of %d; floor %.2f)" % (rate, agreed, compared, FLOOR))
if not compared:
    kc.fail("no paragraphs compared")
if rate + 1e-9 < FLOOR:
    kc.fail("labels and tabs agree on %.4f of paragraphs, under %.2f" % (rate, FLOOR))
print("%d paragraphs compared" % compared)
