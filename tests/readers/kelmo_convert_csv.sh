#!/bin/sh
# kelmo convert IN.csv OUT.csv as a user meets it: usage and --help, the
# shown text of typed numbers (General, and the scientific format a typed
# exponent brings: 0.1, 1/3, 123456789012, 1e11, 1e-10, 1e21, 2^53, 1e308,
# 5e-324, -0), the other typed entries and a formula's result, a Windows-1252 input,
# the sheet's limits (said on stderr), and write failures (status 1, the old
# OUT untouched, no temporary file left).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-csv-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
status() { set +e; "$@" >"$tmp/stdout" 2>"$tmp/stderr"; s=$?; set -e; echo "$s"; }

# Usage.
[ "$(status "$KELMO" convert --help)" = 0 ] && grep -q "Exit status" "$tmp/stdout" || bad "convert --help"
[ "$(status "$KELMO" convert)" = 2 ] || bad "no arguments is not status 2"
[ "$(status "$KELMO" convert "$tmp/a.csv")" = 2 ] || bad "one argument is not status 2"
[ "$(status "$KELMO" convert --bogus "$tmp/a.csv" "$tmp/b.csv")" = 2 ] || bad "an unknown option is not status 2"
printf 'a\r\n' >"$tmp/a.csv"
[ "$(status "$KELMO" convert "$tmp/a.csv" "$tmp/b.xlsx")" = 0 ] && [ "$("$KELMO" text "$tmp/b.xlsx")" = "$(printf '# sheet Sheet1\na')" ] \
    || bad "CSV to XLSX does not fill a new package"
[ "$(status "$KELMO" convert "$tmp/a.csv" "$tmp/b.docx")" = 1 ] || bad "CSV to DOCX is not refused"
[ "$(status "$KELMO" convert "$tmp/missing.csv" "$tmp/b.csv")" = 1 ] || bad "a missing input is not status 1"

# Typed entries, one a row: what the sheet shows.
cat >"$tmp/numbers.csv" <<'CSV'
0.1
0.3333333333333333
123456789012
99999999999
1e11
1e-10
1e-9
1e21
9007199254740992
1e308
5e-324
-0
007
 12 
+3.50
1e400
1,234.5
true
#n/a
=1+1
abc
CSV
# Every row has both columns of the used area: unquoted, 1,234.5 is two
# fields (1 and 234.5).
cat >"$tmp/expected.csv" <<'CSV'
"0.1",
"0.333333333",
"1.23457E+11",
"99999999999",
"1.00E+11",
"1.00E-10",
"1.00E-09",
"1.00E+21",
"9.0072E+15",
"1.00E+308",
"4.94E-324",
"0",
"7",
"12",
"3.5",
"1e400",
"1","234.5"
"TRUE",
"#N/A",
"2",
"abc",
CSV
sed -i 's/$/\r/' "$tmp/expected.csv"
[ "$(status "$KELMO" convert "$tmp/numbers.csv" "$tmp/numbers.out.csv")" = 0 ] || bad "numbers: $(cat "$tmp/stderr")"
cmp -s "$tmp/numbers.out.csv" "$tmp/expected.csv" || { bad "numbers differ:"; diff "$tmp/numbers.out.csv" "$tmp/expected.csv" || true; }

# Windows-1252 bytes are read, and written as UTF-8.
printf 'caf\351,\200\r\n' >"$tmp/cp1252.csv"
"$KELMO" convert "$tmp/cp1252.csv" - >"$tmp/cp1252.out"
printf '"caf\303\251","\342\202\254"\r\n' | cmp -s - "$tmp/cp1252.out" || bad "Windows-1252 input: $(od -c "$tmp/cp1252.out" | head -3)"

# More columns and rows than a sheet holds: converted up to the limits, said
# on stderr.
awk 'BEGIN { for (i = 0; i < 16385; i++) printf "%s", (i ? ",x" : "x"); printf "\r\n" }' >"$tmp/wide.csv"
[ "$(status "$KELMO" convert "$tmp/wide.csv" "$tmp/wide.out.csv")" = 0 ] || bad "wide: status"
grep -q "past column 16384" "$tmp/stderr" || bad "wide: nothing said on stderr"
[ "$(head -c 100000 "$tmp/wide.out.csv" | tr -cd , | wc -c)" = 16383 ] || bad "wide: not 16,384 columns"
awk 'BEGIN { for (i = 0; i <= 1048576; i++) print i }' >"$tmp/long.csv"
[ "$(status "$KELMO" convert "$tmp/long.csv" "$tmp/long.out.csv")" = 0 ] || bad "long: status"
grep -q "stopped after row 1048576" "$tmp/stderr" || bad "long: nothing said on stderr"
[ "$(wc -l <"$tmp/long.out.csv")" = 1048576 ] || bad "long: not 1,048,576 rows"

# Write failures: a full device, and a file-size limit standing in for a
# full disk. The old OUT stays and no temporary file is left beside it.
if [ -w /dev/full ]; then
    [ "$(status "$KELMO" convert "$tmp/numbers.csv" /dev/full)" = 1 ] || bad "/dev/full is not status 1"
    grep -q "cannot write" "$tmp/stderr" || bad "/dev/full: $(cat "$tmp/stderr")"
fi
mkdir "$tmp/w"
printf 'old\n' >"$tmp/w/out.csv"
s=$(set +e; (ulimit -f 1; "$KELMO" convert "$tmp/wide.csv" "$tmp/w/out.csv") >/dev/null 2>"$tmp/stderr"; echo $?)
[ "$s" = 1 ] || bad "file-size limit: status $s"
[ "$(cat "$tmp/w/out.csv")" = old ] || bad "file-size limit: OUT was changed"
[ "$(ls -A "$tmp/w")" = out.csv ] || bad "file-size limit: left $(ls -A "$tmp/w")"

[ "$fail" = 0 ] && echo "kelmo convert: usage, typed entries, encodings, limits and write failures checked"
exit "$fail"
