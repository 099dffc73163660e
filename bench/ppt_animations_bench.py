#!/usr/bin/python3
"""Reading a PPT deck's transitions and effects: `kelmo dump FILE animations`
(the whole open, shapes and text included, then the dump) against
LibreOffice headless's `--convert-to pptx` of the same deck, in one run: wall
and CPU time, the CPU ratio to kelmo and each process's peak resident size.

Decks: alterman_security.ppt from the corpus, and a synthetic one-slide deck
whose 10,000 effects sit under one parent (every effect's duration comes from
a walk of that parent's children). The synthetic deck is made here: a corpus
PPTX's first slide gets the effects, and LibreOffice writes it as PPT.

usage: bench/ppt_animations_bench.py KELMO CORPUS_DIR [EFFECTS=10000]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

kelmo, corpus = sys.argv[1], sys.argv[2]
effects = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
work = tempfile.mkdtemp(prefix="kelmo-ppt-anim-bench-")
profile = f"-env:UserInstallation=file://{work}/profile"
TEMPLATE = os.path.join(corpus, "poi/slideshow/missing-blip-fill.pptx")


def synthetic(path):
    """A copy of the template whose first slide holds the effects, all
    with-previous fades of its first shape (or picture) inside one click group."""
    with zipfile.ZipFile(TEMPLATE) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    slide = parts["ppt/slides/slide1.xml"].decode("utf-8")
    spid = re.search(r'<p:(?:sp|pic)>.*?<p:cNvPr id="(\d+)"', slide, re.S).group(1)
    slide = re.sub(r"<p:timing>.*?</p:timing>", "", slide, flags=re.S)
    effect = ('<p:par><p:cTn id="%d" presetID="10" presetClass="entr" presetSubtype="0" fill="hold" '
              'nodeType="withEffect"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>'
              '<p:animEffect transition="in" filter="fade"><p:cBhvr><p:cTn id="%d" dur="500"/><p:tgtEl>'
              '<p:spTgt spid="' + spid + '"/></p:tgtEl></p:cBhvr></p:animEffect></p:childTnLst></p:cTn></p:par>')
    body = "".join(effect % (10 + 2 * i, 11 + 2 * i) for i in range(effects))
    timing = ('<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot">'
              '<p:childTnLst><p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq">'
              '<p:childTnLst><p:par><p:cTn id="3" fill="hold"><p:stCondLst><p:cond delay="indefinite"/>'
              '</p:stCondLst><p:childTnLst><p:par><p:cTn id="4" fill="hold"><p:stCondLst><p:cond delay="0"/>'
              '</p:stCondLst><p:childTnLst>' + body + '</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>'
              '</p:par></p:childTnLst></p:cTn></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>')
    at = slide.find("<p:extLst>", slide.find("</p:clrMapOvr>"))
    at = at if at >= 0 else slide.rfind("</p:sld>")
    parts["ppt/slides/slide1.xml"] = (slide[:at] + timing + slide[at:]).encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def run(name, argv):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        print(f"{name}: failed (status {status})")
        return None, out
    return (name, elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024), out


source = os.path.join(work, "synthetic.pptx")
synthetic(source)
subprocess.run(["soffice", "--headless", profile, "--convert-to", "ppt", "--outdir", work, source],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
decks = [os.path.join(corpus, "poi/slideshow/alterman_security.ppt"), os.path.join(work, "synthetic.ppt")]
# One conversion first, so LibreOffice's profile is made outside the timing.
print(f"{'deck':26} {'program':22} {'wall s':>8} {'CPU s':>8} {'x kelmo':>8} {'peak RSS MB':>12} {'effects':>8}")
for deck in decks:
    results = []
    ours, out = run("kelmo dump animations", [kelmo, "dump", deck, "animations"])
    count = out.count(b"    animation ")
    theirs, _ = run("soffice --convert-to pptx", ["soffice", "--headless", profile, "--convert-to", "pptx",
                                                  "--outdir", os.path.join(work, "lo"), deck])
    for result in (ours, theirs):
        if result:
            name, wall, cpu, rss = result
            print(f"{os.path.basename(deck):26} {name:22} {wall:8.2f} {cpu:8.2f} {cpu / ours[2]:8.2f} {rss:12.1f}"
                  f" {count if result is ours else '':>8}")
shutil.rmtree(work)
