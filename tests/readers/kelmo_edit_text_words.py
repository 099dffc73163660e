# kelmo-check
"""The same TEXT gives the same text in a DOCX paragraph, a slide's notes, a
slide paragraph (on a corpus deck, where the corpus is present) and an XLSX
cell, through kelmo edit and kelmo text --json; a break a place cannot hold,
a bad escape or a half surrogate pair is refused there with one line, status
1 and nothing written."""

import json, os

import kelmo_check as kc

kelmo, corpus = kc.kelmo(), kc.corpus_dir()
# A deck whose first paragraph takes text at its start.
DECK = os.path.join(corpus, "poi/slideshow/45541_Footer.pptx")
REFUSED = None

# TEXT as typed, then what each place reads back: a DOCX document's
# paragraphs, a slide's notes paragraphs, the start of a slide paragraph,
# an XLSX cell; REFUSED where the place cannot hold it.
CASES = [
    ("colour", ["colour"], ["colour"], "colour", "colour"),
    ('"two words"', ["two words"], ["two words"], "two words", "two words"),
    ('"tab\\there"', ["tab\there"], ["tab\there"], "tab\there", "tab\there"),
    ('"say \\"hi\\" \\\\ back"', ['say "hi" \\ back'], ['say "hi" \\ back'], 'say "hi" \\ back',
     'say "hi" \\ back'),
    ('"caf\\u00e9 \\uD83D\\uDE00"', ["caf\u00e9 \U0001F600"], ["caf\u00e9 \U0001F600"], "caf\u00e9 \U0001F600",
     "caf\u00e9 \U0001F600"),
    # A bare word takes no escapes.
    ("a\\nb", ["a\\nb"], ["a\\nb"], "a\\nb", "a\\nb"),
    # A line break: the DOCX edit path writes none yet.
    ('"a\\nb"', REFUSED, ["a\nb"], "a\nb", "a\nb"),
    # A new paragraph: a cell holds none; a slide paragraph's edit keeps to
    # that paragraph, where it is a line break.
    ('"a\\rb"', ["a", "b"], ["a", "b"], "a\nb", REFUSED),
    ('"a\\pb"', ["a", "b"], ["a", "b"], "a\nb", REFUSED),
    ('"a\\qb"', REFUSED, REFUSED, REFUSED, REFUSED),
    ('"\\uD83D"', REFUSED, REFUSED, REFUSED, REFUSED),
    ('"\\u001b[31m"', REFUSED, REFUSED, REFUSED, REFUSED),
    ('"open', REFUSED, REFUSED, REFUSED, REFUSED),
]

failures = []
tmp = kc.scratch_dir()
deck_here = os.path.isfile(DECK)
if not deck_here:
    print("note: %s is missing: slide paragraphs are not checked" % DECK)

# Every edit in one batch, then every read of what they wrote in another.
# Each check: (what, TEXT, edit arguments, OUT, how to read its text, expected).
checks = []
for n, (text, document, notes, paragraph, cell) in enumerate(CASES):
    checks.append(("docx", text, ["edit", "--new", "docx", "-e", "insert 0:0 " + text], "%d.docx" % n,
                   lambda j: j["paragraphs"], document))
    checks.append(("notes", text, ["edit", "--new", "pptx", "-e", "notes 1 " + text], "%d.pptx" % n,
                   lambda j: j["slides"][0]["notes"], notes))
    if deck_here:
        # The paragraph starts with the text, then what it held.
        checks.append(("slide", text, ["edit", DECK, "-e", "insert 0:0 " + text], "%d-deck.pptx" % n,
                       lambda j: j["slides"][0]["shapes"][0]["paragraphs"][0].split("Removing")[0], paragraph))
    checks.append(("cell", text, ["edit", "--new", "xlsx", "-e", "set A1 " + text], "%d.xlsx" % n,
                   lambda j: j["sheets"][0]["rows"][0][0], cell))
edits = kc.batch(kelmo, [args + ["-o", os.path.join(tmp, out)] for _, _, args, out, _, _ in checks])
written = [c for c, p in zip(checks, edits) if p.returncode == 0]
reads = kc.batch(kelmo, [["text", "--json", os.path.join(tmp, c[3])] for c in written])
shown = {c[3]: r for c, r in zip(written, reads)}
reasons = set()
for (what, text, args, out, read, expected), p in zip(checks, edits):
    where = "%s %s" % (what, text)
    if p.returncode == 1:
        lines = p.stderr.decode(errors="replace").splitlines()
        if len(lines) != 1:
            failures.append("%s: the refusal is not one line: %r" % (where, lines))
        if os.path.exists(os.path.join(tmp, out)):
            failures.append("%s: a refused edit wrote OUT" % where)
        if expected is not REFUSED:
            failures.append("%s: refused: %s" % (where, lines))
        if text == '"a\\qb"':
            reasons.add(lines[-1].split("': ", 1)[-1] if lines else "")
        continue
    if p.returncode != 0:
        failures.append("%s: status %d %s" % (where, p.returncode, p.stderr[-300:]))
        continue
    r = shown[out]
    got = read(json.loads(r.stdout)) if r.returncode == 0 else "(text --json status %d)" % r.returncode
    if got != expected:
        failures.append("%s: %r, not %r" % (where, got, expected))
# The same malformed TEXT gets the same reason in every format.
if len(reasons) != 1:
    failures.append("a bad escape is refused for different reasons: %r" % sorted(reasons))

for failure in failures:
    print("FAIL:", failure)
kc.compared(len(checks), "edits and reads", faults=len(failures))
