# kelmo-check
"""kelmo eval and kelmo convert over the text, date and time, rounding and
information functions: displayed values in both date systems, and a lone
surrogate (the first UTF-16 unit of U+1F600, cut by MID) reaching standard
output, the JSON text and a CSV file as U+FFFD."""
import csv
import json
import os

import kelmo_check as kc

CASES = [
    ("1904", "eval", "--1904", "=YEAR(1)"),
    ("1900", "eval", "=YEAR(1)"),
    ("1904", "eval", "--1904", "=YEAR(0)"),
    ("0", "eval", "=DAY(0)"),
    ("1", "eval", "--1904", "=DAY(0)"),
    ("42369", "eval", "--1904", "=N(DATE(2020,1,1))"),
    ("2020", "eval", "--1904", "=YEAR(DATE(2020,1,1))"),
    ("29", "eval", "=DAY(60)"),
    ("a+b+c", "eval", '=SUBSTITUTE("a-b-c","-","+")'),
    ("1200", "eval", "=ROUND(1234.5,-2)"),
    ("1,234.57", "eval", "=FIXED(1234.567)"),
    ("#VALUE!", "eval", '=REPT("ab",1E9)'),
    ("2", "eval", "-c", "A1=\U0001F600", "=LEN(A1)"),
    ("10000000001", "eval", "=CEILING(10000000000.5,1)"),
    ("TRUE", "eval", "-c", "A1==1/0", "=ISERROR(A1)"),
]
faults = kc.Faults()
faults.count = kc.expect_outputs(CASES)

# A lone surrogate is U+FFFD (EF BF BD) wherever text leaves as UTF-8.
LONE = '=MID("\U0001F600",1,1)'
shown = kc.run_kelmo("eval", LONE).stdout
faults.check(shown == b"\xef\xbf\xbd\n", "%s printed %r" % (LONE, shown))
value = json.loads(kc.run_kelmo("eval", "--json", LONE + '&"x"').stdout)
faults.check(value.get("kind") == "text" and value.get("value") == "\ufffdx", "--json %s: %r" % (LONE, value))
work = kc.scratch_dir()
with open(os.path.join(work, "in.csv"), "w", encoding="utf-8", newline="") as f:
    csv.writer(f, lineterminator="\r\n").writerows([[LONE + '&"y"'], ["=CODE(" + LONE[1:] + ")"]])
converted = kc.run_kelmo("convert", os.path.join(work, "in.csv"), os.path.join(work, "out.csv"))
if faults.check(converted.returncode == 0, "convert: %r" % converted.stderr):
    rows = list(csv.reader(open(os.path.join(work, "out.csv"), encoding="utf-8", newline="")))
    faults.check([r[0] for r in rows[:2]] == ["\ufffdy", "55357"], "CSV of %s: %r" % (LONE, rows))
faults.finish(len(CASES) + 3, "values")
