#!/bin/sh
# The window checks' sub-image search (picture_search.py) against
# ImageMagick's own (compare -subimage-search) on pictures made here: RGB,
# 8- and 16-bit grey and palette pictures, each a changed piece of a larger
# one, give the same error and the same place. Exits 77 without
# ImageMagick, numpy or PIL.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
command -v compare >/dev/null 2>&1 || { echo "SKIP: ImageMagick is not installed"; exit 77; }
"$PY" -c "import numpy, PIL" 2>/dev/null || { echo "SKIP: numpy or PIL is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" - "$(dirname "$0")" "$work" <<'PYTHON'
import os, re, subprocess, sys
sys.path.insert(0, sys.argv[1])
import picture_search

work = sys.argv[2]
def convert(*args):
    subprocess.run(["convert", *args], check=True)

big, small = os.path.join(work, "big.png"), os.path.join(work, "small.png")
convert("-seed", "7", "-size", "150x110", "plasma:fractal", "-blur", "0x1", "-alpha", "off", big)
# A piece darkened and blurred: its best place has an error above nought,
# and a flat square makes placements that tie.
convert(big, "-crop", "46x34+61+47", "+repage", "-modulate", "93", "-blur", "0x0.7", small)
convert(big, "-fill", "gray50", "-draw", "rectangle 5,5 60,50", big)
cases = {"rgb": (big, small)}
for name, options in (("grey", ["-colorspace", "gray"]), ("grey16", ["-colorspace", "gray", "-depth", "16"]),
                      ("palette", ["-colors", "40"])):
    cases[name] = tuple(os.path.join(work, "%s-%s.png" % (name, which)) for which in ("big", "small"))
    convert(big, *options, cases[name][0])
    convert(small, *options, cases[name][1])
flat = os.path.join(work, "flat.png")
convert("-size", "20x20", "xc:gray50", flat)
cases["ties"] = (big, flat)
failures = 0
for name, (a, b) in cases.items():
    result = subprocess.run(["compare", "-metric", "RMSE", "-subimage-search", a, b, "null:"],
                            capture_output=True, text=True)
    match = re.search(r"\(([0-9.e+-]+)\)\s*@\s*(\d+),(\d+)", result.stderr)
    if not match:
        print("FAIL %s: compare says %r" % (name, result.stderr))
        failures += 1
        continue
    theirs = (float(match.group(1)), (int(match.group(2)), int(match.group(3))))
    ours = picture_search.best_match(a, b)
    same = abs(ours[0] - theirs[0]) <= 2e-6 + 1e-5 * theirs[0] and ours[1] == theirs[1]
    print("%s: ours %.6f at %s, ImageMagick's %.6f at %s" % (name, ours[0], ours[1], theirs[0], theirs[1]))
    if not same:
        failures += 1
        print("FAIL %s: the searches differ" % name)
try:
    picture_search.best_match(small, big)
    print("FAIL: a picture larger than the one searched was not refused")
    failures += 1
except RuntimeError:
    pass
sys.exit(1 if failures else 0)
PYTHON
