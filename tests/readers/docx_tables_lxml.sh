#!/bin/sh
# kelmo dump FILE tree on every corpus DOCX not marked fuzzed gives the body's
# tables as an lxml reading of the main part finds them: per table its grid
# (or none when the rows span more or fewer columns than it has), per row
# its height rule and height, per cell its span, its vertical continuation,
# its width (twips, or a fraction for "pct"; read only beside a grid) and its
# conditional-format marks; per table its style and its look flags (the
# hexadecimal mask standing in for missing named flags).
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_tables_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
