# kelmo-check
"""Serial numbers to date-times in both date systems (the 1900 system with its
fictitious 29 February, the 1904 system), as a sheet writes them: openpyxl's
from_excel and xlrd's xldate_as_tuple (which must agree where xlrd gives a
date) write the expected texts; the SerialDateTimeReference test of
SpreadsheetTests checks ours against them."""

import kelmo_check as kc
kc.need_modules("openpyxl.utils.datetime", "xlrd")
import datetime as dt
import os
import random
import sys

import xlrd
from openpyxl.utils.datetime import from_excel

rng = random.Random(18991231)
epochs = {"1900": (dt.datetime(1899, 12, 30), 0), "1904": (dt.datetime(1904, 1, 1), 1)}
last = {"1900": 2958465, "1904": 2957003}  # 31 Dec 9999 in each system
cases = os.path.join(kc.scratch_dir(), "cases.txt")
out = open(cases, "w")
disagreements = []


def text(value):
    if isinstance(value, dt.time):
        # A time alone: the sheet writes its day, 31 Dec 1899, as 1 Jan 1900.
        value = dt.datetime.combine(dt.date(1900, 1, 1), value)
    if value.date() == dt.date(1899, 12, 31):
        value = value.replace(year=1900, month=1, day=1)
    return value.strftime("%Y-%m-%dT%H:%M:%S") + ".000"


def from_xlrd(serial, mode):
    try:
        y, mo, d, h, mi, s = xlrd.xldate_as_tuple(serial, mode)
    except xlrd.xldate.XLDateAmbiguous:
        return None  # xlrd refuses the 1900 system's first two months
    if (y, mo, d) == (0, 0, 0):
        return text(dt.time(h, mi, s))
    return text(dt.datetime(y, mo, d, h, mi, s))


for name, (epoch, mode) in epochs.items():
    edges = [0, 0.25, 0.5, 0.75, 1, 1.5, 2, 31, 59, 59.5, 60, 60.5, 61, 62, 365, 366, 1461, 1462, 1463,
             36526, 45366.5, 45351, last[name], last[name] + 86399 / 86400]
    serials = edges + [rng.randint(0, last[name]) + rng.randint(0, 86399) / 86400 for _ in range(4000)]
    for serial in serials:
        ours = text(from_excel(serial, epoch))
        other = from_xlrd(serial, mode)
        if other is not None and other != ours:
            disagreements.append((name, serial, ours, other))
        print(name, repr(float(serial)), ours, file=out)
    # No date for a negative serial.
    print(name, "-1.0", "-", file=out)

if disagreements:
    for d in disagreements[:10]:
        print("openpyxl and xlrd disagree:", *d, file=sys.stderr)
    sys.exit(1)
out.close()
kc.gtest(kc.test_program("SpreadsheetTests"), "SerialDateTimeReference.*", {"KELMO_SHEET_SERIAL_CASES": cases},
         report="checked")
