#!/usr/bin/python3
"""Number formats against gnumeric and LibreOffice, for numfmt_peers.sh.

usage: numfmt_peers.py KELMO FIXTURE.csv NOW.csv BOOKS

NOW.csv is tools/dev/gen-numfmt-cases.py's output with the peers' columns
filled and BOOKS/cases.xlsx the workbook it gave them. Two comparisons:
- the peers' texts against those recorded in the committed FIXTURE.csv
  (a peer's text that moved fails; "absent" there is not compared);
- kelmo's texts of the same workbook (kelmo convert, one process) against
  the peers' where the two peers agree with each other (gnumeric's U+2212
  minus read as "-"): a difference fails unless a rule of KNOWN below, or the
  divergence list of the fixture test (numfmt_divergences.txt), covers it.
  Where the peers disagree among themselves our own rule decides.
"""
import csv
import os
import subprocess
import sys

kelmo, fixture, now, books = sys.argv[1:5]

DATE_TIME_CODES = {"mm:ss", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM", "hh:mm AM/PM", "h:mm a/p", "mmmmm", "yy",
                   "mm:ss.0", "mm-dd-yy", "d-mmm-yy", "d-mmm", "m/d/yy h:mm", "yyyy-mm-dd", "dd/mm/yyyy", "m/d/yy",
                   "mmmm d, yyyy", "dddd", "ddd", "h:mm", "h:mm:ss", "yyyy-mm-dd hh:mm:ss.000", "[h]:mm:ss"}

# (codes or None for any, condition on the value and our text, reason)
KNOWN = [
    ({"h:mm", "h:mm:ss"}, lambda v, ours: True,
     "built-in ids 20 and 21 are hh:mm and hh:mm:ss in our table (the workbook names only the id)"),
    ({"##0.0E+0"}, lambda v, ours: True,
     "built-in id 48 is Scientific with 1 decimal, without an engineering exponent"),
    (DATE_TIME_CODES, lambda v, ours: v < 0 or v >= 2958466,
     "a serial below 0 or past 31/12/9999 has no date or time: shown empty"),
    ({"# ?/2", "# ?/4", "# ?/8", "# ?/10", "# ??/16", "# ??/100"}, lambda v, ours: True,
     "a whole number under a fixed denominator writes a space for each of the fraction's characters"),
    ({"#", "#,###"}, lambda v, ours: abs(v) < 1,
     "a '#' placeholder writes no digit for a value below 1, even one that rounds to 1"),
    ({"000,000"}, lambda v, ours: abs(v) < 10,
     "a leading '0' placeholder is followed by a separator only when the value has more than one integer digit"),
    (None, lambda v, ours: -0.5 < v < 0 and ours.startswith("-"),
     "a value below zero keeps its minus sign even when it shows as zero"),
    ({"@", "General", "General;[Red]-General"}, lambda v, ours: abs(v) >= 1e11,
     "General turns to the exponent form from 1e11"),
    (DATE_TIME_CODES, lambda v, ours: (abs(v) * 86400) % 1 >= 0.5,
     "a time rounds to the nearest whole second (1.5 s shows 2 s; the peers cut the fraction)"),
    ({"[$-F800]dddd, mmmm dd, yyyy"}, lambda v, ours: True, "[$-F800] shows as the locale's long date"),
]


def divergent_codes():
    path = os.path.join(os.path.dirname(os.path.abspath(fixture)), "numfmt_divergences.txt")
    codes = {}
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            line = line.rstrip("\n")
            if line and not line.startswith("--"):
                fields = line.split("\t")
                codes[fields[0]] = fields[1] if len(fields) > 1 else "listed"
    return codes


def rows_of(path):
    with open(path, newline="", encoding="utf-8") as handle:
        return list(csv.DictReader(handle))


failed = 0
committed, regenerated = rows_of(fixture), rows_of(now)
moved = 0
recorded = 0
if len(committed) != len(regenerated):
    print(f"FAIL: the generator now writes {len(regenerated)} cases, the fixture holds {len(committed)}")
    failed += 1
for old, new in zip(committed, regenerated):
    for peer in ("ssconvert", "libreoffice"):
        if old[peer] == "absent" or new[peer] == "absent":
            continue
        recorded += 1
        if old[peer] != new[peer]:
            moved += 1
            if moved <= 20:
                print(f"FAIL: {peer} moved on {old['code']!r} @ {old['value']}: {old[peer]!r} -> {new[peer]!r}")
if moved:
    print(f"FAIL: {moved} peer texts moved from the committed fixture")
    failed += 1

numeric = [r for r in regenerated if not r["value"].startswith("text:")]
out = os.path.join(books, "kelmo.csv")
subprocess.run([kelmo, "convert", os.path.join(books, "cases.xlsx"), out], check=True)
with open(out, newline="", encoding="utf-8") as handle:
    ours_all = [line[0] if line else "" for line in csv.reader(handle)]
ours_all += [""] * (len(numeric) - len(ours_all))
listed = divergent_codes()
compared = agreeing = sided = neither = known = 0
reasons = {}
for row, ours in zip(numeric, ours_all):
    gnumeric, libreoffice = row["ssconvert"].replace("\u2212", "-"), row["libreoffice"]
    if "absent" in (gnumeric, libreoffice):
        continue
    compared += 1
    if ours == gnumeric == libreoffice:
        agreeing += 1
        continue
    if gnumeric != libreoffice:
        if ours in (gnumeric, libreoffice):
            sided += 1
        else:
            neither += 1
        continue
    value = float(row["value"])
    reason = next((r for codes, when, r in KNOWN if (codes is None or row["code"] in codes) and when(value, ours)),
                  None)
    if reason is None and row["code"] in listed:
        reason = f"listed in numfmt_divergences.txt ({listed[row['code']]})"
    if reason is None:
        print(f"FAIL: {row['code']!r} @ {row['value']}: kelmo {ours!r}, both peers {gnumeric!r}")
        failed += 1
        continue
    known += 1
    reasons[reason] = reasons.get(reason, 0) + 1
for reason, count in sorted(reasons.items(), key=lambda item: -item[1]):
    print(f"known difference ({count} rows): {reason}")
print(f"compared {recorded} recorded peer texts with the fixture ({moved} moved); compared {compared} texts of kelmo "
      f"with both peers: {agreeing} agree with both, {known} known differences; where the peers disagree with each other, {sided} side with one of them and "
      f"{neither} with neither (our own rule decides)")
if compared == 0 or recorded == 0:
    print("FAIL: nothing compared")
    sys.exit(1)
sys.exit(1 if failed else 0)
