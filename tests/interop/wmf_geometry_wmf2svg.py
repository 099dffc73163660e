"""The shapes our playback draws against libwmf's wmf2svg, for every corpus
metafile (wmf_corpus): drawn at the width x height of wmf2svg's SVG, each
polygon, polyline, rectangle and ellipse of `kelmo dump FILE canvas` is
matched with wmf2svg's element of the same kind in order. libwmf frames a
picture by its drawing's box, we by its window, so the one axis-aligned
scale and offset per axis that best maps our points onto wmf2svg's is
fitted first (least squares over every matched point); then every point
must lie within 1 px. A picture whose element counts differ is listed with
its counts (wmf2svg draws what we pass over: arcs, chords, regions). Fails
when a picture with agreeing counts has a point off by more than 1 px, or
when fewer than half the pictures agree."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.environ.get("KELMO_TEST_SOURCE_DIR", os.path.dirname(__file__) + "/.."), "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("olefile")
import wmf_corpus  # noqa: E402

wmf2svg = kc.need_programs("wmf2svg", package="libwmf-bin")
NUMBER = re.compile(r"-?[0-9.]+(?:e-?[0-9]+)?")
ELEMENT = re.compile(r"<(polygon|polyline|rect|ellipse)\b([^>]*)>", re.S)
ATTRIBUTE = re.compile(r'([a-zA-Z-]+)="([^"]*)"')


def svg_shapes(path):
    """{kind: [[(x, y)...]...]} of the SVG's elements, in document order."""
    shapes = {"polygon": [], "polyline": [], "rect": [], "ellipse": []}
    # wmf2svg's output is not always well-formed XML: its elements are read
    # by pattern.
    with open(path, "r", encoding="utf-8", errors="replace") as f:
        text = f.read()
    for match in ELEMENT.finditer(text):
        tag = match.group(1)
        element = dict(ATTRIBUTE.findall(match.group(2)))
        if tag in ("polygon", "polyline"):
            values = [float(v) for v in NUMBER.findall(element.get("points", ""))]
            points = list(zip(values[0::2], values[1::2]))
            shapes[tag].append(points)
        elif tag == "rect":
            x, y = float(element.get("x", 0)), float(element.get("y", 0))
            w, h = float(element.get("width", 0)), float(element.get("height", 0))
            shapes["rect"].append([(x, y), (x + w, y + h)])
        elif tag == "ellipse":
            cx, cy = float(element.get("cx", 0)), float(element.get("cy", 0))
            rx, ry = float(element.get("rx", 0)), float(element.get("ry", 0))
            shapes["ellipse"].append([(cx - rx, cy - ry), (cx + rx, cy + ry)])
    return shapes


def our_shapes(log):
    shapes = {"polygon": [], "polyline": [], "rect": [], "ellipse": []}
    for line in log.decode("utf-8", "replace").splitlines():
        if " @ " not in line or not (line.startswith("drawPath") or line.startswith("strokePath")):
            continue
        tokens = line.split(" @ ", 1)[1].split()
        tags = tokens[0::2] if "Z" not in tokens else None
        points, kinds, at = [], [], 0
        while at < len(tokens):
            tag = tokens[at]
            kinds.append(tag)
            if tag == "Z":
                at += 1
                continue
            x, y = tokens[at + 1].split(",")
            points.append((float(x), float(y)))
            at += 2
        del tags
        if kinds and kinds[0] == "R" and len(kinds) == 4:
            shapes["rect"].append([points[0], points[2]])
        elif kinds and kinds[0] == "E" and len(kinds) == 2:
            shapes["ellipse"].append([points[0], points[1]])
        elif kinds.count("M") == 1 and set(kinds) <= {"M", "L", "Z"}:
            if "Z" in kinds:
                shapes["polygon"].append(points)
            elif line.startswith("strokePath"):
                shapes["polyline"].append(points)
    return shapes


def normalise(kind, points):
    if kind in ("rect", "ellipse"):
        (x0, y0), (x1, y1) = points
        return [(min(x0, x1), min(y0, y1)), (max(x0, x1), max(y0, y1))]
    # A polygon may or may not repeat its first point at its end.
    if kind == "polygon" and len(points) > 1 and points[0] == points[-1]:
        return points[:-1]
    return points


def fit(ours, theirs):
    """Per axis, a and b minimising sum (a x + b - x')^2."""
    result = []
    for axis in (0, 1):
        xs = [p[axis] for p in ours]
        ys = [p[axis] for p in theirs]
        n = len(xs)
        mx, my = sum(xs) / n, sum(ys) / n
        sxx = sum((x - mx) ** 2 for x in xs)
        a = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else 1.0
        result.append((a, my - a * mx))
    return result


work = kc.scratch_dir("kelmo-wmf-geometry-")
found = wmf_corpus.pictures(kc.corpus(), work)
if not found:
    kc.skip("no metafiles in the corpus")
jobs, sizes, theirs = [], [], []
for name, path in found:
    svg = path + ".svg"
    done = subprocess.run([wmf2svg, "-o", svg, path], capture_output=True, timeout=60)
    if done.returncode != 0 or not os.path.exists(svg):
        sizes.append(None)
        theirs.append(None)
        jobs.append(["dump", path, "canvas", "--size", "64x64"])
        continue
    with open(svg, "rb") as f:
        head = f.read(4096).decode("utf-8", "replace")
    w = re.search(r'width="([0-9.]+)"', head)
    h = re.search(r'height="([0-9.]+)"', head)
    size = (max(1, round(float(w.group(1)))), max(1, round(float(h.group(1)))))
    sizes.append(size)
    theirs.append(svg_shapes(svg))
    jobs.append(["dump", path, "canvas", "--size", "%dx%d" % size])
records = kc.batch(kc.kelmo(), [["dump", path, "records"] for _, path in found])
results = kc.batch(kc.kelmo(), jobs)
agree = faults = shapes_checked = 0
pictures = 0
for (name, path), size, svg, result, listing in zip(found, sizes, theirs, results, records):
    if svg is None:
        print("%s: wmf2svg refuses it" % name)
        continue
    ours = our_shapes(result.stdout)
    if not any(ours.values()) and not any(svg.values()):
        continue
    pictures += 1
    # wmf2svg writes no rect element for META_PATBLT: rectangles are then
    # left out on both sides.
    if b" META_PATBLT " in listing.stdout:
        ours["rect"], svg["rect"] = [], []
    counts = {k: (len(ours[k]), len(svg[k])) for k in ours}
    if any(a != b for a, b in counts.values()):
        print("%s: counts differ (ours, wmf2svg): %s" % (name, counts))
        continue
    lengths = [(k, i) for k in ours for i, (p, q) in enumerate(zip(ours[k], svg[k]))
               if len(normalise(k, p)) != len(normalise(k, q))]
    if lengths:
        k, i = lengths[0]
        print("%s: %s %d has %d points, wmf2svg's %d" % (name, k, i, len(ours[k][i]), len(svg[k][i])))
        faults += 1
        continue
    pairs = [(p, q) for k in ours for a, b in zip(ours[k], svg[k])
             for p, q in zip(normalise(k, a), normalise(k, b))]
    if not pairs:
        print("%s: no shapes to compare" % name)
        continue
    (ax, bx), (ay, by) = fit([p for p, _ in pairs], [q for _, q in pairs])
    worst = max(max(abs(ax * p[0] + bx - q[0]), abs(ay * p[1] + by - q[1])) for p, q in pairs)
    shapes_checked += sum(len(ours[k]) for k in ours)
    agree += 1
    if worst > 1.0:
        print("%s: a point is %.2f px off after the fit" % (name, worst))
        faults += 1
    if "santa" in name:
        print("%s: %d polygons, worst %.3f px" % (name, len(ours["polygon"]), worst))
print("%d of %d pictures with shapes draw the shapes wmf2svg draws, %d shapes" % (agree, pictures, shapes_checked))
if agree * 2 < pictures:
    kc.fail("only %d of %d pictures draw the shapes wmf2svg draws" % (agree, pictures))
kc.compared(agree, "pictures", faults)
