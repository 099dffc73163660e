#!/usr/bin/python3
"""Bar and column charts of the corpus drawn by `kelmo convert FILE OUT.pdf
--chart N` against LibreOffice's drawing of the same chart part alone on a
slide of the frame's size (the part's bytes, the host's theme, one graphic
frame filling the slide). Both PDFs are read by pdftotext -bbox and
rasterised by pdftoppm -r 96:

  words    the same words, each pair within 0.04 of the frame across and
           down, heights within 25 %;
  colours  each series' fill (from `dump canvas --chart N`) covers at least
           50 pixels of LibreOffice's picture, and every saturated colour
           LibreOffice paints on 0.5 % of the chart is one of ours;
  ink      ours within 2 px of theirs and theirs of ours, each at least 0.80
           (2-D) or 0.60 (3-D).

Each rule must hold on at least the share of charts given below (the levels
reached so far, so that a drawing that gets worse fails), and each chart's
result is printed with its reason. One soffice converts every deck.
"""
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import zipfile
from collections import Counter, defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

KELMO = os.environ["KELMO"]
CORPUS = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus")
# The shares of bar charts that must meet each rule.
WORDS_FLOOR = 0.25
COLOURS_FLOOR = 0.60
INK_FLOOR = 0.45

NS_P = "http://schemas.openxmlformats.org/presentationml/2006/main"
NS_A = "http://schemas.openxmlformats.org/drawingml/2006/main"
NS_R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS_C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def corpus_files():
    with open(os.path.join(CORPUS, "MANIFEST.tsv"), encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if len(fields) > 3 and fields[1] in ("pptx", "xlsx", "docx") and fields[3] == "no":
                yield os.path.join(CORPUS, fields[0])


def bar_charts(path):
    """(number, part, host, W, H, is3d) of each bar chart `dump charts` lists."""
    try:
        with zipfile.ZipFile(path) as package:
            parts = [n for n in package.namelist() if re.search(r"charts/chart\d+\.xml$", n)]
            if not any(b"barChart" in package.read(n) or b"bar3DChart" in package.read(n) for n in parts):
                return []
    except zipfile.BadZipFile:
        return []
    out = subprocess.run([KELMO, "dump", path, "charts"], capture_output=True, text=True).stdout
    charts, current = [], None
    for line in out.splitlines():
        m = re.match(r"chart (\d+) (\S+) host=(\S+) frame=([\d.]+)\u00d7([\d.]+)", line)
        if m:
            current = [int(m[1]), m[2], m[3], float(m[4]), float(m[5]), None]
            charts.append(current)
        elif current and current[5] is None and re.match(r"\s+(bar|bar3D)Chart$", line):
            current[5] = "bar3D" in line
    return [tuple(c) for c in charts if c[5] is not None and c[3] >= 1 and c[4] >= 1]


def rels_targets(package, source):
    """{type suffix: [targets]} of a part's relationships, as package names."""
    import posixpath
    from xml.etree import ElementTree

    folder, name = posixpath.split(source)
    rels = posixpath.join(folder, "_rels", name + ".rels")
    found = defaultdict(list)
    if rels not in package.namelist():
        return found
    for rel in ElementTree.fromstring(package.read(rels)):
        target = rel.get("Target", "")
        if rel.get("TargetMode") == "External":
            continue
        path = posixpath.normpath(posixpath.join(folder, target)) if not target.startswith("/") else target[1:]
        found[rel.get("Type", "").rsplit("/", 1)[-1]].append(path)
    return found


def theme_of(package, part):
    """The host's theme part bytes: a slide's master's, the workbook's, the
    document's; else the first the package holds."""
    names = package.namelist()
    for source in names:
        if not source.endswith(".xml") or "/_rels/" in source:
            continue
        if part not in rels_targets(package, source).get("chart", []):
            continue
        chain = [source]
        # slide -> layout -> master -> theme, or drawing -> sheet -> workbook -> theme
        for step in ("slideLayout", "slideMaster", "theme"):
            targets = rels_targets(package, chain[-1]).get(step, [])
            if targets:
                chain.append(targets[0])
        if chain[-1].split("/")[-1].startswith("theme"):
            return package.read(chain[-1])
    for root in ("xl/workbook.xml", "word/document.xml", "ppt/presentation.xml"):
        if root in names:
            targets = rels_targets(package, root).get("theme", [])
            if targets:
                return package.read(targets[0])
    themes = sorted(n for n in names if re.match(r"(ppt|xl|word)/theme/theme\d+\.xml$", n))
    return package.read(themes[0]) if themes else None


def deck(path, part, width, height, out):
    """A one-slide PPTX of W x H points holding the chart part and the host's theme."""
    with zipfile.ZipFile(path) as package:
        chart = package.read(part)
        theme = theme_of(package, part)
    cx, cy = int(round(width * 12700)), int(round(height * 12700))
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>'
        '<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>'
        '<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>'
        '<Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>'
        '<Override PartName="/ppt/charts/chart1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>'
        '<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/></Types>',
        "_rels/.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="ppt/presentation.xml"/></Relationships>',
        "ppt/presentation.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:presentation xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
        '<p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst>'
        f'<p:sldSz cx="{cx}" cy="{cy}"/><p:notesSz cx="{cy}" cy="{cx}"/></p:presentation>',
        "ppt/_rels/presentation.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="slideMasters/slideMaster1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/slide" Target="slides/slide1.xml"/>'
        f'<Relationship Id="rId3" Type="{REL}/theme" Target="theme/theme1.xml"/></Relationships>',
        "ppt/slideMasters/slideMaster1.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:sldMaster xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>'
        '<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" '
        'accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>'
        '<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>',
        "ppt/slideMasters/_rels/slideMaster1.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/theme" Target="../theme/theme1.xml"/></Relationships>',
        "ppt/slideLayouts/slideLayout1.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:sldLayout xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld></p:sldLayout>',
        "ppt/slideLayouts/_rels/slideLayout1.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="../slideMasters/slideMaster1.xml"/></Relationships>',
        "ppt/slides/slide1.xml": f'<?xml version="1.0" encoding="UTF-8"?><p:sld xmlns:p="{NS_P}" xmlns:r="{NS_R}" xmlns:a="{NS_A}">'
        '<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
        '<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Chart"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>'
        f'<p:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></p:xfrm><a:graphic>'
        f'<a:graphicData uri="{NS_C}"><c:chart xmlns:c="{NS_C}" r:id="rId2"/></a:graphicData></a:graphic></p:graphicFrame>'
        "</p:spTree></p:cSld></p:sld>",
        "ppt/slides/_rels/slide1.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
        f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/chart" Target="../charts/chart1.xml"/></Relationships>',
    }
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(name, text)
        z.writestr("ppt/charts/chart1.xml", chart)
        if theme:
            z.writestr("ppt/theme/theme1.xml", theme)


def words(pdf, page=1):
    xml = run(["pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-"], text=True).stdout
    found = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', xml):
        text = unicodedata.normalize("NFC", m[5]).replace("\u2212", "-")
        text = text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')
        x0, y0, x1, y1 = map(float, m.groups()[:4])
        found.append((text, (x0 + x1) / 2, (y0 + y1) / 2, y1 - y0))
    return found


def words_agree(ours, theirs, width, height):
    """None when they agree, else the reason."""
    if Counter(w[0] for w in ours) != Counter(w[0] for w in theirs):
        extra = Counter(w[0] for w in ours) - Counter(w[0] for w in theirs)
        missing = Counter(w[0] for w in theirs) - Counter(w[0] for w in ours)
        return f"words differ: ours only {sorted(extra.elements())[:6]}, theirs only {sorted(missing.elements())[:6]}"
    by_text = defaultdict(lambda: ([], []))
    for w in ours:
        by_text[w[0]][0].append(w)
    for w in theirs:
        by_text[w[0]][1].append(w)
    for text, (a, b) in by_text.items():
        a.sort(key=lambda w: (round(w[2]), w[1]))
        b.sort(key=lambda w: (round(w[2]), w[1]))
        for p, q in zip(a, b):
            if abs(p[1] - q[1]) > 0.04 * width or abs(p[2] - q[2]) > 0.04 * height:
                return f"'{text}' at ({p[1]:.0f},{p[2]:.0f}) against ({q[1]:.0f},{q[2]:.0f})"
            if abs(p[3] - q[3]) > 0.25 * q[3]:
                return f"'{text}' {p[3]:.1f} high against {q[3]:.1f}"
    return None


def raster(pdf, stem, page=1):
    run(["pdftoppm", "-r", "96", "-f", str(page), "-l", str(page), "-singlefile", "-png", pdf, stem])
    from PIL import Image
    import numpy

    return numpy.asarray(Image.open(stem + ".png").convert("RGB")).astype(int)


def drawn_colours(path, number):
    """(the series' fill colours, every colour our drawing sets)."""
    log = run([KELMO, "dump", path, "canvas", "--chart", str(number)], text=True).stdout
    every = {
        tuple(int(m[i : i + 2], 16) for i in (0, 2, 4))
        for m in re.findall(r"^set(?:Fill|Stroke)ColorR ([0-9A-F]{8})$", log, re.M)
    }
    section = log[log.find("setLineCap 0"):]
    section = section[: section.find("makeFont")] if "makeFont" in section else section
    colours, current = [], None
    for line in section.splitlines():
        if line.startswith("setFillColorR "):
            current = line.split()[1]
        elif line.startswith("fillRect") and current and current not in colours:
            colours.append(current)
    return [tuple(int(c[i : i + 2], 16) for i in (0, 2, 4)) for c in colours], sorted(every)


def colours_agree(colours, picture):
    ours, every = colours
    import numpy

    flat = picture.reshape(-1, 3)
    for colour in ours:
        near = numpy.all(numpy.abs(flat - numpy.array(colour)) <= 12, axis=1).sum()
        if near < 50:
            return f"series colour {colour} covers {near} pixels of theirs"
    values, counts = numpy.unique(flat, axis=0, return_counts=True)
    for value, count in zip(values, counts):
        if count < 0.005 * len(flat) or value.max() - value.min() <= 24:
            continue
        if not any(numpy.all(numpy.abs(value - numpy.array(c)) <= 12) for c in every):
            return f"their colour {tuple(value)} on {count} pixels is none of ours"
    return None


def ink(ours, theirs):
    import numpy

    h, w = min(ours.shape[0], theirs.shape[0]), min(ours.shape[1], theirs.shape[1])
    a = (ours[:h, :w] < 224).any(axis=2)
    b = (theirs[:h, :w] < 224).any(axis=2)

    def grow(mask):
        out = mask.copy()
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                out |= numpy.roll(numpy.roll(mask, dy, axis=0), dx, axis=1)
        return out

    precision = (a & grow(b)).sum() / max(a.sum(), 1)
    recall = (b & grow(a)).sum() / max(b.sum(), 1)
    return precision, recall


def main():
    libreoffice.skip_unless_available(uno=False)
    try:
        import numpy  # noqa: F401
        from PIL import Image  # noqa: F401
    except ImportError:
        print("SKIP: python3-numpy or python3-pil is missing")
        sys.exit(77)
    charts = [(path, c) for path in corpus_files() for c in bar_charts(path)]
    if not charts:
        print("SKIP: the corpus holds no bar chart with a frame")
        sys.exit(77)
    with tempfile.TemporaryDirectory(prefix="kelmo-charts-") as work:
        decks = []
        for i, (path, (number, part, host, width, height, is3d)) in enumerate(charts):
            name = os.path.join(work, f"deck{i}.pptx")
            deck(path, part, width, height, name)
            decks.append(name)
        theirs_pdf = libreoffice.convert(decks, "pdf", work)
        failures, words_ok, colours_ok, ink_ok = [], 0, 0, 0
        for i, (path, (number, part, host, width, height, is3d)) in enumerate(charts):
            label = f"{os.path.relpath(path, CORPUS)} chart {number}"
            # Every chart of a file is one page of one drawing of them all.
            ours_pdf = os.path.join(work, f"ours-{os.path.basename(path)}.pdf")
            if not os.path.exists(ours_pdf):
                run([KELMO, "convert", path, ours_pdf, "--chart", "all"])
            ours_png = raster(ours_pdf, os.path.join(work, f"ours{i}"), number)
            theirs_png = raster(theirs_pdf[decks[i]], os.path.join(work, f"theirs{i}"))
            word_reason = words_agree(words(ours_pdf, number), words(theirs_pdf[decks[i]]), width, height)
            colour_reason = colours_agree(drawn_colours(path, number), theirs_png)
            precision, recall = ink(ours_png, theirs_png)
            floor = 0.60 if is3d else 0.80
            words_ok += word_reason is None
            colours_ok += colour_reason is None
            ink_ok += precision >= floor and recall >= floor
            print(
                f"{label}: words {'ok' if word_reason is None else word_reason}; "
                f"colours {'ok' if colour_reason is None else colour_reason}; "
                f"ink precision {precision:.2f} recall {recall:.2f}"
            )
        print(f"words {words_ok}/{len(charts)}, colours {colours_ok}/{len(charts)}, ink {ink_ok}/{len(charts)}")
        if colours_ok < COLOURS_FLOOR * len(charts):
            failures.append(f"colours agree on {colours_ok} of {len(charts)} charts")
        if words_ok < WORDS_FLOOR * len(charts):
            failures.append(f"words agree on {words_ok} of {len(charts)} charts")
        if ink_ok < INK_FLOOR * len(charts):
            failures.append(f"ink agrees on {ink_ok} of {len(charts)} charts")
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
