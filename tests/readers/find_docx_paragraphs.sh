#!/bin/sh
# kelmo find's occurrences in the paragraph texts python-docx extracts from
# the corpus's DOCX files equal Python's re.finditer(re.escape(term), text,
# re.IGNORECASE); a DOCX file itself is refused with one line and status 1
# and the DOCX file itself opens and is searched.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import docx' 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/find_docx_paragraphs.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
