#!/bin/sh
# Typed dates and times: gnumeric's DATEVALUE and TIMEVALUE (through
# ssconvert) against our date and time entry grammars, in a month-first
# region (en_US: separators "/" and "-", short date {m}/{d}/{yyyy}) and a
# day-first one (en_GB: {d}/{m}/{yyyy}). Exits 77 (skipped) without ssconvert.
#
# Each case is KIND|text|US|GB|why: KIND D for a date, T for a time; US and GB
# say whether the two must agree in that region ("=") or differ on purpose
# ("x", with the reason in why). A known difference that disappears is
# reported but does not fail.
set -eu

if ! command -v ssconvert >/dev/null 2>&1; then
    echo "SKIP: ssconvert (gnumeric) is not installed"
    exit 77
fi
tests="${KELMO_BINARY_DIR:-build/test}/tests/BaseTests"
if [ ! -x "$tests" ]; then
    echo "SKIP: $tests is not built"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gnumeric reads the date order from the C library's locale. Build the two
# locales privately when the system lacks them.
have_locale() { locale -a 2>/dev/null | grep -qi "^$(echo "$1" | sed 's/UTF-8/utf8/')\$"; }
if ! have_locale en_US.UTF-8 || ! have_locale en_GB.UTF-8; then
    if ! command -v localedef >/dev/null 2>&1 || [ ! -d /usr/share/i18n/locales ]; then
        echo "SKIP: locales en_US.UTF-8 and en_GB.UTF-8 are missing and cannot be built"
        exit 77
    fi
    mkdir "$work/locales"
    for name in en_US en_GB; do
        if ! localedef -i "$name" -f UTF-8 "$work/locales/$name.UTF-8" >/dev/null 2>&1; then
            echo "SKIP: cannot build locale $name.UTF-8"
            exit 77
        fi
    done
    LOCPATH="$work/locales"
    export LOCPATH
fi

cat >"$work/cases.txt" <<'CASES'
D|1/2/2013|=|=|
D|12/25/2013|=|=|
D|1/2/13|=|=|
D|1/2/75|=|=|
D|1/2/3|=|=|
D|1-2-2013|=|=|
D|2013/12/11|=|x|GB: a year-first date takes the region's day-month order, so 2013/12/11 is 12 November
D|13/4/5|x|=|US: no month 13, so we read year 13, month 4, day 5 (5 April 2013)
D|31/6|=|=|
D|30/2/2013|=|=|
D|29/2/1900|=|x|GB: our February 1900 has 29 days, as the 1900 date system counts, so 29/2/1900 is serial 61 (1 March 1900)
D|0/3/2013|=|x|GB: a day of 0 is accepted and is the last day of the month before
D|3/4|=|=|
D|1/2/203|=|=|
D|1/2/20135|=|=|
D|1/2-2013|x|x|one date takes one separator throughout; mixed separators are not a date
D| 1 / 2 / 2013 |x|x|white space may stand around each number of a date
D|1/2/20 13|=|=|
D|2013|x|x|a lone number is a number, not a date (gnumeric takes it as serial 2013); the single-number alternatives are not asked for here
D|Total 12|=|=|
D|1.2.2013|x|x|only the region's two date separators (here / and -) separate a date
T|10:30|=|=|
T|13:05|=|=|
T|9:30:15|=|=|
T|09:30:15|=|=|
T|10:30 pm|=|=|
T|10:30PM|=|=|
T|12 AM|=|=|
T|12 PM|=|=|
T|13 PM|=|=|
T|10:30 P M|=|=|
T|25:00|x|x|a time past 24 hours keeps its whole days: 25:00 is 1 January 1900 01:00 (serial 1.04), not 01:00
T|10:75|x|x|minutes and seconds have no range test and carry over: 10:75 is 11:15
T|24:00:00|x|x|24:00:00 is 1 January 1900 00:00 (serial 1), not 0
T|7:05:09 pm|=|=|
T|9:30:15 AM|=|=|
T|0:00|=|=|
T|23:59:59|=|=|
T|10|x|x|a lone number is not a time (gnumeric takes serial 10 and keeps its fraction, 0)
T|10:30 a|=|=|
CASES

cut -d'|' -f1,2 "$work/cases.txt" >"$work/inputs.txt"
awk -F'|' '{ f = ($1 == "T") ? "TIMEVALUE" : "DATEVALUE"; print "\"=" f "(\"\"" $2 "\"\")\"" }' \
    "$work/inputs.txt" >"$work/formulas.csv"

status=0
for region in US GB; do
    if [ "$region" = US ]; then lc=en_US.UTF-8; order=MDY; column=3; else lc=en_GB.UTF-8; order=DMY; column=4; fi
    if ! LC_ALL=$lc ssconvert "$work/formulas.csv" "$work/theirs_$region.csv" >"$work/ssconvert.log" 2>&1; then
        echo "FAIL: ssconvert could not compute the formulas:"
        cat "$work/ssconvert.log"
        exit 1
    fi
    if ! KELMO_DATES_CASES="$work/inputs.txt" KELMO_DATES_VALUES="$work/ours_$region.txt" KELMO_DATES_ORDER=$order \
        "$tests" --gtest_also_run_disabled_tests --gtest_filter=DatesInterop.DISABLED_WriteValues >"$work/ours.log" 2>&1; then
        echo "FAIL: our values could not be computed:"
        cat "$work/ours.log"
        exit 1
    fi
    cut -d, -f1 "$work/theirs_$region.csv" | tr -d '"' >"$work/theirs_$region.txt"
    paste -d'|' "$work/cases.txt" "$work/theirs_$region.txt" "$work/ours_$region.txt" | awk -F'|' -v region=$region -v column=$column '
        function abs(x) { return x < 0 ? -x : x }
        {
            theirs = $6; ours = $7; want = $column
            if (theirs ~ /^#/ || ours ~ /^#/) same = (theirs ~ /^#/ && ours ~ /^#/)
            else same = abs((theirs + 0) - (ours + 0)) <= 1e-9
            if (!same && want == "=") { printf "MISMATCH %s %s \"%s\": gnumeric %s, ours %s\n", region, $1, $2, theirs, ours; bad++ }
            else if (!same) printf "known difference %s %s \"%s\": gnumeric %s, ours %s (%s)\n", region, $1, $2, theirs, ours, $5
            else if (want != "=") printf "note: %s %s \"%s\" now agrees (%s)\n", region, $1, $2, theirs
            total++
        }
        END {
            if (total == 0) { print "FAIL: nothing compared"; exit 1 }
            printf "%s: compared %d entries, %d mismatches\n", region, total, bad
            exit bad > 0
        }' || status=1
done
exit $status
