# kelmo-check
"""kelmo convert gen-xlsx-formulas.xlsx 'out-%s.csv' --recalc --raw against the
rows of its expected.json on which both peer programs agree: numbers within
1e-9 relative (or both below 1e-12), texts exact, logicals TRUE/FALSE,
errors by code. Rows the engine answers differently are listed in
xlsx_recalc_expected.known with their reasons; they are reported, not
failed."""

import kelmo_check as kc
import csv, json, os, subprocess, sys, tempfile

KELMO = kc.kelmo()
corpus = os.path.join(kc.corpus(), "generated")
here = os.path.dirname(os.path.abspath(__file__))
expected = json.load(open(os.path.join(corpus, "gen-xlsx-formulas.xlsx.expected.json"), encoding="utf-8"))
known = {}
with open(os.path.join(here, "xlsx_recalc_expected.known"), encoding="utf-8") as f:
    for line in f:
        line = line.rstrip("\n")
        if line and not line.startswith("#"):
            ref, reason = line.split("\t", 1)
            known[ref] = reason


def column_row(cell):
    letters = "".join(c for c in cell if c.isalpha())
    number = 0
    for c in letters:
        number = number * 26 + ord(c.upper()) - 64
    return number - 1, int(cell[len(letters):]) - 1


def agrees(field, kind, value):
    if kind == "number":
        try:
            ours = float(field)
        except ValueError:
            return False
        return abs(ours - value) <= 1e-9 * max(abs(ours), abs(value)) or (abs(ours) < 1e-12 and abs(value) < 1e-12)
    if kind == "boolean":
        return field == ("TRUE" if value else "FALSE")
    return field == str(value)


failures, noted, checked = [], [], 0
with tempfile.TemporaryDirectory() as scratch:
    pattern = os.path.join(scratch, "out-%s.csv")
    p = subprocess.run([KELMO, "convert", os.path.join(corpus, "gen-xlsx-formulas.xlsx"), pattern, "--recalc", "--raw"],
                       capture_output=True)
    if p.returncode != 0:
        print("convert failed:", p.stderr.decode(errors="replace"))
        sys.exit(1)
    sheets = {}
    for row in expected["cells"]:
        if not row["agree"]:
            continue
        name = row["sheet"]
        if name not in sheets:
            with open(pattern.replace("%s", name), newline="", encoding="utf-8") as f:
                sheets[name] = list(csv.reader(f))
        col, r = column_row(row["cell"])
        grid = sheets[name]
        field = grid[r][col] if r < len(grid) and col < len(grid[r]) else ""
        ref = f"{name}!{row['cell']}"
        checked += 1
        if agrees(field, row["expected_type"], row["expected"]):
            if ref in known:
                # Functions land from other work: said, not failed.
                noted.append(f"{ref}: agrees now ({field!r}); its known line can go")
            continue
        line = f"{ref} {row['formula']}: {field!r}, expected {row['expected']!r}"
        (noted if ref in known else failures).append(line + (f" (known: {known[ref]})" if ref in known else ""))

print(f"rows {checked}, known {len(noted)}, failing {len(failures)}")
for line in noted:
    print("note:", line)
for line in failures:
    print("FAIL:", line)
sys.exit(1 if failures or checked == 0 else 0)
