#!/bin/sh
# kelmo edit's sort against LibreOffice sorting the same CSV through its UNO
# API (python3-uno); the two CSVs are compared as tables of values. Each
# case is one sort, then "=" when both must agree or "x REASON" when we
# differ on purpose. Exits 77 when soffice or python3-uno is absent
# (apt-get install libreoffice-calc python3-uno).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
py=/usr/bin/python3
if ! command -v soffice >/dev/null 2>&1; then
    echo "SKIP: soffice (libreoffice-calc) is not installed"
    exit 77
fi
if ! "$py" -c 'import uno' 2>/dev/null; then
    echo "SKIP: python3-uno is not installed"
    exit 77
fi
here=$(dirname "$0")
work=$(mktemp -d)
port=$((20000 + $$ % 20000))
soffice --headless --invisible --norestore "-env:UserInstallation=file://$work/profile" \
    "--accept=socket,host=localhost,port=$port;urp;" >/dev/null 2>&1 &
office=$!
trap 'kill $office 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 60); do
    "$py" -c "import uno; r = uno.getComponentContext().ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', uno.getComponentContext()); r.resolve('uno:socket,host=localhost,port=$port;urp;StarOffice.ComponentContext')" 2>/dev/null && break
    sleep 1
done

# A mixed column (numbers, texts, logicals, errors, blanks) tagged by row,
# and a block with ties in its first key.
printf '3,r1,b,2\r\n1,r2,a,9\r\napple,r3,b,1\r\nTRUE,r4,a,3\r\n#N/A,r5,b,2\r\n,r6,c,0\r\nBanana,r7,a,3\r\n2.5,r8,c,1\r\n' \
    >"$work/in.csv"
fail=0
while IFS=';' read -r operation verdict; do
    [ -n "$operation" ] || continue
    "$KELMO" edit "$work/in.csv" -o "$work/ours.csv" -e "$operation"
    "$py" "$here/sheet_sort_libreoffice.py" "$port" "$work/in.csv" "$work/theirs.csv" "$operation"
    same=$("$py" - "$work/ours.csv" "$work/theirs.csv" <<'PY'
import csv, sys
def table(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = [list(r) for r in csv.reader(f)]
    for r in rows:
        while r and r[-1] == "":
            r.pop()
    while rows and not rows[-1]:
        rows.pop()
    return rows
print("same" if table(sys.argv[1]) == table(sys.argv[2]) else "differ")
PY
)
    case $verdict in
    =) [ "$same" = same ] || { echo "FAIL: $operation: ours and LibreOffice's differ"; fail=1; } ;;
    x*) [ "$same" = differ ] || echo "NOTE: $operation: now agrees (${verdict#x })" ;;
    esac
done <<'CASES'
sort A1:D8 C D;=
sort A1:D8 C D desc;=
sort A1:D8 B desc;=
sort A1:D8 A;x the model orders numbers, texts, logical values, then errors; an empty CSV field is an empty text, after the texts
sort A1:D8 A desc;x descending reverses the type order, and empty texts come first among the texts
CASES
exit $fail
