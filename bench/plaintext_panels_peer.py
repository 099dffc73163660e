"""The peers of plaintext_panels_bench on the same text (the GPL-3 licence
repeated to KELMO_BENCH_TEXT_MB megabytes, 10 by default): Python's
str.replace of the decoded text and its write, kelmo edit's replace (the
model's own, read and write included: the floor) and wc -w -m.

Usage: plaintext_panels_peer.py KELMO [SEARCH]"""

import os
import subprocess
import sys
import tempfile
import time

KELMO = sys.argv[1]
SEARCH = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("KELMO_BENCH_SEARCH", "License")
size = int(os.environ.get("KELMO_BENCH_TEXT_MB", "10")) * 1024 * 1024
with open("/usr/share/common-licenses/GPL-3", "rb") as f:
    licence = f.read()
data = b""
while len(data) < size:
    data += licence

with tempfile.TemporaryDirectory() as work:
    source = os.path.join(work, "bench.txt")
    with open(source, "wb") as f:
        f.write(data)

    start = time.perf_counter()
    text = data.decode("utf-8")
    count = text.count(SEARCH)
    out = text.replace(SEARCH, "Licence")
    with open(os.path.join(work, "python.txt"), "wb") as f:
        f.write(out.encode("utf-8"))
    python = time.perf_counter() - start
    print("python str.replace + write: %.1f ms (%d matches)" % (python * 1000, count))

    start = time.perf_counter()
    subprocess.run([KELMO, "edit", source, "-e", "replace --case %s Licence" % SEARCH, "-o",
                    os.path.join(work, "kelmo.txt")], check=True)
    print("kelmo edit replace (floor): %.1f ms" % ((time.perf_counter() - start) * 1000))
    with open(os.path.join(work, "kelmo.txt"), "rb") as f:
        if f.read() != out.encode("utf-8"):
            print("kelmo edit's replacement differs from Python's")

    start = time.perf_counter()
    wc = subprocess.run(["wc", "-w", "-m", source], capture_output=True, text=True, check=True,
                        env=dict(os.environ, LC_ALL="C.UTF-8"))
    print("wc -w -m: %.1f ms (%s)" % ((time.perf_counter() - start) * 1000, " ".join(wc.stdout.split()[:2])))
