"""Every distinct WMF and EMF of the corpus (the files, OOXML media entries
and the metafile BLIPs of compound files, see wmf_corpus and emf_corpus)
drawn whole by kelmo and by LibreOffice (--convert-to png), ours at the
size of LibreOffice's PNG, both over white.

Per picture: the mean per-pixel difference (grey levels, 0 to 255) and the
ink (pixels darker than 250) ours leaves against LibreOffice's. The check
fails when a picture's ink is under 80 % of LibreOffice's, when a picture
that agreed when the floor was set (metafile_pixels_libreoffice.agree)
no longer agrees (mean difference under FLOOR_MEAN) or is not compared, or
when fewer pictures than the floor agree; the difference image of every
picture above it is left in the build tree (metafile-differences/), and the
worst ten are printed.

LibreOffice draws the pictures in one batch a format: its timeout grows
with the batch, and the pictures a run leaves out get a second run, so a
loaded or fresh machine (no conversions kept) answers as this one does."""

import hashlib
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("olefile", "PIL", "numpy")
import libreoffice  # noqa: E402
import numpy  # noqa: E402
from PIL import Image  # noqa: E402
import emf_corpus  # noqa: E402
import wmf_corpus  # noqa: E402

libreoffice.skip_unless_available(uno=False)


def known_faults():
    """The pictures LibreOffice draws wrongly, each checked by hand against
    a second reader: {name: reason}."""
    known = {}
    with open(os.path.join(HERE, "metafile_pixels_libreoffice.known"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, reason = line.partition("\t")
                known[name] = reason
    return known


KNOWN = known_faults()


def recorded_agreeing():
    """The pictures that agreed when the floor was set, by name."""
    with open(os.path.join(HERE, "metafile_pixels_libreoffice.agree"), encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


AGREED = recorded_agreeing()

# A picture agrees when its mean difference is under this many grey levels.
FLOOR_MEAN = float(os.environ.get("KELMO_METAFILE_FLOOR", "12"))
# The fewest pictures that agree (what agreed when the floor was set).
FLOOR_AGREE = int(os.environ.get("KELMO_METAFILE_AGREE", "94"))
INK_SHARE = 0.80


def picture_box(svg, size):
    """Where LibreOffice put the picture on its page: the graphic's bounding
    box in its SVG of the page, in the PNG's pixels; none without one."""
    with open(svg, encoding="utf-8", errors="replace") as f:
        text = f.read()
    view = re.search(r'viewBox="0 0 (\d+) (\d+)"', text)
    box = re.search(r'<rect class="BoundingBox"[^>]* x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)"', text)
    if not view or not box:
        return None
    sx, sy = size[0] / int(view.group(1)), size[1] / int(view.group(2))
    x, y, w, h = (int(v) for v in box.groups())
    left, top = round(x * sx), round(y * sy)
    right, bottom = round((x + w) * sx), round((y + h) * sy)
    if right - left < 1 or bottom - top < 1:
        return None
    return left, top, right, bottom


def over_white(path):
    try:
        image = Image.open(path).convert("RGBA")
    except (OSError, ValueError):
        return None
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return Image.alpha_composite(white, image).convert("RGB")


work = kc.scratch_dir("kelmo-metafile-pixels-")
pictures, seen = [], set()
for finder, extension in ((wmf_corpus.pictures, ".wmf"), (emf_corpus.pictures, ".emf")):
    folder = os.path.join(work, extension[1:])
    os.makedirs(folder)
    for name, path in finder(kc.corpus(), folder):
        with open(path, "rb") as f:
            digest = hashlib.sha1(f.read()).hexdigest()
        if digest in seen:
            continue
        seen.add(digest)
        pictures.append((extension[1:] + " " + name, path))
if not pictures:
    kc.skip("no metafiles in the corpus")

made = {}
for extension in (".wmf", ".emf"):
    batch = [p for _, p in pictures if p.endswith(extension)]
    if batch:
        folder = os.path.join(work, "lo" + extension)
        # About a second a picture on a loaded machine with nothing kept;
        # two minutes for soffice's start on top.
        pngs = libreoffice.convert(batch, "png", folder, missing_ok=True, retry=True, timeout=120, per_file=2)
        svgs = libreoffice.convert(batch, "svg", folder, missing_ok=True, retry=True, timeout=120, per_file=2)
        print("LibreOffice drew %d of %d %s pictures" % (len(set(pngs) & set(svgs)), len(batch), extension[1:]),
              flush=True)
        made.update({p: (png, svgs[p]) for p, png in pngs.items() if p in svgs})
compared = []
jobs = []
lost = []
for name, path in pictures:
    theirs = made.get(os.path.abspath(path))
    image = over_white(theirs[0]) if theirs else None
    box = picture_box(theirs[1], image.size) if image else None
    if box:
        image = image.crop(box)
    if image is None or box is None:
        print("%s: LibreOffice draws nothing, not compared" % name)
        if name in AGREED:
            lost.append(name)
        continue
    compared.append((name, path, image))
    jobs.append(["convert", path, path + ".ours.png", "--size", "%dx%d" % image.size])
drawn = kc.batch(kc.kelmo(), jobs)

out_dir = os.path.join(kc.binary_dir(), "metafile-differences")
shutil.rmtree(out_dir, ignore_errors=True)
os.makedirs(out_dir)
results, thin = [], []
for (name, path, theirs), done in zip(compared, drawn):
    ours = over_white(path + ".ours.png") if done.returncode == 0 else None
    b = numpy.asarray(theirs.convert("L")).astype(int)
    if ours is None or ours.size != theirs.size:
        a = numpy.full(b.shape, 255)
        ours = Image.new("RGB", theirs.size, (255, 255, 255))
    else:
        a = numpy.asarray(ours.convert("L")).astype(int)
    mean = float(numpy.abs(a - b).mean())
    ink_theirs = int((b < 250).sum())
    ink_ours = int((a < 250).sum())
    share = ink_ours / ink_theirs if ink_theirs else 1.0
    results.append((mean, share, name, path, ours, theirs, a, b))
    if share < INK_SHARE:
        if name in KNOWN:
            print("%s: ink %.0f %% of LibreOffice's, known: %s" % (name, 100 * share, KNOWN[name]))
        else:
            thin.append("%s (%.0f %%)" % (name, 100 * share))

results.sort(key=lambda r: -r[0])
with open(os.path.join(out_dir, "scores.tsv"), "w", encoding="utf-8") as f:
    for mean, share, name, *_ in sorted(results, key=lambda r: r[2]):
        f.write("%s\t%.2f\t%.3f\n" % (name, mean, share))
agree, worse = 0, []
for mean, share, name, path, ours, theirs, a, b in results:
    if mean < FLOOR_MEAN:
        agree += 1
        if name not in AGREED:
            print("%s: agrees (mean difference %.2f), not yet in the record" % (name, mean))
        continue
    if name in AGREED:
        worse.append("%s (%.2f)" % (name, mean))
    # Ours | LibreOffice's | where they differ (red: ours only, blue: theirs only).
    w, h = theirs.size
    diff = numpy.full((h, w, 3), 255, numpy.uint8)
    diff[(a < 250) & (b >= 250)] = (220, 0, 0)
    diff[(b < 250) & (a >= 250)] = (0, 0, 220)
    diff[(a < 250) & (b < 250) & (numpy.abs(a - b) > 40)] = (150, 0, 150)
    sheet = Image.new("RGB", (3 * w + 8, h), (128, 128, 128))
    sheet.paste(ours, (0, 0))
    sheet.paste(theirs, (w + 4, 0))
    sheet.paste(Image.fromarray(diff), (2 * w + 8, 0))
    safe = "".join(c if c.isalnum() or c in "-_." else "_" for c in name)[-120:]
    sheet.save(os.path.join(out_dir, "%05.1f-%s.png" % (mean, safe)))
for mean, share, name, *_ in results[:10]:
    print("worst %s: mean difference %.1f, ink %.0f %% of LibreOffice's" % (name, mean, 100 * share))
print("agree: %d of %d pictures under %.1f grey levels" % (agree, len(results), FLOOR_MEAN))
print("differences left in %s" % out_dir)
faults = []
if thin:
    faults.append("ink under 80 %% of LibreOffice's: %s" % ", ".join(thin))
if worse:
    faults.append("pictures that agreed no longer do: %s" % ", ".join(worse))
if lost:
    faults.append("pictures that agreed are not drawn by LibreOffice: %s" % ", ".join(lost))
if agree < FLOOR_AGREE:
    faults.append("%d pictures agree, the floor is %d" % (agree, FLOOR_AGREE))
if faults:
    kc.fail("; ".join(faults))
kc.compared(len(results), "metafiles", 0)
