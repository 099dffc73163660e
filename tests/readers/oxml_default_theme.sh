#!/bin/sh
# The default theme as lxml and xmllint read it, against a reference built
# from its table, and swapped into corpus workbooks that openpyxl opens.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml, openpyxl" 2>/dev/null || { echo "skipped: python3-lxml or python3-openpyxl is missing"; exit 77; }
command -v xmllint >/dev/null 2>&1 || { echo "skipped: xmllint is missing"; exit 77; }
: "${KELMO_BINARY_DIR:?KELMO_BINARY_DIR must name the build directory}"
TOOL="$KELMO_BINARY_DIR/tests/kelmo_default_theme"
[ -x "$TOOL" ] || { echo "FAIL: $TOOL is not built"; exit 1; }
HERE=$(dirname "$0")
exec "$PY" "$HERE/oxml_default_theme.py" "$TOOL" "${KELMO_SHARED_DIR:-}/corpus"
