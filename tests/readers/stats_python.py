# kelmo-check
"""AVERAGE, MEDIAN, MODE, STDEV, STDEVP, VAR and VARP from kelmo eval against
Python's statistics module on random samples."""

import kelmo_check as kc
import json
import os
import random
import statistics
import sys

sys.path.insert(0, os.path.dirname(__file__))

kelmo = kc.kelmo()
rng = random.Random(20261217)
FUNCTIONS = (("AVERAGE", statistics.mean), ("MEDIAN", statistics.median), ("STDEV", statistics.stdev),
             ("STDEVP", statistics.pstdev), ("VAR", statistics.variance), ("VARP", statistics.pvariance))
cases = []
for index in range(1000):
    size = rng.randint(2, 40)
    scale = 10 ** rng.randint(-3, 6)
    if index % 4 == 0:
        # Repeated whole values, so MODE has a most frequent one.
        sample = [float(rng.randint(-20, 20)) for _ in range(size)]
    else:
        sample = [round(rng.uniform(-1, 1) * scale, 6) for _ in range(size)]
    typed = ",".join(repr(x) for x in sample)
    for name, f in FUNCTIONS:
        cases.append(("=%s(%s)" % (name, typed), float(f(sample))))
    if index % 4 == 0:
        # The first of the most frequent values, as MODE picks it.
        counts = {}
        for x in sample:
            counts[x] = counts.get(x, 0) + 1
        best = max(counts.values())
        # Values none of which repeats have no mode: #N/A.
        cases.append(("=MODE(%s)" % typed, next(x for x in sample if counts[x] == best) if best > 1 else "#N/A"))


def close_to(want):
    """Within 1e-12 relative of the exact value, or the error want names."""
    def judge(kind, value):
        if isinstance(want, str):
            if kind != "error" or value != want:
                return "gave %s %r, expected %s" % (kind, value, want)
        elif kind != "number" or abs(value - want) > 1e-12 * max(abs(want), 1e-300):
            return "gave %s %r, expected %.17g" % (kind, value, want)
    return judge


kc.eval_checks([(formula, close_to(want)) for formula, want in cases], shown=80)
