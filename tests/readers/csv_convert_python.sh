#!/bin/sh
# kelmo convert IN.csv OUT.csv against Python's csv module: random sheets of
# text fields with commas, quotes, CR, LF, CR LF, non-ASCII characters and
# empty fields, written by Python (minimal or full quoting, CR LF or LF, with
# or without a byte-order mark), converted by kelmo and read back by Python,
# give the same cells (rows padded to the widest, trailing empty rows
# dropped, as a sheet holds them).
set -eu
PY=/usr/bin/python3
if [ ! -x "$PY" ]; then
    echo "skipped: /usr/bin/python3 is missing"
    exit 77
fi
KELMO="${KELMO:?KELMO not set}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/csv_convert_python.py" "$KELMO" "$tmp"
