"""kelmo convert --screen of one page holding N one-letter tracked insertions
(one paragraph of N runs, as tests/readers/docx_many_changes_page.py builds
it), wall time per insertion for several N, best of a few runs (run by hand:
bench/many_changes_bench.py KELMO [N...]). A step that costs more than
linearly in the runs of a paragraph shows as a time per insertion growing
with N."""

import os
import subprocess
import sys
import tempfile
import time

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def generate(path, count):
    import docx
    from docx.shared import Pt
    from lxml import etree
    d = docx.Document()
    section = d.sections[0]
    section.top_margin = section.bottom_margin = section.left_margin = section.right_margin = Pt(18)
    p = d.add_paragraph()
    body = "".join('<w:ins w:id="%d" w:author="Ann" w:date="2024-01-01T00:00:00Z"><w:r><w:rPr><w:sz w:val="4"/>'
                   '</w:rPr><w:t>i</w:t></w:r></w:ins>' % (i + 1) for i in range(count))
    wrapper = etree.fromstring('<w:p xmlns:w="%s">%s</w:p>' % (W, body), etree.XMLParser(huge_tree=True))
    for change in wrapper:
        p._p.append(change)
    d.save(path)


def main():
    kelmo = sys.argv[1]
    counts = [int(n) for n in sys.argv[2:]] or [10000, 50000, 100000]
    runs = int(os.environ.get("KELMO_BENCH_RUNS", "3"))
    work = tempfile.mkdtemp(prefix="kelmo-many-changes-bench-")
    for count in counts:
        path = os.path.join(work, "changes-%d.docx" % count)
        generate(path, count)
        best = None
        for _ in range(runs):
            start = time.monotonic()
            subprocess.run([kelmo, "convert", path, os.path.join(work, "page.png"), "--screen"], check=True)
            took = time.monotonic() - start
            best = took if best is None else min(best, took)
        print("%7d insertions: %.2f s, %.1f us per insertion" % (count, best, best / count * 1e6))


if __name__ == "__main__":
    main()
