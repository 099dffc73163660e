#!/bin/sh
# The spreadsheet verbs over the model: kelmo text, text --json and dump
# cells of a small CSV workbook against golden files; a table of kelmo edit
# operations (the CSV saved, or status 1 with OUT untouched); and the
# corpus CSV files through text --json against their recorded records.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
here=$(dirname "$0")
golden="$here/../Kelmo/golden"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-sheet-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# Golden outputs. The fixture holds a tab, a line break and a backslash in
# fields, typed entries (12%, true, #n/a, -0.5, 1e3, 007), a formula, an
# empty line, an empty field and non-ASCII text.
for view in "text:sheet_text.txt" "text --json:sheet_text.json" "dump-cells:sheet_cells.txt"; do
    verb=${view%%:*}
    file=${view#*:}
    case $verb in
    dump-cells) "$KELMO" dump "$golden/sheet.csv" cells >"$tmp/got" ;;
    *) "$KELMO" $verb "$golden/sheet.csv" >"$tmp/got" ;;
    esac
    cmp -s "$tmp/got" "$golden/$file" || { bad "$verb differs from $file:"; diff "$tmp/got" "$golden/$file" || true; }
done

# kelmo edit: each case is FROM (in = a,b / c,d; new = --new csv), the
# operations separated by "|", and the CSV expected (rows separated by "|",
# each ended by CR LF), or "status 1" when an operation is refused.
printf 'a,b\r\nc,d\r\n' >"$tmp/in.csv"
while IFS=';' read -r from operations expected; do
    [ -n "$from" ] || continue
    set --
    if [ "$from" = new ]; then set -- --new csv; else set -- "$tmp/in.csv"; fi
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
    cmp -s "$tmp/out.csv" "$tmp/want.csv" || bad "edit $operations: got $(od -c "$tmp/out.csv" | head -4)"
done <<'CASES'
new;set A1 hello|set B2 12%;"hello",|,"12%"
new;set 'Sheet1'!B1 true;,"TRUE"
new;set A1   spaced  text ;"  spaced  text "
in;set A1 1e3|set B1 #n/a;"1.00E+03","#N/A"|"c","d"
in;clear A1:B1;,|"c","d"
in;clear B2;"a","b"|"c",
in;set A1 12%|clear A1 0|set A1 0.5;"0.5","b"|"c","d"
in;set A1 12%|clear A1 2|set A1 0.5;"50%","b"|"c","d"
in;set A1 12%|clear A1 3|set A1 0.5;"50%","b"|"c","d"
in;add-sheet S2|set S2!A1 x|move-sheet S2 0;"x"
in;add-sheet S2|add-sheet S3|move-sheet Sheet1 3|set S2!A1 first;"first"
in;add-sheet S2|add-sheet S3|move-sheet S3 0|delete-sheet S3;"a","b"|"c","d"
in;add-sheet S2|delete-sheet Sheet1;
in;rename-sheet sheet1 Data|set Data!A1 z;"z","b"|"c","d"
in;delete-sheet Sheet1;status 1
in;move-sheet Sheet1 0;status 1
in;add-sheet S2|move-sheet S2 3;status 1
in;add-sheet sheet1;status 1
in;rename-sheet Nope X;status 1
in;set A1 =1+1;"2","b"|"c","d"
in;set A1 =(1+2)*3&"x";"9x","b"|"c","d"
in;set XFE1 x;status 1
new;set A1 0.125|format A1 numfmt=0.0%;"12.5%"
new;set A1 3.5|set A2 -5|format A1:A2 numfmt=# ?/?;"3 1/2"|"-5    "
new;set A1 1234.5|format A1 numfmt=#,##0.00 [$€-1];"1,234.50 €"
new;set A1 1|format A1 numfmt=yyyy-mm-dd;"1900-01-01"
in;format A1 numfmt=0.00;"a","b"|"c","d"
in;format A1 bold=2;status 1
in;format A1;status 1
in;format A1:XFD1048576 numfmt=0.0%;"a","b"|"c","d"
new;set B3 0.25|format 3:3 numfmt=0.0%;,|,|,"25.0%"
new;set A1 0.5|format A:A numfmt=0%|format B:D bold=1;"50%"
in;format A0 bold=1;status 1
in;format A1 border-top=wavy;status 1
in;format A1 border-middle=thin;status 1
in;format A1 color=red;status 1
in;format A1 fill=#12345;status 1
in;format A1 size=0;status 1
in;format A1 halign=middle;status 1
in;format A1 font="Arial;status 1
in;format A1 bold=1 shiny=1;status 1
in;protect nope;status 1
in;protect sort Other;status 1
in;protect sort,deleteRows|unprotect;"a","b"|"c","d"
in;set A1:B2 x;status 1
in;set Other!A1 x;status 1
in;clear A1 4;status 1
in;clear A1 x;status 1
in;bogus;status 1
CASES

# Formatting read back through `formats`, which prints what a range's
# cells share ("mixed" where they differ): CSV keeps no formatting.
"$KELMO" edit --new csv -o "$tmp/f.csv" -e 'set A1 1' \
    -e 'format A1:B2 bold=1 font="Times New Roman" size=14 color=#FF0000 fill=#00FF00 valign=top wrap=1' \
    -e 'format B:B italic=1 border-all=medium:#0000FF' -e 'format 4:5 halign=right indent=2 underline=1' \
    -e 'format C3 border-bottom=double' \
    -e 'formats A1:B2' -e 'formats A1:C2' -e 'formats B7' -e 'formats C4' -e 'formats C3:C4' >"$tmp/formats" \
    2>"$tmp/err" || bad "edit with formats: $(cat "$tmp/err")"
cat >"$tmp/want" <<'FORMATS'
A1:B2 bold=1 italic=mixed underline=0 strike=0 wrap=1 font="Times New Roman" size=14 color=#FF0000 fill=#00FF00 halign=general valign=top indent=0 border-top=mixed border-bottom=mixed border-left=mixed border-right=medium:#0000FF
A1:C2 bold=mixed italic=mixed underline=0 strike=0 wrap=mixed font=mixed size=mixed color=mixed fill=mixed halign=general valign=mixed indent=0 border-top=mixed border-bottom=mixed border-left=mixed border-right=mixed
B7 bold=0 italic=1 underline=0 strike=0 wrap=0 font="Calibri" size=11 color=#000000 fill=none halign=general valign=bottom indent=0 border-top=medium:#0000FF border-bottom=medium:#0000FF border-left=medium:#0000FF border-right=medium:#0000FF
C4 bold=0 italic=0 underline=1 strike=0 wrap=0 font="Calibri" size=11 color=#000000 fill=none halign=right valign=bottom indent=2 border-top=double:#000000 border-bottom=none border-left=medium:#0000FF border-right=none
C3:C4 bold=0 italic=0 underline=mixed strike=0 wrap=0 font="Calibri" size=11 color=#000000 fill=none halign=mixed valign=bottom indent=mixed border-top=mixed border-bottom=mixed border-left=medium:#0000FF border-right=none
FORMATS
cmp -s "$tmp/formats" "$tmp/want" || { bad "formats differ:"; diff "$tmp/formats" "$tmp/want" || true; }

# --new xlsx makes a workbook package; --new csv saves CSV only.
set +e
"$KELMO" edit --new xlsx -e 'set A1 x' -o "$tmp/x.xlsx" >/dev/null 2>&1
[ $? = 0 ] && [ "$("$KELMO" text "$tmp/x.xlsx")" = "$(printf '# sheet Sheet1\nx')" ] || bad "edit --new xlsx does not make a workbook"
"$KELMO" edit --new csv -e 'set A1 x' -o "$tmp/x.xlsx" >/dev/null 2>&1
[ $? = 1 ] || bad "edit --new csv -o x.xlsx is not refused"
set -e

# Typed dates follow the date order of the C library's locale (month first
# in the C locale, the same on every machine): 12/31/2015 and a date with a
# time are dates (a date format shows it), 31/12/2015 stays text.
LC_ALL=C "$KELMO" edit --new csv -o "$tmp/dates.csv" -e 'set A1 12/31/2015' -e 'set A2 2015-12-31 10:30' \
    -e 'set A3 31/12/2015' -e 'format A1:A3 numfmt=yyyy-mm-dd hh:mm' >/dev/null 2>"$tmp/err" \
    || bad "edit of typed dates: $(cat "$tmp/err")"
printf '"2015-12-31 00:00"\r\n"2015-12-31 10:30"\r\n"31/12/2015"\r\n' >"$tmp/want.csv"
cmp -s "$tmp/dates.csv" "$tmp/want.csv" || bad "typed dates: got $(od -c "$tmp/dates.csv" | head -4)"

# Write failures: nothing left behind, status 1.
if [ -w /dev/full ]; then
    set +e
    "$KELMO" edit "$tmp/in.csv" -e 'set A1 x' -o /dev/full >/dev/null 2>&1
    [ $? = 1 ] || bad "edit to /dev/full is not status 1"
    set -e
fi

# The corpus CSV files: text --json against their records. A sheet holds
# a rectangle, so records are padded to the widest row and trailing empty
# rows dropped; the typed entries we share with other programs' imports
# (007 as 7) are taken from their *_import; 1e3 is typed entry's exponent
# form (a scientific format, 1.00E+03, where the imports show General), =1+1
# is a formula (2), while 1,234.5 (a quoted field) stays text until number
# formats parse it.
if [ -n "${KELMO_SHARED_DIR:-}" ] && [ -d "$KELMO_SHARED_DIR/corpus/generated" ] && [ -x /usr/bin/python3 ]; then
    /usr/bin/python3 - "$KELMO" "$KELMO_SHARED_DIR/corpus/generated" <<'PYTHON' || fail=1
import json, subprocess, sys
kelmo, root = sys.argv[1], sys.argv[2]
typed = {"1e3": "1.00E+03", "007": "7", "=1+1": "2"}
failed = False
for name in ("gen-csv-rfc4180.csv", "gen-csv-bom-lf.csv"):
    expected = json.load(open(f"{root}/{name}.expected.json", encoding="utf-8"))
    records = [[typed.get(v, v) for v in r] for r in expected["records"]]
    width = max(len(r) for r in records)
    records = [r + [""] * (width - len(r)) for r in records]
    while records and not any(records[-1]):
        records.pop()
    out = subprocess.run([kelmo, "text", "--json", f"{root}/{name}"], capture_output=True, check=True)
    sheets = json.loads(out.stdout)["sheets"]
    if len(sheets) != 1 or sheets[0]["name"] != "Sheet1":
        print(f"FAIL: {name}: sheets {[s['name'] for s in sheets]}")
        failed = True
        continue
    rows = sheets[0]["rows"]
    while rows and not any(rows[-1]):
        rows.pop()
    if rows != records:
        print(f"FAIL: {name}:\n got  {rows}\n want {records}")
        failed = True
    # Where another program's import reads a field differently from its
    # record: what we share, and what waits (dates and thousands separators
    # for number formats, =1+1 for the formula engine; a quoted CR LF is
    # kept as written, as gnumeric keeps it).
    waits = {"2024-03-15", "2024-01-01", "2024-02-29", "1,234.5", "=1+1", "first line\r\nsecond line", "1e3"}
    for peer in ("libreoffice_import", "gnumeric_import"):
        for r, row in enumerate(expected.get(peer, [])):
            for c, theirs in enumerate(row):
                raw = expected["records"][r][c] if r < len(expected["records"]) and c < len(expected["records"][r]) else ""
                ours = rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
                if theirs == raw or ours == theirs:
                    continue
                if raw not in waits:
                    print(f"FAIL: {name} {peer} ({r},{c}) {raw!r}: ours {ours!r}, theirs {theirs!r}")
                    failed = True
sys.exit(1 if failed else 0)
PYTHON
else
    echo "corpus part skipped: KELMO_SHARED_DIR or /usr/bin/python3 missing"
fi

[ "$fail" = 0 ] && echo "kelmo text, dump cells and edit over CSV workbooks checked"
exit "$fail"
