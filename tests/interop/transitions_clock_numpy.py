"""The clock transition's sweep against a numpy sector reference.

`kelmo play --transition-class ClockTransition` between the two labelled
pictures of the depth checks, at 0.25, 0.5 and 0.75 of its run, on
1024 x 768 and 768 x 1024 views: the reference shows the incoming picture
where a pixel's angle about the view's centre (from the right of the
centre, clockwise on the screen) lies within the swept turn 2 pi f and the
outgoing picture beyond it. Left out: a band of 0.4 radians either side of
the sweep's line (its feathered edge, and the key paths' interpolation
between sector polygons), 0.05 radians about the start line and the 30
pixels about the centre. Every other pixel is within 8 of the reference
in each channel; the run reports once, finished.

Usage: transitions_clock_numpy.py KELMO WORK_DIR"""

import json
import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from transitions_3d_chromium import pictures  # noqa: E402

TIMES = [0.25, 0.5, 0.75]


def main():
    kelmo, work = sys.argv[1:3]
    failures = 0
    for W, H in ((1024, 768), (768, 1024)):
        files = pictures(work, W, H)
        a, b = (np.asarray(Image.open(files[k]).convert("RGB")).astype(int) for k in ("A", "B"))
        pattern = os.path.join(work, f"clock-{W}x{H}-%d.png")
        run = subprocess.run([kelmo, "play", "--transition-class", "ClockTransition", "--pictures", files["A"],
                              files["B"], "--size", f"{W}x{H}", "--duration", "1", "--times",
                              ",".join(map(str, TIMES)), "-o", pattern, "--json"], capture_output=True, text=True,
                             timeout=120)
        if run.returncode != 0:
            print(f"FAIL {W}x{H}: kelmo play: {run.stderr.strip()}")
            failures += 1
            continue
        report = json.loads(run.stdout.strip().splitlines()[-1])
        if report["reports"] != 1 or not report["finished"]:
            print(f"FAIL {W}x{H}: reported {report['reports']} times, finished {report['finished']}")
            failures += 1
        ys, xs = np.mgrid[0:H, 0:W].astype(float) + 0.5
        angle = np.mod(np.arctan2(ys - H / 2, xs - W / 2), 2 * math.pi)
        near_centre = np.hypot(xs - W / 2, ys - H / 2) < 30
        border = np.zeros((H, W), bool)
        border[:2], border[-2:], border[:, :2], border[:, -2:] = True, True, True, True
        for k, f in enumerate(TIMES):
            ours = np.asarray(Image.open(pattern % k).convert("RGB")).astype(int)
            swept = 2 * math.pi * f
            inside = angle < swept
            ref = np.where(inside[..., None], b, a)
            judged = ~(np.abs(angle - swept) < 0.4) & (angle > 0.05) & (angle < 2 * math.pi - 0.05) \
                & ~near_centre & ~border
            off = (np.abs(ours - ref).max(axis=2) > 8) & judged
            shown_in, shown_out = int((judged & inside).sum()), int((judged & ~inside).sum())
            print(f"clock {W}x{H} at {f}: {int(off.sum())} of {int(judged.sum())} judged pixels off the sector "
                  f"reference ({shown_in} incoming, {shown_out} outgoing)")
            if off.sum() > 0.001 * judged.sum():
                failures += 1
                print(f"FAIL clock {W}x{H} at {f}")
    print(f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
