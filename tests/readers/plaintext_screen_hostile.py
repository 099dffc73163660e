# kelmo-check
"""Hostile plain texts on the plain-text screen: `kelmo convert FILE OUT.png
--screen` draws the editor's first screen of 10 MB in one line, 10^6 empty
lines, a 1 MB word, and NUL bytes (UTF-16LE-looking and in an 8-bit text).
Each ends with status 0 and a picture of the screen's size in which the
text area holds ink exactly when the text has characters to show; the
one-line text and the word fill the area's first lines edge to edge (a
wrap width kept, no line drawn past the right margin)."""

import os

import kelmo_check as kc

kc.need_modules("PIL")
from PIL import Image  # noqa: E402

work = kc.scratch_dir()
FILES = {
    "one-line": (b"word " * (2 * 1024 * 1024), True),
    "empty-lines": (b"\n" * 1000000, False),
    "one-word": (b"x" * (1024 * 1024), True),
    "nul-utf16": (b"a\x00b\x00" * 1000 + b"\n\x00\x00\n", True),
    "nul-8bit": (b"caf\xe9\x00 au lait\x00\r\nsecond \x00 line", True),
}

for name, (data, inked) in FILES.items():
    path = os.path.join(work, name + ".txt")
    with open(path, "wb") as f:
        f.write(data)
    out = os.path.join(work, name + ".png")
    result = kc.run_kelmo("convert", "--screen", path, out, timeout=600)
    if result.returncode != 0:
        kc.fail("%s: kelmo convert --screen ended with %d: %s"
                % (name, result.returncode, result.stderr.decode(errors="replace").strip()[:300]))
    image = Image.open(out).convert("L")
    width, height = image.size
    if width < 300 or height < 400:
        kc.fail("%s: the screen picture is %dx%d" % (name, width, height))
    pixels = image.load()
    # The text area: below the bars (the first 60 rows), inside the margins.
    rows = [y for y in range(60, height) if any(pixels[x, y] < 100 for x in range(8, width - 8))]
    if bool(rows) != inked:
        kc.fail("%s: ink in %d rows of the text area, expected %s" % (name, len(rows), "some" if inked else "none"))
    if name in ("one-line", "one-word"):
        first = rows[0]
        columns = [x for x in range(width) if any(pixels[x, y] < 100 for y in range(first, first + 12))]
        if columns[0] > 14 or columns[-1] < width - 40 or columns[-1] > width - 8:
            kc.fail("%s: the first line's ink spans columns %d..%d of %d" % (name, columns[0], columns[-1], width))
        if len(rows) < (height - 60) // 40:
            kc.fail("%s: only %d rows of ink: the long line is not wrapped down the screen" % (name, len(rows)))
    print("%s: %d bytes, %dx%d, %d inked rows" % (name, len(data), width, height, len(rows)))
print("ok")
