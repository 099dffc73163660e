#!/bin/sh
# The plain-text view's formatting commands, applied headless to a Debian
# text and converted to DOCX by the model (PlainTextFormatting in
# PlainTextEditorTests, which reads it with python-docx and keeps it
# here), read by LibreOffice: the same paragraphs, and in its ODT export the
# same weight, style, underline and colour on those spans
# (plaintext_format_libreoffice.py). Exits 77 (skipped) without soffice,
# lxml or the test binary.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or python3-lxml is missing"; exit 77; }
[ -r /usr/share/common-licenses/GPL-3 ] || { echo "SKIP: /usr/share/common-licenses/GPL-3 is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/PlainTextEditorTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
KELMO_PTFMT_DOCX_DIR="$WORK" "$TESTS" \
  --gtest_filter='PlainTextFormatting.TheConvertedDOCXCarriesEveryCommandAsPythonDocxReadsIt' >"$WORK/gtest.log" 2>&1 \
  || { cat "$WORK/gtest.log"; echo "FAIL: the formatting test failed"; exit 1; }
[ -f "$WORK/formatted.docx" ] || { echo "FAIL: the test kept no DOCX"; exit 1; }
"$PY" "$HERE/plaintext_format_libreoffice.py" "$WORK/formatted.docx" "$WORK"
