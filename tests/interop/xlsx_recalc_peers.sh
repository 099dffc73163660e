#!/bin/sh
# Recalculated values of every corpus XLSX with formulas that all three
# open, kelmo against gnumeric and LibreOffice (xlsx_recalc_peers.py says
# how). Exits 77 without soffice or ssconvert (apt-get install
# libreoffice-calc gnumeric).
set -eu
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available; exit 77; }
command -v ssconvert >/dev/null 2>&1 || { echo "SKIP: ssconvert (gnumeric) is not installed"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
kelmo="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/xlsx_recalc_peers.py" "$kelmo" "$work"
