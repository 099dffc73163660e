#!/bin/sh
# kelmo dump FILE tree lists, for every DOCX of the corpus, the tracked
# changes lxml finds around runs in the main part's body (insertions and
# moves to as inserted, deletions and moves from as deleted), each with its
# number, author and date; and the note and comment references of the body
# in text order, each note with its kind, numbers and the text of its note
# (read through the main part's relationship to its notes part), each
# comment with its id and, from the comments part, its author, date and text.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_revisions_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
