#!/bin/sh
# kelmo edit's shape operations on a small CSV workbook: each case is the
# operations (separated by "|") and the CSV expected (rows separated by "|",
# each ended by CR LF), or "status 1" when an operation is refused (OUT
# untouched, one line on stderr). Then --dump cells marks merged and covered
# cells, which CSV cannot carry.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-shape-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

printf 'a,b,c\r\n1,2,3\r\n4,5,6\r\n' >"$tmp/in.csv"
while IFS=';' read -r operations expected; do
    [ -n "$operations" ] || continue
    set -- "$tmp/in.csv"
    rest=$operations
    while [ -n "$rest" ]; do
        set -- "$@" -e "${rest%%|*}"
        case $rest in *'|'*) rest=${rest#*|} ;; *) rest= ;; esac
    done
    printf 'old\n' >"$tmp/out.csv"
    set +e
    "$KELMO" edit "$@" -o "$tmp/out.csv" >/dev/null 2>"$tmp/err"
    s=$?
    set -e
    if [ "$expected" = "status 1" ]; then
        [ "$s" = 1 ] || bad "edit $operations: status $s, expected 1"
        [ "$(cat "$tmp/out.csv")" = old ] || bad "edit $operations: OUT was changed"
        [ "$(wc -l <"$tmp/err")" = 1 ] || bad "edit $operations: stderr: $(cat "$tmp/err")"
        continue
    fi
    [ "$s" = 0 ] || { bad "edit $operations: status $s: $(cat "$tmp/err")"; continue; }
    if [ -n "$expected" ]; then
        printf '%s|' "$expected" | tr '|' '\n' | sed 's/$/\r/' >"$tmp/want.csv"
    else
        : >"$tmp/want.csv"
    fi
    cmp -s "$tmp/out.csv" "$tmp/want.csv" || bad "edit $operations: got $(tr '\r\n' ' |' <"$tmp/out.csv")"
done <<'CASES'
insert-rows 2 1;"a","b","c"|,,|"1","2","3"|"4","5","6"
insert-rows 2 1|delete-rows 2 1;"a","b","c"|"1","2","3"|"4","5","6"
delete-rows 1 2;"4","5","6"
insert-cols B 1;"a",,"b","c"|"1",,"2","3"|"4",,"5","6"
delete-cols A 2;"c"|"3"|"6"
insert-cells B1:B1 down;"a",,"c"|"1","b","3"|"4","2","6"|,"5",
insert-cells A2:A2 right;"a","b","c",|,"1","2","3"|"4","5","6",
copy-cells A1:B1 B3;"a","b","c"|"1","2","3"|"4","a","b"
copy-cells A1:B2 B2;"a","b","c"|"1","a","b"|"4","1","2"
move-cells A1:A2 C3;,"b","c"|,"2","3"|"4","5","a"|,,"1"
fill A1 B2:C3;"a","b","c"|"1","a","a"|"4","a","a"
fill C3 A1:C1;"6","6","6"|"1","2","3"|"4","5","6"
merge A1:B2;"a",,"c"|,,"3"|"4","5","6"
merge A1:B1|unmerge A1;"a",,"c"|"1","2","3"|"4","5","6"
insert-rows 1048576 5;"a","b","c"|"1","2","3"|"4","5","6"
insert-cols XFD 16384;"a","b","c"|"1","2","3"|"4","5","6"
delete-rows 1 2147483647;
delete-cols B 2147483647;"a"|"1"|"4"
add-sheet S2|set S2!A1 x|copy-cells S2!A1 B1|move-cells S2!A1 C3;"a","x","c"|"1","2","3"|"4","5","x"
insert-rows 0 1;status 1
insert-rows 2 0;status 1
insert-cols 3 1;status 1
insert-cells A1 sideways;status 1
copy-cells A1 B2:C3;status 1
fill A1:B1 C1;status 1
merge A1;status 1
unmerge B2;status 1
move-cells A1 Nowhere!A1;status 1
CASES

"$KELMO" edit "$tmp/in.csv" -o "$tmp/out.csv" -e "merge B1:C2" --dump cells >"$tmp/dump"
grep -q '^B1 .* merged=B1:C2$' "$tmp/dump" || bad "dump: no merged mark on B1: $(cat "$tmp/dump")"
for covered in C1 B2 C2; do
    grep -q "^$covered .* covered-by=B1\$" "$tmp/dump" || bad "dump: $covered is not marked covered"
done
grep -q '^A1 ' "$tmp/dump" && ! grep -q '^A1 .*\(merged\|covered-by\)=' "$tmp/dump" || bad "dump: A1 carries a mark"
exit $fail
