#!/bin/sh
# UTF8Helper::IsUTF8 against Python's strict UTF-8 decoder on random bytes
# and on every corpus file. They must agree except on the sequences the
# helper knowingly accepts (overlong forms, surrogates, values above
# U+10FFFF, 5- and 6-byte forms) and on NUL, which the helper refuses.
# Exits 77 when /usr/bin/python3 is absent.
set -eu
PY=/usr/bin/python3
if [ ! -x "$PY" ]; then
    echo "skipped: /usr/bin/python3 is not installed"
    exit 77
fi
HERE=$(cd "$(dirname "$0")" && pwd)
TESTS="${KELMO_BINARY_DIR:-$HERE/../../build/test}/tests/BaseTests"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$HERE/utf8_detection.py" "$TESTS"
