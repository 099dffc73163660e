#!/bin/sh
# The rectangle kelmo convert writes as CSV against the CSV that gnumeric
# (ssconvert) and LibreOffice (tests/interop/libreoffice.py) write for the
# same built workbooks: empty fields inside the used area, empty rows between
# values, formatted blanks and texts that show nothing past the last value.
# Exits 77 (skipped) when neither program is installed; with only one,
# compares with that one.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
here=$(dirname "$0")
PYTHONPATH="$here/../readers" PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$here/csv_used_area_peers.py"
