# kelmo-check
"""The page view's spelling menu against the hunspell command: for 200
words of the corpus DOCX bodies that `kelmo dump F spelling` finds
misspelt (and hunspell too), a tap on the word in a page view of "the
WORD here" selects it, and the menu it opens has as its items bound to
spellCorrectionChosen0, 1, ... the first seven suggestions of
`hunspell -d en_US -a` for the word, in order; a word hunspell has no
suggestion for gets the single "noReplacementsFound" item. Choosing item
k (word n's k is n mod the bound items) makes the text "the S here" for
hunspell's suggestion S of that rank, and leaves it as it was for
"noReplacementsFound"."""

import json
import os

import kelmo_check as kc

kc.need_programs("hunspell", package="hunspell")
if not os.path.exists("/usr/share/hunspell/en_US.dic"):
    kc.skip("the en_US dictionary is not installed (hunspell-en-us)")
WORDS = 200

kelmo, corpus = kc.kelmo(), kc.corpus()
tool = kc.test_program("kelmo_edit_scripts")
words = []
for path in [p for _, p in kc.files(corpus, "docx")][::3]:
    done = kc.run(kelmo, "dump", path, "spelling", text=True)
    for line in kc.lines(done.stdout) if done.returncode == 0 else []:
        fields = line.split(" ")
        if line.startswith(" ") or len(fields) < 4:
            continue
        word = fields[3]
        if word not in words and not any(c.isdigit() for c in word):
            words.append(word)
    if len(words) >= WORDS:
        break
words = words[:WORDS]
if len(words) < WORDS:
    kc.fail("only %d misspelt words in the corpus" % len(words))

# hunspell's pipe mode: one "^"-prefixed line per word, answered by a line
# per word it splits it into and an empty line; "& w n off: a, b" with
# suggestions, "# w off" without, "*", "+" or "-" for a word it knows.
answer = kc.run("hunspell", "-d", "en_US", "-a", stdin="".join("^%s\n" % w for w in words), text=True)
theirs = [block.split("\n") for block in "\n".join(kc.lines(answer.stdout)[1:]).split("\n\n")]
theirs = [[line for line in block if line] for block in theirs][:len(words)]
if len(theirs) != len(words):
    kc.fail("hunspell answered %d lines for %d words" % (len(theirs), len(words)))

ours = kc.run(tool, "guesses", *words, text=True)
if ours.returncode != 0:
    kc.fail("kelmo_edit_scripts guesses: status %d: %s" % (ours.returncode, ours.stderr[-300:]))
menus = [json.loads(line) for line in kc.lines(ours.stdout)]
if len(menus) != len(words):
    kc.fail("%d menus for %d words" % (len(menus), len(words)))

faults, compared = [], 0
for word, block, menu in zip(words, theirs, menus):
    # A word hunspell splits, or knows, is not one misspelling to compare.
    if len(block) != 1 or block[0][0] in "*+-":
        continue
    line = block[0]
    compared += 1
    suggestions = line.split(": ", 1)[1].split(", ") if line.startswith("&") else []
    if suggestions:
        want = [[s, "spellCorrectionChosen%d" % i] for i, s in enumerate(suggestions[:7])]
        got = [item for item in menu["items"] if item[1]]
    else:
        want = [["", "noReplacementsFound"]]
        got = [["", item[1]] for item in menu["items"]]
    if not menu["selected"]:
        faults.append("%r: the tap did not select the word" % word)
        continue
    if got != want:
        faults.append("%r: menu %r, hunspell %r" % (word, got, want))
        continue
    chosen = suggestions[menu["chosen"]] if suggestions else word
    text = menu["text"].rstrip("\r")
    if text != "the %s here" % chosen:
        faults.append("%r: item %d chosen, the text is %r, expected %r" % (
            word, menu["chosen"], text, "the %s here" % chosen))
for fault in faults[:30]:
    print(fault)
kc.compared(compared, "misspelt words", len(faults))
