# kelmo-check
"""The text layer's fonts against independent font tools, for 6 families,
each regular and bold, at sizes 8 to 24, over the first 300 distinct
paragraphs of the corpus's DOCX files as python-docx reads them (cut at 200
characters; tabs and line breaks as spaces) and a table of scripts:

- ascent, descent and leading equal python3-fonttools' hhea values (OS/2
  typographic values where USE_TYPO_METRICS is set) x size / units per em,
  within 1/1000 pt;
- each string's one-line width equals the sum of the x-advances hb-shape
  gives on the same font file (font units, so x size / units per em),
  within 1/512 pt a glyph, with hb-shape's default features (kerning,
  ligatures, mark positioning, contextual forms), as the layer shapes."""

import os
import json
import subprocess

import kelmo_check as k

k.need_modules("fontTools", "docx")
from fontTools.ttLib import TTFont  # noqa: E402
import docx  # noqa: E402

probe = k.test_program("kelmo_text_probe")
corpus = k.corpus()
faults = k.Faults(limit=40)
compared = 0

FAMILIES = ["Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea", "DejaVu Sans"]
SIZES = [8, 9, 10, 11, 12, 14, 24]
SCRIPTS = [
    "The quick brown fox jumps over the lazy dog",
    "AVATAR Tea Typography WAVE",  # kerning pairs
    "office affluent fjord fi ffl",  # ligatures
    "\u0391\u03b8\u03ae\u03bd\u03b1 \u03ba\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",  # Greek
    "\u041c\u043e\u0441\u043a\u0432\u0430 \u0438 \u0441\u0442\u0440\u0430\u043d\u0430",  # Cyrillic
    "e\u0301 a\u0300 n\u0303 o\u0308\u0304",  # combining marks
    "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd",  # Hebrew
    "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",  # Arabic
    "Na\u00efve caf\u00e9 r\u00e9sum\u00e9 \u00e6\u00f8\u00e5 \u00df",
    "1234567890 (x) [y] {z} \u20ac$\u00a3 %&@",
]

def corpus_paragraphs(limit=300):
    seen, found = set(), []
    for path, full in k.files(corpus, "docx"):
        try:
            paragraphs = [p.text for p in docx.Document(full).paragraphs]
        except Exception:
            continue
        for text in paragraphs:
            text = "".join(" " if c in "\t\r\n\x0b\x0c" else c for c in text)[:200]
            if text.strip() and text not in seen:
                seen.add(text)
                found.append(text)
                if len(found) == limit:
                    return found
    return found


strings = corpus_paragraphs() + SCRIPTS
folder = k.scratch_dir("kelmo-text-widths-")
text_file = os.path.join(folder, "strings.txt")
with open(text_file, "w", encoding="utf-8") as f:
    f.write("".join(s + "\n" for s in strings))

faces = [(family, traits) for family in FAMILIES for traits in (0, 2)]
looked_up = k.run(probe, "lookup", stdin="".join("%s\t12\t%d\n" % face for face in faces), text=True).stdout
files = [line.split("\t")[2] for line in looked_up.splitlines()]
if len(files) != len(faces):
    k.fail("%d faces looked up of %d" % (len(files), len(faces)))

# --- metrics ---------------------------------------------------------------------
for (family, traits), path in zip(faces, files):
    font = TTFont(path, lazy=True)
    upem = font["head"].unitsPerEm
    hhea, os2 = font["hhea"], font["OS/2"] if "OS/2" in font else None
    if os2 is not None and os2.fsSelection & (1 << 7):
        values = (os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap)
    else:
        values = (hhea.ascent, hhea.descent, hhea.lineGap)
    rows = "".join("%s\t%s\t%d\n" % (family, size, traits) for size in SIZES)
    for size, line in zip(SIZES, k.run(probe, "lookup", stdin=rows, text=True).stdout.splitlines()):
        ours = [float(v) for v in line.split("\t")[5:8]]
        theirs = [v * size / upem for v in values]
        compared += 1
        faults.check(all(abs(a - b) <= 1e-3 for a, b in zip(ours, theirs)),
                     "%s traits %d %s pt: ascent, descent, leading %s, fontTools %s"
                     % (family, traits, size, ours, theirs))

# --- widths ----------------------------------------------------------------------
hb_shape = k.need_programs("hb-shape", package="libharfbuzz-bin")


def shaped(path):
    command = [hb_shape, "--output-format=json", "--text-file=" + text_file, path]
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


for (family, traits), path in zip(faces, files):
    upem = TTFont(path, lazy=True)["head"].unitsPerEm
    widths = [[float(v) for v in line.split("\t")] for line in k.run(
        probe, "measure", family, ",".join(map(str, SIZES)), traits, stdin=open(text_file, encoding="utf-8").read(),
        text=True).stdout.splitlines()]
    shapes = shaped(path)
    if not (len(widths) == len(shapes) == len(strings)):
        k.fail("%s: %d widths and %d shaped lines for %d strings" % (family, len(widths), len(shapes), len(strings)))
    for text, ours, glyphs in zip(strings, widths, shapes):
        for i, size in enumerate(SIZES):
            theirs = sum(g["ax"] for g in glyphs) * size / upem
            compared += 1
            faults.check(abs(ours[i] - theirs) <= max(1, len(glyphs)) / 512,
                         "%s traits %d %s pt %r: width %.4f, hb-shape %.4f"
                         % (family, traits, size, text[:60], ours[i], theirs))

faults.finish(compared, "metrics and widths")
