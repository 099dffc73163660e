# kelmo-check
"""Typed dates: the serial kelmo eval reads from a day-first date is the day
python3-xlrd's xldate_as_tuple gives back for it, in the 1900 system and
(kelmo eval --1904) in the 1904 system."""
import kelmo_check as kc
kc.need_modules("xlrd")
import json, subprocess, sys, xlrd
kelmo = kc.kelmo()
failed = 0
# Before 1 March 1900 xlrd refuses serials (the 1900 system counts a leap
# day that never was), so those are checked against their known serials.
for typed, serial in [("1/1/1900", 1), ("28/2/1900", 59), ("1/3/1900", 61)]:
    out = json.loads(subprocess.run([kelmo, "eval", "--json", typed], capture_output=True, check=True).stdout)
    if out["value"] != serial:
        print(f"FAIL: {typed}: {out}, expected serial {serial}")
        failed = 1
# (typed, year, month, day)
for typed, year, month, day in [("1/3/1900", 1900, 3, 1),
                                ("31/12/2015", 2015, 12, 31), ("29/2/2000", 2000, 2, 29), ("1/1/2100", 2100, 1, 1),
                                ("2015/12/31", 2015, 12, 31), ("15-3-2024", 2024, 3, 15)]:
    out = json.loads(subprocess.run([kelmo, "eval", "--json", typed], capture_output=True, check=True).stdout)
    if out["kind"] != "number":
        print(f"FAIL: {typed}: {out}")
        failed = 1
        continue
    back = xlrd.xldate_as_tuple(out["value"], 0)[:3]
    if back != (year, month, day):
        print(f"FAIL: {typed}: serial {out['value']} is {back} for xlrd")
        failed = 1
# The 1904 system (kelmo eval --1904): serials from 1 January 1904 (0),
# xlrd's datemode 1 (which takes serial 0 for a time of day, so 1 January
# 1904 is checked against its known serial); a date before 1904 stays text.
out = json.loads(subprocess.run([kelmo, "eval", "--1904", "--json", "1/1/1904"], capture_output=True,
                                check=True).stdout)
if out["value"] != 0:
    print(f"FAIL: 1904 1/1/1904: {out}, expected serial 0")
    failed = 1
for typed, year, month, day, time in [("2/1/1904", 1904, 1, 2, None),
                                      ("29/2/1904", 1904, 2, 29, None), ("31/12/2015", 2015, 12, 31, None),
                                      ("1/1/2100", 2100, 1, 1, None), ("31/12/2015 10:30", 2015, 12, 31, (10, 30))]:
    out = json.loads(subprocess.run([kelmo, "eval", "--1904", "--json", typed], capture_output=True,
                                    check=True).stdout)
    if out["kind"] != "number":
        print(f"FAIL: 1904 {typed}: {out}")
        failed = 1
        continue
    back = xlrd.xldate_as_tuple(out["value"], 1)
    if back[:3] != (year, month, day) or (time and back[3:5] != time):
        print(f"FAIL: 1904 {typed}: serial {out['value']} is {back} for xlrd")
        failed = 1
for typed in ("31/12/1903", "1/3/1900"):
    out = json.loads(subprocess.run([kelmo, "eval", "--1904", "--json", typed], capture_output=True,
                                    check=True).stdout)
    if out["kind"] != "text":
        print(f"FAIL: 1904 {typed}: {out}, expected text")
        failed = 1
kc.compared(3 + 6 + 1 + 5 + 2, "typed dates", failed)
