#!/bin/sh
# Pictures and floating items copied and pasted by kelmo edit, in the same
# document and into another one through the clipboard file, floating items
# placed by percentage and alignment with shape text, and an anchor moved to
# another paragraph: python-docx and lxml read the saved packages.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import docx, lxml" 2>/dev/null || { echo "skipped: python3-docx or python3-lxml is missing"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_paste_drawings.py" "$KELMO" "$OUT"
