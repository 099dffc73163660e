# kelmo-check
"""Date and rounding functions against independent arithmetic: 10,000 random
serials in each date system through YEAR, MONTH, DAY, HOUR, MINUTE,
SECOND, WEEKDAY, EDATE and EOMONTH (kelmo eval, --1904 for the 1904
system) against python3-xlrd's xldate_as_tuple and Python's datetime; and
ROUND, ROUNDUP and ROUNDDOWN of random numbers with few decimals (so that
halves are common) against Python's decimal, half up on the shortest
decimal form, for digits -5 to 10."""
import kelmo_check as kc
kc.need_modules("xlrd")
import calendar, datetime, json, random, sys
from decimal import Decimal, ROUND_HALF_UP, ROUND_UP, ROUND_DOWN
import xlrd
from xlrd.xldate import xldate_as_tuple, xldate_from_datetime_tuple
kelmo = kc.kelmo()

rng = random.Random(20261217)
failed = 0
checked = 0


def fail(message):
    global failed
    failed += 1
    if failed <= 20:
        print("FAIL: " + message)


def add_months(y, m, d, k, end_of_month):
    total = y * 12 + (m - 1) + k
    y2, m2 = divmod(total, 12)
    m2 += 1
    last = calendar.monthrange(y2, m2)[1]
    return y2, m2, last if end_of_month else min(d, last)


# A job prints many values at once: kelmo eval of one formula joining calls
# with ";" (a formula holds at most 16,384 characters), so the grammar is
# built once per group rather than once per value.
def grouped_eval(items, render, options, limit=15000):
    jobs, groups, current = [], [], []
    for item in items:
        if current and sum(len(render(i)) + 5 for i in current) + len(render(item)) > limit:
            groups.append(current)
            current = []
        current.append(item)
    if current:
        groups.append(current)
    for group in groups:
        # No value reads a cell: A1 spares each job growing the sheet to the
        # default far corner's row.
        jobs.append(["eval"] + options + ["--at", "A1", "=" + "&\"|\"&".join(render(i) for i in group)])
    values = []
    for group, result in zip(groups, kc.batch(kelmo, jobs)):
        parts = result.stdout.decode().strip().split("|")
        if result.returncode != 0 or len(parts) != len(group):
            fail(f"group of {len(group)}: {result.stdout[:200]!r}")
            parts = [None] * len(group)
        values.extend(parts)
    return values


# Dates: every part of a serial, joined by ";".
for datemode, low, high in ((0, 61, 2958465), (1, 1, 2957003)):
    cases = []
    for _ in range(10000):
        # Ten years of margin either side, so that EDATE and EOMONTH stay in
        # the range both calendars share.
        whole = rng.randint(low + 3700, high - 3700)
        serial = whole + rng.choice([0, 0, rng.randint(0, 86399) / 86400, rng.random()])
        months = rng.randint(-120, 120)
        cases.append((serial, months))

    def render(case):
        x, k = repr(case[0]), case[1]
        return ("YEAR({x})&\";\"&MONTH({x})&\";\"&DAY({x})&\";\"&HOUR({x})&\";\"&MINUTE({x})&\";\"&SECOND({x})"
                "&\";\"&WEEKDAY({x})&\";\"&EDATE({x},{k})&\";\"&EOMONTH({x},{k})").format(x=x, k=k)

    for (serial, months), text in zip(cases, grouped_eval(cases, render, ["--1904"] if datemode else [])):
        checked += 1
        parts = text.split(";") if text is not None else []
        if len(parts) != 9:
            fail(f"mode {datemode} serial {serial!r}: {text!r}")
            continue
        y, m, d, hh, mm, ss = xldate_as_tuple(serial, datemode)
        weekday = datetime.date(y, m, d).isoweekday() % 7 + 1
        ey, em, ed = add_months(y, m, d, months, False)
        fy, fm, fd = add_months(y, m, d, months, True)
        expected = [y, m, d, hh, mm, ss, weekday]
        got = [int(p) for p in parts[:7]]
        if got != expected:
            fail(f"mode {datemode} serial {serial!r}: parts {got} expected {expected}")
        # EDATE keeps the time of day that the serial reads to the second.
        edate = xldate_from_datetime_tuple((ey, em, ed, hh, mm, ss), datemode)
        eomonth = xldate_from_datetime_tuple((fy, fm, fd, 0, 0, 0), datemode)
        if abs(float(parts[7]) - edate) > 1e-8 * max(1, edate) or float(parts[8]) != eomonth:
            fail(f"mode {datemode} serial {serial!r} months {months}: EDATE/EOMONTH {parts[7:]} "
                 f"expected {edate!r} {eomonth!r}")

# Rounding: halves on the shortest decimal form go away from zero. The
# values print in the General form, up to 15 significant digits, which
# holds every expected value exactly.
cases = []
for _ in range(3000):
    places = rng.randint(0, 6)
    x = round(rng.uniform(-1e6, 1e6) * rng.choice([1, 1e-3, 1e-6]), places)
    digits = rng.randint(-5, 10)
    cases.append((x, digits))


def render_rounding(case):
    x, digits = case
    return f"ROUND({x!r},{digits})&\";\"&ROUNDUP({x!r},{digits})&\";\"&ROUNDDOWN({x!r},{digits})"


for (x, digits), text in zip(cases, grouped_eval(cases, render_rounding, [])):
    checked += 1
    parts = text.split(";") if text is not None else []
    if len(parts) != 3:
        fail(f"rounding {x!r},{digits}: {text!r}")
        continue
    quantum = Decimal(1).scaleb(-digits)
    for part, (name, mode) in zip(parts, (("ROUND", ROUND_HALF_UP), ("ROUNDUP", ROUND_UP),
                                          ("ROUNDDOWN", ROUND_DOWN))):
        expected = float(Decimal(repr(x)).quantize(quantum, rounding=mode)) + 0.0
        got = float(part)
        if got != expected and abs(got - expected) > 1e-14 * max(1, abs(expected)):
            fail(f"{name}({x!r},{digits}) = {part}, expected {expected!r}")
kc.compared(checked, "serials and roundings", failed)
