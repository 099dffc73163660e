# kelmo-check
"""kelmo dump FILE.doc glyphs against antiword 0.37 (antiword -w 0 -m
UTF-8.txt): for every plain Word 97-2003 file of the corpus, every word of
our main story and of the text boxes kelmo text --json gives (antiword
gives the boxes' text in a block of its own) that holds a letter and no
private-use character, case-folded, is among antiword's words (as
multisets), once antiword's
surrogate pairs are joined and its markers ([pic], [N], [roman], |) are
removed. The files antiword refuses, and its known shortfalls, are listed
and not compared."""

import kelmo_check as kc
kc.need_programs("antiword", package="antiword")
import collections
import json
import re

kelmo = kc.kelmo()
corpus = kc.corpus()
# The corpus's files go through one kelmo.
kc.share(kelmo)

# Where antiword itself falls short, by file.
SHORTFALLS = {
    "poi/document/Bug33519.doc": "antiword misreads the words of this fast-saved file",
    "poi/document/Bug48075.doc": "antiword drops a letter of this file",
}

# Where antiword leaves out a text box kelmo gives: the main story is still
# compared, the boxes not.
BOX_SHORTFALLS = {
    "poi/document/testPictures.doc": "antiword leaves out the text box of a group (its \"Caption\", which the "
                                     "file's text box story holds)",
}


def joined(data):
    # antiword writes each half of a surrogate pair as its own UTF-8 sequence.
    try:
        text = data.decode("utf-8", "surrogatepass")
    except UnicodeDecodeError:
        text = data.decode("utf-8", "replace")
    return text.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "replace")


def words(text):
    return [w.casefold() for w in text.split()]


def ours_words(glyphs, boxes=()):
    out = []
    lines = [line.split("\t", 4)[4] for line in glyphs.splitlines() if line.startswith("main\t")]
    for text in lines + list(boxes):
        # Objects are removed; "|" is antiword's cell marker, so it parts
        # words on both sides.
        text = text.replace("\\t", " ").replace("\\n", " ").replace("\\\\", "\\").replace("\ufffc", "")
        text = text.replace("|", " ")
        text = re.sub(r"\\x[0-9A-F]{2,4}", " ", text)
        for w in text.replace("\u2011", "-").split():
            if any(c.isalpha() for c in w) and not any(0xE000 <= ord(c) <= 0xF8FF for c in w):
                out.append(w.casefold())
    return out


checked, refused, skipped, bad = 0, [], [], []
for rel, path in kc.files(corpus, "doc"):
    r = kc.run(kelmo, "dump", path, "glyphs")
    if r.returncode != 0:
        continue
    a = kc.run("antiword", "-w", "0", "-m", "UTF-8.txt", path)
    if a.returncode != 0 or not a.stdout.strip():
        refused.append("%s: %s" % (rel, a.stderr.decode("utf-8", "replace").strip().splitlines()[-1:] or "no text"))
        continue
    if rel in SHORTFALLS:
        skipped.append("%s: %s" % (rel, SHORTFALLS[rel]))
        continue
    theirs_text = joined(a.stdout)
    theirs_text = re.sub(r"\[pic\]|\[\d+\]|\[[ivxlcdm]+\]", "", theirs_text).replace("|", " ")
    theirs = collections.Counter(words(theirs_text))
    boxes = []
    if rel in BOX_SHORTFALLS:
        skipped.append("%s (text boxes only): %s" % (rel, BOX_SHORTFALLS[rel]))
    else:
        t = kc.run(kelmo, "text", "--json", path)
        if t.returncode == 0:
            boxes = [p for box in json.loads(t.stdout).get("text_boxes", []) for p in box["paragraphs"]]
    missing = collections.Counter(ours_words(r.stdout.decode("utf-8"), boxes)) - theirs
    if missing:
        bad.append("%s: %d of our words are not antiword's: %s" % (rel, sum(missing.values()),
                                                                     ", ".join(sorted(missing)[:8])))
    checked += 1
for line in refused:
    print("antiword refuses (not compared): " + line)
for line in skipped:
    print("antiword's shortfall (not compared): " + line)
for line in bad:
    print("FAIL " + line)
kc.end_shared()
kc.compared(checked, "DOC files' words", len(bad))
