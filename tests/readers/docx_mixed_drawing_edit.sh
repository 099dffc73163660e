#!/bin/sh
# Text and drawing operations mixed in one kelmo edit run: python-docx finds
# the inline pictures with their sizes between the right texts, and the
# floating item set and deleted by number is the one meant.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import docx" 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_mixed_drawing_edit.py" "$KELMO" "$OUT"
