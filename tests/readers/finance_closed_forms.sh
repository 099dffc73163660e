#!/bin/sh
# PMT, PV, FV and NPER from kelmo eval against Python's closed forms (expm1
# and log1p near a zero rate) on random tuples, and IRR and XIRR roots
# checked by evaluating NPV and XNPV at them in decimal arithmetic.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/finance_closed_forms.py" "$KELMO"
