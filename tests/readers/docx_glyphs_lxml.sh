#!/bin/sh
# kelmo dump FILE glyphs on every corpus DOCX not marked fuzzed agrees, line
# by line, with an independent xml.etree counter of the same glyph table;
# the text of body and cell paragraphs whose runs all stand directly in the
# paragraph equals python-docx's paragraph.text with U+FFFC left out.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "skipped: python3-docx or python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_glyphs_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
