"""The PPT animation records against LibreOffice, run by hand:

    /usr/bin/python3 bench/ppt_animation_bench.py build/release/bench/ppt_records_bench CORPUS_DIR [KEEP.ppt]

Makes a 500-slide PPTX with ten entrance effects a slide (the slides of
bench/pptx_package_bench.py's deck, with small pictures, each given a
p:timing of ten click effects on its first shape), has LibreOffice export
it as PPT (kept at KEEP.ppt for later runs) and, in the same run, times
ppt_records_bench's read of that deck's records (every slide's version 10
tag with its time-node tree) alone and read and written back, against
LibreOffice's --headless --convert-to pptx of the same PPT, the median of
three. Then prints ppt_records_bench's one tree 100, 1,000 and 10,000 nodes
wide and 200 deep, read and written back, with its fitted complexity."""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

bench, corpus = sys.argv[1], sys.argv[2]
keep = sys.argv[3] if len(sys.argv) > 3 else None
tmp = tempfile.mkdtemp(prefix="kelmo-ppt-animation-bench-")
EFFECTS = 10


def timing(spid, first_id):
    ids = iter(range(first_id, first_id + 10 * EFFECTS))
    effects = []
    for k in range(EFFECTS):
        target = '<p:tgtEl><p:spTgt spid="%s"/></p:tgtEl>' % spid
        effects.append(
            '<p:par><p:cTn id="%d" fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="%d" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="%d" presetID="10" presetClass="entr" presetSubtype="0" fill="hold" grpId="%d" '
            'nodeType="clickEffect"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>'
            '<p:set><p:cBhvr><p:cTn id="%d" dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst>'
            '</p:cTn>%s<p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>'
            '<p:to><p:strVal val="visible"/></p:to></p:set>'
            '<p:animEffect transition="in" filter="fade"><p:cBhvr><p:cTn id="%d" dur="500"/>%s</p:cBhvr>'
            '</p:animEffect></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par>'
            '</p:childTnLst></p:cTn></p:par>' % (next(ids), next(ids), next(ids), k, next(ids), target, next(ids),
                                                 target))
    return ('<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot">'
            '<p:childTnLst><p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq">'
            '<p:childTnLst>%s</p:childTnLst></p:cTn><p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl>'
            '<p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst><p:nextCondLst><p:cond evt="onNext" delay="0">'
            '<p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst></p:seq></p:childTnLst></p:cTn></p:par>'
            '</p:tnLst></p:timing>' % "".join(effects))


def animated_deck():
    path = keep or os.path.join(tmp, "animated500.ppt")
    if os.path.exists(path):
        return path
    source = open(os.path.join("bench", "pptx_package_bench.py")).read()
    source = source[:source.index("deck = keep or")]
    space = {"__name__": "deck"}
    sys.argv[1:] = ["kelmo", corpus]
    exec(compile(source, "pptx_package_bench.py", "exec"), space)
    space["PICTURE"] = 64
    plain = os.path.join(tmp, "plain500.pptx")
    space["build"](plain)
    pptx = os.path.join(tmp, "animated500.pptx")
    with zipfile.ZipFile(plain) as src, zipfile.ZipFile(pptx, "w", zipfile.ZIP_DEFLATED) as out:
        for name in src.namelist():
            data = src.read(name)
            if re.fullmatch(r"ppt/slides/slide\d+\.xml", name):
                text = re.sub(r"<p:timing>.*?</p:timing>", "", data.decode(), flags=re.S)
                ids = [int(i) for i in re.findall(r'<p:cNvPr id="(\d+)"', text)]
                spid = next((i for i in ids if i > 1), ids[0] if ids else 2)
                where = text.find("<p:extLst>", text.rfind("</p:clrMapOvr>"))
                where = where if where >= 0 else text.rfind("</p:sld>")
                data = (text[:where] + timing(spid, 3) + text[where:]).encode()
            out.writestr(name, data)
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile", "--convert-to",
                    "ppt", "--outdir", tmp, pptx], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.move(os.path.join(tmp, "animated500.ppt"), path)
    return path


def median(run, times=3):
    values = []
    for _ in range(times):
        start = time.perf_counter()
        run()
        values.append(time.perf_counter() - start)
    return statistics.median(values)


deck = animated_deck()
out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_filter=StreamsToRecords|ReadTheTree|TimeTree"],
                     env=dict(os.environ, KELMO_PPT_BENCH_FILES=deck), capture_output=True, check=True)
runs = json.loads(out.stdout)["benchmarks"]
ours = next(b["real_time"] / 1000.0 for b in runs if b["name"].startswith("BM_StreamsToRecordsAndBack/"))
tree = next(b["real_time"] / 1000.0 for b in runs if b["name"].startswith("BM_ReadTheTree/"))
profile = os.path.join(tmp, "profile-peer")
command = ["soffice", "--headless", "-env:UserInstallation=file://" + profile, "--convert-to", "pptx", "--outdir",
           os.path.join(tmp, "peer"), deck]
subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
peer = median(lambda: subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
print("500 slides x %d effects (%s, %.1f MB): read %.1f ms, read and write %.1f ms; LibreOffice --convert-to pptx"
      " %.0f ms (1/%.0f of it)" % (EFFECTS, os.path.basename(deck), os.path.getsize(deck) / 1e6, tree * 1000,
                                 ours * 1000, peer * 1000, peer / ours))
for b in runs:
    if "TimeTree" in b["name"]:
        unit = b.get("time_unit", "")
        print("%-40s %10.3f %s" % (b["name"], b.get("real_time", 0), unit if "BigO" not in b["name"] else ""))
shutil.rmtree(tmp)
