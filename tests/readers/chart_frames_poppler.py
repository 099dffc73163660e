# kelmo-check
"""Charts on slides as `kelmo convert` draws them, read by poppler, against
lxml's reading of the chart parts.

For every plain PPTX of the corpus (fuzzed ones left out): each shown
slide's charts (p:graphicFrame holding c:chart, resolved through the
slide's relationships) give their cached category labels and series names
(c:cat and c:tx string caches). `kelmo convert F out.pdf` must put, on that
slide's page, at least one of each chart's words: the chart frame hands
the chart to the renderer at the frame's size and zoom, so its labels are
text on the page, not on a page 72 times larger. A deck whose charts hold
no cached strings checks nothing.
"""

import kelmo_check as kc
kc.need_modules('lxml')
kc.need_programs('pdftotext', package='poppler-utils')
import os
import zipfile

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"


def relationships(archive, part):
    try:
        root = kc.parse_xml(archive.read(kc.rels_name(part)))
    except Exception:  # noqa: BLE001 - no or damaged relationships: nothing related
        return {}
    return {r.get("Id"): kc.resolve(part, r.get("Target", "")) for r in root.iter("{%s}Relationship" % PR)
            if r.get("TargetMode") != "External"}


def shown_slides(archive):
    """Slide part names in presentation order, hidden ones left out."""
    pres = kc.parse_xml(archive.read("ppt/presentation.xml"))
    rels = relationships(archive, "ppt/presentation.xml")
    slides = []
    for sld in pres.iter("{%s}sldId" % P):
        part = rels.get(sld.get("{%s}id" % R))
        if not part or part not in archive.namelist():
            continue
        if kc.parse_xml(archive.read(part)).get("show") in ("0", "false"):
            continue
        slides.append(part)
    return slides


def chart_words(archive, slide):
    """Per chart of the slide, the set of its cached label and name words."""
    root = kc.parse_xml(archive.read(slide))
    rels = relationships(archive, slide)
    found = []
    for ref in root.iter("{%s}chart" % C):
        part = rels.get(ref.get("{%s}id" % R))
        if not part or part not in archive.namelist():
            continue
        chart = kc.parse_xml(archive.read(part))
        words = set()
        for holder in ("cat", "tx"):
            for node in chart.iter("{%s}%s" % (C, holder)):
                for v in node.iter("{%s}v" % C):
                    words.update((v.text or "").split())
        if words:
            found.append((part, words))
    return found


corpus = kc.corpus()
work = kc.scratch_dir()
checked = faults = 0
for name, path in kc.files(corpus, "pptx"):
    if "clusterfuzz" in name or "fuzz" in os.path.basename(name):
        continue
    try:
        with zipfile.ZipFile(path) as archive:
            pages = [chart_words(archive, slide) for slide in shown_slides(archive)]
    except Exception:  # noqa: BLE001 - a package lxml or zipfile refuses is not this check's
        continue
    if not any(pages):
        continue
    pdf = os.path.join(work, "deck.pdf")
    result = kc.run_kelmo("convert", path, pdf)
    if result.returncode != 0:
        faults += 1
        print("FAIL: %s: convert: %s" % (name, result.stderr.decode(errors="replace").strip()))
        continue
    for number, charts in enumerate(pages, 1):
        if not charts:
            continue
        text = kc.run("pdftotext", "-f", str(number), "-l", str(number), pdf, "-", text=True).stdout
        shown = set(text.split())
        for part, words in charts:
            checked += 1
            if not words & shown:
                faults += 1
                print("FAIL: %s slide %d: none of %s's words %s on its page" % (
                    name, number, part, sorted(words)[:8]))
if not checked:
    kc.skip("no corpus deck holds a chart with cached strings")
kc.compared(checked, "slide charts", faults)
