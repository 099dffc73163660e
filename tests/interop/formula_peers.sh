#!/bin/sh
# Reruns the formula check fixture's cases through gnumeric and LibreOffice
# (tools/dev/gen-formula-cases.py --check): fails when a peer's value moved
# from the committed fixture, or when kelmo eval shows another value than a
# peer on a case marked neither peers-differ nor diverge. Exits 77 (skipped)
# without either program.
set -eu

if ! command -v ssconvert >/dev/null 2>&1 && ! command -v soffice >/dev/null 2>&1 \
    && ! command -v libreoffice >/dev/null 2>&1; then
    echo "SKIP: neither ssconvert (gnumeric) nor LibreOffice is installed"
    exit 77
fi
if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import openpyxl' 2>/dev/null; then
    echo "SKIP: python3-openpyxl is not installed"
    exit 77
fi
here=$(dirname "$0")
root="$here/../.."
fixture="$here/../Spreadsheet/data/formula_cases.csv"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$root/tools/dev/gen-formula-cases.py" --check "$fixture"
/usr/bin/python3 "$root/tools/dev/gen-formula-cases.py" --out "$work/now.csv"

/usr/bin/python3 - "$KELMO" "$work/now.csv" <<'PYTHON'
import csv, subprocess, sys
kelmo, path = sys.argv[1], sys.argv[2]
failed = 0
for row in csv.DictReader(open(path, newline="", encoding="utf-8")):
    if row["mark"].startswith(("peers-differ", "diverge")):
        continue
    options = ["--1904"] if "1904" in row["options"].split() else []
    shown = subprocess.run([kelmo, "eval", *options, "--", row["formula"]], capture_output=True,
                           text=True).stdout.rstrip("\n")
    for peer in ("gnumeric", "libreoffice"):
        theirs = row[peer]
        if theirs != "absent" and theirs != shown:
            print(f"FAIL: {row['id']} {row['formula']}: kelmo {shown!r}, {peer} {theirs!r}")
            failed = 1
sys.exit(failed)
PYTHON
echo "formula cases agree with the peers"
