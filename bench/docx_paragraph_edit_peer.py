"""Peer of bench/docx_paragraph_edit_bench.cpp, run by hand:

    /usr/bin/python3 bench/docx_paragraph_edit_peer.py

python-docx over lxml makes the same edits: 10,000 one-character
insertions at the end of a paragraph of 5,000 runs (the last run found
through the paragraph's runs each time), and a first-line indent on each of
1,000 paragraphs. Prints the best of three of each, in milliseconds."""

import time
import docx
from docx.shared import Twips


def insert_at_end():
    d = docx.Document()
    p = d.add_paragraph()
    for i in range(5000):
        r = p.add_run("abc" if i % 2 else "def")
        if i % 2:
            r.bold = True
        else:
            r.add_tab()
    start = time.perf_counter()
    for _ in range(10000):
        run = p.runs[-1]
        run.text = run.text + "x"
    return time.perf_counter() - start


def indent_paragraphs():
    d = docx.Document()
    for _ in range(1000):
        d.add_paragraph("paragraph text").paragraph_format.alignment = 0
    start = time.perf_counter()
    for p in d.paragraphs:
        p.paragraph_format.first_line_indent = Twips(360)
    return time.perf_counter() - start


for name, f in (("insert at end", insert_at_end), ("first-line indent", indent_paragraphs)):
    print("%-20s %.1f ms" % (name, min(f() for _ in range(3)) * 1000))
