# kelmo-check
"""References read as openpyxl decides them, and the 14 border styles named
as openpyxl names them.

Writes the reference cases that openpyxl decides, one per line, for the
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

Then each border style code set on a cell through kelmo edit reads back
with openpyxl's name for it, on that edge and across it on the neighbour.
"""
import kelmo_check as kc
kc.need_modules("openpyxl.utils.cell")
import os
import re

from openpyxl.utils.cell import column_index_from_string, get_column_letter, quote_sheetname, range_boundaries

MAX_COL, MAX_ROW = 16384, 1048576
scratch = kc.scratch_dir()
cases = os.path.join(scratch, "cases.txt")
out = open(cases, "w", encoding="utf-8")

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
kc.gtest(kc.test_program("SpreadsheetTests"), "SheetReferenceReader.*", {"KELMO_SHEET_REFERENCE_CASES": cases},
         report="checked")

from openpyxl.styles import borders as b  # noqa: E402

order = [b.BORDER_NONE, b.BORDER_THIN, b.BORDER_MEDIUM, b.BORDER_DASHED, b.BORDER_DOTTED, b.BORDER_THICK,
         b.BORDER_DOUBLE, b.BORDER_HAIR, b.BORDER_MEDIUMDASHED, b.BORDER_DASHDOT, b.BORDER_MEDIUMDASHDOT,
         b.BORDER_DASHDOTDOT, b.BORDER_MEDIUMDASHDOTDOT, b.BORDER_SLANTDASHDOT]
if len(set(order)) != 14 or set(order) != {getattr(b, n) for n in dir(b) if n.startswith("BORDER_")}:
    kc.fail("openpyxl's border styles are not the 14 this check knows")
faults = kc.Faults()
book = os.path.join(scratch, "b.csv")
for code, name in enumerate(order):
    name = name or "none"  # BORDER_NONE is None: no line
    shown = kc.run_kelmo("edit", "--new", "csv", "-o", book, "-e", "format B2 border-top=%d" % code, "-e", "formats B2",
                         text=True).stdout
    got = "\n".join(re.sub(r".*border-top=([^ :]*).*", r"\1", line) for line in shown.strip("\n").split("\n"))
    faults.check(got == name, "border code %d reads back as %s, openpyxl names it %s" % (code, got, name))
    shown = kc.run_kelmo("edit", "--new", "csv", "-o", book, "-e", "format B2 border-left=%s" % name, "-e", "formats A2",
                         text=True).stdout
    got = "\n".join(re.sub(r".*border-right=([^ :]*).*", r"\1", line) for line in shown.strip("\n").split("\n"))
    faults.check(got == name, "border %s shown across the edge as %s" % (name, got))
faults.finish(len(order), "border styles")
