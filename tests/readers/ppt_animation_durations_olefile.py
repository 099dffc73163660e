# kelmo-check
"""The durations kelmo dump FILE animations gives each effect of the corpus's
plain PPT decks, against ppt_walk's raw time nodes read with olefile. An
effect node is a time node (0xF144) whose property list (0xF13D) holds an
effect type (variant instance 11) and an effect id (9) among at least two
variants. Its duration comes from its own child nodes in order: one
running value (from -2^31, never reset) is set by a node atom with its
duration flag (0x10) and raised by the delay of the node's first begin
condition (0xF125 instance 1, its atom's fourth word) unless that delay is
-1 (indefinite); the result is the largest value seen: below 0 none
(4294967295), 0 or 1 zero, else itself. Where the effect's own nodes give
none, the same walk over its parent's children and their child nodes
gives it (the container's time). Each slide's effects in tree order must
carry those durations, main and triggered timelines alike."""

import kelmo_check as kc
kc.need_modules("olefile")
import re
import struct

from ppt_walk import Unwalkable, walk

NONE = 0xFFFFFFFF


def nodes(doc, lines):
    """The tree's records as dicts with their children, the roots first."""
    made, stack, roots = [], [], []
    for depth, at, ver, instance, rec_type, rec_len in lines:
        record = {"type": rec_type, "instance": instance, "at": at, "len": rec_len, "children": []}
        while stack and stack[-1][0] >= depth:
            stack.pop()
        (stack[-1][1]["children"] if stack else roots).append(record)
        stack.append((depth, record))
        made.append(record)
    return roots


def body(doc, record, index, signed=False):
    if 8 + 4 * index + 4 > record["len"] + 8:
        return None
    return struct.unpack_from("<i" if signed else "<I", doc, record["at"] + 8 + 4 * index)[0]


def child_nodes(record):
    return [c for c in record["children"] if c["type"] == 0xF144]


def variants(doc, record):
    out = {}
    for plist in (c for c in record["children"] if c["type"] == 0xF13D):
        for v in plist["children"]:
            if v["type"] == 0xF142 and v["len"] >= 5:
                out.setdefault(v["instance"], struct.unpack_from("<i", doc, v["at"] + 9)[0])
                out.setdefault("count", 0)
                out["count"] += 1
    return out


def duration_of(doc, effect, parent):
    """EFFECT's own time, else its container PARENT's."""
    own = duration_under(doc, [effect])
    return own if own != NONE else duration_under(doc, child_nodes(parent))


def duration_under(doc, effects):
    running = longest = -2 ** 31
    for child in effects:
        for node in child_nodes(child):
            atom = next((c for c in node["children"] if c["type"] == 0xF127 and c["len"] >= 32), None)
            if atom is not None and body(doc, atom, 7) & 0x10:
                running = body(doc, atom, 6, signed=True)
            begin = next((c for c in node["children"] if c["type"] == 0xF125 and c["instance"] == 1), None)
            condition = next((c for c in begin["children"] if c["type"] == 0xF128 and c["len"] >= 16),
                             None) if begin is not None else None
            if condition is not None:
                delay = body(doc, condition, 3, signed=True)
                if delay != -1:
                    running += delay
            longest = max(longest, running)
    if longest < 0:
        return NONE
    return 0 if longest <= 1 else min(longest, NONE - 1)


def effects(doc, root):
    """The effect nodes' durations in tree order (a node before its children)."""
    out, pending = [], [(root, c) for c in reversed(child_nodes(root))]
    while pending:
        parent, node = pending.pop()
        v = variants(doc, node)
        if v.get("count", 0) >= 2 and 11 in v and 9 in v and v[11] in (1, 2, 3, 4, 6):
            out.append(duration_of(doc, node, parent))
        atom = next((c for c in node["children"] if c["type"] == 0xF127 and c["len"] >= 32), None)
        if atom is None or body(doc, atom, 2, signed=True) != 3:
            pending.extend((node, c) for c in reversed(child_nodes(node)))
    return out


def slide_trees(doc, roots):
    """The time-node trees of a slide container's version 10 tag."""
    found, pending = [], list(roots)
    while pending:
        record = pending.pop()
        if record["type"] == 0xF144:
            found.append(record)
            continue
        pending.extend(reversed(record["children"]))
    return found[:1]


kelmo = kc.kelmo()
corpus = kc.corpus()
rows = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["encrypted"] != "yes"]
paths = [kc.file_path(corpus, r) for r in rows]
results = kc.batch(kelmo, [["dump", p, "animations"] for p in paths])
faults = kc.Faults()
count = decks = 0
SLIDE = re.compile(r"slide \d+ persist=(\d+)")
for r, path, result in zip(rows, paths, results):
    if result.returncode != 0:
        continue
    try:
        details = {}
        walk(path, None, details, with_trees=True)
    except (Unwalkable, OSError, struct.error, KeyError, IndexError):
        continue
    doc, trees = details["document"], details["trees"]
    ours, current = {}, None
    for line in kc.lines(result.stdout):
        m = SLIDE.match(line)
        if m:
            current = int(m.group(1))
            ours[current] = []
        elif current is not None and line.startswith("    animation "):
            ours[current].append(int(re.search(r" duration=(\d+)", line).group(1)))
    deck_count = 0
    for persist, durations in ours.items():
        roots = nodes(doc, trees.get(persist, []))
        if not roots or roots[0]["type"] != 0x03EE:
            continue
        expected = [d for tree in slide_trees(doc, roots) for d in effects(doc, tree)]
        if not durations and not expected:
            continue
        if faults.check(durations == expected, "%s persist %d: durations %r, raw nodes %r" % (
                r["path"], persist, durations, expected)):
            deck_count += len(durations)
    if deck_count:
        decks += 1
        count += deck_count
print("%d decks with effects" % decks)
kc.compared(count, "effect durations", faults.count)
