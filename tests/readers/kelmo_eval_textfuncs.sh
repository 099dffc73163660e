#!/bin/sh
# kelmo eval and kelmo convert over the text, date and time, rounding and
# information functions: displayed values in both date systems, and a lone
# surrogate made by CHAR reaching standard output, the JSON text and a CSV
# file as U+FFFD.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-textfuncs-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0

check() {
    expected=$1
    shift
    got=$("$KELMO" eval "$@")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: kelmo eval $*: printed '$got', expected '$expected'"
        fail=1
    fi
}

check 1904 --1904 '=YEAR(1)'
check 1900 '=YEAR(1)'
check 1900 --1904 '=YEAR(0)'
check 42369 --1904 '=N(DATE(2020,1,1))'
check 2020 --1904 '=YEAR(DATE(2020,1,1))'
check 29 '=DAY(60)'
check 'a+b+c' '=SUBSTITUTE("a-b-c","-","+")'
check 1200 '=ROUND(1234.5,-2)'
check '1,234.57' '=FIXED(1234.567)'
check '#VALUE!' '=REPT("ab",1E9)'
check 2 -c A1='😀' '=LEN(A1)'
check 10000000001 '=CEILING(10000000000.5,1)'
check TRUE -c A1==1/0 '=ISERROR(A1)'

# A lone surrogate is U+FFFD (EF BF BD) wherever text leaves as UTF-8.
"$KELMO" eval '=CHAR(55296)' >"$tmp/eval.txt"
printf '\357\277\275\n' >"$tmp/want.txt"
cmp -s "$tmp/eval.txt" "$tmp/want.txt" || { echo "FAIL: CHAR(55296) printed $(od -An -tx1 "$tmp/eval.txt")"; fail=1; }
"$KELMO" eval --json '=CHAR(55296)&"x"' >"$tmp/eval.json"
/usr/bin/python3 - "$tmp/eval.json" <<'PYTHON' || fail=1
import json, sys
value = json.load(open(sys.argv[1], encoding="utf-8"))
if value.get("kind") != "text" or value.get("value") != "\ufffdx":
    print(f"FAIL: --json CHAR(55296): {value}")
    sys.exit(1)
PYTHON
printf '=CHAR(55296)&"y"\r\n=CODE(CHAR(55296))\r\n' >"$tmp/in.csv"
"$KELMO" convert "$tmp/in.csv" "$tmp/out.csv"
/usr/bin/python3 - "$tmp/out.csv" <<'PYTHON' || fail=1
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
if [r[0] for r in rows[:2]] != ["\ufffdy", "55296"]:
    print(f"FAIL: CSV of CHAR(55296): {rows}")
    sys.exit(1)
PYTHON
[ "$fail" = 0 ] || exit 1
echo "kelmo eval and convert compute the text, date and rounding functions"
