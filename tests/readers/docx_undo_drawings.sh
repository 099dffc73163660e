#!/bin/sh
# Drawings taken out by a text deletion or by deleting the item, then put
# back by undo (and a paste undone and redone): python-docx and lxml find
# them in the saved package where they stood, with their look and text.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import docx, lxml" 2>/dev/null || { echo "skipped: python3-docx or python3-lxml is missing"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_undo_drawings.py" "$KELMO" "$OUT" "${KELMO_SHARED_DIR:-}"
