#!/bin/sh
# AVERAGE, MEDIAN, MODE, STDEV, STDEVP, VAR and VARP from kelmo eval against
# Python's statistics module on random samples.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/stats_python.py" "$KELMO"
