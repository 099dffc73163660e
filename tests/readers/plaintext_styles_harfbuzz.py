# kelmo-check
"""Plain-text character styles against fontconfig and HarfBuzz, under the
project's font configuration: for every family of the app's font list that
`fc-list` shows, bold x italic at 10.5 pt, and for the default "Helvetica"
also at 6, 10, 12 and 36 pt, at scale 1.5:
- fontNameFromStyle is the face the font list's naming rule picks among the PostScript
  names `fc-list 'FAMILY' postscriptname` gives: the face whose name holds
  the role's text (BoldItalic/BoldOblique/HeavyOblique, Italic/Oblique,
  Bold/Heavy, -Light and -Black none, else standard), or when the family has
  none, the first present of standard, bold, italic, bold italic;
- widthBetweenStart of a run equals the x-advances `hb-shape
  --font-size=upem` gives on the face file the view measures with, x size x
  1.5 / units per em, within 1/512 pt a glyph; runs with a character the
  face lacks (glyph 0, measured in a fallback font) or a control character
  (a tab, which the layout places) are counted apart.
The runs: the distinct words of the corpus's UTF-8 text and the first
paragraphs of a licence text, and per paragraph 5 seeded UTF-16 sub-ranges
(some cutting a surrogate pair: an unpaired surrogate measures as U+FFFD).
KELMO_PLAINTEXT_ALL=1 takes 20 sub-ranges a paragraph and every size for
every family. Where the face fontNameFromStyle names is not the file the
view measures with, the style is listed."""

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
probe = kc.test_program("kelmo_plaintext_style_probe")
faults = kc.Faults(limit=40)
every = bool(os.environ.get("KELMO_PLAINTEXT_ALL"))
work = kc.scratch_dir()

texts = []
corpus = kc.corpus_dir()
for path in ([os.path.join(corpus, "generated", "gen-text-utf8.txt")] if corpus else []) \
        + ["/usr/share/common-licenses/Apache-2.0"]:
    if os.path.isfile(path):
        texts += [p for p in re.split(r"\r\n|\n\r|\r|\n", open(path, "rb").read().decode("utf-8-sig")) if p][:40]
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


def role(name):
    low = name.lower()
    if any(t in low for t in ("bolditalic", "boldoblique", "heavyoblique")):
        return "bi"
    if "italic" in low or "oblique" in low:
        return "i"
    if "bold" in low or "heavy" in low:
        return "b"
    if "-light" in low or "-black" in low:
        return None
    return "r"


def expected_faces(names, bold, italic):
    roles = {}
    for name in names:
        roles.setdefault(role(name), set()).add(name)
    wanted = "bi" if bold and italic else "b" if bold else "i" if italic else "r"
    if roles.get(wanted):
        return roles[wanted]
    for fallback in ("r", "b", "i", "bi"):
        if roles.get(fallback):
            return roles[fallback]
    return set()


families = [line.split("\t", 1) for line in kc.lines(kc.run(probe, "families", text=True).stdout)]
styles = []
for index, family in families:
    out = kc.run(fc_list, family, "file", "postscriptname", text=True).stdout
    files_of = {m[1]: m[0] for m in re.findall(r"^([^:\n]+): :postscriptname=([^:\n]+)", out, re.M)}
    names = sorted(files_of)
    if family == "Helvetica":
        sizes = (6, 10, 10.5, 12, 36)
    elif names:
        sizes = (6, 10, 10.5, 12, 36) if every else (10.5,)
    else:
        continue
    for size in sizes:
        for bold in (0, 1):
            for italic in (0, 1):
                styles.append((int(index), family, names, files_of, bold, italic, size))

request = []
for index, _, _, _, bold, italic, size in styles:
    request.append("style %d %d %d %s" % (index, bold, italic, size))
    request += [" ".join("%04X" % u for u in run) for run in runs]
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


faces = widths = fallback = other_face = 0
at = 0
for index, family, names, files_of, bold, italic, size in styles:
    head = lines[at].split("\t")
    measured = lines[at + 1:at + 1 + len(runs)]
    at += 1 + len(runs)
    what = "%s%s%s %s pt" % (family, " bold" if bold else "", " italic" if italic else "", size)
    face, path = head[1], head[2]
    if names:
        faces += 1
        faults.check(face in expected_faces(names, bold, italic), "%s: face %s, fc-list's rule gives %s"
                     % (what, face, sorted(expected_faces(names, bold, italic))))
    if not path.endswith((".ttf", ".otf", ".ttc")):
        continue
    per_run, upem = advances(path)
    if len(per_run) != len(runs):
        kc.fail("hb-shape shaped %d runs of %d on %s" % (len(per_run), len(runs), path))
    for run, ours, (ax, count, missing) in zip(runs, measured, per_run):
        # Tabs and other controls are the layout's to place, not the font's.
        if missing or any(u < 0x20 for u in run):
            fallback += 1
            continue
        widths += 1
        theirs = ax * size * 1.5 / upem
        faults.check(abs(float(ours) - theirs) <= count / 512.0 + 1e-9, "%s: %r: width %s, hb-shape %.6f"
                     % (what, shown(run)[:40], ours, theirs))
    if files_of.get(face, path) != path:
        other_face += 1
        print("%s: named face %s, measured in %s" % (what, face, path))
print("%d styles: %d faces checked, %d widths equal within 1/512 pt a glyph, %d runs with a missing glyph apart, "
      "%d styles measured in another face than the one named" % (len(styles), faces, widths, fallback, other_face))
faults.finish(faces + widths, "faces and widths")
