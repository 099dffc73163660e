#!/usr/bin/python3
"""Plain text through kelmo against Python and iconv, in one run: open plus
`kelmo text` of 1 MB and 10 MB files (UTF-8, UTF-16LE, 8-bit) against
Python's decode and split at the same line ends and `iconv -t UTF-8`; saving
(`kelmo convert IN OUT.txt`) against Python's decode, encode and write; CPU
time, the ratio to kelmo and each process's peak resident size per input
byte. A file of short lines (a paragraph every 40 bytes) and one of line
feeds only (a paragraph a byte, up to the reader's paragraph cap) show the
cost per paragraph; reading 1 MB and 10 MB of one long line shows that
appending characters stays linear.

usage: bench/plaintext_bench.py KELMO (a Release build's)
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

kelmo = sys.argv[1]
work = tempfile.mkdtemp(prefix="kelmo-text-bench-")

PYTHON_READ = """
import re, sys
text = open(sys.argv[1], "rb").read().decode(sys.argv[2])
lines = re.split(r"\\r\\n|\\n\\r|\\r|\\n", text)
sys.stdout.write("\\n".join(lines))
"""
PYTHON_SAVE = """
import sys
text = open(sys.argv[1], "rb").read().decode(sys.argv[2])
open(sys.argv[3], "wb").write(text.encode("utf-16-le" if sys.argv[2] != "latin-1" else "latin-1"))
"""


def make(name, megabytes, codec, line):
    rng = random.Random(39)
    words = ["alpha", "beta", "gamma", "caf\u00e9", "na\u00efve", "\u65e5\u672c\u8a9e", "\u20ac5", "\U0001F600"]
    if codec == "latin-1":
        words = ["alpha", "beta", "gamma", "caf\u00e9", "na\u00efve", "\u00a3" "5", "\u00fc"]
    parts, size = [], 0
    while size < megabytes * 1e6:
        piece = rng.choice(words) + " "
        if line and rng.random() < 0.2:
            piece += "\r\n"
        parts.append(piece)
        size += len(piece.encode(codec if codec != "utf-16-le" else "utf-8")) * (2 if codec == "utf-16-le" else 1)
    data = "".join(parts).encode(codec)
    if codec == "utf-16-le":
        data = b"\xff\xfe" + data
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def run(argv, out=None):
    """Wall and CPU seconds and peak resident bytes; the peak through
    /usr/bin/time, as a forked child's own count starts with this script's
    pages."""
    start = time.perf_counter()
    peak_file = os.path.join(work, "peak")
    with open(out or os.devnull, "wb") as sink:
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file] + argv, stdout=sink,
                                stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        return None
    with open(peak_file) as f:
        peak = int(f.read().split()[-1]) * 1024
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime, peak


print(f"{'file':28} {'program':26} {'CPU s':>7} {'x kelmo':>8} {'peak B/in B':>12}")
cases = []
for megabytes in (1, 10):
    for codec, iconv_from, python_codec in (("utf-8", "UTF-8", "utf-8"), ("utf-16-le", "UTF-16", "utf-16"),
                                            ("latin-1", "ISO-8859-1", "latin-1")):
        cases.append((make(f"{codec}-{megabytes}MB.txt", megabytes, codec, True), iconv_from, python_codec))
for path, iconv_from, codec in cases:
    size = os.path.getsize(path)
    rows = [("kelmo text", run([kelmo, "text", path])),
            ("python decode+split", run(["/usr/bin/python3", "-c", PYTHON_READ, path, codec])),
            ("iconv -t UTF-8", run(["iconv", "-f", iconv_from, "-t", "UTF-8", path]))]
    out = os.path.join(work, "out.txt")
    rows += [("kelmo convert OUT.txt", run([kelmo, "convert", path, out])),
             ("python decode+encode+write", run(["/usr/bin/python3", "-c", PYTHON_SAVE, path, codec, out + ".py"]))]
    base = {"read": rows[0][1], "save": rows[3][1]}
    for i, (name, result) in enumerate(rows):
        if not result:
            print(f"{os.path.basename(path):28} {name:26} failed")
            continue
        ref = base["read"] if i < 3 else base["save"]
        ratio = result[1] / ref[1] if ref else float("nan")
        print(f"{os.path.basename(path):28} {name:26} {result[1]:7.3f} {ratio:8.2f} {result[2] / size:12.1f}")

# The cost per paragraph, and appending characters one at a time.
for name, data in (("short lines 10MB", b"".join(b"a line of some text here, and more %04d\n" % (i % 10000)
                                                 for i in range(250000))),
                   ("line feeds 10MB", b"\n" * 10_000_000),
                   ("one line 1MB", b"x" * 1_000_000), ("one line 10MB", b"x" * 10_000_000)):
    path = os.path.join(work, name.replace(" ", "-") + ".txt")
    with open(path, "wb") as f:
        f.write(data)
    result = run([kelmo, "text", path])
    paragraphs = data.count(b"\n")
    if not result:
        print(f"{name:28} kelmo text failed")
        continue
    print(f"{name:28} kelmo text CPU {result[1]:.3f} s, peak {result[2] / 1e6:.0f} MB"
          + (f", {result[2] / min(paragraphs, 1 << 20):.0f} B per paragraph" if paragraphs else ""))
shutil.rmtree(work)
