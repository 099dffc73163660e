# kelmo-check
"""Serial date numbers (1900 and 1904 systems, with the fictitious 29 February
1900) against openpyxl's serial conversions, and calendar normalisation and
weekdays against Python's datetime. Python writes the expected values; the
SerialDatesReference test of BaseTests checks ours against them."""

import kelmo_check as kc
kc.need_modules("openpyxl.utils.datetime")
import datetime as dt
import os
import random
import sys
from openpyxl.utils.datetime import from_excel, to_excel

rng = random.Random(20131231)
# Serial 0 of each system as openpyxl counts them (it recognises the 1900
# system by this value and applies the fictitious leap day).
epochs = {"1900": dt.datetime(1899, 12, 30), "1904": dt.datetime(1904, 1, 1)}
cases = os.path.join(kc.scratch_dir(), "cases.txt")
out = open(cases, "w")

def fields(value):
    if isinstance(value, dt.time):  # a time alone is that time on 31 Dec 1899
        value = dt.datetime.combine(dt.date(1899, 12, 31), value)
    return (value.year, value.month, value.day, value.hour, value.minute, value.second)

# Serials with whole seconds, so both sides land on the same second.
# The last serial of each system is 31 Dec 9999.
last = {"1900": 2958465, "1904": 2957003}
edges = [0, 0.25, 0.5, 1, 2, 59, 59.5, 60, 60.5, 61, 62, 366, 1461, 1462, 1463]
for name, epoch in epochs.items():
    serials = edges + [last[name], last[name] + 86399 / 86400]
    serials += [rng.randint(0, last[name]) + rng.randint(0, 86399) / 86400 for _ in range(3000)]
    for serial in serials:
        value = from_excel(serial, epoch)
        back = to_excel(value, epoch)
        print("S", name, repr(float(serial)), *fields(value), repr(float(back)), file=out)

# Dates to serials, from 31 Dec 1899 on (openpyxl clamps earlier days).
first = dt.datetime(1899, 12, 31)
span = (dt.datetime(9999, 12, 31) - first).days
dates = [dt.datetime(1900, 2, 28), dt.datetime(1900, 3, 1), dt.datetime(1904, 1, 1), dt.datetime(1899, 12, 31, 6)]
dates += [first + dt.timedelta(days=rng.randint(0, span), seconds=rng.randint(0, 86399)) for _ in range(3000)]
for name, epoch in epochs.items():
    for value in dates:
        # 31 Dec 1899 is our time-only day in both systems; openpyxl counts
        # it as a day of 1904's past.
        if name == "1904" and value.date() == first.date():
            continue
        print("D", name, *fields(value), repr(float(to_excel(value, epoch))), file=out)

# Lenient fields: months carry into years, the rest into or out of days.
for _ in range(3000):
    y, m = rng.randint(1902, 9000), rng.randint(1, 40)
    d, h, mi, s = rng.randint(-40, 400), rng.randint(-30, 100), rng.randint(-100, 200), rng.randint(-100, 200)
    base = dt.datetime(y + (m - 1) // 12, (m - 1) % 12 + 1, 1)
    value = base + dt.timedelta(days=d - 1, hours=h, minutes=mi, seconds=s)
    print("C", y, m, d, h, mi, s, *fields(value), value.isoweekday() % 7 + 1, file=out)
out.close()
kc.gtest(kc.test_program("BaseTests"), "SerialDatesReference.*", {"KELMO_SERIAL_CASES": cases}, report="checked")
