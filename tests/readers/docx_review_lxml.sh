#!/bin/sh
# kelmo text --json gives, for every DOCX of the corpus, the
# "tracked_changes" and "comments" lxml reads: per kind and author the text
# of the body's insertions (w:t) and deletions (w:delText) in document
# order; each comment of the body with its author, its text (paragraphs
# joined by U+2028) and the text its range covers.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_review_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
