"""Whole-process benchmark of a one-word deck edit, run by hand:

    /usr/bin/python3 bench/pptx_edit_bench.py build/bench/tools/kelmo/kelmo CORPUS_DIR [DECK.pptx]

DECK is the 500-slide deck with 100 MB of media that bench/pptx_package_bench.py
builds (and keeps when given KEEP.pptx); without it that script is run to
make one. Times, each in a process of its own with its peak RSS: `kelmo
edit DECK -o OUT -e 'insert 0:0 Word'` (open, one paragraph of slide 1
changed, save: that part written from its tree, every other entry
copied), a Python zipfile rewrite of every entry (the floor), and, when
installed, LibreOffice's `--headless --convert-to pptx` (the peer)."""

import os, shutil, subprocess, sys, tempfile, time

kelmo, corpus = sys.argv[1], sys.argv[2]
tmp = tempfile.mkdtemp(prefix="kelmo-pptx-edit-bench-")
deck = sys.argv[3] if len(sys.argv) > 3 else os.path.join(tmp, "deck500.pptx")
if not os.path.exists(deck):
    subprocess.run(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "pptx_package_bench.py"), kelmo,
                    corpus, deck], check=True, stdout=subprocess.DEVNULL)


def run(label, command):
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.monotonic() - start
    print("%-36s %8.2f s %8.0f MB peak RSS%s" % (label, elapsed, usage.ru_maxrss / 1024.0,
                                                  "" if status == 0 else "  (failed)"))
    return elapsed


print("deck: %s, %.1f MB" % (deck, os.path.getsize(deck) / 1e6))
floor = ("import sys, zipfile\nsrc = zipfile.ZipFile(sys.argv[1])\n"
         "with zipfile.ZipFile(sys.argv[2], 'w') as out:\n"
         "    for info in src.infolist():\n        out.writestr(info, src.read(info))\n")
ours = run("kelmo edit (one-word edit + save)", [kelmo, "edit", deck, "-o", os.path.join(tmp, "kelmo.pptx"),
                                                 "-e", "insert 0:0 Word"])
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
