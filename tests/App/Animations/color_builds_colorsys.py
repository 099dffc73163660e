#!/usr/bin/python3
"""The colour builds' arithmetic over a 17 x 17 x 17 grid against Python's
colorsys (H, L, S order): HSL, its way back, the three hue turns; the
desaturation, lightening and darkening against their formulas in double
precision. Usage: color_builds_colorsys.py ANIMATIONS_TESTS_BINARY DIR."""

import colorsys
import os
import subprocess
import sys

TOLERANCE = 1e-6


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    grid = os.path.join(folder, "grid.txt")
    env = dict(os.environ, KELMO_COLOR_GRID=grid)
    run = subprocess.run([binary, "--gtest_filter=ColorArithmetic.WritesTheGrid", "--gtest_brief=1"],
                         env=env, capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(grid):
        print(run.stdout[-2000:], run.stderr[-2000:])
        print("FAIL: the grid was not written")
        return 1
    rows = [list(map(float, line.split())) for line in open(grid)]
    if len(rows) != 17 ** 3:
        print("FAIL: %d rows, not %d" % (len(rows), 17 ** 3))
        return 1
    failures = []
    negative_hue = 0
    for row in rows:
        r, g, b, h, s, l, br, bg, bb = row[:9]
        turns = [row[9 + 3 * k:12 + 3 * k] for k in range(3)]
        desat, light, dark = row[18:21], row[21:24], row[24:27]
        eh, el, es = colorsys.rgb_to_hls(r, g, b)
        # The documented quirk: a red-largest colour with green below blue
        # keeps a hue in [-1/6, 0), where colorsys gives it plus one.
        quirk = h < 0
        if quirk:
            negative_hue += 1
            h += 1
        if abs(h - eh) > TOLERANCE and abs(abs(h - eh) - 1) > TOLERANCE:
            failures.append(("hue", (r, g, b), h, eh))
        if abs(s - es) > TOLERANCE or abs(l - el) > TOLERANCE:
            failures.append(("saturation/lightness", (r, g, b), (s, l), (es, el)))
        # Such a hue falls in no sector on its way back: the grey of the
        # smallest channel, the other half of the quirk.
        back = (min(r, g, b),) * 3 if quirk else (r, g, b)
        for got, want in zip((br, bg, bb), back):
            if abs(got - want) > TOLERANCE:
                failures.append(("back to rgb", (r, g, b), (br, bg, bb)))
                break
        for degrees, got in zip((125, 180, 245), turns):
            want = colorsys.hls_to_rgb((eh + degrees / 360.0) % 1.0, el, es)
            if max(abs(x - y) for x, y in zip(got, want)) > TOLERANCE:
                failures.append(("turn %d" % degrees, (r, g, b), got, want))
        mean = (r + g + b) / 3
        for name, got, want in (("desaturate", desat, (mean,) * 3),
                                ("lighten", light, tuple(c + 0.75 * (1 - c) for c in (r, g, b))),
                                ("darken", dark, tuple(c * 0.5 for c in (r, g, b)))):
            if max(abs(x - y) for x, y in zip(got, want)) > TOLERANCE:
                failures.append((name, (r, g, b), got, want))
    print("%d colours; quirk: %d with a hue in [-1/6, 0) (colorsys: one more), which hslToRgb takes back to "
          "grey (the smallest channel); hue turns wrap at a whole circle (no grey)" % (len(rows), negative_hue))
    for f in failures[:20]:
        print("FAIL:", f)
    if failures:
        print("FAIL: %d disagreements" % len(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
