#!/bin/sh
# kelmo edit's float-set adj=... sets a floating shape's adjust values
# through the model: lxml finds them on the saved v:shape in the preset's
# order, an empty entry keeping the shape type's value; more values than
# the preset has, or one that is not a whole number, fail the run.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_float_adjust_lxml.py" "$KELMO" "$OUT"
