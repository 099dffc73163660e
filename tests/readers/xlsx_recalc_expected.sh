#!/bin/sh
# kelmo convert --recalc --raw of the corpus formula workbook against the
# results both peer programs agree on (its expected.json); no peer runs.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_recalc_expected.py"
