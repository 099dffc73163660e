# kelmo-check
"""Laid-out lines of plain text against Python: every paragraph of the real
texts (plaintext_texts.py) laid out by `kelmo edit FILE --dump layout
--width W` (fixed metrics, scale 1.5) at widths 200, 320 and 600, as read
and with every paragraph justified (`paragraph 0:0 LEN align=justify` over
the whole text). For each line:
- `chars=N` is the UTF-16 length of the text between its printed start and
  end, and a paragraph's lines add up to its length;
- `blank` is printed exactly on an empty paragraph's line;
- `space-end` exactly where the line's text ends in U+0020;
- on a justified paragraph, every line but the last carries slots adding up
  to max(0, W - width), n = chars less a trailing space, n + 2 slots when
  n >= 2 (none otherwise), gap i of 1 .. n - 1 holding e // (n - 1), one
  more in gaps 2 to r + 1 (r = e % (n - 1)), nothing in slot 0 or after the
  last gap; the last line and every unjustified line carry none."""

import os

import kelmo_check as kc
import plaintext_texts

work = kc.scratch_dir()
faults = kc.Faults(limit=30)

texts = [t for t in plaintext_texts.paragraphs() if "\x00" not in t]
if not texts:
    kc.skip("no real texts on this machine")
# An empty paragraph among them, so that a blank line is met.
texts.insert(1, "")
source = os.path.join(work, "paragraphs.txt")
plaintext_texts.write_paragraphs(source, texts)
units = [t.encode("utf-16-le") for t in texts]
# Caret steps over the whole text: every unit and each paragraph break.
steps = sum(len(u) // 2 for u in units) + len(units) - 1
WIDTHS = (200, 320, 600)


def layout(width, justify):
    args = ["edit", source, "--dump", "layout", "--width", width]
    if justify:
        args += ["-e", "paragraph 0:0 %d align=justify" % steps]
    out = kc.run_kelmo(*args, text=True)
    if out.returncode != 0:
        kc.fail("kelmo %s: %s" % (" ".join(str(a) for a in args[2:]), out.stderr.strip()[:300]))
    paragraphs = []
    for line in out.stdout.splitlines():
        if line.startswith("paragraph "):
            paragraphs.append([])
        elif line.startswith("  line "):
            fields = line.split()
            entry = {"start": fields[3], "end": fields[5], "width": int(fields[7]), "flags": set(), "slots": None}
            for field in fields[16:]:
                if field.startswith("chars="):
                    entry["chars"] = int(field[6:])
                elif field.startswith("slots="):
                    entry["slots"] = [int(s) for s in field[6:].split(",")]
                else:
                    entry["flags"].add(field)
            paragraphs.append(paragraphs.pop() + [entry])
    return paragraphs


def unit_index(position):
    block, index = position.split(":")
    # A paragraph read from a file is one run.
    return int(index) if block == "0" else None


def expected_slots(chars, space_end, width, target):
    n = chars - (1 if space_end else 0)
    if n < 2:
        return None
    extra = max(0, target - width)
    q, r = divmod(extra, n - 1)
    slots = [0] * (n + 2)
    for i in range(1, n):
        slots[i] = q + (1 if 2 <= i <= r + 1 else 0)
    return slots


checked = 0
for width in WIDTHS:
    for justify in (False, True):
        laid = layout(width, justify)
        what = "width %d%s" % (width, " justified" if justify else "")
        if len(laid) != len(texts):
            kc.fail("%s: kelmo laid out %d paragraphs of %d" % (what, len(laid), len(texts)))
        for text, data, lines in zip(texts, units, laid):
            n = len(data) // 2
            total = 0
            for k, line in enumerate(lines):
                checked += 1
                start, end = unit_index(line["start"]), unit_index(line["end"])
                if start is None or end is None or not 0 <= start <= end <= n:
                    faults.bad("%s: %r line %d: start %s end %s" % (what, text[:40], k, line["start"], line["end"]))
                    continue
                piece = data[2 * start:2 * end]
                faults.check(line.get("chars") == len(piece) // 2, "%s: %r line %d: chars=%s, Python %d"
                             % (what, text[:40], k, line.get("chars"), len(piece) // 2))
                total += line.get("chars", 0)
                faults.check(("blank" in line["flags"]) == (n == 0), "%s: %r line %d: blank %s"
                             % (what, text[:40], k, "blank" in line["flags"]))
                space_end = piece[-2:] == b" \x00"
                faults.check(("space-end" in line["flags"]) == space_end, "%s: %r line %d: space-end %s, Python %s"
                             % (what, text[:40], k, "space-end" in line["flags"], space_end))
                last = k == len(lines) - 1
                want = expected_slots(len(piece) // 2, space_end, line["width"], width) \
                    if justify and not last else None
                faults.check(line["slots"] == want, "%s: %r line %d (width %d, %d chars): slots %s, Python %s"
                             % (what, text[:40], k, line["width"], len(piece) // 2, line["slots"], want))
            faults.check(total == n, "%s: %r: lines hold %d units of %d" % (what, text[:40], total, n))
print("%d paragraphs at %d widths, as read and justified" % (len(texts), len(WIDTHS)))
faults.finish(checked, "lines")
