"""Writes the reference cases that openpyxl decides, one per line, for the
SheetReferenceReader test of SpreadsheetTests:

  col INDEX LETTERS          get_column_letter (all 16,384 columns)
  index LETTERS INDEX        column_index_from_string
  range TEXT C1 R1 C2 R2 K   range_boundaries (zero-based, K cell, range,
                             rows or columns)
  reject TEXT                range_boundaries refuses it
  ours-reject TEXT WHY       openpyxl reads it, the sheet's grammar refuses
                             it by design (WHY names the rule)
  quote NAME QUOTED          quote_sheetname, for names that need quotes

openpyxl's reader is looser than a sheet's references in known ways, each
listed as ours-reject with its reason: a row number 0 or with a leading
zero, a lone column or row without ":", rows past 1,048,576 and columns
past XFD. quote_sheetname quotes every name; ours quotes only the names
that need it, so only those are compared.
"""
import sys

from openpyxl.utils.cell import column_index_from_string, get_column_letter, quote_sheetname, range_boundaries

MAX_COL, MAX_ROW = 16384, 1048576
out = open(sys.argv[1], "w", encoding="utf-8")

for index in range(1, MAX_COL + 1):
    out.write(f"col {index - 1} {get_column_letter(index)}\n")
for letters in ("A", "z", "AA", "aZ", "IV", "XFD"):
    out.write(f"index {letters} {column_index_from_string(letters) - 1}\n")

cols = ["A", "b", "$C", "IV", "iw", "XFD", "XFE", "ZZZ", "$xfd"]
rows = ["1", "7", "$9", "0", "01", "65536", "1048576", "1048577", "99999999"]
texts = set()
for c in cols:
    for r in rows:
        texts.add(c + r)
        for c2 in ("D", "$XFD", "A"):
            for r2 in ("4", "$1048576", "1"):
                texts.add(f"{c}{r}:{c2}{r2}")
    texts.add(c)
    texts.add(f"{c}:{c}")
    texts.add(f"{c}:D")
for r in rows:
    texts.add(r)
    texts.add(f"{r}:{r}")
    texts.add(f"{r}:5")
texts.update(["A1:C3:D4", "A 1", "A1:B", "A:5", "1:A", "$", "A$", "1A", "A-1", "A1:", ":A1", "AAAA1", "A1.5"])


def why_ours_rejects(text):
    for part in text.replace("$", "").split(":"):
        letters = part.rstrip("0123456789")
        digits = part[len(letters):]
        if digits and (digits[0] == "0"):
            return "row-0-or-leading-zero"
        if digits and int(digits) > MAX_ROW:
            return "row-past-the-sheet"
        if letters and column_index_from_string(letters.upper()) > MAX_COL:
            return "column-past-the-sheet"
    if ":" not in text and not (text.replace("$", "").rstrip("0123456789") and text[-1].isdigit()):
        return "lone-column-or-row"
    return None


for text in sorted(texts):
    try:
        c1, r1, c2, r2 = range_boundaries(text)
    except ValueError:
        out.write(f"reject {text}\n")
        continue
    why = why_ours_rejects(text)
    if why:
        out.write(f"ours-reject {text} {why}\n")
        continue
    if c1 is None:
        kind, c1, c2 = "rows", 1, MAX_COL
    elif r1 is None:
        kind, r1, r2 = "columns", 1, MAX_ROW
    else:
        kind = "range" if ":" in text else "cell"
    out.write(f"range {text} {c1 - 1} {r1 - 1} {c2 - 1} {r2 - 1} {kind}\n")

# Generated shapes: spaces, quotes, "!", digits first, address-like, a
# leading ".": each needs quotes in ours, and openpyxl's form must match.
GENERATED = [f"{a}{b}" for a in (" ", "'", "!", "1", ".") for b in ("x", "1", " y", "'z", "!")]
GENERATED += ["A11", "XFD1", "ZZ9", "A1 y", "XFD!"]
for name in ("My sheet", "It's", "1st", "_x", "A", "ABC", "AB12", "R&D", "a''b", "Ünïcode", ".x", "Data!s", "A1",
             "XFD1048576", *GENERATED):
    out.write(f"quote {name.replace(' ', '%20')} {quote_sheetname(name).replace(' ', '%20')}\n")
out.close()
