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
        cases.append(("=MODE(%s)" % typed, next(x for x in sample if counts[x] == best)))

results = kc.batch(kelmo, [["eval", "--json", "--at", "A1", formula] for formula, _ in cases])
problems = []
for (formula, want), result in zip(cases, results):
    if result.returncode != 0:
        problems.append("%s: kelmo failed: %s" % (formula[:80], result.stderr.decode(errors="replace")[:200]))
        continue
    out = json.loads(result.stdout)
    value = out.get("value")
    if out.get("kind") != "number" or abs(value - want) > 1e-12 * max(abs(want), 1e-300):
        problems.append("%s: gave %s %r, expected %.17g" % (formula[:80], out.get("kind"), value, want))
for p in problems[:40]:
    print(p)
print("%d values compared, %d problems" % (len(cases), len(problems)))
sys.exit(1 if problems or not cases else 0)
