# kelmo-check
"""kelmo convert IN.csv OUT.csv against Python's csv module: random sheets of
text fields with commas, quotes, CR, LF, CR LF, non-ASCII characters and
empty fields, written by Python (minimal or full quoting, CR LF or LF, with
or without a byte-order mark), converted by kelmo and read back by Python,
give the same cells (rows padded to the widest, trailing empty rows
dropped, as a sheet holds them)."""

import kelmo_check as kc
import csv
import io
import random
import subprocess
import sys

kelmo, work = kc.kelmo(), kc.scratch_dir()
rng = random.Random(4180)
# Letters keep every field text (no field reads as a number or a logical);
# the rest are the characters CSV must protect.
pieces = ["a", "b", "Q", " ", ",", '"', "\r\n", "\n", "\r", "\u00e9", "\u20ac", "\u65e5", "\U0001F600", "'", ";", "\t"]


def field():
    n = rng.randint(0, 6)
    if n == 0:
        return ""
    return "x" + "".join(rng.choice(pieces) for _ in range(n))


def grid(rows, width, height):
    """The rows as cells of a width x height block, empty where nothing stands.

    Only trailing empty cells depend on how a sheet counts its used area (a
    trailing empty field after a comma enters no cell; a one-column row with
    an empty cell is an empty line), so both sides are compared as blocks of
    one size."""
    rows = [list(r) for r in rows] + [[] for _ in range(height - len(rows))]
    return [r + [""] * (width - len(r)) for r in rows]


failures = 0
for round_ in range(40):
    rows = [[field() for _ in range(rng.randint(0, 7))] for _ in range(rng.randint(1, 12))]
    source = io.StringIO(newline="")
    csv.writer(source, quoting=rng.choice([csv.QUOTE_MINIMAL, csv.QUOTE_ALL]),
               lineterminator=rng.choice(["\r\n", "\n"])).writerows(rows)
    data = source.getvalue().encode("utf-8")
    if rng.random() < 0.3:
        data = b"\xef\xbb\xbf" + data
    src, dst = f"{work}/in{round_}.csv", f"{work}/out{round_}.csv"
    open(src, "wb").write(data)
    subprocess.run([kelmo, "convert", src, dst], check=True)
    out = open(dst, "rb").read()
    if out.startswith(b"\xef\xbb\xbf"):
        print(f"round {round_}: output starts with a byte-order mark")
        failures += 1
    ours = list(csv.reader(io.StringIO(out.decode("utf-8"), newline="")))
    # Python reads back every original row from what Python wrote.
    expected = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))
    width = max([len(r) for r in ours + expected] + [0])
    height = max(len(ours), len(expected))
    ours, expected = grid(ours, width, height), grid(expected, width, height)
    if ours != expected:
        print(f"round {round_}: differs\n  expected {expected!r}\n  ours     {ours!r}")
        failures += 1
    if out and not out.endswith(b"\r\n"):
        print(f"round {round_}: output does not end with CR LF")
        failures += 1
print(f"checked 40 random sheets, {failures} failures")
sys.exit(1 if failures else 0)
