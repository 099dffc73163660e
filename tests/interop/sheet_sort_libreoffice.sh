#!/bin/sh
# kelmo edit's sort against LibreOffice sorting the same CSV through its UNO
# API (python3-uno); the two CSVs are compared as tables of values. Each
# case is one sort, then "=" when both must agree or "x REASON" when we
# differ on purpose. Exits 77 when soffice or python3-uno is absent
# (apt-get install libreoffice-calc python3-uno).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available --uno >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available --uno; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A mixed column (numbers, texts, logicals, errors, blanks) tagged by row,
# and a block with ties in its first key.
printf '3,r1,b,2\r\n1,r2,a,9\r\napple,r3,b,1\r\nTRUE,r4,a,3\r\n#N/A,r5,b,2\r\n,r6,c,0\r\nBanana,r7,a,3\r\n2.5,r8,c,1\r\n' \
    >"$work/in.csv"
cat >"$work/cases.txt" <<'CASES'
sort A1:D8 C D;=
sort A1:D8 C D desc;=
sort A1:D8 B desc;=
sort A1:D8 A;x the model orders numbers, texts, logical values, then errors; an empty CSV field is an empty text, after the texts
sort A1:D8 A desc;x descending reverses the type order, and empty texts come first among the texts
CASES
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/sheet_sort_libreoffice.py" "$KELMO" "$work/in.csv" "$work/cases.txt" "$work"
