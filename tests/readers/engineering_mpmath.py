# kelmo-check
"""BESSELI/J/K/Y, NORMDIST and ERFC-based values from kelmo eval against
mpmath, and the base conversions against Python's int() and two's-complement
masks."""

import kelmo_check as kc
kc.need_modules('mpmath')
import json
import os
import random
import sys

import mpmath

sys.path.insert(0, os.path.dirname(__file__))

kelmo = kc.kelmo()
rng = random.Random(20261217)
cases = []   # (formula, check) where check(value) -> problem text or None


def near(expected, relative, absolute=0.0):
    def check(kind, value):
        if kind != "number":
            return "gave %s %r, expected %.15g" % (kind, value, expected)
        if abs(value - expected) > max(relative * abs(expected), absolute):
            return "gave %.15g, expected %.15g" % (value, expected)
        return None
    return check


def text(expected):
    def check(kind, value):
        return None if kind == "text" and value == expected else "gave %s %r, expected %r" % (kind, value, expected)
    return check


def number(expected):
    def check(kind, value):
        return None if kind == "number" and value == expected else "gave %s %r, expected %r" % (kind, value, expected)
    return check


# Bessel functions over orders 0 to 50 and x in (0, 100]. The modified ones
# come from polynomial fits whose published bounds (1.9e-7 and 2.2e-7 on
# scaled values near 0.4) allow about 5.5e-7 relative; results too small to
# show (below 1e-280) or too large for a double are left out.
for n in list(range(0, 6)) + [10, 20, 35, 50]:
    for x in [0.1, 0.5, 1.0, 2.0, 3.7, 3.8, 5.0, 10.0, 25.0, 60.0, 100.0] + [rng.uniform(0.01, 100) for _ in range(4)]:
        for name, f, rel, ab in (("BESSELI", mpmath.besseli, 6e-7, 0), ("BESSELK", mpmath.besselk, 6e-7, 0),
                                 ("BESSELJ", mpmath.besselj, 1e-9, 1e-12), ("BESSELY", mpmath.bessely, 1e-9, 1e-12)):
            want = float(f(n, x))
            if not (1e-280 < abs(want) < 1e300):
                continue
            cases.append(("=%s(%r,%d)" % (name, x, n), near(want, rel, ab)))

# erfc through the normal distribution: the fit is good to 1.2e-7 absolute.
for x in [-6, -3, -1.5, -0.5, 0, 0.25, 1, 2.5, 4, 7] + [rng.uniform(-8, 8) for _ in range(20)]:
    cdf = float(mpmath.ncdf(x))
    cases.append(("=NORMDIST(%r,0,1,TRUE)" % x, near(cdf, 0, 1.2e-7)))
    cases.append(("=NORMDIST(%r,1,2,FALSE)" % x, near(float(mpmath.npdf(x, 1, 2)), 1e-12)))

# Base conversions: every ten-digit binary value, random octal and hex.
def twos(value, bits):
    return value - (1 << bits) if value >= 1 << (bits - 1) else value


for v in range(1024):
    s = format(v, "010b")
    cases.append(('=BIN2DEC("%s")' % s, number(twos(int(s, 2), 10))))
for _ in range(300):
    v = rng.randrange(1 << 30)
    s = format(v, "010o")
    cases.append(('=OCT2DEC("%s")' % s, number(twos(int(s, 8), 30))))
    d = twos(v, 30)
    cases.append(("=DEC2OCT(%d)" % d, text(format(d & ((1 << 30) - 1), "o") if d < 0 else format(d, "o"))))
    h = rng.randrange(1 << 40)
    hs = format(h, "010X")
    cases.append(('=HEX2DEC("%s")' % hs.lower(), number(twos(h, 40))))
    hd = twos(h, 40)
    cases.append(("=DEC2HEX(%d)" % hd, text(format(hd & ((1 << 40) - 1), "X") if hd < 0 else format(hd, "X"))))

kc.eval_checks(cases, shown=10 ** 6)
