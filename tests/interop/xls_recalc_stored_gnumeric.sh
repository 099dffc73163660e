#!/bin/sh
# Every Formula record of the corpus's XLS workbooks reaches the model as a
# formula, and the ones their original producer made recalculated by kelmo and by gnumeric
# against the results the producer stored (xls_recalc_stored_gnumeric.py says
# how). Exits 77 without ssconvert (apt-get install gnumeric).
set -eu
here=$(dirname "$0")
command -v ssconvert >/dev/null 2>&1 || { echo "SKIP: ssconvert (gnumeric) is not installed"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$here/xls_recalc_stored_gnumeric.py"
