#!/bin/sh
# The engine's binary form of values, checked with Python's struct module:
# Python picks random values, our writer encodes them, struct decides what
# the bytes must be; Python also builds string and date forms (whole, cut
# short, hostile) for our reader. Exits 77 when /usr/bin/python3 is absent.
set -eu
PY=/usr/bin/python3
if [ ! -x "$PY" ]; then
    echo "skipped: /usr/bin/python3 is not installed"
    exit 77
fi
HERE=$(cd "$(dirname "$0")" && pwd)
TESTS="${KELMO_BINARY_DIR:-$HERE/../../build/test}/tests/BaseTests"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$HERE/binary_form.py" "$TESTS"
