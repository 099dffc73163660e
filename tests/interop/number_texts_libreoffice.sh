#!/bin/sh
# List number texts against LibreOffice: a test-made DOCX holds one list per
# w:numFmt (decimal, decimalZero, letters, roman, chicago,
# decimalEnclosedCircle, decimalFullWidth, hex) and start value (up to
# 5,000), three items each; soffice exports it as UTF-8 text, which writes
# each label before a tab. Every label must equal kelmo's text for that
# format and number (kelmo dump --new docx number TYPE N...); each
# difference is listed. Exits 77 (skipped) without soffice.
set -eu
/usr/bin/python3 "$(dirname "$0")/libreoffice.py" available >/dev/null || { /usr/bin/python3 "$(dirname "$0")/libreoffice.py" available; exit 77; }
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
[ -n "${KELMO:-}" ] || { echo "SKIP: KELMO is not set"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/number_texts_libreoffice.py" "$KELMO" "$work"
