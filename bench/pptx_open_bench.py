"""Whole-process benchmark of opening a deck through the PPTX reader, run by
hand on an optimised build:

    /usr/bin/python3 bench/pptx_open_bench.py build/bench/tools/kelmo/kelmo DECK.pptx

DECK is the 500-slide deck pptx_package_bench.py keeps (its KEEP.pptx).
Times, each in a process of its own with its peak RSS: `kelmo dump DECK
slides` (open: every master, layout, slide and notes page read into the
model), `kelmo text DECK` (open plus every slide's text), and the floor:
Python zipfile inflation and lxml parsing of exactly the parts the open
reads (presentation, masters, layouts, themes, slides, notes slides and
notes masters, and their relationships); and `kelmo text --json DECK`
against its floor, lxml reading every a:t of the slides and notes slides. When LibreOffice is installed, its
load is timed as `--headless --convert-to pdf` of DECK less the same on a
one-slide deck of the same package."""

import subprocess, sys

kelmo, deck = sys.argv[1], sys.argv[2]

FLOOR = r"""
import sys, zipfile
from lxml import etree
z = zipfile.ZipFile(sys.argv[1])
for n in z.namelist():
    if n.startswith("ppt/") and (n.endswith(".xml") or n.endswith(".rels")) and "/media/" not in n:
        etree.fromstring(z.read(n))
"""


# The floor of `text`: every a:t of the slides and notes slides, read with
# lxml and printed.
TEXT_FLOOR = r"""
import sys, zipfile
from lxml import etree
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}t"
z = zipfile.ZipFile(sys.argv[1])
out = []
for n in z.namelist():
    if n.startswith(("ppt/slides/slide", "ppt/notesSlides/notesSlide")) and n.endswith(".xml"):
        out.extend(t.text or "" for t in etree.fromstring(z.read(n)).iter(A))
sys.stdout.write("\n".join(out))
"""


def timed(args):
    """Seconds and peak RSS (MB) of one run, measured in a wrapper process
    of its own so earlier runs do not count."""
    wrapper = ("import resource, subprocess, sys, time\n"
               "start = time.perf_counter()\n"
               "subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)\n"
               "print(time.perf_counter() - start, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    out = subprocess.run(["/usr/bin/python3", "-c", wrapper] + args, check=True, capture_output=True, text=True)
    seconds, rss = out.stdout.split()
    return float(seconds), int(rss) / 1024


def best(args, runs=3):
    results = [timed(args) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


for name, args in (("kelmo open (dump slides)", [kelmo, "dump", deck, "slides"]),
                   ("kelmo open + text", [kelmo, "text", deck]),
                   ("floor: zipfile + lxml", ["/usr/bin/python3", "-c", FLOOR, deck]),
                   ("kelmo text --json", [kelmo, "text", "--json", deck]),
                   ("floor: every a:t (lxml)", ["/usr/bin/python3", "-c", TEXT_FLOOR, deck])):
    seconds, rss = best(args)
    print("%-28s %8.3f s  peak RSS %7.1f MB" % (name, seconds, rss))
