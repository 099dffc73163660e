#!/bin/sh
# The shape operations of kelmo edit against LibreOffice doing the same
# edits through its UNO API (python3-uno) on the same CSV; the two CSVs are
# compared as tables of values (trailing empty rows and columns dropped).
# Each case is operations (separated by "|"), then "=" when both must agree
# or "x REASON" when we differ on purpose. Exits 77 when soffice or
# python3-uno is absent (apt-get install libreoffice-calc python3-uno).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available --uno >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available --uno; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'a,b,c,d\r\n1,2,3,4\r\n5,6,7,8\r\n9,10,11,12\r\n' >"$work/in.csv"
cat >"$work/cases.txt" <<'CASES'
insert-rows 2 2;=
delete-rows 2 2;=
insert-cols B 1;=
delete-cols A 2;=
insert-cells B2:C2 down;=
insert-cells B2:B3 right;=
copy-cells A1:B2 B2;=
copy-cells A1:B2 D5;=
move-cells A1:B2 C3;=
fill A1 B2:C3;=
insert-rows 2 1|delete-cols B 1|move-cells A1:A2 D1;=
set F1 =SUM(A2:A4)|set F2 =C3*2+$D$4|set F3 =SUM(2:3)|set F4 =SUM(B:B)|insert-rows 3 2;=
set F1 =SUM(A2:A4)|set F2 =C3*2+$D$4|set F3 =A3|set F4 =SUM(A1:D2)|delete-rows 3 1;x a formula whose referenced cell was deleted gives #REF!; LibreOffice shows #VALUE! for C3*2 once row 3 is gone
set F1 =SUM(A2:C2)|set G2 =C3*2+$D$4|set G3 =B4|insert-cols B 2;=
set F1 =SUM(A2:C2)|set G2 =C3*2+$D$4|set G3 =B4|delete-cols B 1;=
set F1 =A2+$B$2|copy-cells F1 G3;=
set F1 =A2+$B$2|set F2 =SUM(A1:A2)|move-cells A1:B2 C5;=
set F1 =SUM(B1:B4)|set F2 =B3|insert-cells B2:C2 down;=
merge A1:B2;x LibreOffice keeps the covered cells' values hidden; the model empties them
CASES
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/sheet_shape_libreoffice.py" "$KELMO" "$work/in.csv" "$work/cases.txt" "$work"
