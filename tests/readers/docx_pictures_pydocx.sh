#!/bin/sh
# Pictures and shapes kelmo edit adds to the corpus's DOCX documents and to
# new ones: python-docx sees each new inline picture with the size written
# and a media part that resolves to the picture's bytes, the media are
# stored as they are, and every drawing id in the file is unique.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import docx" 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_pictures_pydocx.py" "$KELMO" "${KELMO_SHARED_DIR:-}/corpus" "$OUT"
