#!/bin/sh
# BESSELI/J/K/Y, NORMDIST and ERFC-based values from kelmo eval against
# mpmath, and the base conversions against Python's int() and two's-complement
# masks.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import mpmath' 2>/dev/null || { echo "skipped: python3-mpmath is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/engineering_mpmath.py" "$KELMO"
