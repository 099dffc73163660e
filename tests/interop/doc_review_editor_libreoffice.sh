#!/bin/sh
# Review documents made by LibreOffice (two authors' insertions, deletions,
# and a format change, as DOCX and DOC), accepted and rejected
# whole by the document editor (DocumentReviewPeer in DocumentEditorTests),
# read back against LibreOffice's own accept and reject of the same files
# (doc_review_editor_libreoffice.py). Exits 77 (skipped) without soffice,
# python-docx, lxml or the test binary.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available || exit $?
"$PY" -c 'import lxml, docx' 2>/dev/null || { echo "SKIP: python3-lxml or python3-docx is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/DocumentEditorTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
TMPDIR="$WORK" "$PY" "$HERE/doc_review_editor_libreoffice.py" "$TESTS" "$WORK"
