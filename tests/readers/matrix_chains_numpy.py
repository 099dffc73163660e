# kelmo-check
"""The effects' 4×4 matrix chains (Matrix3D) against numpy, and a
single-sided card drawn under each turn with the eye 500 away against the
homography and culling sign numpy computes.

numpy builds the chains in the column-vector convention (each step's matrix
multiplied on the right, rotations by Rodrigues' formula) and transposes the
product, so it shares neither the layout nor the order of multiplication
with the program. For a drawing, numpy projects the card's corners
(anchor at the middle, the chain, the stage's perspective about its
middle), divides by w, and expects: nothing drawn when a corner is at or
behind the eye or the quad's signed area says the back faces the eye;
otherwise black on every pixel more than 1.5 pixels inside the quad and
white on every pixel more than 1.5 pixels outside it."""

import math
import os
import random

import kelmo_check as k

k.need_modules("numpy", "PIL")
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

probe = k.test_program("kelmo_matrix_chains")
faults = k.Faults(limit=20)
rng = random.Random(187)


def column_step(op):
    """A step's matrix acting on column vectors."""
    name, v = op
    m = np.identity(4)
    if name == "translate":
        m[:3, 3] = v
    elif name == "scale":
        m = np.diag([v[0], v[1], v[2], 1.0])
    else:
        angle, axis = v[0], np.array(v[1:], dtype=float)
        axis /= np.linalg.norm(axis)
        kx = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
        m[:3, :3] = np.identity(3) + math.sin(angle) * kx + (1 - math.cos(angle)) * kx @ kx
    return m


def chain_matrix(ops):
    """Row-vector matrix of the chain: the last step acts on points first."""
    m = np.identity(4)
    for op in ops:
        m = m @ column_step(op)
    return m.T


def ops_text(ops):
    return " ".join(name + " " + " ".join("%.17g" % x for x in v) for name, v in ops)


def random_op():
    kind = rng.choice(["translate", "rotate", "rotate", "scale"])
    if kind == "translate":
        return kind, [rng.uniform(-200, 200) for _ in range(3)]
    if kind == "scale":
        return kind, [rng.choice([-1, 1]) * rng.uniform(0.2, 3) for _ in range(3)]
    axis = [rng.uniform(-1, 1) for _ in range(3)]
    if rng.random() < 0.5:
        axis = rng.choice([[1, 0, 0], [0, 1, 0], [0, 0, 1]])
    return kind, [rng.uniform(-2 * math.pi, 2 * math.pi)] + axis


lines, expected = [], []
for _ in range(300):
    ops = [random_op() for _ in range(rng.randint(1, 6))]
    lines.append("chain " + ops_text(ops))
    expected.append(chain_matrix(ops))

W, H, D, CW, CH = 240, 180, 500.0, 100, 80
scratch = k.scratch_dir()
draws = []
for index in range(60):
    if index < 12:
        # Turns about x and y across the whole circle, the culling edge at 90°.
        axis = [1, 0, 0] if index % 2 else [0, 1, 0]
        ops = [("rotate", [math.pi * (index // 2) / 5.5 + 0.05] + axis)]
    else:
        ops = [("rotate", [rng.uniform(-math.pi, math.pi), rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1)]),
               ("translate", [rng.uniform(-40, 40), rng.uniform(-30, 30), rng.uniform(-300, 420)])]
        if rng.random() < 0.3:
            ops.append(("scale", [rng.uniform(0.5, 1.5), rng.uniform(0.5, 1.5), 1]))
    out = os.path.join(scratch, "draw-%d.png" % index)
    lines.append("draw %d %d %g %d %d %s %s" % (W, H, D, CW, CH, out, ops_text(ops)))
    draws.append((ops, out))

result = k.run(probe, stdin="\n".join(lines) + "\n", text=True)
if result.returncode != 0:
    k.fail("kelmo_matrix_chains: " + result.stderr.strip())
answers = result.stdout.splitlines()
if len(answers) != len(lines):
    k.fail("kelmo_matrix_chains answered %d lines for %d" % (len(answers), len(lines)))

compared = 0
for i, m in enumerate(expected):
    ours = np.array([float(x) for x in answers[i].split()]).reshape(4, 4)
    compared += 1
    scale = max(1.0, np.abs(m).max())
    faults.check(np.abs(ours - m).max() <= 1e-9 * scale,
                 "%s: ours %s, numpy %s" % (lines[i], ours.tolist(), m.tolist()))


def translation(x, y, z):
    m = np.identity(4)
    m[3, :3] = [x, y, z]
    return m


perspective = np.identity(4)
perspective[2, 3] = -1 / D
drawn = culled = 0
ys, xs = np.mgrid[0:H, 0:W] + 0.5
for ops, out in draws:
    full = translation(-CW / 2, -CH / 2, 0) @ chain_matrix(ops) @ perspective @ translation(W / 2, H / 2, 0)
    corners = np.array([[0, 0, 0, 1], [CW, 0, 0, 1], [CW, CH, 0, 1], [0, CH, 0, 1]], dtype=float) @ full
    picture = np.array(Image.open(out).convert("L")).astype(int)
    compared += 1
    what = ops_text(ops)
    if (corners[:, 3] <= 1e-9).any():
        faults.check((picture > 191).all(), "%s: a corner at or behind the eye, yet drawn" % what)
        culled += 1
        continue
    quad = corners[:, :2] / corners[:, 3:4]
    area = sum(quad[i, 0] * quad[(i + 1) % 4, 1] - quad[(i + 1) % 4, 0] * quad[i, 1] for i in range(4)) / 2
    if area <= 0:
        faults.check((picture > 191).all(), "%s: the back faces the eye, yet drawn" % what)
        culled += 1
        continue
    # Signed distance of each pixel centre inside every edge (y down, the
    # quad wound clockwise on screen: inside is to the right of each edge).
    inside = np.full(picture.shape, np.inf)
    for i in range(4):
        (x0, y0), (x1, y1) = quad[i], quad[(i + 1) % 4]
        length = math.hypot(x1 - x0, y1 - y0)
        if length < 1e-9:
            continue
        inside = np.minimum(inside, ((x1 - x0) * (ys - y0) - (y1 - y0) * (xs - x0)) / length)
    dark_inside = (picture[inside > 1.5] < 64).all()
    light_outside = (picture[inside < -1.5] > 191).all()
    faults.check(dark_inside, "%s: pixels inside numpy's quad %s not drawn" % (what, quad.round(2).tolist()))
    faults.check(light_outside, "%s: pixels outside numpy's quad %s drawn" % (what, quad.round(2).tolist()))
    drawn += 1

print("cards: %d drawn as numpy's quads, %d culled or behind the eye" % (drawn, culled))
faults.finish(compared, "matrix chains and cards under perspective")
