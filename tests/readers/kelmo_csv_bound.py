# kelmo-check
"""kelmo convert to CSV within a bound: a CSV larger than 1,000 times its
input plus 1 GiB stops with status 1 and one line on stderr, leaving OUT as
it was and no temporary file behind, unless --no-limit is given; the CSV is
the rectangle of the fields that hold a value, written a row at a time.

Built here (hostile_books): a single cell at XFD1048576 (17 GB of commas as
the rectangle has it), and a full-length text of three-byte characters
shown by 16,000 cells (1.5 GB of CSV from 43 KB). With --no-limit the
latter is written whole, to a FIFO read here."""

import hashlib
import os
import threading

import hostile_books as hb
import kelmo_check as kc

KELMO = kc.kelmo()
work = kc.scratch_dir("kelmo-csv-bound-")
faults = kc.Faults()
# Memory a convert may take whatever it writes: the rows go out as made.
BOUND_MIB = 512


def path(name):
    return os.path.join(work, name)


def leftovers(folder):
    return sorted(n for n in os.listdir(folder) if ".kelmo-" in n)


def convert_refused(book, what):
    """convert BOOK OUT.csv over an OUT holding "old": status 1, one line
    naming --no-limit, OUT unchanged, nothing left beside it."""
    folder = path("out-" + what)
    os.mkdir(folder)
    out = os.path.join(folder, "out.csv")
    with open(out, "wb") as f:
        f.write(b"old\n")
    run = hb.run_measured(KELMO, ["convert", book, out], path("stdout"))
    lines = kc.lines(run.stderr)
    faults.check(run.returncode == 1, "%s: status %d, expected 1: %s" % (what, run.returncode, run.stderr.strip()))
    faults.check(len(lines) == 1 and "--no-limit" in lines[0] and "not written" in lines[0],
                 "%s: stderr %r" % (what, run.stderr))
    faults.check(open(out, "rb").read() == b"old\n", "%s: OUT was changed" % what)
    faults.check(not leftovers(folder), "%s: left behind %s" % (what, leftovers(folder)))
    faults.check(run.peak_mib <= BOUND_MIB, "%s: peak memory %.0f MiB" % (what, run.peak_mib))
    print("%s: refused (%s), %.0f MiB" % (what, lines[0] if lines else "", run.peak_mib))


hb.far_corner(path("far-corner.xlsx"))
convert_refused(path("far-corner.xlsx"), "far corner")
book = path("wide-csv-text.xlsx")
COLS, ROWS = 16, 1000
field = hb.wide_csv_text(book, cols=COLS, rows=ROWS)
row = b",".join([field] * COLS) + b"\r\n"
size = len(row) * ROWS
limit = 1000 * os.path.getsize(book) + (1 << 30)
faults.check(size > limit, "the built CSV (%d bytes) is within the bound (%d bytes)" % (size, limit))
convert_refused(book, "wide text")

# --no-limit writes it all: to a FIFO (OUT a special file, written in
# place), read here as it comes.
fifo = path("all.csv")
os.mkfifo(fifo)
got = {"bytes": 0, "digest": None}


def drain():
    digest = hashlib.sha256()
    with open(fifo, "rb") as f:
        while True:
            chunk = f.read(1 << 20)
            if not chunk:
                break
            got["bytes"] += len(chunk)
            digest.update(chunk)
    got["digest"] = digest.hexdigest()


reader = threading.Thread(target=drain)
reader.start()
run = hb.run_measured(KELMO, ["convert", "--no-limit", book, fifo], path("stdout"))
reader.join()
want = hashlib.sha256()
for _ in range(ROWS):
    want.update(row)
faults.check(run.returncode == 0, "--no-limit: status %d: %s" % (run.returncode, run.stderr.strip()))
faults.check(not run.stderr, "--no-limit: stderr %r" % run.stderr)
faults.check(got["bytes"] == size and got["digest"] == want.hexdigest(),
             "--no-limit: %d bytes written, expected %d (or they differ)" % (got["bytes"], size))
faults.check(run.peak_mib <= BOUND_MIB, "--no-limit: peak memory %.0f MiB" % run.peak_mib)
print("--no-limit: %d bytes, %.0f MiB" % (got["bytes"], run.peak_mib))

# The rectangle: empty fields inside it stay (other programs write them
# too), cells holding nothing past its last column or row add nothing.
book = hb.write_book(path("blanks.xlsx"), '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="D1" s="0"/></row>'
                     '<row r="2"><c r="B2" t="s"><v>1</v></c></row><row r="3"><c r="C3" t="s"><v>2</v></c></row>'
                     '<row r="7"><c r="A7" s="0"/><c r="F7" t="s"><v>2</v></c></row>', ["a", "b", ""])
out = path("blanks.csv")
p = kc.run_kelmo("convert", book, out)
if faults.check(p.returncode == 0, "blanks: status %d: %s" % (p.returncode, p.stderr)):
    got_csv = open(out, "rb").read()
    faults.check(got_csv == b'"a",\r\n,"b"\r\n', "blanks: got %r" % got_csv)
faults.finish(faults.checked, "conversions")
