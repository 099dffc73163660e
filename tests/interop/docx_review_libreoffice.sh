#!/bin/sh
# The DOCX LibreOffice makes from the corpus's gen-docx-lo.doc: kelmo text
# --json gives the "tracked_changes" and "comments" (type or author, text,
# anchor) of its expected JSON; kelmo text --original gives the tracked
# paragraph's original text, and kelmo text its final text.
# Exits 77 (skipped) without soffice.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
source="$KELMO_SHARED_DIR/corpus/generated/gen-docx-lo.doc"
[ -f "$source" ] || { echo "SKIP: corpus is missing"; exit 77; }
kelmo="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$PY" "$HERE/libreoffice.py" convert --to docx --outdir "$work" "$source"
docx="$work/gen-docx-lo.docx"
"$kelmo" text --json "$docx" >"$work/text.json"
"$kelmo" text --original "$docx" >"$work/original.txt"

PYTHONDONTWRITEBYTECODE=1 "$PY" - "$source.expected.json" "$work" <<'PYEOF'
import json, os, sys
expected = json.load(open(sys.argv[1], encoding="utf-8"))
work = sys.argv[2]
got = json.load(open(os.path.join(work, "text.json"), encoding="utf-8"))
failures = []
want_changes = [(c["type"], c["author"], c["text"]) for c in expected["tracked_changes"]]
got_changes = [(c["type"], c["author"], c["text"]) for c in got["tracked_changes"]]
if sorted(got_changes) != sorted(want_changes):
    failures.append("changes: kelmo %s, expected %s" % (got_changes, want_changes))
want_comments = [(c["author"], c["text"], c["anchor_text"]) for c in expected["comments"]]
got_comments = [(c["author"], c["text"], c["anchor_text"]) for c in got["comments"]]
if sorted(got_comments) != sorted(want_comments):
    failures.append("comments: kelmo %s, expected %s" % (got_comments, want_comments))
tracked = [p for p in expected["paragraphs"] if "text_original" in p]
original = open(os.path.join(work, "original.txt"), encoding="utf-8").read().split("\n")
for p in tracked:
    if p["text_original"] not in original:
        failures.append("original view lacks %r" % p["text_original"])
    if p["text"] not in got["paragraphs"]:
        failures.append("final text lacks %r" % p["text"])
for failure in failures:
    print("FAIL:", failure)
compared = len(want_changes) + len(want_comments) + 2 * len(tracked)
print("compared %d tracked changes, comments and tracked paragraph views" % compared)
sys.exit(1 if failures or not compared else 0)
PYEOF
