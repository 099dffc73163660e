#!/usr/bin/python3
"""Writes tests/Spreadsheet/data/numfmt_openpyxl.csv, two kinds of rows:

  builtin  id, code: openpyxl.styles.numbers.BUILTIN_FORMATS (the built-in
           number-format ids and their codes as another reader knows them);
  corpus   cell, value, code and the texts LibreOffice and gnumeric showed,
           with their agreement: the "Formats" rows of the corpus's
           generated/gen-xlsx-openpyxl.xlsx.expected.json.

The fixture is committed, so the test that reads it needs neither openpyxl
nor the corpus.

Usage: gen-numfmt-openpyxl.py SHARED_DIR [OUT.csv]   (default OUT: the fixture)
"""

import csv
import json
import os
import sys

from openpyxl.styles import numbers

HEADER = ["kind", "id_or_cell", "value", "code", "libreoffice", "gnumeric", "agree"]


def number_text(value):
    return repr(float(value)) if isinstance(value, float) else str(value)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    shared = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        here, "..", "..", "tests", "Spreadsheet", "data", "numfmt_openpyxl.csv")
    rows = [HEADER]
    for ident in sorted(numbers.BUILTIN_FORMATS):
        rows.append(["builtin", str(ident), "", numbers.BUILTIN_FORMATS[ident], "", "", ""])
    expected = os.path.join(shared, "corpus", "generated", "gen-xlsx-openpyxl.xlsx.expected.json")
    with open(expected, encoding="utf-8") as f:
        formats = json.load(f)["Formats"]
    for row in formats:
        rows.append(["corpus", row["cell"], number_text(row["value"]), row["number_format"],
                     row["display_libreoffice"], row["display_gnumeric"], "yes" if row["display_agree"] else "no"])
    with open(out, "w", encoding="utf-8", newline="") as f:
        csv.writer(f, lineterminator="\n").writerows(rows)


if __name__ == "__main__":
    main()
