#!/bin/sh
# The fills conditional formats give the openpyxl fixture's cells
# (tests/Spreadsheet/data/cf_openpyxl.json, which the engine's tests match),
# against the fills LibreOffice paints when it prints the fixture: the PDF
# is rasterised with pdftoppm and the colour at each cell's centre compared,
# colour scales within a small tolerance. Exits 77 (skipped) when soffice or
# pdftoppm is not installed.
set -eu
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available; exit 77; }
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is not installed"; exit 77; }
: "${KELMO_TEST_SOURCE_DIR:?KELMO_TEST_SOURCE_DIR must name the tests directory}"
exec /usr/bin/python3 "$here/cf_fills_libreoffice.py" "$KELMO_TEST_SOURCE_DIR/Spreadsheet/data"
