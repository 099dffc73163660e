# kelmo-check
"""Plain-text character styles against fontconfig and HarfBuzz, under the
project's font configuration: for every family of the app's font list that
`fc-list` shows and the default "Helvetica" (an alias there), bold x italic
at 6, 10, 10.5, 12 and 36 pt, and for each document family the list remaps
to an installed family (README.md, Fonts) bold x italic at 10.5 pt, in that
installed family's faces and at its row's size factor, at scale 1.5:
- fontNameFromStyle is the face `fc-match 'FAMILY:weight=W:slant=S'` gives
  at the style's weight and slant (the face text is drawn in), one of the
  PostScript names `fc-list 'FAMILY'` gives for an installed family, and the
  view measures with that face's file;
- widthBetweenStart of a run equals the x-advances `hb-shape
  --font-size=upem` gives on that face's file, x size (x a remapped row's
  factor) x 1.5 / units per em, within 1/512 pt a glyph; runs with a character the face lacks (glyph 0,
  measured in a fallback font) or a control character (a tab, which the
  layout places) are counted apart.
The runs: the distinct words of the corpus's UTF-8 text and the first
paragraphs of a licence text, and per paragraph 5 seeded UTF-16 sub-ranges
(some cutting a surrogate pair: an unpaired surrogate measures as U+FFFD),
all at 10.5 pt and every 8th at the other sizes, whose widths differ only by
the factor. KELMO_PLAINTEXT_ALL=1 takes 20 sub-ranges a paragraph and every
run at every size. KELMO_PLAINTEXT_STYLE_TEXTS=DIR takes the first 10
paragraphs of each DIR/*.txt (UTF-8) instead."""

import glob
import json
import os
import random
import re
import subprocess

import kelmo_check as kc

kc.need_modules("fontTools")
from fontTools.ttLib import TTFont  # noqa: E402

hb_shape = kc.need_programs("hb-shape", package="libharfbuzz-bin")
fc_list = kc.need_programs("fc-list", package="fontconfig")
fc_match = kc.need_programs("fc-match", package="fontconfig")
probe = kc.test_program("kelmo_plaintext_style_probe")
faults = kc.Faults(limit=40)
every = bool(os.environ.get("KELMO_PLAINTEXT_ALL"))
work = kc.scratch_dir()

texts = []
corpus = kc.corpus_dir()
given = os.environ.get("KELMO_PLAINTEXT_STYLE_TEXTS")
if given:
    # Other programs' texts (tests/interop: LibreOffice's UTF-8 exports of
    # the corpus documents), the first 10 paragraphs of each.
    paths, per_file = sorted(glob.glob(os.path.join(given, "*.txt"))), 10
else:
    paths, per_file = ([os.path.join(corpus, "generated", "gen-text-utf8.txt")] if corpus else []) \
        + ["/usr/share/common-licenses/Apache-2.0"], 40
for path in paths:
    if os.path.isfile(path):
        data = open(path, "rb").read().decode("utf-8-sig", "replace")
        texts += [p for p in re.split(r"\r\n|\n\r|\r|\n", data) if p][:per_file]
if not texts:
    kc.skip("no texts on this machine")


def utf16(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]


rng = random.Random(109)
runs, seen = [], set()
for paragraph in texts:
    for word in re.findall(r"\S+", paragraph):
        if word not in seen:
            seen.add(word)
            runs.append(utf16(word))
    units = utf16(paragraph)
    for _ in range(20 if every else 5):
        a = rng.randrange(len(units))
        b = rng.randrange(a, len(units)) + 1
        runs.append(units[a:b])


def shown(units):
    """The run as hb-shape takes it: an unpaired surrogate as U+FFFD."""
    out, i = [], 0
    while i < len(units):
        u = units[i]
        if 0xD800 <= u < 0xDC00 and i + 1 < len(units) and 0xDC00 <= units[i + 1] < 0xE000:
            out.append(chr(0x10000 + ((u - 0xD800) << 10) + units[i + 1] - 0xDC00))
            i += 2
            continue
        out.append("\ufffd" if 0xD800 <= u < 0xE000 else chr(u))
        i += 1
    return "".join(out)


SIZES = (6, 10, 10.5, 12, 36)


def matched(family, bold, italic):
    """The face fontconfig gives the family at the style's weight and slant,
    as the text layer asks for it: (PostScript name, file)."""
    pattern = "%s:weight=%d:slant=%d:scalable=True" % (family.replace("-", "\\-"), 200 if bold else 80,
                                                       100 if italic else 0)
    out = kc.run(fc_match, pattern, "--format=%{postscriptname}\t%{file}", text=True).stdout
    name, _, path = out.partition("\t")
    return name, path


families = [line.split("\t") for line in kc.lines(kc.run(probe, "families", text=True).stdout)]
styles = []
remapped = 0
for index, family, installed, scale in families:
    out = kc.run(fc_list, installed, "file", "postscriptname", text=True).stdout
    names = set(m for m in re.findall(r"^[^:\n]+: :postscriptname=([^:\n]+)", out, re.M))
    # Installed families, the default "Helvetica" (an alias whose faces
    # fc-match names) and the document families the font list remaps to an
    # installed one (at 10.5 pt: their widths are the installed family's).
    if not names and family != "Helvetica":
        continue
    remapped += installed != family
    for bold in (0, 1):
        for italic in (0, 1):
            face, path = matched(installed, bold, italic)
            for size in SIZES if installed == family else (10.5,):
                styles.append((int(index), family, names, face, path, bold, italic, size, float(scale)))


def runs_at(size):
    """The runs measured at a size: all at 10.5 pt; at the other sizes, whose
    widths differ only by the factor, every 8th (all with KELMO_PLAINTEXT_ALL)."""
    return runs if every or size == 10.5 else runs[::8]


request = []
for index, _, _, _, _, bold, italic, size, _ in styles:
    request.append("style %d %d %d %s" % (index, bold, italic, size))
    request += [" ".join("%04X" % u for u in run) for run in runs_at(size)]
answer = kc.run(probe, "widths", stdin="".join(line + "\n" for line in request), text=True)
lines = kc.lines(answer.stdout)
if answer.returncode != 0 or len(lines) != len(request):
    kc.fail("the probe answered %d lines of %d: %s" % (len(lines), len(request), answer.stderr.strip()[:300]))

# One hb-shape call per face file: every run a line.
text_file = os.path.join(work, "runs.txt")
with open(text_file, "w", encoding="utf-8") as f:
    f.write("".join(shown(run).replace("\n", " ") + "\n" for run in runs))
shaped = {}


def advances(path):
    if path not in shaped:
        out = subprocess.run([hb_shape, "--font-size=upem", "--output-format=json", "--text-file", text_file, path],
                             capture_output=True, text=True).stdout
        per_run = []
        for line in out.splitlines():
            glyphs = json.loads(line)
            per_run.append((sum(g["ax"] for g in glyphs), len(glyphs), any(g["g"] == 0 for g in glyphs)))
        upem = TTFont(path, fontNumber=0, lazy=True)["head"].unitsPerEm
        shaped[path] = (per_run, upem)
    return shaped[path]


faces = widths = fallback = 0
at = 0
for index, family, names, expected, path, bold, italic, size, scale in styles:
    head = lines[at].split("\t")
    measured_runs = runs_at(size)
    measured = lines[at + 1:at + 1 + len(measured_runs)]
    at += 1 + len(measured_runs)
    what = "%s%s%s %s pt" % (family, " bold" if bold else "", " italic" if italic else "", size)
    face, view_path = head[1], head[2]
    if size == 10.5:
        faces += 1
        faults.check(face == expected and (not names or face in names),
                     "%s: face %s, fontconfig gives %s (the family's faces: %s)"
                     % (what, face, expected, sorted(names)))
        faults.check(view_path == path, "%s: named face %s, measured in %s" % (what, face, view_path))
    if not path.endswith((".ttf", ".otf", ".ttc")):
        continue
    per_run, upem = advances(path)
    if len(per_run) != len(runs):
        kc.fail("hb-shape shaped %d runs of %d on %s" % (len(per_run), len(runs), path))
    if measured_runs is not runs:
        per_run = per_run[::8]
    for run, ours, (ax, count, missing) in zip(measured_runs, measured, per_run):
        # Tabs and other controls are the layout's to place, not the font's.
        if missing or any(u < 0x20 for u in run):
            fallback += 1
            continue
        widths += 1
        theirs = ax * size * scale * 1.5 / upem
        faults.check(abs(float(ours) - theirs) <= count / 512.0 + 1e-9, "%s: %r: width %s, hb-shape %.6f"
                     % (what, shown(run)[:40], ours, theirs))
print("%d styles: %d families at %d sizes and %d remapped document families at 10.5 pt: %d faces checked "
      "against fontconfig, %d widths equal within 1/512 pt a glyph, %d runs with a missing glyph apart"
      % (len(styles), (len(styles) - 4 * remapped) // (4 * len(SIZES)), len(SIZES), remapped, faces, widths,
         fallback))
faults.finish(faces + widths, "faces and widths")
