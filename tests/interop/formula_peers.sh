#!/bin/sh
# Reruns the formula check fixture's cases through gnumeric and LibreOffice
# (tools/dev/gen-formula-cases.py --check): fails when a peer's value moved
# from the committed fixture, or when kelmo's value of a case differs from
# the peers' (formula_peers.py says which cases are compared and how).
# Exits 77 (skipped) without either program.
set -eu
here=$(dirname "$0")
if ! command -v ssconvert >/dev/null 2>&1 && ! /usr/bin/python3 "$here/libreoffice.py" available >/dev/null 2>&1; then
    echo "SKIP: neither ssconvert (gnumeric) nor LibreOffice is installed"
    exit 77
fi
if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import openpyxl' 2>/dev/null; then
    echo "SKIP: python3-openpyxl is not installed"
    exit 77
fi
: "${KELMO:?KELMO must name the kelmo program}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/../../tools/dev/gen-formula-cases.py" ${GROUPS_OPTION:-} \
    --check "$here/../Spreadsheet/data/${FIXTURE:-formula_cases.csv}" --out "$work/now.csv" --books "$work"
/usr/bin/python3 "$here/formula_peers.py" "$KELMO" "$work/now.csv" "$work"
