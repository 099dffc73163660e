#!/bin/sh
# kelmo edit's sort on a small CSV workbook: each case is the operation and
# the CSV expected (rows separated by "|", each ended by CR LF), or
# "status 1" when it is refused (OUT untouched, one line on stderr).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-sort-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# Column A: 3, apple, TRUE, an error, an empty field, 1; B tags each row.
# The CSV reader keeps an empty field as an empty text, which sorts as a
# text after every other text (not last, as a cell without content would).
printf 'k,t\r\n3,r1\r\napple,r2\r\nTRUE,r3\r\n#DIV/0!,r4\r\n,r5\r\n1,r6\r\n' >"$tmp/in.csv"
while IFS=';' read -r operation expected; do
    [ -n "$operation" ] || continue
    printf 'old\n' >"$tmp/out.csv"
    set +e
    "$KELMO" edit "$tmp/in.csv" -e "$operation" -o "$tmp/out.csv" >/dev/null 2>"$tmp/err"
    s=$?
    set -e
    if [ "$expected" = "status 1" ]; then
        [ "$s" = 1 ] || bad "sort $operation: status $s, expected 1"
        [ "$(cat "$tmp/out.csv")" = old ] || bad "$operation: OUT was changed"
        [ "$(wc -l <"$tmp/err")" = 1 ] || bad "$operation: stderr: $(cat "$tmp/err")"
        continue
    fi
    [ "$s" = 0 ] || { bad "$operation: status $s: $(cat "$tmp/err")"; continue; }
    printf '%s|' "$expected" | tr '|' '\n' | sed 's/$/\r/' >"$tmp/want.csv"
    cmp -s "$tmp/out.csv" "$tmp/want.csv" || bad "$operation: got $(tr '\r\n' ' |' <"$tmp/out.csv")"
done <<'CASES'
sort A2:B7 A;"k","t"|"1","r6"|"3","r1"|"apple","r2"|,"r5"|"TRUE","r3"|"#DIV/0!","r4"
sort A2:B7 A desc;"k","t"|"#DIV/0!","r4"|"TRUE","r3"|,"r5"|"apple","r2"|"3","r1"|"1","r6"
sort B2:B7 B desc;"k","t"|"3","r6"|"apple","r5"|"TRUE","r4"|"#DIV/0!","r3"|,"r2"|"1","r1"
sort A2:B7 B desc;"k","t"|"1","r6"|,"r5"|"#DIV/0!","r4"|"TRUE","r3"|"apple","r2"|"3","r1"
sort A2:A4 A asc;"k","t"|"3","r1"|"apple","r2"|"TRUE","r3"|"#DIV/0!","r4"|,"r5"|"1","r6"
sort A1:B2 1 desc;"t","k"|"r1","3"|"apple","r2"|"TRUE","r3"|"#DIV/0!","r4"|,"r5"|"1","r6"
sort A2:B7 C;status 1
sort A2:B7 A 2;status 1
sort A2:B7;status 1
sort A2:B7 Z9!;status 1
CASES
exit $fail
