# kelmo-check
"""The spring timing curve of view animations against a numerical solution
of the damped oscillator it stands for: y'' + 2 zeta w y' + w^2 (y - 1) = 0
from y(0) = 0 with y'(0) = v0 (distances per duration), w = ln(1000) / zeta
so that the envelope exp(-zeta w t) falls to 1/1000 at the end (critically
damped, the curve itself is still 8/1000 short there: the step to 1 at the
end is the curve's). numpy integrates it with fourth-order Runge-Kutta
steps of 1/20000; the program's closed form must agree within 1e-6 at every
sample, be 1 at the end and past it, and refuse damping ratios outside
(0, 1]."""

import math

import kelmo_check as k

k.need_modules("numpy")
import numpy as np  # noqa: E402

probe = k.test_program("kelmo_matrix_chains")
faults = k.Faults(limit=20)

SAMPLES = [i / 40 for i in range(1, 40)]
CASES = [(z, v) for z in (0.1, 0.25, 0.5, 0.75, 0.9, 1.0) for v in (0.0, 1.0, 3.0, -2.0)]
REFUSED = [(0.0, 0.0), (-0.5, 0.0), (1.5, 0.0)]


def integrate(zeta, v0, steps=20000):
    w = math.log(1000.0) / zeta
    h = 1.0 / steps

    def f(state):
        y, dy = state
        return np.array([dy, -2 * zeta * w * dy - w * w * (y - 1)])

    state = np.array([0.0, v0])
    values = [0.0]
    for _ in range(steps):
        k1 = f(state)
        k2 = f(state + h / 2 * k1)
        k3 = f(state + h / 2 * k2)
        k4 = f(state + h * k3)
        state = state + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
        values.append(state[0])
    return np.array(values), steps


lines = ["spring %r %r %s" % (z, v, " ".join("%r" % x for x in SAMPLES + [1.0, 2.0])) for z, v in CASES]
lines += ["spring %r %r 0.5" % (z, v) for z, v in REFUSED]
result = k.run(probe, stdin="\n".join(lines) + "\n", text=True)
if result.returncode != 0:
    k.fail("kelmo_matrix_chains: %s" % result.stderr.strip())
out = result.stdout.split("\n")
for (zeta, v0), row in zip(CASES, out):
    values = [float(x) for x in row.split()]
    if len(values) != len(SAMPLES) + 2:
        faults.bad("zeta %g v0 %g: %d values" % (zeta, v0, len(values)))
        continue
    reference, steps = integrate(zeta, v0)
    for x, ours in zip(SAMPLES, values):
        expected = reference[round(x * steps)]
        faults.check(abs(ours - expected) <= 1e-6,
                     "zeta %g v0 %g at %g: %.9f, the oscillator %.9f" % (zeta, v0, x, ours, expected))
    faults.check(values[-2:] == [1.0, 1.0], "zeta %g v0 %g: %r at the end and past it, not 1" % (zeta, v0, values[-2:]))
for (zeta, v0), row in zip(REFUSED, out[len(CASES):]):
    faults.check(row.strip() == "none", "zeta %g v0 %g: %r, not refused" % (zeta, v0, row))
faults.finish(faults.checked, "spring samples, ends and refusals")
