# kelmo-check
"""kelmo convert IN.csv OUT.csv as a user meets it: usage and --help, the
shown text of typed numbers (General, and the scientific format a typed
exponent brings: 0.1, 1/3, 123456789012, 1e11, 1e-10, 1e21, 2^53, 1e308,
5e-324, -0), the other typed entries and a formula's result, a Windows-1252
input, the sheet's limits (said on stderr), and write failures (status 1,
the old OUT untouched, no temporary file left)."""
import os
import resource
import subprocess

import kelmo_check as kc

# Typed entries, one a row, and what the sheet shows. Every row has both
# columns of the used area: unquoted, 1,234.5 is two fields (1 and 234.5).
NUMBERS = [
    ("0.1", '"0.1",'), ("0.3333333333333333", '"0.333333333",'), ("123456789012", '"1.23457E+11",'),
    ("99999999999", '"99999999999",'), ("1e11", '"1.00E+11",'), ("1e-10", '"1.00E-10",'), ("1e-9", '"1.00E-09",'),
    ("1e21", '"1.00E+21",'), ("9007199254740992", '"9.0072E+15",'), ("1e308", '"1.00E+308",'),
    ("5e-324", '"4.94E-324",'), ("-0", '"0",'), ("007", '"7",'), (" 12 ", '"12",'), ("+3.50", '"3.5",'),
    ("1e400", '"1e400",'), ("1,234.5", '"1","234.5"'), ("true", '"TRUE",'), ("#n/a", '"#N/A",'), ("=1+1", '"2",'),
    ("abc", '"abc",'),
]
work = kc.scratch_dir()
kelmo = kc.kelmo()
faults = kc.Faults()


def path(name):
    return os.path.join(work, name)


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data)
    return path(name)


def read(name):
    with open(path(name), "rb") as f:
        return f.read()


# Usage.
write("a.csv", b"a\r\n")
faults.count += kc.expect_statuses([
    (2, ["convert"]),
    (2, ["convert", path("a.csv")]),
    (2, ["convert", "--bogus", path("a.csv"), path("b.csv")]),
    (1, ["convert", path("a.csv"), path("b.docx")]),
    (1, ["convert", path("missing.csv"), path("b.csv")]),
], one_line=())[0]
faults.checked += 5
shown = kc.run_kelmo("convert", "--help")
faults.check(shown.returncode == 0 and b"Exit status" in shown.stdout, "convert --help")
made = kc.run_kelmo("convert", path("a.csv"), path("b.xlsx"))
faults.check(made.returncode == 0 and kc.run_kelmo("text", path("b.xlsx")).stdout.rstrip(b"\n") == b"# sheet Sheet1\na",
      "CSV to XLSX does not fill a new package")

# Typed entries: what the sheet shows.
write("numbers.csv", "".join(typed + "\n" for typed, _ in NUMBERS).encode())
result = kc.run_kelmo("convert", path("numbers.csv"), path("numbers.out.csv"))
if faults.check(result.returncode == 0, "numbers: %r" % result.stderr):
    got = kc.lines(read("numbers.out.csv"))
    want = [shown + "\r" for _, shown in NUMBERS]
    for (typed, _), g, w in zip(NUMBERS, got + [None] * len(want), want):
        faults.check(g == w, "numbers: %r shows %r, expected %r" % (typed, g, w))
    faults.check(len(got) == len(want), "numbers: %d rows, expected %d" % (len(got), len(want)))

# Windows-1252 bytes are read, and written as UTF-8.
result = kc.run_kelmo("convert", write("cp1252.csv", b"caf\xe9,\x80\r\n"), "-")
faults.check(result.stdout == '"café","€"\r\n'.encode(), "Windows-1252 input: %r" % result.stdout)

# More columns and rows than a sheet holds: converted up to the limits, said
# on stderr.
write("wide.csv", (",".join(["x"] * 16385) + "\r\n").encode())
result = kc.run_kelmo("convert", path("wide.csv"), path("wide.out.csv"))
faults.check(result.returncode == 0, "wide: status %d" % result.returncode)
faults.check(b"past column 16384" in result.stderr, "wide: nothing said on stderr")
faults.check(read("wide.out.csv")[:100000].count(b",") == 16383, "wide: not 16,384 columns")
# Text rows: a number typed in each would cost the sanitizer build three
# times as long to recognise, for the same row count.
write("long.csv", b"x\n" * 1048577)
result = kc.run_kelmo("convert", path("long.csv"), path("long.out.csv"))
faults.check(result.returncode == 0, "long: status %d" % result.returncode)
faults.check(b"stopped after row 1048576" in result.stderr, "long: nothing said on stderr")
faults.check(read("long.out.csv").count(b"\n") == 1048576, "long: not 1,048,576 rows")

# Write failures: a full device, and a file-size limit standing in for a
# full disk. The old OUT stays and no temporary file is left beside it.
if os.access("/dev/full", os.W_OK):
    result = kc.run_kelmo("convert", path("numbers.csv"), "/dev/full")
    faults.check(result.returncode == 1, "/dev/full is not status 1")
    faults.check(b"cannot write" in result.stderr, "/dev/full: %r" % result.stderr)
os.mkdir(path("w"))
write("w/out.csv", b"old\n")
limited = subprocess.run([kelmo, "convert", path("wide.csv"), path("w/out.csv")], capture_output=True,
                         stdin=subprocess.DEVNULL,
                         preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (512, 512)))
faults.check(limited.returncode == 1, "file-size limit: status %d" % limited.returncode)
faults.check(read("w/out.csv") == b"old\n", "file-size limit: OUT was changed")
faults.check(os.listdir(path("w")) == ["out.csv"], "file-size limit: left %s" % os.listdir(path("w")))
faults.finish(faults.checked, "usage, entry, encoding, limit and write checks")
