"""Peer of bench/docx_new_package_bench.cpp: python-docx writes the same
500-page document (5,000 paragraphs with a bold and an italic run, a 4 x 3
table after every 50) and saves it; the best of five runs, in ms."""

import io
import time

import docx

WORDS = "lorem ipsum dolor sit amet " * 9


def build(paragraphs):
    document = docx.Document()
    for i in range(paragraphs):
        paragraph = document.add_paragraph("Paragraph %d " % (i % 10))
        paragraph.add_run("bold words").bold = True
        paragraph.add_run(" " + WORDS)
        paragraph.add_run("italic end & <more>.").italic = True
        if i % 50 == 49:
            table = document.add_table(rows=4, cols=3)
            for row in table.rows:
                for cell in row.cells:
                    cell.text = "cell text"
    out = io.BytesIO()
    document.save(out)
    return out.tell()


best = None
for _ in range(5):
    start = time.perf_counter()
    size = build(5000)
    elapsed = (time.perf_counter() - start) * 1000
    best = elapsed if best is None else min(best, elapsed)
print("python-docx build+save 5000 paragraphs: %.1f ms, %.0f KB" % (best, size / 1024))
