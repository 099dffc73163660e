#!/bin/sh
# The General text of typed numbers through kelmo convert, against the CSV
# that gnumeric (ssconvert) and LibreOffice (soffice --headless) write for
# the same input. Exits 77 (skipped) when neither program is installed.
#
# Each case is text|ours|peers|why: ours is what kelmo writes (checked
# always); peers "=" means both programs must write the same, "x" that we
# differ on purpose, for the reason given. A difference that disappears is
# reported but does not fail.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
have_ss=0; have_lo=0
command -v ssconvert >/dev/null 2>&1 && have_ss=1
command -v soffice >/dev/null 2>&1 && have_lo=1
if [ "$have_ss" = 0 ] && [ "$have_lo" = 0 ]; then
    echo "SKIP: neither ssconvert (gnumeric) nor soffice (libreoffice-calc) is installed"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/cases.txt" <<'CASES'
0.1|0.1|=|
0.3333333333333333|0.333333333|x|General shows at most 9 decimals; the peers show up to 15 significant digits
10.5|10.5|=|
-3|-3|=|
1e3|1000|=|
007|7|=|
-0|0|=|
99999999999|99999999999|=|
123456789012|1.23457E+11|x|General turns to the exponent form from 1e11 (the peers show 12 digits in full)
1e11|1E+11|x|General turns to the exponent form from 1e11
1e-9|0.000000001|x|the peers may switch to the exponent form earlier
1e-10|1E-10|x|General turns to the exponent form below 1e-9
1e21|1E+21|x|the peers' exponent form may differ in digits and sign of the exponent
9007199254740992|9.0072E+15|x|2^53 is past 1e11: exponent form with at most 5 decimals
1e308|1E+308|x|exponent form; the peers may write the digits
5e-324|4.94066E-324|x|exponent form with 5 decimals; the peers may write 4.94065645841247E-324 or 0
CASES

cut -d'|' -f1 "$work/cases.txt" >"$work/in.csv"
"$KELMO" convert "$work/in.csv" "$work/ours.csv"
tr -d '\r"' <"$work/ours.csv" >"$work/ours.txt"

fail=0
i=0
while IFS='|' read -r text want peers why; do
    i=$((i + 1))
    got=$(sed -n "${i}p" "$work/ours.txt")
    [ "$got" = "$want" ] || { echo "FAIL: $text: kelmo wrote '$got', expected '$want'"; fail=1; }
done <"$work/cases.txt"

compare() { # program name, its CSV
    tr -d '\r"' <"$2" >"$work/peer.txt"
    i=0
    while IFS='|' read -r text want peers why; do
        i=$((i + 1))
        peer=$(sed -n "${i}p" "$work/peer.txt")
        if [ "$peers" = "=" ] && [ "$peer" != "$want" ]; then
            echo "FAIL: $text: $1 wrote '$peer', we write '$want'"
            fail=1
        elif [ "$peers" = "x" ]; then
            if [ "$peer" = "$want" ]; then
                echo "note: $text: $1 now agrees ('$peer'): listed as a divergence ($why)"
            else
                echo "intended: $text: $1 '$peer', we '$want' ($why)"
            fi
        fi
    done <"$work/cases.txt"
}

if [ "$have_ss" = 1 ]; then
    ssconvert --export-type=Gnumeric_stf:stf_csv "$work/in.csv" "$work/gnumeric.csv" >/dev/null 2>&1
    compare ssconvert "$work/gnumeric.csv"
fi
if [ "$have_lo" = 1 ]; then
    mkdir "$work/lo"
    soffice --headless -env:UserInstallation=file://"$work/profile" --convert-to csv --outdir "$work/lo" \
        "$work/in.csv" >/dev/null 2>&1
    compare LibreOffice "$work/lo/in.csv"
fi
exit "$fail"
