# kelmo-check
"""A paragraph of a million characters (about 300 pages), typed into in its
middle: `kelmo edit F --dump layout -o OUT -e 'type …'` runs under a memory
bound a layout that built each page from the rest of the paragraph would
pass many times over; its lines cover the paragraph without a gap or
overlap; `kelmo dump OUT layout` prints the same layout; python-docx reads
OUT's paragraph with the typed word in its place."""

import kelmo_check as kc
import os
import random
import re
import tempfile

import docx

# Peak memory allowed (MB) and the time (s) for the edit under the
# sanitizers; the layout whose pages each held the rest of the paragraph
# took several times this memory at this size and grew with its square.
MEMORY_MB, SECONDS = 900, 900

kelmo = kc.kelmo()
work = tempfile.mkdtemp(prefix="kelmo-longpara-")
rng = random.Random(7)
words = ["a", "river", "stone", "windowsill", "of", "gardening", "Kelmo", "x", "entanglements"]
# Joined once: a module-level string grown word by word is copied whole at
# each word (half a minute of CPU).
chosen, size = [], 0
while size < 1_000_000:
    chosen.append(rng.choice(words) + " ")
    size += len(chosen[-1])
text = "".join(chosen).rstrip()
source = os.path.join(work, "long.docx")
document = docx.Document()
document.add_paragraph("Before.")
document.add_paragraph(text)
document.add_paragraph("After.")
document.save(source)

at = text.index(" ", 500_000) + 1
marker = "MARKER "
out = os.path.join(work, "out.docx")
edit, = kc.batch(kelmo, [["edit", source, "--dump", "layout", "-o", out, "-e", 'type 1:%d "%s"' % (at, marker)]],
                 bounds=(SECONDS, MEMORY_MB))
if edit.returncode != 0:
    kc.fail("kelmo edit: status %d (%s, %s ms, %s KiB): %s" % (edit.returncode, edit.bound, edit.ms, edit.peak,
                                                             edit.stderr.decode(errors="replace").strip()[:300]))
print("edit: %s ms, peak %s KiB" % (edit.ms, edit.peak))
edited_layout = edit.stdout.decode("utf-8", "replace")
expected = text[:at] + marker + text[at:]

# The paragraph's lines follow one another from its first glyph to its end.
lines = [(int(m.group(1)), int(m.group(2))) for m in re.finditer(r"^\s+line 1:(\d+) (\d+) ", edited_layout, re.M)]
if not lines:
    kc.fail("no lines of paragraph 1 in the layout")
position = 0
for offset, length in lines:
    if offset != position:
        kc.fail("paragraph 1: a line starts at %d where the one before ended at %d" % (offset, position))
    position = offset + length
if position < len(expected):
    kc.fail("paragraph 1's lines end at %d of %d" % (position, len(expected)))
pages = int(re.match(r"pages (\d+)", edited_layout).group(1))
print("%d pages, %d lines of the long paragraph" % (pages, len(lines)))
if pages < 200:
    kc.fail("only %d pages for a million characters" % pages)

fresh, = kc.batch(kelmo, [["dump", out, "layout"]], bounds=(SECONDS, MEMORY_MB))
if fresh.returncode != 0:
    kc.fail("kelmo dump OUT layout: status %d: %s" % (fresh.returncode, fresh.stderr.decode(errors="replace").strip()[:300]))
if fresh.stdout != edit.stdout:
    a, b = kc.lines(edit.stdout), kc.lines(fresh.stdout)
    first = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    kc.fail("the edited layout and OUT's differ from line %d: %r against %r" % (
        first + 1, a[first][:120] if first < len(a) else None, b[first][:120] if first < len(b) else None))

read = [p.text for p in docx.Document(out).paragraphs]
if read != ["Before.", expected, "After."]:
    kc.fail("python-docx reads OUT's paragraphs differently (%d paragraphs, lengths %s)" % (
        len(read), [len(p) for p in read]))
kc.compared(len(lines), "lines")
