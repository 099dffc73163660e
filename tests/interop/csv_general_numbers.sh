#!/bin/sh
# The General text of typed numbers through kelmo convert, against the CSV
# that gnumeric (ssconvert) and LibreOffice (tests/interop/libreoffice.py)
# write for the same input. Exits 77 (skipped) when neither program is
# installed; with only one, compares with that one.
#
# Each case is text|ours|gnumeric|libreoffice|why: ours is what kelmo writes
# (checked always); for each peer "=" means it must write the same, "x" that
# we differ on purpose, for the reason given. A difference that disappears is
# reported but does not fail. CSV fields are entered as typed input, so a
# number typed in exponent form (1e3) gets a Scientific format with 2
# decimals where the peers keep General; the same values typed in decimals
# show what General itself makes of them.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
here=$(dirname "$0")
have_ss=0; have_lo=0
command -v ssconvert >/dev/null 2>&1 && have_ss=1
/usr/bin/python3 "$here/libreoffice.py" available >/dev/null 2>&1 && have_lo=1
if [ "$have_ss" = 0 ] && [ "$have_lo" = 0 ]; then
    echo "SKIP: neither ssconvert (gnumeric) nor soffice (libreoffice-calc) is installed"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/cases.txt" <<'CASES'
0.1|0.1|=|=|
0.3333333333333333|0.333333333|x|x|General shows at most 9 decimals; the peers show up to 15 or 16 significant digits
10.5|10.5|=|=|
-3|-3|=|=|
007|7|=|=|
-0|0|=|=|
123456789|123456789|=|=|
1234567890.5|1234567890.5|=|=|
99999999999|99999999999|=|=|
100000000000|1E+11|x|x|General turns to the exponent form from 1e11; the peers write 12 digits in full
123456789012|1.23457E+11|x|x|General turns to the exponent form from 1e11 with at most 5 decimals
9007199254740992|9.0072E+15|x|x|2^53 is past 1e11: exponent form with at most 5 decimals
1000000000000000000000|1E+21|=|x|LibreOffice writes a three-digit exponent (1E+021)
0.00001234|0.00001234|x|=|gnumeric turns to the exponent form below 1e-4; General keeps decimals down to 1e-9
0.000000001|0.000000001|x|=|gnumeric turns to the exponent form below 1e-4; General keeps decimals down to 1e-9
0.0000000001|1E-10|=|x|General turns to the exponent form below 1e-9; LibreOffice keeps decimals
1e3|1.00E+03|x|x|a number typed in exponent form gets a Scientific format with 2 decimals; the peers keep General (1000)
1e11|1.00E+11|x|x|typed in exponent form: Scientific with 2 decimals
1e-9|1.00E-09|x|x|typed in exponent form: Scientific with 2 decimals
1e-10|1.00E-10|x|x|typed in exponent form: Scientific with 2 decimals
1e21|1.00E+21|x|x|typed in exponent form: Scientific with 2 decimals
1e308|1.00E+308|x|x|typed in exponent form: Scientific with 2 decimals
5e-324|4.94E-324|x|x|typed in exponent form: Scientific with 2 decimals of the smallest denormal
CASES

cut -d'|' -f1 "$work/cases.txt" >"$work/in.csv"
"$KELMO" convert "$work/in.csv" "$work/ours.csv"
tr -d '\r"' <"$work/ours.csv" >"$work/ours.txt"

fail=0
compared=0
i=0
while IFS='|' read -r text want gnumeric libreoffice why; do
    i=$((i + 1))
    got=$(sed -n "${i}p" "$work/ours.txt")
    [ "$got" = "$want" ] || { echo "FAIL: $text: kelmo wrote '$got', expected '$want'"; fail=1; }
done <"$work/cases.txt"

compare() { # program name, field of its verdict, its CSV
    tr -d '\r"' <"$3" >"$work/peer.txt"
    i=0
    while IFS='|' read -r text want gnumeric libreoffice why; do
        i=$((i + 1))
        peer=$(sed -n "${i}p" "$work/peer.txt")
        compared=$((compared + 1))
        if [ "$2" = gnumeric ]; then verdict=$gnumeric; else verdict=$libreoffice; fi
        if [ "$verdict" = "=" ] && [ "$peer" != "$want" ]; then
            echo "FAIL: $text: $1 wrote '$peer', we write '$want'"
            fail=1
        elif [ "$verdict" = "x" ]; then
            if [ "$peer" = "$want" ]; then
                echo "note: $text: $1 now agrees ('$peer'): listed as a divergence ($why)"
            else
                echo "known difference: $text: $1 '$peer', we '$want' ($why)"
            fi
        fi
    done <"$work/cases.txt"
}

if [ "$have_ss" = 1 ]; then
    ssconvert --export-type=Gnumeric_stf:stf_csv "$work/in.csv" "$work/gnumeric.csv" >/dev/null 2>&1
    compare ssconvert gnumeric "$work/gnumeric.csv"
fi
if [ "$have_lo" = 1 ]; then
    /usr/bin/python3 "$here/libreoffice.py" convert --to csv --outdir "$work/lo" "$work/in.csv"
    compare LibreOffice libreoffice "$work/lo/in.csv"
fi
echo "compared $compared numbers with the peers"
[ "$compared" -gt 0 ] || { echo "FAIL: nothing compared"; exit 1; }
exit "$fail"
