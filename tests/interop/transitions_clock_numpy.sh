#!/bin/sh
# The clock transition's sweep at 0.25, 0.5 and 0.75 of its run against a
# numpy sector reference (tests/interop/transitions_clock_numpy.py). Exits
# 77 (skipped) when numpy or PIL is missing.
set -eu
PY=/usr/bin/python3
"$PY" -c "import numpy, PIL" 2>/dev/null || { echo "SKIP: numpy or PIL is missing"; exit 77; }
OUT=$(mktemp -d)
status=0
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/transitions_clock_numpy.py" "$KELMO" "$OUT" || status=$?
rm -rf "$OUT"
exit $status
