# kelmo-check
"""kelmo edit width/height/copy/paste and Can... refusals, checked with
openpyxl: values and merges land where pasted (once, or tiled), sizes and
hidden runs reach the file, a stream made by one run pastes in another, and
refused or damaged pastes stop the run without writing the output."""
import kelmo_check as kc
kc.need_modules('openpyxl')
import os
import subprocess
import sys
import tempfile

import openpyxl

KELMO = kc.kelmo()
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)


def edit(args, expect=0):
    run = subprocess.run([KELMO, "edit"] + args, capture_output=True, text=True)
    check(f"{args}: exit {run.returncode} (stderr {run.stderr.strip()!r})", run.returncode == expect)
    return run


with tempfile.TemporaryDirectory() as tmp:
    book = os.path.join(tmp, "a.xlsx")
    clip = os.path.join(tmp, "clip.bin")
    edit(["--new", "xlsx", "-o", book,
          "-e", "set A1 1", "-e", "set B1 two", "-e", "set A2 TRUE", "-e", "set A3 m", "-e", "merge A3:B3",
          "-e", "width C:E 40", "-e", "width F 0", "-e", "height 4:5 30", "-e", "height 7 0",
          "-e", "copy A1:B3", "-e", "paste D10",
          "-e", "copy A1:B1 " + clip, "-e", "paste H1:K2 " + clip])
    ws = openpyxl.load_workbook(book).active
    values = {(c.column_letter, c.row): c.value for row in ws.iter_rows() for c in row if c.value is not None}
    for cell, value in [(("D", 10), 1), (("E", 10), "two"), (("D", 11), True), (("D", 12), "m")]:
        check(f"pasted {cell} = {values.get(cell)!r}, expected {value!r}", values.get(cell) == value)
    # A 2 x 1 clip over a 4 x 2 range is pasted four times.
    for col in "HJ":
        for row in (1, 2):
            check(f"tiled {col}{row}", values.get((col, row)) == 1)
    for col in "IK":
        check(f"tiled {col}1", values.get((col, 1)) == "two")
    merges = sorted(str(r) for r in ws.merged_cells.ranges)
    check(f"merges {merges}", merges == ["A3:B3", "D12:E12"])
    check("F hidden", ws.column_dimensions["F"].hidden)
    check("row 7 hidden", ws.row_dimensions[7].hidden)
    check("rows 4 and 5 custom height",
          ws.row_dimensions[4].height == 30 and ws.row_dimensions[5].height == 30)
    check("C:E custom width", ws.column_dimensions["C"].customWidth and ws.column_dimensions["C"].min == 3
          and ws.column_dimensions["C"].max == 5)

    # A protected sheet refuses an edit of a locked cell; nothing is written.
    out = os.path.join(tmp, "b.xlsx")
    run = edit([book, "-o", out, "-e", "protect", "-e", "paste A1 " + clip], expect=1)
    check(f"refusal names the operation and reason: {run.stderr!r}",
          "paste A1" in run.stderr and "protected" in run.stderr)
    check("refused run wrote nothing", not os.path.exists(out))
    # Unlocked cells of a protected sheet take the paste.
    edit([book, "-o", out, "-e", "format A20:B20 locked=0", "-e", "protect", "-e", "paste A20 " + clip])
    check("paste into unlocked cells", openpyxl.load_workbook(out).active["B20"].value == "two")

    # A damaged stream fails the run.
    with open(clip, "rb") as f:
        data = f.read()
    with open(clip, "wb") as f:
        f.write(data[: len(data) // 2])
    bad = os.path.join(tmp, "c.xlsx")
    edit([book, "-o", bad, "-e", "paste A1 " + clip], expect=1)
    check("damaged paste wrote nothing", not os.path.exists(bad))
    edit([book, "-o", bad, "-e", "paste A1"], expect=1)
    edit([book, "-o", bad, "-e", "width C -3"], expect=1)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
