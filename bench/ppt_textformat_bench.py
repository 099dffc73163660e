"""PPT style runs against their peers, run by hand:

    /usr/bin/python3 bench/ppt_textformat_bench.py build/release/bench/ppt_textformat_bench \\
        build/release/tools/kelmo/kelmo CORPUS_DIR [KEEP500.ppt]

Makes (or reuses) the 500-slide PPT of bench/ppt_records_bench.py, then in
the same run: ppt_textformat_bench's decoding of every style atom of that
deck and of 42474-2.ppt, and its synthetic block of 100,000 characters in
50,000 runs; catppt's whole process on the same decks (its text walk) and
LibreOffice's --headless --convert-to pptx of the 500-slide deck, each the
median of several runs, and the ratios."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

bench, kelmo, corpus = sys.argv[1], sys.argv[2], sys.argv[3]
keep = sys.argv[4] if len(sys.argv) > 4 else None
tmp = tempfile.mkdtemp(prefix="kelmo-ppt-textformat-")


def deck500():
    path = keep or os.path.join(tmp, "deck500.ppt")
    if os.path.exists(path):
        return path
    source = open(os.path.join("bench", "pptx_package_bench.py")).read()
    source = source[:source.index("deck = keep or")]
    space = {"__name__": "deck"}
    sys.argv[1:] = [kelmo, corpus]
    exec(compile(source, "pptx_package_bench.py", "exec"), space)
    pptx = os.path.join(tmp, "deck500.pptx")
    space["build"](pptx)
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile", "--convert-to",
                    "ppt", "--outdir", tmp, pptx], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.move(os.path.join(tmp, "deck500.ppt"), path)
    return path


def median(run, times=5):
    values = []
    for _ in range(times):
        start = time.perf_counter()
        run()
        values.append(time.perf_counter() - start)
    return statistics.median(values)


deck = deck500()
small = os.path.join(corpus, "poi/slideshow/42474-2.ppt")
out = subprocess.run([bench, "--benchmark_format=json"], env=dict(os.environ, KELMO_PPT_BENCH_FILES=small + ":" + deck),
                     capture_output=True, check=True)
runs = {b["name"]: b for b in json.loads(out.stdout)["benchmarks"]}
for name, b in runs.items():
    extra = " ".join("%s=%d" % (k, b[k]) for k in ("blocks", "runs") if k in b)
    print("%-40s %10.3f ms %s" % (name, b.get("real_time", 0), extra))
for path in (small, deck):
    name = os.path.basename(path)
    ours = runs["BM_DeckStyleRuns/" + name]["real_time"] / 1000.0
    catppt = median(lambda: subprocess.run(["catppt", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    print("%s: style runs %.2f ms, catppt's process %.2f ms: %.3f of catppt" % (
        name, ours * 1000, catppt * 1000, ours / catppt))
profile = os.path.join(tmp, "profile-pptx")
subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + profile, "--terminate_after_init"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
convert = median(lambda: subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + profile,
                                         "--convert-to", "pptx", "--outdir", tmp, deck],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), 3)
ours = runs["BM_DeckStyleRuns/" + os.path.basename(deck)]["real_time"] / 1000.0
print("deck500: style runs %.2f ms, LibreOffice --convert-to pptx %.0f ms: %.5f of LibreOffice" % (
    ours * 1000, convert * 1000, ours / convert))
shutil.rmtree(tmp, ignore_errors=True)
