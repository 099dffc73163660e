"""Slides drawn whole: kelmo convert F OUT.pdf against LibreOffice's PDF of
every corpus PPTX and PPT (not encrypted, not fuzzed).

Per deck:
- words at position: of LibreOffice's words (pdftotext -bbox, NFKC), the
  share ours has on the same page with its box's left edge and its
  baseline both within 10 pt (and within 3 pt), each of our words used
  once. poppler takes a word box's height from the font descriptor its
  producer wrote (LibreOffice's write 0s, read as 0.95 em over the
  baseline and 0.35 under; ours the face's own ascent and descent), so
  the baseline is found in each box by its PDF's descriptors. The boxes'
  top and bottom edges are reported too, not checked;
  A word that is one bullet mark counts as "a bullet" on both sides:
  LibreOffice writes a symbol face's bullet as its private-use code
  (U+F0xx) where ours writes the character the face draws there (a
  Wingdings U+F06C as U+25CF); the glyphs themselves are compared by the
  image difference;
- the per-slide image difference: both PDFs at 36 dpi, a 3 x 3 box blur,
  the share of pixels whose largest channel differs by more than 40;
- page counts.
Printed per deck, then the median deck's and the overall word shares and
the median slide's difference, which must stay at or above FLOORS (words)
and at or below CEILINGS (image). A deck LibreOffice does not convert (in
time) is listed and left out; one whose page count differs counts against
the check, unless KNOWN names its cause.

With --montage DIR: a montage of ours | LibreOffice per slide for every
deck (ImageMagick), for a person to look at. With --json FILE: the
per-deck figures.

Usage: slides_drawn_libreoffice.py KELMO CORPUS WORKDIR [--montage DIR] [--json FILE] [--only SUBSTRING]
"""

import argparse
import glob
import re
import json
import os
import shutil
import statistics
import subprocess
import sys
import unicodedata
import zipfile
import zlib
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

import numpy  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image  # noqa: E402

# Measured when they were set; they may only rise (words) or fall (image).
FLOORS = {"median deck": 0.996, "all words": 0.918}
CEILINGS = {"median slide": 0.010}
# Decks whose fault lies outside the slides' drawing, with the cause; they
# are reported, not failed on.
KNOWN = {
    "poi/slideshow/pp40only.ppt": "a PowerPoint 4.0 file: kelmo reads no document stream from it",
    "poi/slideshow/57272_corrupted_usereditatom.ppt": "a corrupt user edit atom: kelmo finds one slide, LibreOffice six",
}
# Slides (deck, number from 1) whose background colour may differ from
# LibreOffice's, with the cause.
KNOWN_BACKGROUNDS = {
    ("poi/slideshow/60810.pptx", 10): "a picture covers the slide's border: LibreOffice shows a grey margin "
                                      "round it, ours white",
    ("poi/slideshow/60810.pptx", 22): "a picture covers the slide's border: LibreOffice shows a grey margin "
                                      "round it, ours white",
    ("poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx", 32):
        "a slide-wide shaded shape covers the border; its blue is 9 apart",
    ("poi/slideshow/themes.pptx", 4): "a three-stop theme gradient with shade, satMod and lumMod: LibreOffice "
                                      "draws two of the stops",
    ("poi/slideshow/themes.pptx", 6): "a three-stop theme gradient with shade, satMod and lumMod: LibreOffice "
                                      "draws two of the stops",
    ("poi/slideshow/themes.pptx", 7): "lt2 #CAF278 at lumMod 90 % is HSL 79.7 deg, 82.4 %, 63.9 %: channels "
                                      "189.04, 238.82, 86.98, which the colour transforms cut toward zero to "
                                      "#BDEE56 (rounded, #BDEF57; one unit either way); LibreOffice shows #C3F068",
}
NEAR, CLOSE = 10.0, 3.0


def bullet_folded(text):
    """One bullet mark (a private-use symbol code, a symbol character, an
    arrow or U+2022) as a single token; other words (a lone "+" or "=")
    as they are."""
    if len(text) == 1 and (0xF000 <= ord(text) <= 0xF0FF or text == "\u2022" or unicodedata.category(text) == "So"
                           or (unicodedata.category(text) == "Sm" and ord(text) >= 0x2000)):
        return "\u2022"
    return text


def page_words(pdf):
    """Per page: [(text, xMin, (yMin, yMax))] of every word."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True).stdout
    if not html.strip():
        return []
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            text = bullet_folded(unicodedata.normalize("NFKC", "".join(w.itertext())).strip())
            if text:
                words.append((text, float(w.get("xmin")), (float(w.get("ymin")), float(w.get("ymax")))))
        pages.append(words)
    return pages


def face_metrics(pdf):
    """The distinct (ascent, descent) in em of PDF's font descriptors as
    poppler sizes word boxes by them: a 0 (or a missing descriptor) is its
    0.95 over and 0.35 under."""
    with open(pdf, "rb") as f:
        data = f.read()
    chunks = [data]
    for m in re.finditer(rb"/Type\s*/ObjStm.*?stream\r?\n", data, re.S):
        try:
            chunks.append(zlib.decompressobj().decompress(data[m.end():m.end() + (1 << 24)]))
        except zlib.error:
            pass
    found = set()
    for chunk in chunks:
        for m in re.finditer(rb"/FontDescriptor(.{0,600}?)>>", chunk, re.S):
            body = m.group(1)
            a = re.search(rb"/Ascent\s*(-?[\d.]+)", body)
            d = re.search(rb"/Descent\s*(-?[\d.]+)", body)
            ascent = abs(float(a.group(1))) / 1000 if a else 0
            descent = abs(float(d.group(1))) / 1000 if d else 0
            found.add((ascent if 0 < ascent < 3 else 0.95, descent if 0 < descent < 3 else 0.35))
    return sorted(found) or [(0.95, 0.35)]


def baselines(ours_metrics, theirs_metrics):
    """A pair's baselines from their boxes. A PDF whose descriptors all
    agree (LibreOffice's write 0s) gives the word's size; the other side's
    box is read by the descriptor whose height at that size is nearest."""
    def size_of(box, m):
        return (box[1] - box[0]) / (m[0] + m[1])

    def pick(box, metrics, size):
        return min(metrics, key=lambda m: abs((m[0] + m[1]) * size - (box[1] - box[0])))

    def base(box, m):
        return box[0] + (box[1] - box[0]) * m[0] / (m[0] + m[1])

    def ys(mine, theirs):
        if len(theirs_metrics) == 1:
            t = theirs_metrics[0]
            o = pick(mine, ours_metrics, size_of(theirs, t))
        else:
            o = ours_metrics[0]
            t = pick(theirs, theirs_metrics, size_of(mine, o))
        return base(mine, o), base(theirs, t)
    return ys


def word_shares(ours, theirs, ys=lambda a, b: (a[0], b[0])):
    """(found within NEAR, found within CLOSE, total) over LibreOffice's
    words, YS giving a pair's heights from their boxes (top edges unless
    told)."""
    near = close = total = 0
    for page, words in enumerate(theirs):
        mine = ours[page] if page < len(ours) else []
        by_text = {}
        for k, (t, x, box) in enumerate(mine):
            by_text.setdefault(t, []).append((x, box, k))
        used = set()
        for t, x, box in words:
            total += 1
            best = None
            for a, b, k in by_text.get(t, ()):
                if k in used:
                    continue
                y_ours, y_theirs = ys(b, box)
                d = max(abs(a - x), abs(y_ours - y_theirs))
                if d <= NEAR and (best is None or d < best[0]):
                    best = (d, k)
            if best is None:
                continue
            used.add(best[1])
            near += 1
            close += best[0] <= CLOSE
    return near, close, total


def rasters(pdf, prefix):
    # As PPM: the pixels a PNG would hold, without compressing each page
    # only to read it back at once.
    for stale in glob.glob(prefix + "-*.ppm"):
        os.remove(stale)
    subprocess.run(["pdftoppm", "-r", "36", pdf, prefix], capture_output=True, timeout=600)
    return sorted(glob.glob(prefix + "-*.ppm"), key=lambda p: int(p.rsplit("-", 1)[1][:-4]))


def blurred(path, size=None):
    image = Image.open(path).convert("RGB")
    if size and image.size != size:
        image = image.resize(size, Image.BILINEAR)
    a = numpy.asarray(image, dtype=numpy.float32)
    p = numpy.pad(a, ((1, 1), (1, 1), (0, 0)), mode="edge")
    out = numpy.zeros_like(a)
    for dy in range(3):
        for dx in range(3):
            out += p[dy:dy + a.shape[0], dx:dx + a.shape[1]]
    return out / 9


def difference(ours, theirs):
    t = blurred(theirs)
    o = blurred(ours, (t.shape[1], t.shape[0]))
    return float((numpy.abs(o - t).max(axis=2) > 40).mean())


def _ring(path, size=None):
    image = Image.open(path).convert("RGB")
    if size and image.size != size:
        image = image.resize(size, Image.NEAREST)
    a = numpy.asarray(image, dtype=numpy.int32)
    if a.shape[0] < 4 or a.shape[1] < 4:
        return numpy.full(1, 0xFFFFFF), image.size
    # One pixel in from the page's edge: the edge itself may be blended
    # with the outside by the rasteriser.
    ring = numpy.concatenate([a[1, 1:-1], a[-2, 1:-1], a[2:-2, 1], a[2:-2, -2]])
    return (ring[:, 0] << 16) | (ring[:, 1] << 8) | ring[:, 2], image.size


def _mode(keys):
    values, counts = numpy.unique(keys, return_counts=True)
    top = int(values[counts.argmax()])
    return (top >> 16, (top >> 8) & 0xFF, top & 0xFF)


def border_colours(ours, theirs):
    """(ours, LibreOffice's) background colour of a slide: the most
    frequent colour of LibreOffice's border pixels, and the most frequent
    of ours at those same pixels. A gradient's border holds many colours
    about as often each, so each side's own mode may fall at different
    places of the same gradient; the same pixels compare like with like."""
    t, size = _ring(theirs)
    o, _ = _ring(ours, size)
    mode = _mode(t)
    key = (mode[0] << 16) | (mode[1] << 8) | mode[2]
    return _mode(o[t == key] if len(o) == len(t) else o), mode


def colour_distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


PML = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
DML = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
RID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
FILL_KINDS = {"solidFill": "solid", "gradFill": "gradient", "blipFill": "picture", "pattFill": "pattern",
              "noFill": "none", "grpFill": "none"}


def declared_backgrounds(path):
    """Per slide of a PPTX in show order: (hidden, kind) where kind is the
    fill kind ("solid", "gradient", "picture", "pattern", "none") of the
    first background on its slide, layout, master chain (a theme
    reference read through the master's theme), or None without one."""
    import posixpath

    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())

        def part(name):
            if name not in names or z.getinfo(name).file_size > (64 << 20):
                return None
            try:
                return etree.fromstring(z.read(name))
            except etree.XMLSyntaxError:
                return None

        def targets(name):
            rels = part(posixpath.join(posixpath.dirname(name), "_rels", posixpath.basename(name) + ".rels"))
            out = {}
            for r in (rels if rels is not None else []):
                if r.get("TargetMode") != "External" and r.get("Target"):
                    out[r.get("Id")] = (r.get("Type", "").rsplit("/", 1)[-1],
                                        posixpath.normpath(posixpath.join(posixpath.dirname(name), r.get("Target"))))
            return out

        def related(name, kind):
            return next((t for k, t in targets(name).values() if k == kind), None)

        def fill_kind(fill):
            return FILL_KINDS.get(etree.QName(fill).localname) if fill is not None else None

        def theme_fill(master, idx):
            theme = part(related(master, "theme") or "")
            if theme is None or idx == 0:
                return "none"
            lists = theme.find(".//%sfmtScheme" % DML)
            which = "bgFillStyleLst" if idx > 1000 else "fillStyleLst"
            entries = list(lists.find(DML + which)) if lists is not None and lists.find(DML + which) is not None else []
            n = (idx - 1001) if idx > 1000 else idx - 1
            return fill_kind(entries[n]) if 0 <= n < len(entries) else None

        pres = part("ppt/presentation.xml")
        slides = []
        if pres is None:
            return slides
        rels = targets("ppt/presentation.xml")
        for sid in pres.iter(PML + "sldId"):
            name = rels.get(sid.get(RID), (None, None))[1]
            root = part(name) if name else None
            if root is None:
                continue
            kind, page, master = None, name, None
            for _ in range(3):
                node = part(page) if page else None
                if node is None:
                    break
                if etree.QName(node).localname == "sldMaster":
                    master = page
                bg = node.find("%scSld/%sbg" % (PML, PML))
                if bg is not None:
                    pr, ref = bg.find(PML + "bgPr"), bg.find(PML + "bgRef")
                    if pr is not None:
                        kind = fill_kind(pr[0] if len(pr) else None)
                    elif ref is not None:
                        try:
                            idx = int(ref.get("idx", "0"))
                        except ValueError:
                            idx = -1
                        up = page if master == page else related(page, "slideMaster") or related(
                            related(page, "slideLayout") or "", "slideMaster")
                        kind = theme_fill(up or "", idx)
                    break
                page = related(page, "slideLayout") or related(page, "slideMaster")
            slides.append((root.get("show") in ("0", "false"), kind))
        return slides


def background_misses(kinds, borders, tolerance=8):
    """The slides (from 1) of a solid or gradient background whose colour
    is further than TOLERANCE in a channel from LibreOffice's, with both
    colours. KINDS are the deck's slides in page order."""
    return [(n + 1, kind, o, t) for n, (kind, (o, t)) in enumerate(zip(kinds, borders))
            if kind in ("solid", "gradient") and colour_distance(o, t) > tolerance]


def page_backgrounds(pptx, pages):
    """declared_backgrounds' kinds in page order: of the shown slides when
    they are as many as the pages, of all when those are; else none (a
    page cannot be paired with its slide)."""
    try:
        slides = declared_backgrounds(pptx)
    except (OSError, KeyError, ValueError, zipfile.BadZipFile):
        return []
    shown = [k for hidden, k in slides if not hidden]
    return shown if len(shown) == pages else [k for _, k in slides] if len(slides) == pages else []


def measure(name, ours_pdf, theirs_pdf, work, montage_dir):
    ours_words, theirs_words = page_words(ours_pdf), page_words(theirs_pdf)
    near, close, total = word_shares(ours_words, theirs_words,
                                     baselines(face_metrics(ours_pdf), face_metrics(theirs_pdf)))
    top, top_close, _ = word_shares(ours_words, theirs_words)
    bottom, _, _ = word_shares(ours_words, theirs_words, lambda a, b: (a[1], b[1]))
    stem = os.path.join(work, "r-" + name)
    ours_pages = rasters(ours_pdf, stem + "-ours")
    theirs_pages = rasters(theirs_pdf, stem + "-lo")
    diffs = [difference(a, b) for a, b in zip(ours_pages, theirs_pages)]
    borders = [border_colours(a, b) for a, b in zip(ours_pages, theirs_pages)]
    if montage_dir and shutil.which("montage") and theirs_pages:
        pairs = []
        for n, b in enumerate(theirs_pages):
            pairs += [ours_pages[n] if n < len(ours_pages) else "null:", b]
        out = os.path.join(montage_dir, name + ".png")
        subprocess.run(["montage"] + pairs + ["-tile", "2x", "-geometry", "+4+4", "-background", "#888", out],
                       capture_output=True, timeout=600)
    for p in ours_pages + theirs_pages:
        os.remove(p)
    return {"pages": [len(ours_pages), len(theirs_pages)], "near": near, "close": close, "top": top,
            "top close": top_close, "bottom": bottom, "words": total, "diffs": diffs,
            "borders": borders}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kelmo")
    parser.add_argument("corpus")
    parser.add_argument("work")
    parser.add_argument("--montage")
    parser.add_argument("--json")
    parser.add_argument("--only")
    args = parser.parse_args()
    rows = [r for r in kelmo_check.rows(args.corpus) if r["format"] in ("pptx", "ppt")
            and r["encrypted"] != "yes" and "fuzzed" not in r["notes"]
            and (not args.only or args.only in r["path"])]
    if args.montage:
        os.makedirs(args.montage, exist_ok=True)
    decks = []
    for n, row in enumerate(rows):
        # Copies under names of their own: two corpus files may share a name.
        base = os.path.basename(row["path"]).rsplit(".", 1)[0]
        name = "%03d-%s" % (n, "".join(c if c.isalnum() or c in "-_" else "_" for c in base))
        copy = os.path.join(args.work, name + "." + row["format"])
        shutil.copyfile(kelmo_check.file_path(args.corpus, row), copy)
        decks.append((row["path"], name, copy))
    theirs = {}
    # In small batches: one deck that holds soffice up costs its batch only.
    for start in range(0, len(decks), 6):
        chunk = [d[2] for d in decks[start:start + 6]]
        try:
            theirs.update(libreoffice.convert(chunk, "pdf", os.path.join(args.work, "lo"), timeout=400,
                                              missing_ok=True))
        except libreoffice.PeerFailure as error:
            print("left  decks %d-%d: %s" % (start, start + len(chunk) - 1, error))
    ours_dir = os.path.join(args.work, "ours")
    os.makedirs(ours_dir, exist_ok=True)
    jobs = [["convert", d[2], os.path.join(ours_dir, d[1] + ".pdf")] for d in decks if d[2] in theirs]
    # A few batches side by side: the sanitizer build is slow.
    parts = [jobs[k::4] for k in range(4)]
    with ThreadPoolExecutor(4) as pool:
        done = list(pool.map(lambda part: kelmo_check.batch(args.kelmo, part, bounds=(600, 4000)), parts))
    status = {}
    for part, results in zip(parts, done):
        for job, result in zip(part, results):
            status[job[1]] = result
    figures, hard = {}, []
    checked_backgrounds = 0
    tasks = []
    for path, name, copy in decks:
        if copy not in theirs:
            print("left  %s: LibreOffice wrote no PDF" % path)
            continue
        result = status[copy]
        if result.returncode != 0:
            if path in KNOWN:
                print("known %s: %s" % (path, KNOWN[path]))
                continue
            hard.append("%s: kelmo convert failed: %s" % (path, result.stderr.decode(errors="replace").strip()))
            continue
        tasks.append((path, name, os.path.join(ours_dir, name + ".pdf"), theirs[copy]))
    with ThreadPoolExecutor(4) as pool:
        measured = list(pool.map(lambda t: measure(t[1], t[2], t[3], args.work, args.montage), tasks))
    for (path, name, _, _), m in zip(tasks, measured):
        figures[path] = m
        share = m["near"] / m["words"] if m["words"] else 1.0
        close = m["close"] / m["words"] if m["words"] else 1.0
        worst = max(m["diffs"]) if m["diffs"] else 0.0
        print("deck  %-55s pages %d/%d words %.3f (3 pt %.3f) of %d  worst slide %.3f  median %.3f"
              % (path, m["pages"][0], m["pages"][1], share, close, m["words"], worst,
                 statistics.median(m["diffs"]) if m["diffs"] else 0.0))
        backgrounds = page_backgrounds(os.path.join(args.work, name + ".pptx"), m["pages"][1]) \
            if path.endswith(".pptx") else None
        for slide, kind, o, t in background_misses(backgrounds or [], m["borders"]):
            line = "%s slide %d: %s background %s, LibreOffice's %s" % (path, slide, kind, "#%02x%02x%02x" % o,
                                                                          "#%02x%02x%02x" % t)
            if (path, slide) in KNOWN_BACKGROUNDS:
                print("known " + line + ": " + KNOWN_BACKGROUNDS[(path, slide)])
            else:
                hard.append(line)
        checked_backgrounds += sum(k in ("solid", "gradient") for k in backgrounds or [])
        if m["pages"][0] != m["pages"][1] and path in KNOWN:
            print("known %s: %s" % (path, KNOWN[path]))
        elif m["pages"][0] != m["pages"][1]:
            hard.append("%s: %d pages for LibreOffice's %d" % (path, m["pages"][0], m["pages"][1]))
    worded = [m for m in figures.values() if m["words"]]
    shares = [m["near"] / m["words"] for m in worded]
    result = {
        "median deck": statistics.median(shares) if shares else 0.0,
        "all words": sum(m["near"] for m in worded) / max(1, sum(m["words"] for m in worded)),
        "all words 3 pt": sum(m["close"] for m in worded) / max(1, sum(m["words"] for m in worded)),
        "all words top edge": sum(m["top"] for m in worded) / max(1, sum(m["words"] for m in worded)),
        "top edge 3 pt": sum(m["top close"] for m in worded) / max(1, sum(m["words"] for m in worded)),
        "all words bottom edge": sum(m["bottom"] for m in worded) / max(1, sum(m["words"] for m in worded)),
        "median slide": statistics.median([d for m in figures.values() for d in m["diffs"]] or [1.0]),
    }
    slides = [d for m in figures.values() for d in m["diffs"]]
    print("%d decks, %d slides, %d words; decks under 0.5: %d; slides above 0.10: %d, above 0.25: %d"
          % (len(figures), len(slides), sum(m["words"] for m in worded), sum(s < 0.5 for s in shares),
             sum(d > 0.10 for d in slides), sum(d > 0.25 for d in slides)))
    # A PPT declares its backgrounds in records, not in parts lxml reads;
    # their colours are compared on the written decks' PPT conversions.
    print("background colours of %d solid or gradient PPTX slides compared (within 8); PPT decks left to the "
          "written decks' conversions" % checked_backgrounds)
    ok = bool(figures)
    for k, v in result.items():
        line = "%-22s %.4f" % (k, v)
        if k in FLOORS:
            line += " (floor %.3f)" % FLOORS[k]
            ok = ok and v + 1e-9 >= FLOORS[k]
        if k in CEILINGS:
            line += " (ceiling %.3f)" % CEILINGS[k]
            ok = ok and v <= CEILINGS[k] + 1e-9
        print(line)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"decks": figures, "totals": result}, f, indent=1)
    for line in hard:
        print("FAIL " + line)
    return 0 if ok and not hard else 1


if __name__ == "__main__":
    sys.exit(main())
