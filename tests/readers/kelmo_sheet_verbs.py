# kelmo-check
"""The spreadsheet verbs over the model: kelmo text, text --json and dump
cells of a small CSV workbook against golden files; a table of kelmo edit
operations (the CSV saved, or status 1 with OUT untouched); and the
corpus CSV files through text --json against their recorded records."""
import difflib
import json
import os

import kelmo_check as kc

# kelmo edit: each case is FROM (in = a,b / c,d; new = --new csv), the
# operations separated by "|", and the CSV expected (rows separated by "|",
# each ended by CR LF), or None when an operation is refused.
CASES = [
    ('new', 'set A1 hello|set B2 12%', '"hello",|,"12%"'),
    ('new', "set 'Sheet1'!B1 true", ',"TRUE"'),
    ('new', 'set A1   spaced  text ', '"  spaced  text "'),
    ('in', 'set A1 1e3|set B1 #n/a', '"1.00E+03","#N/A"|"c","d"'),
    ('in', 'clear A1:B1', ',|"c","d"'),
    ('in', 'clear B2', '"a","b"|"c",'),
    ('in', 'set A1 12%|clear A1 0|set A1 0.5', '"0.5","b"|"c","d"'),
    ('in', 'set A1 12%|clear A1 2|set A1 0.5', '"50%","b"|"c","d"'),
    ('in', 'set A1 12%|clear A1 3|set A1 0.5', '"50%","b"|"c","d"'),
    ('in', 'add-sheet S2|set S2!A1 x|move-sheet S2 0', '"x"'),
    ('in', 'add-sheet S2|add-sheet S3|move-sheet Sheet1 3|set S2!A1 first', '"first"'),
    ('in', 'add-sheet S2|add-sheet S3|move-sheet S3 0|delete-sheet S3', '"a","b"|"c","d"'),
    ('in', 'add-sheet S2|delete-sheet Sheet1', ''),
    ('in', 'rename-sheet sheet1 Data|set Data!A1 z', '"z","b"|"c","d"'),
    ('in', 'delete-sheet Sheet1', None),
    ('in', 'move-sheet Sheet1 0', None),
    ('in', 'add-sheet S2|move-sheet S2 3', None),
    ('in', 'add-sheet sheet1', None),
    ('in', 'rename-sheet Nope X', None),
    ('in', 'set A1 =1+1', '"2","b"|"c","d"'),
    ('in', 'set A1 =(1+2)*3&"x"', '"9x","b"|"c","d"'),
    ('in', 'set XFE1 x', None),
    ('new', 'set A1 0.125|format A1 numfmt=0.0%', '"12.5%"'),
    ('new', 'set A1 3.5|set A2 -5|format A1:A2 numfmt=# ?/?', '"3 1/2"|"-5    "'),
    ('new', 'set A1 1234.5|format A1 numfmt=#,##0.00 [$€-1]', '"1,234.50 €"'),
    ('new', 'set A1 1|format A1 numfmt=yyyy-mm-dd', '"1900-01-01"'),
    ('in', 'format A1 numfmt=0.00', '"a","b"|"c","d"'),
    ('in', 'format A1 bold=2', None),
    ('in', 'format A1', None),
    ('in', 'format A1:XFD1048576 numfmt=0.0%', '"a","b"|"c","d"'),
    ('new', 'set B3 0.25|format 3:3 numfmt=0.0%', ',|,|,"25.0%"'),
    ('new', 'set A1 0.5|format A:A numfmt=0%|format B:D bold=1', '"50%"'),
    ('in', 'format A0 bold=1', None),
    ('in', 'format A1 border-top=wavy', None),
    ('in', 'format A1 border-middle=thin', None),
    ('in', 'format A1 color=red', None),
    ('in', 'format A1 fill=#12345', None),
    ('in', 'format A1 size=0', None),
    ('in', 'format A1 halign=middle', None),
    ('in', 'format A1 font="Arial', None),
    ('in', 'format A1 bold=1 shiny=1', None),
    ('in', 'protect nope', None),
    ('in', 'protect sort Other', None),
    ('in', 'protect sort,deleteRows|unprotect', '"a","b"|"c","d"'),
    ('in', 'set A1:B2 x', None),
    ('in', 'set Other!A1 x', None),
    ('in', 'clear A1 4', None),
    ('in', 'clear A1 x', None),
    ('in', 'bogus', None),
]
# Formatting read back through `formats`, which prints what a range's
# cells share ("mixed" where they differ): CSV keeps no formatting.
FORMATS = """A1:B2 bold=1 italic=mixed underline=0 strike=0 wrap=1 font="Times New Roman" size=14 color=#FF0000 fill=#00FF00 halign=general valign=top indent=0 border-top=mixed border-bottom=mixed border-left=mixed border-right=medium:#0000FF
A1:C2 bold=mixed italic=mixed underline=0 strike=0 wrap=mixed font=mixed size=mixed color=mixed fill=mixed halign=general valign=mixed indent=0 border-top=mixed border-bottom=mixed border-left=mixed border-right=mixed
B7 bold=0 italic=1 underline=0 strike=0 wrap=0 font="Calibri" size=11 color=#000000 fill=none halign=general valign=bottom indent=0 border-top=medium:#0000FF border-bottom=medium:#0000FF border-left=medium:#0000FF border-right=medium:#0000FF
C4 bold=0 italic=0 underline=1 strike=0 wrap=0 font="Calibri" size=11 color=#000000 fill=none halign=right valign=bottom indent=2 border-top=double:#000000 border-bottom=none border-left=medium:#0000FF border-right=none
C3:C4 bold=0 italic=0 underline=mixed strike=0 wrap=0 font="Calibri" size=11 color=#000000 fill=none halign=mixed valign=bottom indent=mixed border-top=mixed border-bottom=mixed border-left=medium:#0000FF border-right=none
"""
kelmo = kc.kelmo()
work = kc.scratch_dir()
golden = os.path.join(kc.source_dir(), "Kelmo", "golden")
faults = kc.Faults()


def same(what, got, want):
    if not faults.check(got == want, what + " differs"):
        print("\n".join(list(difflib.unified_diff(kc.lines(want), kc.lines(got), "expected", "kelmo", lineterm=""))[:40]))


# Golden outputs. The fixture holds a tab, a line break and a backslash in
# fields, typed entries (12%, true, #n/a, -0.5, 1e3, 007), a formula, an
# empty line, an empty field and non-ASCII text.
sheet = os.path.join(golden, "sheet.csv")
for args, name in ((["text", sheet], "sheet_text.txt"), (["text", "--json", sheet], "sheet_text.json"),
                   (["dump", sheet, "cells"], "sheet_cells.txt")):
    with open(os.path.join(golden, name), "rb") as f:
        same("%s (%s)" % (" ".join(args[:-1] if args[0] == "text" else args[:1] + args[2:]), name),
             kc.run_kelmo(*args).stdout, f.read())

faults.count += kc.csv_edit_cases(b"a,b\r\nc,d\r\n", CASES)
faults.checked += len(CASES)

p = kc.run_kelmo("edit", "--new", "csv", "-o", os.path.join(work, "f.csv"), "-e", "set A1 1",
                 "-e", 'format A1:B2 bold=1 font="Times New Roman" size=14 color=#FF0000 fill=#00FF00 valign=top wrap=1',
                 "-e", "format B:B italic=1 border-all=medium:#0000FF", "-e", "format 4:5 halign=right indent=2 underline=1",
                 "-e", "format C3 border-bottom=double",
                 "-e", "formats A1:B2", "-e", "formats A1:C2", "-e", "formats B7", "-e", "formats C4", "-e", "formats C3:C4")
faults.check(p.returncode == 0, "edit with formats: %r" % p.stderr)
same("formats", p.stdout, FORMATS.encode())

# --new xlsx makes a workbook package; --new csv saves CSV only.
book = os.path.join(work, "x.xlsx")
faults.check(kc.run_kelmo("edit", "--new", "xlsx", "-e", "set A1 x", "-o", book).returncode == 0
      and kc.run_kelmo("text", book).stdout.rstrip(b"\n") == b"# sheet Sheet1\nx", "edit --new xlsx does not make a workbook")
faults.check(kc.run_kelmo("edit", "--new", "csv", "-e", "set A1 x", "-o", book).returncode == 1,
      "edit --new csv -o x.xlsx is not refused")

# Typed dates follow the date order of the C library's locale (month first
# in the C locale, the same on every machine): 12/31/2015 and a date with a
# time are dates (a date format shows it), 31/12/2015 stays text.
dates = os.path.join(work, "dates.csv")
p = kc.run_kelmo("edit", "--new", "csv", "-o", dates, "-e", "set A1 12/31/2015", "-e", "set A2 2015-12-31 10:30",
                 "-e", "set A3 31/12/2015", "-e", "format A1:A3 numfmt=yyyy-mm-dd hh:mm", env={"LC_ALL": "C"})
if faults.check(p.returncode == 0, "edit of typed dates: %r" % p.stderr):
    got = open(dates, "rb").read()
    faults.check(got == b'"2015-12-31 00:00"\r\n"2015-12-31 10:30"\r\n"31/12/2015"\r\n', "typed dates: got %r" % got)

# Write failures: nothing left behind, status 1.
if os.access("/dev/full", os.W_OK):
    source = os.path.join(work, "in.csv")
    with open(source, "wb") as f:
        f.write(b"a,b\r\nc,d\r\n")
    faults.check(kc.run_kelmo("edit", source, "-e", "set A1 x", "-o", "/dev/full").returncode == 1,
          "edit to /dev/full is not status 1")

# The corpus CSV files: text --json against their records. The view drops
# a row's trailing empty values and the empty rows after the last value, so
# records are trimmed so; the typed entries we share with other programs' imports
# (007 as 7) are taken from their *_import; 1e3 is typed entry's exponent
# form (a scientific format, 1.00E+03, where the imports show General), =1+1
# is a formula (2), while 1,234.5 (a quoted field) stays text until number
# formats parse it.
root = os.path.join(kc.corpus_dir(), "generated")
if os.path.isdir(root):
    typed = {"1e3": "1.00E+03", "007": "7", "=1+1": "2"}
    for name in ("gen-csv-rfc4180.csv", "gen-csv-bom-lf.csv"):
        expected = json.load(open(f"{root}/{name}.expected.json", encoding="utf-8"))
        records = [[typed.get(v, v) for v in r] for r in expected["records"]]
        for r in records:
            while r and not r[-1]:
                r.pop()
        while records and not records[-1]:
            records.pop()
        out = kc.run_kelmo("text", "--json", f"{root}/{name}")
        if not faults.check(out.returncode == 0, "%s: text --json status %d" % (name, out.returncode)):
            continue
        sheets = json.loads(out.stdout)["sheets"]
        if not faults.check(len(sheets) == 1 and sheets[0]["name"] == "Sheet1",
                     "%s: sheets %s" % (name, [s["name"] for s in sheets])):
            continue
        rows = sheets[0]["rows"]
        faults.check(rows == records, "%s:\n got  %s\n want %s" % (name, rows, records))
        # Where another program's import reads a field differently from its
        # record: what we share, and what waits (dates and thousands separators
        # for number formats, =1+1 for the formula engine; a quoted CR LF is
        # kept as written, as gnumeric keeps it).
        waits = {"2024-03-15", "2024-01-01", "2024-02-29", "1,234.5", "=1+1", "first line\r\nsecond line", "1e3"}
        for peer in ("libreoffice_import", "gnumeric_import"):
            for r, row in enumerate(expected.get(peer, [])):
                for c, theirs in enumerate(row):
                    raw = (expected["records"][r][c]
                           if r < len(expected["records"]) and c < len(expected["records"][r]) else "")
                    ours = rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
                    if theirs == raw or ours == theirs:
                        continue
                    faults.check(raw in waits, "%s %s (%d,%d) %r: ours %r, theirs %r" % (name, peer, r, c, raw, ours, theirs))
else:
    print("corpus part skipped: the corpus is missing")
faults.finish(faults.checked, "outputs, edits and records")
