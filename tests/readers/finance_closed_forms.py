# kelmo-check
"""PMT, PV, FV and NPER from kelmo eval against Python's closed forms (expm1
and log1p near a zero rate) on random tuples, and IRR and XIRR roots
checked by evaluating NPV and XNPV at them in decimal arithmetic."""

import kelmo_check as kc
import datetime
import json
import math
import os
import random
import sys
from decimal import Decimal, getcontext

sys.path.insert(0, os.path.dirname(__file__))

getcontext().prec = 60
kelmo = kc.kelmo()
rng = random.Random(20261217)
cases = []   # (formula, check) where check(kind, value) -> problem text or None


def growth(r, n):
    """(1 + r)^n - 1 and 1 - (1 + r)^-n without cancellation near r = 0."""
    x = n * math.log1p(r)
    return math.expm1(x), -math.expm1(-x)


def pmt(r, n, pv, fv, t):
    if r == 0:
        return (-pv - fv) / n
    g, d = growth(r, n)
    p = -r * fv / g - r * pv / d
    return p / (1 + r) if t else p


def pv_(r, n, p, fv, t):
    if r == 0:
        return -(n * p + fv)
    g, d = growth(r, n)
    pp = p * (1 + r) if t else p
    return -(d * (pp + r * fv / g) / r)


def fv_(r, n, p, pv, t):
    if r == 0:
        return -(n * p + pv)
    g, d = growth(r, n)
    pp = p * (1 + r) if t else p
    return -(g * (pp + r * pv / d) / r)


def nper(r, p, pv, fv, t):
    if r == 0:
        return (-pv - fv) / p
    g = p * (r * t + 1)
    d = r * pv + g
    return math.log1p(-r * (pv + fv) / d) / math.log1p(r)


def near(expected, scale):
    """Relative to the size of the terms, which a cancelling sum loses."""
    def check(kind, value):
        if kind != "number":
            return "gave %s %r, expected %.15g" % (kind, value, expected)
        if abs(value - expected) > 1e-9 * max(abs(expected), scale, 1.0):
            return "gave %.17g, expected %.17g" % (value, expected)
        return None
    return check


def near_relative(expected, relative):
    def check(kind, value):
        if kind != "number":
            return "gave %s %r, expected %.15g" % (kind, value, expected)
        if abs(value - expected) > relative * max(abs(expected), 1.0):
            return "gave %.17g, expected %.17g" % (value, expected)
        return None
    return check


# Annuities: rates from tiny to large, of either sign, some exactly 0.
for _ in range(10000):
    pick = rng.random()
    if pick < 0.1:
        r = 0.0
    elif pick < 0.25:
        r = rng.choice([-1, 1]) * 10 ** rng.uniform(-13, -6)
    else:
        r = rng.uniform(-0.5, 0.5)
    n = float(rng.randint(1, 480)) if rng.random() < 0.8 else round(rng.uniform(0.5, 60), 3)
    pv = round(rng.uniform(-1e6, 1e6), 2)
    fv = round(rng.uniform(-1e6, 1e6), 2) if rng.random() < 0.5 else 0.0
    t = rng.randint(0, 1)
    payment = pmt(r, n, pv, fv, t)
    if not math.isfinite(payment) or abs(payment) > 1e12:
        continue
    g = abs(math.expm1(n * math.log1p(r))) + 1
    scale = (abs(pv) + abs(fv)) * g
    which = rng.randrange(4)
    if which == 0:
        cases.append(("=PMT(%r,%r,%r,%r,%d)" % (r, n, pv, fv, t), near(payment, (abs(pv) + abs(fv)) / n)))
    elif which == 1:
        p = round(payment, 2)
        cases.append(("=PV(%r,%r,%r,%r,%d)" % (r, n, p, fv, t), near(pv_(r, n, p, fv, t), scale)))
    elif which == 2:
        p = round(payment, 2)
        cases.append(("=FV(%r,%r,%r,%r,%d)" % (r, n, p, pv, t), near(fv_(r, n, p, pv, t), scale)))
    elif payment != 0 and abs(n * math.log1p(r)) < 3:
        # The periods back from the exact payment of n periods, where the
        # payment still depends on n enough to tell it (not for long terms
        # at high rates, where it is the interest alone).
        cases.append(("=NPER(%r,%r,%r,%r,%d)" % (r, payment, pv, fv, t), near_relative(n, 1e-7)))


def npv_decimal(rate, flows, periods):
    base = Decimal(1) + Decimal(rate)
    return sum(Decimal(v) / base ** Decimal(p) for v, p in zip(flows, periods))


def root_check(flows, periods):
    """The rate found must make the net present value vanish next to the
    flows' size, evaluated in 60-digit decimals."""
    size = sum(abs(v) for v in flows)

    def check(kind, value):
        if kind != "number":
            return "gave %s %r" % (kind, value)
        if value <= -1:
            return "gave rate %r" % value
        left = abs(npv_decimal(value, flows, periods))
        if left > Decimal(size) * Decimal("1e-7"):
            return "NPV at %.17g is %.3e of flows %.3e" % (value, left, size)
        return None
    return check


# IRR and XIRR of investments: one outlay, then 2 to 30 returns whose sum
# exceeds or falls short of it, so one root lies above -1.
day0 = datetime.date(2020, 1, 1)
for _ in range(300):
    count = rng.randint(2, 30)
    outlay = -round(rng.uniform(100, 1e6), 2)
    weights = [rng.random() for _ in range(count)]
    total = -outlay * rng.uniform(0.6, 2.5)
    flows = [outlay] + [round(total * w / sum(weights), 2) for w in weights]
    text = ",".join(repr(v) for v in flows)
    cases.append(("=IRR({%s})" % text, root_check(flows, range(1, len(flows) + 1))))
    offsets = [0] + sorted(rng.randint(1, 3650) for _ in range(count))
    serials = [(day0 - datetime.date(1899, 12, 30)).days + o for o in offsets]
    cases.append(("=XIRR({%s},{%s})" % (text, ",".join(str(s) for s in serials)),
                  root_check(flows, [Decimal(o) / 365 for o in offsets])))

kc.eval_checks(cases)
