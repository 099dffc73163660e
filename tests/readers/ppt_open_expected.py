# kelmo-check
"""The presentation model of the generated PPT deck against what its
expected JSON lists: `text --json` (each slide's title and the bullets,
the notes of slide two, the table's cells), `extract --pictures` (the
picture's SHA-1) and `dump shapes` (the picture's and the green box's place
and size within 0.02 cm, the box's text and fill). One kelmo batch runs
the three views."""

import hashlib
import json
import os
import re
import tempfile

import kelmo_check as kc

KELMO, CORPUS = kc.kelmo(), kc.corpus("generated/gen-pptx-lo.ppt")
DECK = os.path.join(CORPUS, "generated", "gen-pptx-lo.ppt")
EMU_PER_CM = 360000.0


def slide_sections(dump):
    """{slide number: [shape lines and their para/run lines]} of dump shapes."""
    out, current = {}, None
    for line in dump.split("\n"):
        m = re.match(r"# slide (\d+)$", line)
        if m:
            current = out.setdefault(int(m.group(1)), [])
        elif line.startswith("# "):
            current = None
        elif current is not None and line.strip():
            current.append(line)
    return out


def place(line):
    off = re.search(r" off=(-?\d+),(-?\d+)", line)
    ext = re.search(r" ext=(-?\d+),(-?\d+)", line)
    return ([int(off.group(1)) / EMU_PER_CM, int(off.group(2)) / EMU_PER_CM],
            [int(ext.group(1)) / EMU_PER_CM, int(ext.group(2)) / EMU_PER_CM])


def near(got, want):
    return all(abs(a - b) <= 0.02 for a, b in zip(got, want))


def main():
    with open(DECK + ".expected.json", encoding="utf-8") as f:
        expected = json.load(f)
    work = tempfile.mkdtemp(prefix="ppt-open-expected-")
    pictures = os.path.join(work, "pictures")
    text, extract, shapes = kc.batch(KELMO, [["text", "--json", DECK], ["extract", "--pictures", DECK, pictures],
                                             ["dump", DECK, "shapes"]])
    faults = kc.Faults()
    for name, result in (("text", text), ("extract", extract), ("dump shapes", shapes)):
        if result.returncode != 0:
            kc.fail("%s: %s" % (name, result.stderr.decode(errors="replace").strip()))
    deck = json.loads(text.stdout)
    faults.check(len(deck["slides"]) == expected["slide_count"], "%d slides" % len(deck["slides"]))
    sections = slide_sections(shapes.stdout.decode("utf-8"))
    for want, got in zip(expected["slides"], deck["slides"]):
        n = want["n"]
        shapes_json = got["shapes"]
        titles = [s["paragraphs"] for s in shapes_json if s.get("placeholder") in ("title", "ctrTitle")]
        faults.check(titles == [[want["title"]]], "slide %d title: %r" % (n, titles))
        paragraphs = [p for s in shapes_json for p in s.get("paragraphs", [])]
        for key in ("subtitle",):
            if key in want:
                faults.check(want[key] in paragraphs, "slide %d %s: %r" % (n, key, paragraphs))
        if "bullets" in want:
            faults.check(all(b in paragraphs for b in want["bullets"]), "slide %d bullets: %r" % (n, paragraphs))
        if "notes" in want:
            faults.check(got["notes"] == [want["notes"]], "slide %d notes: %r" % (n, got["notes"]))
        if "table" in want:
            cells = [c for row in want["table"] for c in row]
            faults.check(all(c in paragraphs for c in cells), "slide %d table cells: %r" % (n, paragraphs))
        lines = sections.get(n, [])
        if "picture" in want:
            picture = [line for line in lines if line.startswith("picture ")]
            ok = len(picture) == 1 and all(
                near(g, w) for g, w in zip(place(picture[0]), (want["picture"]["position_cm"],
                                                               want["picture"]["size_cm"])))
            faults.check(ok, "slide %d picture: %r" % (n, picture))
        if "shape" in want:
            box = [i for i, line in enumerate(lines) if line.startswith("shape ")
                   and i + 2 < len(lines) and (lines[i + 2].strip() + " ").startswith('run "%s" ' % want["shape"]["text"])]
            ok = len(box) == 1 and ("fill=solid:" + want["shape"]["fill"]) in lines[box[0]] and all(
                near(g, w) for g, w in zip(place(lines[box[0]]), (want["shape"]["position_cm"],
                                                                  want["shape"]["size_cm"])))
            faults.check(ok, "slide %d shape %r: %r" % (n, want["shape"]["text"], [lines[i] for i in box]))
    written = sorted(os.listdir(pictures)) if os.path.isdir(pictures) else []
    sums = {hashlib.sha1(open(os.path.join(pictures, name), "rb").read()).hexdigest() for name in written}
    want_sums = {s["picture"]["sha1"] for s in expected["slides"] if "picture" in s}
    faults.check(want_sums <= sums, "pictures %r lack %r" % (written, want_sums - sums))
    faults.check(all(re.match(r"picture-\d+\.\w+$", name) for name in written), "picture names %r" % written)
    faults.finish(faults.checked, "expected facts")


main()
