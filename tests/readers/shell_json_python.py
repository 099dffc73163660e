# kelmo-check
"""The app's JSON helpers against Python's json: 500 generated documents
(nesting, Unicode escapes and surrogate pairs, control characters, numbers
at the double limits, integers at the 64-bit limits), written by Python in
four styles (ASCII escapes or raw UTF-8, indented or not), are read by
`kelmo json` and written back compact; Python reads each result to a value
equal to the original, type for type (an integer stays an integer, -0.0
keeps its sign), and finds no space outside strings. Documents Python
writes with NaN or infinities, deeper than the cap, or that are not UTF-8,
are refused with status 1 and no output.
"""

import kelmo_check as kc

import json
import math
import os
import random
import re

COUNT = 500
DEPTH = 8
rng = random.Random(194136)
ALPHABET = ["a", "Z", " ", "\"", "\\", "/", "\n", "\t", "\x01", "\x1f", "\u00e9", "\u20ac", "\u202e", "\ufeff",
            "\U0001F600", "\U00010000", "\U0010FFFF", "\u4e2d", "\u0627"]
FLOATS = [0.0, -0.0, 0.5, -1.25, 1e-7, 1.7976931348623157e308, -1.7976931348623157e308, 5e-324, -5e-324,
          2.2250738585072014e-308, 1e21, 123456789.125, math.pi]
INTS = [0, 1, -1, 2 ** 31, -2 ** 31 - 1, 2 ** 53 + 1, 2 ** 63 - 1, -2 ** 63]


def text():
    return "".join(rng.choice(ALPHABET) for _ in range(rng.randrange(0, 12)))


def value(depth):
    kind = rng.randrange(8 if depth < DEPTH else 5)
    if kind == 0:
        return text()
    if kind == 1:
        return rng.choice(INTS) if rng.random() < 0.5 else rng.randrange(-10 ** 6, 10 ** 6)
    if kind == 2:
        return rng.choice(FLOATS) if rng.random() < 0.5 else rng.uniform(-1e6, 1e6)
    if kind == 3:
        return rng.choice([True, False])
    if kind == 4:
        return None
    if kind in (5, 6):
        return [value(depth + 1) for _ in range(rng.randrange(0, 5))]
    return {text(): value(depth + 1) for _ in range(rng.randrange(0, 5))}


def same(a, b):
    """Equal, type for type."""
    if type(a) is not type(b):
        return False
    if isinstance(a, float):
        return a == b and math.copysign(1, a) == math.copysign(1, b)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def compact(data):
    """No white space outside strings."""
    outside = re.sub(r'"(?:[^"\\]|\\.)*"', '""', data.decode("utf-8"))
    return not re.search(r"\s", outside)


work = kc.scratch_dir()
inputs, outputs = os.path.join(work, "in"), os.path.join(work, "out")
os.mkdir(inputs)
os.mkdir(outputs)
documents = {}
for i in range(COUNT):
    document = value(0) if i % 5 else [value(1) for _ in range(4)]
    style = i % 4
    data = json.dumps(document, ensure_ascii=style in (0, 2), indent=2 if style >= 2 else None)
    name = "doc-%03d.json" % i
    with open(os.path.join(inputs, name), "w", encoding="utf-8", newline="") as f:
        f.write(data)
    documents[name] = document
result = kc.run_kelmo("json", "--out-dir", outputs, *[os.path.join(inputs, n) for n in sorted(documents)])
if result.returncode != 0:
    kc.fail("kelmo json: %s" % result.stderr.decode(errors="replace")[:500])
faults = kc.Faults()
for name, document in sorted(documents.items()):
    with open(os.path.join(outputs, name), "rb") as f:
        data = f.read()
    try:
        back = json.loads(data.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        faults.bad("%s: Python cannot read ours: %s" % (name, error))
        continue
    if not same(back, document):
        faults.bad("%s: read back as %r, not %r" % (name, json.dumps(back)[:200], json.dumps(document)[:200]))
    elif not compact(data):
        faults.bad("%s: not compact: %r" % (name, data[:200]))

# Refused: no output file, status 1.
refused = {"nan.json": json.dumps([1.0, float("nan")]), "inf.json": json.dumps({"a": float("inf")}),
           "minus-inf.json": json.dumps(-float("inf")), "deep.json": "[" * 100000 + "]" * 100000,
           "latin1.json": None, "lone-low.json": None}
for name, data in refused.items():
    path = os.path.join(inputs, name)
    with open(path, "wb") as f:
        if name == "latin1.json":
            f.write('["caf\u00e9"]'.encode("latin-1"))
        elif name == "lone-low.json":
            f.write(b'["\xed\xb0\x80"]')
        else:
            f.write(data.encode("utf-8"))
    result = kc.run_kelmo("json", "--out-dir", outputs, path)
    if result.returncode != 1 or os.path.exists(os.path.join(outputs, name)):
        faults.bad("%s: status %d, not refused" % (name, result.returncode))
faults.finish(COUNT + len(refused), "documents")
