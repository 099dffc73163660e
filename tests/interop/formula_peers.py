#!/usr/bin/python3
"""Compares kelmo's values of a formula fixture's cases with the peers',
for formula_peers.sh and function_peers.sh.

usage: formula_peers.py KELMO CASES.csv BOOKS

CASES.csv is tools/dev/gen-formula-cases.py's output with the peers' columns
filled, BOOKS the folder of the workbooks it gave them (GROUP.xlsx, column B
holding each case's value). kelmo recalculates the same workbooks (kelmo
convert --recalc, one process per group) and its column B is compared with
each peer's. Not compared: cases marked peers-differ or diverge (the
fixture gives our rule or the reason), RAND cases, and typed constants (no
leading "="), which the workbook holds as text cells, so the peers never
read them as typed (the fixture test checks them against their expected
values); a peer recorded "absent" is not installed.
"""
import csv
import os
import subprocess
import sys

kelmo, path, books = sys.argv[1], sys.argv[2], sys.argv[3]
rows = list(csv.DictReader(open(path, newline="", encoding="utf-8")))

ours = {}
for group in dict.fromkeys(r["group"] for r in rows):
    out = os.path.join(books, group + "-kelmo.csv")
    result = subprocess.run([kelmo, "convert", "--recalc", os.path.join(books, group + ".xlsx"), out],
                            capture_output=True, text=True)
    if result.returncode != 0:
        print(f"FAIL: kelmo convert --recalc {group}.xlsx: {result.stderr.strip()}")
        sys.exit(1)
    with open(out, newline="", encoding="utf-8") as handle:
        for record in csv.reader(handle):
            if len(record) > 1:
                ours[record[0]] = record[1]


def compared(row):
    return (row["formula"].startswith("=") and not row["formula"].startswith("=RAND")
            and not row["mark"].startswith(("peers-differ", "diverge")))


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def same(ours, theirs):
    """The same text, or the same number to the digits our text shows: the
    peers write up to 15 (LibreOffice) or 20 (gnumeric) significant digits
    where General shows at most 9 decimals or 5 in exponent form."""
    if ours == theirs:
        return True
    a, b = number(ours), number(theirs)
    if a is None or b is None:
        return False
    mantissa, _, exponent = ours.upper().partition("E")
    decimals = len(mantissa.partition(".")[2])
    unit = 10.0 ** (int(exponent or 0) - decimals)
    return abs(a - b) <= unit / 2 * (1 + 1e-9)


def own_error(text):
    """LibreOffice's errors of its own (Err:502 ...), which have no error value in the file."""
    return text.startswith("Err:")


failed = 0
count = 0
sided = 0
unjudged = []
cases = [r for r in rows if compared(r)]
for row in cases:
    shown = ours.get(row["id"], "")
    peers = {p: row[p] for p in ("gnumeric", "libreoffice") if row[p] != "absent"}
    judged = {p: v for p, v in peers.items() if not own_error(v)}
    unjudged += [f"{row['id']} {row['formula']}: {p} {v}" for p, v in peers.items() if own_error(v)]
    if not judged:
        continue
    count += len(judged)
    agreeing = [p for p, v in judged.items() if same(shown, v)]
    if len(agreeing) == len(judged):
        continue
    values = list(judged.values())
    if agreeing and not same(values[0], values[1]) and not same(values[1], values[0]):
        sided += 1  # the peers disagree with each other and we side with one
        continue
    inputs = f" [{row['inputs']}]" if row.get("inputs") else ""
    theirs = ", ".join(f"{p} {v!r}" for p, v in judged.items())
    print(f"FAIL: {row['id']} {row['formula']}{inputs}: kelmo {shown!r}, {theirs}")
    failed += 1
marked = sum(1 for r in rows if r["mark"].startswith(("peers-differ", "diverge")))
typed = sum(1 for r in rows if not r["formula"].startswith("="))
print(f"compared {count} values of {len(cases)} cases with the peers; {sided} cases where the peers disagree "
      f"and we side with one; not compared: {marked} marked peers-differ or diverge, {typed} typed constants, "
      f"{len(unjudged)} LibreOffice errors of its own (Err:NNN)")
if count == 0:
    print("FAIL: nothing compared")
    sys.exit(1)
sys.exit(1 if failed else 0)
