# kelmo-check
"""Small workbooks whose views are large: the sheet verbs write them as they
go, under a memory bound, and write them right.

Built here (hostile_books): one shared string of a million characters shown
by 1,200 cells (a cell keeps 32,767 of them, the cut said once on stderr),
and a single cell at XFD1048576. text, text --json and dump cells of each
must stay within a bound of a tiny workbook's peak memory (and, in a build
without a sanitizer, under a 2 GiB address-space limit) and print exactly
what the sheet shows: the text view drops a row's trailing empty values and
the empty rows after the last one holding a value."""

import json
import os

import hostile_books as hb
import kelmo_check as kc

KELMO = kc.kelmo()
work = kc.scratch_dir("kelmo-sheet-streams-")
faults = kc.Faults()
# Memory a run may take past a one-cell workbook's run: a view built whole
# takes at least the 39 MB text view of the long string (79 MB for JSON and
# dump cells) and the copies made while it grows, and a far corner's view of
# 17 billion places far more.
MARGIN_MIB = 64


def path(name):
    return os.path.join(work, name)


def measured(args, name):
    """Runs kelmo ARGS with its output to a file; answers the run and the
    output's bytes."""
    out = path(name)
    run = hb.run_measured(KELMO, args, out)
    with open(out, "rb") as f:
        data = f.read()
    os.remove(out)
    return run, data


tiny = hb.write_book(path("tiny.xlsx"), '<row r="1"><c r="A1" t="s"><v>0</v></c></row>', ["x"])
base = max(measured([verb] + extra + [tiny] + tail, "base.out")[0].peak_mib
           for verb, extra, tail in (("text", [], []), ("text", ["--json"], []), ("dump", [], ["cells"])))
print("a one-cell workbook's runs peak at %.0f MiB" % base)


def judge(args, run, right, cut_note):
    what = "kelmo " + " ".join(os.path.basename(a) for a in args)
    faults.check(run.returncode == 0, "%s: status %d: %s" % (what, run.returncode, run.stderr.strip()[:300]))
    faults.check(run.peak_mib <= base + MARGIN_MIB, "%s: peak memory %.0f MiB, bound %.0f MiB"
                 % (what, run.peak_mib, base + MARGIN_MIB))
    lines = kc.lines(run.stderr)
    if cut_note:
        faults.check(len(lines) == 1 and "cut to 32767 characters" in lines[0],
                     "%s: the cut is not said once: %r" % (what, run.stderr[:300]))
    else:
        faults.check(not lines, "%s: stderr %r" % (what, run.stderr[:300]))
    faults.check(right, "%s: the output is wrong" % what)
    print("%s: %.0f MiB" % (what, run.peak_mib))


# One long shared string shown by 12 x 100 cells.
COLS, ROWS = 12, 100
book = path("long-shared-string.xlsx")
cut = hb.long_shared_string(book, cols=COLS, rows=ROWS)
assert len(cut) == hb.CELL_TEXT_LIMIT
line = "\t".join([cut] * COLS) + "\n"

args = ["text", book]
run, out = measured(args, "text.out")
judge(args, run, out == ("# sheet Sheet1\n" + line * ROWS).encode(), True)

args = ["text", "--json", book]
run, out = measured(args, "json.out")
try:
    sheet = json.loads(out)["sheets"][0]
    right = (sheet["rows"] == [[cut] * COLS] * ROWS and len(sheet["cells"]) == COLS * ROWS
             and all(c["kind"] == "text" and c["value"] == cut for c in sheet["cells"]))
except (ValueError, KeyError, IndexError):
    right = False
judge(args, run, right, True)

args = ["dump", book, "cells"]
run, out = measured(args, "dump.out")
lines = kc.lines(out)
quoted = json.dumps(cut)
right = (lines[:1] == ["# sheet Sheet1"] and len(lines) == 1 + COLS * ROWS
         and all(l.startswith("%s%d type=1 " % (hb.column_name(i % COLS + 1), i // COLS + 1))
                 and " display=%s edit=%s formula=-1" % (quoted, quoted) in l for i, l in enumerate(lines[1:])))
judge(args, run, right, True)

# One cell at the sheet's last column and row.
book = path("far-corner.xlsx")
ref = hb.far_corner(book, "end")

args = ["text", book]
run, out = measured(args, "text.out")
judge(args, run, out == b"# sheet Sheet1\n" + b"\n" * (hb.LAST_ROW - 1) + b"\t" * (hb.LAST_COL - 1) + b"end\n", False)

args = ["text", "--json", book]
run, out = measured(args, "json.out")
try:
    sheet = json.loads(out)["sheets"][0]
    rows = sheet["rows"]
    right = (len(rows) == hb.LAST_ROW and rows[-1] == [""] * (hb.LAST_COL - 1) + ["end"]
             and not any(rows[:-1]) and sheet["cells"] == [{"ref": ref, "kind": "text", "value": "end"}])
except (ValueError, KeyError, IndexError):
    right = False
judge(args, run, right, False)

args = ["dump", book, "cells"]
run, out = measured(args, "dump.out")
lines = kc.lines(out)
judge(args, run, len(lines) == 2 and lines[1].startswith(ref + " type=1 ") and 'display="end" edit="end"' in lines[1],
      False)

# Views of sheets that end in empty places: a row's trailing empty values
# and the empty rows after the last value are dropped; empty rows and
# values before a value stay.
book = hb.write_book(path("blanks.xlsx"), '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="D1" s="0"/></row>'
                     '<row r="2"><c r="B2" t="s"><v>1</v></c><c r="C2" t="s"><v>2</v></c></row>'
                     '<row r="4"><c r="C4" t="s"><v>0</v></c></row><row r="7"><c r="A7" s="0"/></row>',
                     ["a", "b", ""])
faults.count += kc.expect_outputs([
    ("# sheet Sheet1\na\n\tb\n\n\t\ta", "text", book),
    ('{"sheets": [{"name": "Sheet1", "state": "visible", "rows": [["a"], ["", "b"], [], ["", "", "a"]], "cells": ['
     '{"ref": "A1", "kind": "text", "value": "a"}, {"ref": "B2", "kind": "text", "value": "b"}, '
     '{"ref": "C2", "kind": "text", "value": ""}, {"ref": "C4", "kind": "text", "value": "a"}]}]}',
     "text", "--json", book),
])
faults.checked += 2
faults.finish(faults.checked, "views")
