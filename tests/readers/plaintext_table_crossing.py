# kelmo-check
"""Ranges and taps across a plain-text table, on a document of "ab", a table
of one row whose first cell begins with a nested table ("n") before its
paragraph "x" and whose second cell holds "y", then "cd":
- the caret steps from "ab" into the nested table and on through every cell
  to "cd": `copy 0:0 11` holds the whole table (read by the object list's
  reader), one step more runs past the end;
- `delete` from a|b to c|d leaves "ad"; `backspace` just after the table
  moves into its last cell and deletes nothing, a second one deletes "y";
  `backspace` before "x" moves into the nested table and deletes nothing;
- `list number` over the table's paragraphs numbers them on through the
  cells, nested table first; `format`, `paragraph` and `indent` over a
  range inside a table reach every cell's paragraphs;
- `replace` (search from match to match) through a nested table and the
  cells replaces every occurrence once, in place, also when NEW holds OLD;
- `--dump layout --at` each cell's centre names that cell (the nested one
  inside its cell), and right of the row and below the table none;
- the table operations refuse what is out of range with the reason, and
  tables nested in cells a few units wide keep every width at 0 or more."""

import kelmo_check as kc
import os
import re

from plaintext_tables import Reader, read_list

kelmo, work = kc.kelmo(), kc.scratch_dir()
# Every edit runs in one batch.
kc.share(kelmo)
BUILD = ["-e", 'insert 0:0 "ab\\rcd"', "-e", "table 1:0 2 1", "-e", "table t0.r0.c0:0:0 1 1",
         "-e", "insert t0.r0.c0:0:0 x", "-e", "insert t1.r0.c0:0:0 n", "-e", "insert t0.r0.c1:0:0 y"]
faults = kc.Faults()
compared = 0


def edit(*args):
    return kc.run_kelmo("edit", "--new", "txt", *BUILD, *args)


def saved(*ops):
    out = os.path.join(work, "out.txt")
    args = []
    for op in ops:
        args += ["-e", op]
    res = edit(*args, "-o", out)
    if res.returncode != 0:
        return "error: " + res.stderr.decode("utf-8", "replace").strip()
    return open(out, "rb").read().decode("latin-1")


WHOLE = "ab\r\nn\x07\r\nx\x07y\x07\r\ncd"
for ops, want in [((), WHOLE), (("delete 0:1 9",), "ad"), (("backspace 4:0",), WHOLE),
                  (("backspace 4:0 2",), WHOLE.replace("y", "")), (("backspace 2:0",), WHOLE)]:
    compared += 1
    got = saved(*ops)
    faults.check(got == want, "%s: the text is %r, not %r" % (ops, got, want))

# Search through the cells (replace goes from match to match): every
# occurrence in the nested table, the cells' paragraphs and around the table
# is replaced once, in place; a NEW holding OLD goes on after it.
FIND = ["-e", 'insert 0:0 "find ab find\rcd find"', "-e", "table 1:0 2 1", "-e", "table t0.r0.c0:0:0 1 1",
        "-e", 'insert t0.r0.c0:0:0 "x find\rfind"', "-e", 'insert t1.r0.c0:0:0 "find n find"',
        "-e", 'insert t0.r0.c1:0:0 "y find find"']
FOUND = "find ab find\r\nfind n find\x07\r\nx find\r\nfind\x07y find find\x07\r\ncd find"
for new in ("F", "finds", ""):
    out = os.path.join(work, "found.txt")
    res = kc.run_kelmo("edit", "--new", "txt", *FIND, "-e", 'replace find "%s"' % new, "-o", out)
    compared += 1
    got = open(out, "rb").read().decode("latin-1") if res.returncode == 0 else res.stderr.decode()
    faults.check(got == FOUND.replace("find", new), "replace find %r through the cells: %r" % (new, got))

clip = os.path.join(work, "clip")
res = edit("-e", "copy 0:0 11 " + clip, "--dump", "tree")
compared += 1
if faults.check(res.returncode == 0, "copy 0:0 11 failed: %s" % res.stderr):
    listed = read_list(Reader(open(clip, "rb").read()))

    def shape(objects):
        out = []
        for kind, value in objects:
            if kind == "paragraph":
                out.append(value)
            else:
                out.append([[shape(cell["objects"]) for cell in row] for row in value])
        return out

    got = shape(listed["objects"])
    faults.check(got == ["ab", [[[[[["n"]]], "x"], ["y"]]], "cd"], "the copy holds %r" % got)
compared += 1
res = edit("-e", "copy 0:0 12 " + clip, "--dump", "tree")
faults.check(res.returncode == 1 and b"runs past the end" in res.stderr, "copy 0:0 12 was not refused")

res = edit("-e", "list 1:0 5 number", "--dump", "tree")
numbers = re.findall(r"paragraph .* bullet=(\d) number=(-?\d+)", res.stdout.decode("utf-8", "replace"))
compared += 1
faults.check(numbers == [("0", "0"), ("1", "1"), ("1", "2"), ("1", "3"), ("0", "0")],
             "list numbers through the cells are %r" % numbers)

res = edit("--dump", "layout")
boxes = re.findall(r"^  cell (t\d+\.r\d+\.c\d+) box (\S+),(\S+) (\d+)x(\S+)$", res.stdout.decode(), re.M)
taps, wanted = [], []
for name, x, y, width, height in boxes:
    x, y, width, height = float(x), float(y), int(width), float(height)
    taps.append((x + width / 2, y + height / 2))
    wanted.append(name)
if boxes:
    _, x, y, width, height = boxes[-1]
    right = (float(x) + int(width) + 5, float(y) + 1)
    below = (float(x), float(y) + float(height) + 400)
    taps += [right, below]
    wanted += ["none", "none"]
# The nested cell's centre lies in the nested cell; the outer first cell's
# centre may lie below it, in the outer cell.
args = []
for x, y in taps:
    args += ["--at", "%g,%g" % (x, y)]
res = edit("--dump", "layout", *args)
named = re.findall(r"^at \S+ .*cell (\S+)$", res.stdout.decode(), re.M)
compared += 1
faults.check(len(boxes) == 3, "the layout lists %d cells, not 3" % len(boxes))
for k, (point, want) in enumerate(zip(taps, wanted)):
    compared += 1
    got = named[k] if k < len(named) else None
    ok = got == want or (want == "t0.r0.c0" and got == "t1.r0.c0")
    faults.check(ok, "a tap at %g,%g names %s, not %s" % (point[0], point[1], got, want))
# format, paragraph and indent over a range inside one table reach every
# cell's paragraphs, and nothing outside the table.
res = kc.run_kelmo("edit", "--new", "txt", "-e", "table 0:0 2 1", "-e", "insert t0.r0.c0:0:0 ab",
                   "-e", "insert t0.r0.c1:0:0 cd", "-e", "format t0.r0.c0:0:0 5 bold=1",
                   "-e", "paragraph t0.r0.c0:0:0 5 align=center", "-e", "indent t0.r0.c0:0:0 5", "--dump", "tree")
shown = re.findall(r"paragraph margins=(\d+),.* alignment=(\d+) .*\n *text style=([b-])",
                   res.stdout.decode("utf-8", "replace"))
compared += 1
faults.check(shown == [("30", "1", "b"), ("30", "1", "b"), ("0", "0", "-")],
             "format, paragraph and indent through the cells give %r" % shown)

# Refusals, each with its reason, and nothing saved.
REFUSALS = [
    (["table 0:0 0 2"], "1 to 63 columns"), (["table 0:0 64 2"], "1 to 63 columns"),
    (["table 0:0 2 0"], "1 to 32767 rows"), (["table 0:0 2 32768"], "1 to 32767 rows"),
    (["table 0:0 2 2", "table-style 0 header=3"], "more than the table's 2 rows"),
    (["table 0:0 2 2", "table-style 0 footer=-1"], "not negative"),
    (["table 0:0 2 2", "table-style 0 header-fill=red"], "RRGGBB"),
    (["table 0:0 2 2", "table-style 0 middle-bold=1"], "unknown key"),
    (["table 0:0 2 2", "shade 1 0 0 FF0000"], "no table 1"),
    (["table 0:0 2 2", "shade 0 2 0 FF0000"], "no cell 2 0"),
    (["table 0:0 2 2", "row-insert 0 1"], "only where the table's style puts them"),
    (["table 0:0 2 2", "column-delete 0 after"], "only where the table's style puts them"),
    (["table 0:0 2 1", "row-delete 0"], "only row stays"),
    (["table 0:0 1 2", "column-delete 0"], "only cell stays"),
    (["table 0:0 63 1", "column-insert 0"], "at most 63 cells"),
]
for ops, reason in REFUSALS:
    args = []
    for op in ops:
        args += ["-e", op]
    out = os.path.join(work, "refused.txt")
    if os.path.exists(out):
        os.remove(out)
    res = kc.run_kelmo("edit", "--new", "txt", *args, "-o", out)
    compared += 1
    faults.check(res.returncode == 1 and reason.encode() in res.stderr and not os.path.exists(out),
                 "%s: status %d, %r" % (ops, res.returncode, res.stderr.decode("utf-8", "replace").strip()))
# Tables in a cell a few units wide, and columns added to the cap: no width
# below 0.
ops = ["table 0:0 63 1", "table t0.r0.c0:0:0 63 1", "table t1.r0.c0:0:0 2 2"] + ["column-insert 2"] * 61
args = []
for op in ops:
    args += ["-e", op]
res = kc.run_kelmo("edit", "--new", "txt", *args, "--dump", "tree")
widths = [int(w) for w in re.findall(r" width=(-?\d+)", res.stdout.decode())]
compared += 1
faults.check(res.returncode == 0 and widths and min(widths) >= 0,
             "narrow cells: status %d, widths down to %s" % (res.returncode, min(widths) if widths else None))
# The hostile table seeds of the clipboard's fuzz target, pasted: read or
# refused with the reason, never a crash.
seeds = os.path.join(work, "seeds")
generator = os.path.join(kc.source_dir(), "App", "WordProcessor", "gen_table_clipboard_seeds.py")
kc.run("/usr/bin/python3", generator, seeds)
for seed in sorted(os.listdir(seeds)):
    res = kc.run_kelmo("edit", "--new", "txt", "-e", "insert 0:0 host", "-e", "paste 0:2 " + os.path.join(seeds, seed),
                       "--dump", "tree")
    compared += 1
    refused = res.returncode == 1 and b"nothing pasted" in res.stderr
    faults.check(res.returncode == 0 or refused, "paste of %s: status %d, %r"
                 % (seed, res.returncode, res.stderr.decode("utf-8", "replace").strip()[-200:]))
kc.end_shared()
faults.finish(compared, "crossings")
