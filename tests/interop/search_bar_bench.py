"""search_bar_bench.py KELMO WORK: see search_bar_bench.sh."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import menu_bench as mb  # noqa: E402

import docx  # noqa: E402

KELMO, WORK = sys.argv[1:3]
SOURCE = os.path.join(os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus"), "poi", "document", "endnotes.docx")
NEEDLE, REPLACEMENT = "the", "THE"
# Whole word as the bar tests it: no ASCII letter or digit either side.
WHOLE = re.compile(r"(?<![A-Za-z0-9])%s(?![A-Za-z0-9])" % NEEDLE)
problems = []


def texts(path):
    return [p.text for p in docx.Document(path).paragraphs]


def said(lines, word):
    return [line.split()[1:] for line in lines if line.split()[:1] == [word]]


source = texts(SOURCE)
hits = [(i, m.start()) for i, t in enumerate(source) for m in WHOLE.finditer(t)]
if len(hits) < 3:
    problems.append("the source has %d whole-word matches, too few to show anything" % len(hits))

# Where the controls are: the bar, the options table, the replace row.
probe = mb.Places(mb.run(KELMO, SOURCE, None, "search", []))
# A spot of the bar's own body: closes the options as any tap outside does.
aside = probe.pane(probe.points["button options"][0] - 40, probe.points["button options"][1])
places = mb.Places(mb.run(KELMO, SOURCE, os.path.join(WORK, "probe.docx"), "search", [probe.tap("button options"), "wait 0.3", aside, "wait 0.3",
                                                           probe.tap("button toggle"), "wait 0.5"]))
low = probe.bar
if not places.options or places.bar == low:
    sys.exit("FAIL: the options table or the replace row never said where it is: %s %s" % (places.options, places.bar))
ox, oy, ow, oh = places.options
# The table: a 30-point header a section, 44-point rows (2, then 4).
case_sensitive = probe.pane(ox + ow // 2, oy + 30 + 44 + 22, low)
whole_word = probe.pane(ox + ow // 2, oy + 30 * 2 + 44 * 5 + 22, low)
high = places.bar

typing = ["type t", "wait 0.3", "type h", "wait 0.3", "type e", "wait 0.6", "key Control+s", "wait 0.2"]
nexts = [probe.tap("button next", low)] * 3
options = [probe.tap("button options", low), "wait 0.3", case_sensitive, "wait 0.3", whole_word, "wait 0.3", aside,
           "wait 0.3"]
# Round the whole-word matches once, back to the first.
walk = [probe.tap("button next", low)] * len(hits)
replace = [probe.tap("button toggle", low), "wait 0.5", places.tap("field replace", high), "type " + REPLACEMENT,
           places.tap("button replace", high), places.tap("button replace-all", high)]
saved = os.path.join(WORK, "replaced.docx")
undone = os.path.join(WORK, "undone.docx")
steps = typing + nexts + options + walk + replace
lines = mb.run(KELMO, SOURCE, saved, "search", steps + ["key Control+s"])
again = mb.run(KELMO, SOURCE, undone, "search", steps + ["key Control+z", "key Control+s"])

# One begin-search, 0.7 s after the last key: not yet at 0.6 s (the save
# said first), said by 0.8 s.
begins = [n for n, line in enumerate(lines) if line == "begin-search"]
first_save = lines.index("saved") if "saved" in lines else -1
if len(begins) != 1 or first_save < 0 or begins[0] < first_save:
    problems.append("begin-search at lines %s, the save at %d: want one, after the save" % (begins, first_save))
matches = said(lines, "match")
found = said(lines, "found")
listed = subprocess.run([KELMO, "find", SOURCE, NEEDLE], capture_output=True, text=True,
                        env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout.split("\n")
listed = [tuple(int(w) for w in line.split("\t")[:2]) for line in listed if line.strip()]
if len(matches) < 4 or len(listed) < 4:
    problems.append("too few matches: the bar %s, kelmo find %s" % (matches[:4], listed[:4]))
else:
    # The first match, then Next three times: the engine's fourth.
    fourth = (int(matches[3][3]), int(matches[3][4]))
    if fourth != listed[3] or matches[3][0] != "3":
        problems.append("Next x3 selects %s (index %s), kelmo find lists %s" % (fourth, matches[3][0], listed[3]))
# The options: the last search's count is the whole-word, case-sensitive
# matches, and walking them visits each one's paragraph as re does.
if not found or int(found[-1][0]) != len(hits):
    problems.append("with the options the bar finds %s, re finds %d" % (found[-1:] if found else None, len(hits)))
# The options' search shows the first, Next the rest, and past the last
# the first again (which Replace then replaces).
walked = [int(m[3]) for m in matches[4 + 1:4 + 2 + len(hits)]]
if walked != [p for p, _ in hits + hits[:1]]:
    problems.append("the walk visits paragraphs %s, re's matches are in %s" % (walked, [p for p, _ in hits]))
replaced = said(lines, "replaced")
if [r[0] for r in replaced] != ["1", str(len(hits) - 1)]:
    problems.append("Replace and Replace All replaced %s, want 1 and %d" % (replaced, len(hits) - 1))

want = [WHOLE.sub(REPLACEMENT, t) for t in source]
got = texts(saved)
if got != want:
    bad = [i for i, (a, b) in enumerate(zip(got, want)) if a != b]
    problems.append("after Replace All %d paragraphs, %d differ from re's replacement: %s" % (
        len(got), len(bad), [(got[i], want[i]) for i in bad[:2]]))
# One Control+Z takes back the whole Replace All: only the single Replace
# (the first match) is left.
first = hits[0] if hits else (0, 0)
want_undone = list(source)
if hits:
    t = source[first[0]]
    want_undone[first[0]] = t[:first[1]] + REPLACEMENT + t[first[1] + len(NEEDLE):]
if texts(undone) != want_undone:
    problems.append("after one Control+Z: %s" % [(a, b) for a, b in zip(texts(undone), want_undone) if a != b][:2])
for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("ok: %d whole-word matches found, walked, replaced and taken back" % len(hits))
