#!/usr/bin/python3
"""Printing a long document to a private cups-pdf queue, in one run:
`kelmo print FILE --printer KelmoPDF` (Print to the server's acceptance)
against `kelmo convert FILE OUT.pdf` (the same pages, no server: the floor)
and `kelmo convert` plus `lp OUT.pdf` (the peer), with each kelmo's peak
resident size for 50 and PAGES pages (flat when the job is streamed).

The document is made from corpus text: the paragraphs of a corpus DOCX
repeated with a page break before every copy (python-docx). Needs root, a
cupsd, cups-pdf and python-docx (tests/interop/print_cups.py's server).

usage: bench/print_bench.py KELMO CORPUS [PAGES=500]
"""

import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

import docx
from docx.enum.text import WD_BREAK

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))
import print_cups  # noqa: E402

kelmo, corpus = sys.argv[1], sys.argv[2]
pages = int(sys.argv[3]) if len(sys.argv) > 3 else 500
work = tempfile.mkdtemp(prefix="kelmo-print-bench-")
os.chmod(work, 0o755)


def make_document(path, count):
    source = docx.Document(os.path.join(corpus, "poi/document/SampleDoc.docx"))
    texts = [p.text for p in source.paragraphs if p.text.strip()]
    out = docx.Document()
    for page in range(count):
        for text in texts[:6]:
            out.add_paragraph(f"{page + 1}: {text}")
        if page + 1 < count:
            out.paragraphs[-1].add_run().add_break(WD_BREAK.PAGE)
    out.save(path)


def timed(cmd, env=None):
    """Wall seconds and the child's peak resident kilobytes."""
    started = time.monotonic()
    proc = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, capture_output=True, text=True, env=env)
    wall = time.monotonic() - started
    if proc.returncode != 0:
        raise SystemExit(f"{cmd[0]} failed: {proc.stderr.strip()}")
    peak = int(proc.stderr.strip().splitlines()[-1])
    return wall, peak, proc


def wait_job(socket, text, env):
    m = re.search(print_cups.QUEUE + r"-(\d+)", text)
    return print_cups.wait_done(socket, m.group(1), work, 600) if m else "unknown"


server, socket, env = print_cups.start_server(os.path.join(work, "cups"))
try:
    rows = []
    for count in (50, pages):
        doc = os.path.join(work, f"bench{count}.docx")
        make_document(doc, count)
        out = os.path.join(work, f"bench{count}.pdf")
        floor, floor_peak, _ = timed([kelmo, "convert", doc, out])
        got = print_cups.pdf_info(out)[0]
        ours, ours_peak, proc = timed([kelmo, "print", doc, "--printer", print_cups.QUEUE], env)
        state = wait_job(socket, proc.stderr, env)
        lp_wall, _, lp = timed(["lp", "-d", print_cups.QUEUE, out], env)
        peer_state = wait_job(socket, lp.stdout, env)
        rows.append((count, got, floor, floor_peak, ours, ours_peak, floor + lp_wall, state, peer_state))
    print(f"{'pages':>6} {'convert s':>10} {'print s':>8} {'convert+lp s':>13} {'print/floor':>12} "
          f"{'print/peer':>11} {'convert MB':>11} {'print MB':>9}")
    for count, got, floor, floor_peak, ours, ours_peak, peer, state, peer_state in rows:
        print(f"{got:>6} {floor:>10.2f} {ours:>8.2f} {peer:>13.2f} {ours / floor:>12.2f} {ours / peer:>11.2f} "
              f"{floor_peak / 1024:>11.1f} {ours_peak / 1024:>9.1f}  (jobs: {state}, {peer_state})")
finally:
    server.terminate()
    server.wait(10)
    folder = os.path.expanduser("~/PDF")
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            if name.startswith("bench"):
                os.remove(os.path.join(folder, name))
    shutil.rmtree(work, ignore_errors=True)
