#!/bin/sh
# BIFF5 workbooks written at test time by gnumeric (its Excel 5.0/95
# export) from corpus workbooks: kelmo reads every value the originals hold
# (xls_biff5_gnumeric.py says how). Exits 77 without ssconvert
# (apt-get install gnumeric), xlrd or the corpus.
set -eu
here=$(dirname "$0")
command -v ssconvert >/dev/null 2>&1 || { echo "SKIP: ssconvert (gnumeric) is not installed"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$here/xls_biff5_gnumeric.py"
