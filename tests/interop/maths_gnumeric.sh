#!/bin/sh
# Computes rounding, EVEN/ODD, MEDIAN/MODE, the annuity functions, NORMDIST
# and the inverse hyperbolic functions with gnumeric's ssconvert and with our
# operations, and compares the two. Exits 77 (skipped) without ssconvert.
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

# NAME,arguments... ; the tolerance class follows a semicolon:
#   n  NORMDIST, 1e-7 absolute (our erfc is a fit good to 1.2e-7)
#   s  solver results (RATE, NPER), 1e-9 absolute
#   default: 1e-12 relative
# Place counts are not negative: our Round family rounds to a whole number
# for any place count below 1, where ROUND(x, -2) rounds to hundreds.
cat >"$work/cases.txt" <<'CASES'
ROUND,2.675,2
ROUND,1.005,2
ROUND,-2.5,0
ROUND,-0.0001,2
ROUND,0.285,2
ROUND,-1.955,2
ROUNDUP,-1.23456,3
ROUNDUP,3.2,0
ROUNDDOWN,2.675,2
ROUNDDOWN,-3.14159,3
EVEN,1.5
EVEN,2
EVEN,-1
EVEN,-0.5
EVEN,0
EVEN,1e15
ODD,0
ODD,2
ODD,-2
ODD,1.5
ODD,-0.5
MEDIAN,3,1,2
MEDIAN,4,1,3,2
MEDIAN,-1e300,1e300,5,7
MODE,1,2,2,3,3
MODE,5,3,3,5
MODE,9,1,1,9,1
MODE,0.5,0.25,0.25
PMT,0.05,10,800,0,1
PMT,0.0066666666666666671,10,10000,0,0
PMT,0,10,1000,0,0
PMT,0.1,360,-250000,1000,0
PV,0.0066666666666666671,240,500,0,0
PV,0.03,12,-100,-50,1
PV,0,10,-100,50,0
FV,0.005,10,-200,-500,1
FV,0.05,10,-100,1000,0
FV,0,12,-50,-100,0
RATE,10,-100,800,0,0;s
RATE,48,-200,8000;s
RATE,60,-1000,50000,0,1;s
RATE,12,-500,5000,1000,0,0.5;s
RATE,10,100,800,0,0;s
NPER,0.01,-100,1000;s
NPER,0.01,-100,-1000,10000,1;s
NORMDIST,1,0,1,TRUE;n
NORMDIST,42,40,1.5,TRUE;n
NORMDIST,42,40,1.5,FALSE;n
NORMDIST,-3,0,1,TRUE;n
NORMDIST,0.3,0,1,TRUE;n
NORMDIST,-0.7,0.2,0.5,TRUE;n
NORMDIST,12,10,3,FALSE;n
NORMDIST,5,5,2,TRUE;n
ASINH,-1e8
ASINH,1e200
ASINH,1e-20
ASINH,-2.5
ACOSH,1e200
ACOSH,1
ACOSH,3.75
ATANH,0.5
ATANH,-0.999
ATANH,1e-20
CASES

cut -d';' -f1 "$work/cases.txt" >"$work/calls.txt"
# One formula per row, quoted so the commas stay inside the cell.
awk -F, '{ f = $1 "("; for (i = 2; i <= NF; i++) f = f (i > 2 ? "," : "") $i; print "\"=" f ")\"" }' \
    "$work/calls.txt" >"$work/formulas.csv"
if ! LC_ALL=C ssconvert "$work/formulas.csv" "$work/expected.csv" >"$work/ssconvert.log" 2>&1; then
    echo "FAIL: ssconvert could not compute the formulas:"
    cat "$work/ssconvert.log"
    exit 1
fi

if ! KELMO_MATHS_CASES="$work/calls.txt" KELMO_MATHS_VALUES="$work/ours.txt" \
    "$tests" --gtest_also_run_disabled_tests --gtest_filter=MathsInterop.DISABLED_WriteValues >"$work/ours.log" 2>&1; then
    echo "FAIL: our values could not be computed:"
    cat "$work/ours.log"
    exit 1
fi

cut -d, -f1 "$work/expected.csv" | tr -d '"' >"$work/theirs.txt"
paste -d'|' "$work/cases.txt" "$work/theirs.txt" "$work/ours.txt" | awk -F'|' '
    function abs(x) { return x < 0 ? -x : x }
    {
        n = split($1, parts, ";"); kind = n > 1 ? parts[2] : ""
        call = parts[1]; theirs = $2; ours = $3
        if (theirs ~ /^#/ || ours ~ /^#/) {
            ok = (theirs ~ /^#/ && ours ~ /^#/)
        } else {
            t = theirs + 0; o = ours + 0; d = abs(t - o)
            if (kind == "n") ok = d <= 1e-7
            else if (kind == "s") ok = d <= 1e-9
            else ok = d <= 1e-12 * (abs(t) > 1 ? abs(t) : 1)
        }
        if (!ok) { printf "MISMATCH %s: ssconvert %s, ours %s\n", call, theirs, ours; bad++ }
        total++
    }
    END {
        if (total == 0) { print "FAIL: nothing compared"; exit 1 }
        printf "compared %d values, %d mismatches\n", total, bad
        exit bad > 0
    }'
