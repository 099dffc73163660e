#!/bin/sh
# The fills conditional formats give the openpyxl fixture's cells
# (tests/Spreadsheet/data/cf_openpyxl.json, which the engine's tests match),
# against the fills LibreOffice paints when it prints the fixture: the PDF
# is rasterised with pdftoppm and the colour at each cell's centre compared,
# colour scales within a small tolerance. Exits 77 (skipped) when soffice or
# pdftoppm is not installed.
set -eu
if ! command -v soffice >/dev/null 2>&1 || ! command -v pdftoppm >/dev/null 2>&1; then
    echo "SKIP: soffice (libreoffice-calc) or pdftoppm (poppler-utils) is not installed"
    exit 77
fi
: "${KELMO_TEST_SOURCE_DIR:?KELMO_TEST_SOURCE_DIR must name the tests directory}"
exec /usr/bin/python3 "$(dirname "$0")/cf_fills_libreoffice.py" "$KELMO_TEST_SOURCE_DIR/Spreadsheet/data"
