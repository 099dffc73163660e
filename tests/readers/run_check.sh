#!/bin/sh
# Runs one reader check: run_check.sh NAME.py. Every check goes through here,
# so each finds kelmo_check (and the other shared modules) the same way.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
HERE=$(cd "$(dirname "$0")" && pwd)
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$HERE${PYTHONPATH:+:$PYTHONPATH}"
exec "$PY" "$HERE/$1"
