"""Run by csv_used_area_peers.sh, which says what this checks."""

import csv
import io
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_books as hb  # noqa: E402
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402


def text(ref, index):
    return '<c r="%s" t="s"><v>%d</v></c>' % (ref, index)


def formula(ref):
    return '<c r="%s" t="str"><f>""</f><v></v></c>' % ref


# Each case: name, the rows' XML (shared strings "a", "b", ""), and each
# peer's verdict: "=" it writes the same table, else why we differ.
CASES = [
    ("gaps", '<row r="1">%s</row><row r="2">%s</row><row r="3">%s</row><row r="5">%s</row>'
     % (text("A1", 0), text("B2", 1), text("C3", 0), text("A5", 1)), "=", "="),
    ("formatted-blanks", '<row r="1">%s<c r="D1" s="0"/></row><row r="2">%s</row><row r="9"><c r="A9" s="0"/></row>'
     % (text("A1", 0), text("B2", 1)), "=", "="),
    ("empty-texts", '<row r="1">%s</row><row r="2">%s%s</row><row r="7">%s</row>'
     % (text("A1", 0), text("B2", 1), text("E2", 2), text("C7", 2)),
     "gnumeric counts a cell holding the empty text as a value; LibreOffice and we count what it shows", "="),
    ("empty-formulas", '<row r="1">%s%s</row><row r="3">%s</row>' % (text("A1", 0), formula("C1"), formula("B3")),
     "=", "="),
]


def table(data):
    return [row for row in csv.reader(io.StringIO(data.decode("utf-8").replace("\r\n", "\n"), newline=""))]


have_ss = shutil.which("ssconvert") is not None
have_lo = libreoffice.available(uno=False)[0]
if not have_ss and not have_lo:
    print("SKIP: neither ssconvert (gnumeric) nor soffice (libreoffice-calc) is installed")
    sys.exit(77)
KELMO = os.environ["KELMO"]
work = kc.scratch_dir("kelmo-csv-area-")
books, ours = [], {}
faults = kc.Faults()
for name, rows, _, _ in CASES:
    book = hb.write_book(os.path.join(work, name + ".xlsx"), rows, ["a", "b", ""])
    books.append(book)
    out = os.path.join(work, name + "-ours.csv")
    p = subprocess.run([KELMO, "convert", book, out], capture_output=True)
    if faults.check(p.returncode == 0, "%s: kelmo convert status %d: %r" % (name, p.returncode, p.stderr)):
        ours[name] = table(open(out, "rb").read())

theirs = {"gnumeric": {}, "libreoffice": {}}
if have_ss:
    for (name, _, _, _), book in zip(CASES, books):
        out = os.path.join(work, name + "-gnumeric.csv")
        p = subprocess.run(["ssconvert", book, out], capture_output=True)
        if faults.check(p.returncode == 0 and os.path.exists(out), "%s: ssconvert failed: %r" % (name, p.stderr)):
            theirs["gnumeric"][name] = table(open(out, "rb").read())
if have_lo:
    written = libreoffice.convert(books, "csv", os.path.join(work, "lo"))
    for (name, _, _, _), book in zip(CASES, books):
        theirs["libreoffice"][name] = table(open(written[os.path.abspath(book)], "rb").read())

for name, _, gnumeric, lo in CASES:
    for peer, verdict in (("gnumeric", gnumeric), ("libreoffice", lo)):
        if name not in theirs[peer] or name not in ours:
            continue
        same = theirs[peer][name] == ours[name]
        if verdict == "=":
            faults.check(same, "%s: %s writes %r, we write %r" % (name, peer, theirs[peer][name], ours[name]))
        else:
            faults.checked += 1
            print("%s: %s %s (%s)" % (name, peer, "now agrees" if same else "differs", verdict))
faults.finish(faults.checked, "tables")
