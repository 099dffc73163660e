#!/bin/sh
# The shape operations of kelmo edit against LibreOffice doing the same
# edits through its UNO API (python3-uno) on the same CSV; the two CSVs are
# compared as tables of values (trailing empty rows and columns dropped).
# Each case is operations (separated by "|"), then "=" when both must agree
# or "x REASON" when we differ on purpose. Exits 77 when soffice or
# python3-uno is absent (apt-get install libreoffice-calc python3-uno).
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

printf 'a,b,c,d\r\n1,2,3,4\r\n5,6,7,8\r\n9,10,11,12\r\n' >"$work/in.csv"
fail=0
while IFS=';' read -r operations verdict; do
    [ -n "$operations" ] || continue
    set --
    rest=$operations
    while [ -n "$rest" ]; do
        set -- "$@" "${rest%%|*}"
        case $rest in *'|'*) rest=${rest#*|} ;; *) rest= ;; esac
    done
    ours="$work/ours.csv"; theirs="$work/theirs.csv"
    kargs=""
    for op in "$@"; do kargs="$kargs -e '$op'"; done
    eval "\"\$KELMO\" edit \"\$work/in.csv\" -o \"\$ours\" $kargs"
    "$py" "$here/sheet_shape_libreoffice.py" "$port" "$work/in.csv" "$theirs" "$@"
    same=$("$py" - "$ours" "$theirs" <<'PY'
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
    =) [ "$same" = same ] || { echo "FAIL: $operations: ours and LibreOffice's differ"; fail=1; } ;;
    x*) [ "$same" = differ ] || echo "NOTE: $operations: now agrees (${verdict#x })" ;;
    esac
done <<'CASES'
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
set F1 =SUM(A2:A4)|set F2 =C3*2+$D$4|set F3 =A3|set F4 =SUM(A1:D2)|delete-rows 3 1;=
set F1 =SUM(A2:C2)|set G2 =C3*2+$D$4|set G3 =B4|insert-cols B 2;=
set F1 =SUM(A2:C2)|set G2 =C3*2+$D$4|set G3 =B4|delete-cols B 1;=
set F1 =A2+$B$2|copy-cells F1 G3;=
set F1 =A2+$B$2|set F2 =SUM(A1:A2)|move-cells A1:B2 C5;=
set F1 =SUM(B1:B4)|set F2 =B3|insert-cells B2:C2 down;=
merge A1:B2;x LibreOffice keeps the covered cells' values hidden; the model empties them
CASES
exit $fail
