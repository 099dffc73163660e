"""Whole-process benchmark of the PPTX package road, run by hand:

    /usr/bin/python3 bench/pptx_package_bench.py build/bench/tools/kelmo/kelmo CORPUS_DIR [KEEP.pptx]

Builds a 500-slide deck from the corpus's 60810.pptx (its masters, layouts,
themes and notes master; its slides with their relationships and notes
slides repeated under new names) with a distinct 200 kB picture tied to
each slide (100 MB of media), optionally kept at KEEP.pptx for later runs.
Then times, each in a process of its own with its peak RSS: `kelmo edit
DECK -o OUT` (open: content types, package and presentation relationships,
presentation part and themes parsed; no-op save: every entry copied), a
Python zipfile rewrite of every entry (the floor), and, when installed,
LibreOffice's `--headless --convert-to pptx` (the peer)."""

import os, random, re, shutil, subprocess, sys, tempfile, time, zipfile

kelmo, corpus = sys.argv[1], sys.argv[2]
keep = sys.argv[3] if len(sys.argv) > 3 else None
tmp = tempfile.mkdtemp(prefix="kelmo-pptx-bench-")
SLIDES, PICTURE = 500, 200 * 1000
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def build(path, picture=lambda n: random.randbytes(PICTURE)):
    """The deck at path; picture(n) gives slide n's picture bytes."""
    base = zipfile.ZipFile(os.path.join(corpus, "poi/slideshow/60810.pptx"))
    names = base.namelist()
    slides = sorted((n for n in names if re.fullmatch(r"ppt/slides/slide\d+\.xml", n)),
                    key=lambda n: int(re.findall(r"\d+", n)[0]))
    types = base.read("[Content_Types].xml").decode()
    pres = base.read("ppt/presentation.xml").decode()
    prels = base.read("ppt/_rels/presentation.xml.rels").decode()
    # Drop the deck's own slide list, relationships and overrides.
    pres = re.sub(r"<p:sldIdLst>.*?</p:sldIdLst>", "<p:sldIdLst>%s</p:sldIdLst>", pres, flags=re.S)
    prels = re.sub(r'<Relationship [^>]*Type="%s/slide"[^>]*/>' % R, "", prels)
    types = re.sub(r'<Override PartName="/ppt/(slides|notesSlides)/[^"]*"[^>]*/>', "", types)
    skip = set(n for n in names if n.startswith(("ppt/slides/", "ppt/notesSlides/")))
    random.seed(1)
    entries, ids, overrides, rels = [], [], [], []
    for i in range(SLIDES):
        src = slides[i % len(slides)]
        n = i + 1
        srels = base.read(src.replace("slides/", "slides/_rels/") + ".rels").decode()
        notes = re.search(r'Target="\.\./notesSlides/(notesSlide\d+\.xml)"', srels)
        srels = srels.replace("</Relationships>",
                              '<Relationship Id="rIdBench" Type="%s/image" Target="../media/bench%d.png"/>'
                              "</Relationships>" % (R, n))
        if notes:
            nrels = base.read("ppt/notesSlides/_rels/" + notes.group(1) + ".rels").decode()
            nrels = re.sub(r'Target="\.\./slides/slide\d+\.xml"', 'Target="../slides/slide%d.xml"' % n, nrels)
            srels = srels.replace(notes.group(0), 'Target="../notesSlides/notesSlide%d.xml"' % n)
            entries += [("ppt/notesSlides/notesSlide%d.xml" % n, base.read("ppt/notesSlides/" + notes.group(1))),
                        ("ppt/notesSlides/_rels/notesSlide%d.xml.rels" % n, nrels.encode())]
            overrides.append('<Override PartName="/ppt/notesSlides/notesSlide%d.xml" ContentType="application/'
                             'vnd.openxmlformats-officedocument.presentationml.notesSlide+xml"/>' % n)
        entries += [("ppt/slides/slide%d.xml" % n, base.read(src)),
                    ("ppt/slides/_rels/slide%d.xml.rels" % n, srels.encode()),
                    ("ppt/media/bench%d.png" % n, picture(n))]
        overrides.append('<Override PartName="/ppt/slides/slide%d.xml" ContentType="application/'
                         'vnd.openxmlformats-officedocument.presentationml.slide+xml"/>' % n)
        ids.append('<p:sldId id="%d" r:id="rIdS%d"/>' % (256 + i, n))
        rels.append('<Relationship Id="rIdS%d" Type="%s/slide" Target="slides/slide%d.xml"/>' % (n, R, n))
    if 'Extension="png"' not in types:
        types = types.replace("<Default ", '<Default Extension="png" ContentType="image/png"/><Default ', 1)
    types = types.replace("</Types>", "".join(overrides) + "</Types>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in names:
            if name in skip:
                continue
            data = base.read(name)
            if name == "[Content_Types].xml":
                data = types.encode()
            elif name == "ppt/presentation.xml":
                data = (pres % "".join(ids)).encode()
            elif name == "ppt/_rels/presentation.xml.rels":
                data = prels.replace("</Relationships>", "".join(rels) + "</Relationships>").encode()
            z.writestr(name, data)
        for name, data in entries:
            z.writestr(name, data, zipfile.ZIP_STORED if name.endswith(".png") else zipfile.ZIP_DEFLATED)


def run(label, command):
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.monotonic() - start
    print("%-34s %8.2f s %8.0f MB peak RSS%s" % (label, elapsed, usage.ru_maxrss / 1024.0,
                                                  "" if status == 0 else "  (failed)"))
    return elapsed


deck = keep or os.path.join(tmp, "deck500.pptx")
if not os.path.exists(deck):
    build(deck)
print("deck: %s, %.1f MB" % (deck, os.path.getsize(deck) / 1e6))
floor = ("import sys, zipfile\nsrc = zipfile.ZipFile(sys.argv[1])\n"
         "with zipfile.ZipFile(sys.argv[2], 'w') as out:\n"
         "    for info in src.infolist():\n        out.writestr(info, src.read(info))\n")
ours = run("kelmo edit (open + no-op save)", [kelmo, "edit", deck, "-o", os.path.join(tmp, "kelmo.pptx")])
base = run("python zipfile rewrite (floor)", ["/usr/bin/python3", "-c", floor, deck, os.path.join(tmp, "py.pptx")])
print("kelmo / floor: %.2f" % (ours / base))
if shutil.which("soffice"):
    peer = run("LibreOffice --convert-to pptx", ["soffice", "--headless", "-env:UserInstallation=file://" + tmp
                                                 + "/profile", "--convert-to", "pptx", "--outdir",
                                                 os.path.join(tmp, "lo"), deck])
    print("kelmo / LibreOffice: %.2f" % (ours / peer))
else:
    print("LibreOffice is not installed: no peer figure")
shutil.rmtree(tmp)
