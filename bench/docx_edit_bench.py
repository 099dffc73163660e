"""Whole-process benchmark of editing a DOCX file, run by hand:

    /usr/bin/python3 bench/docx_edit_bench.py build/bench/tools/kelmo/kelmo

Makes, with python-docx, a document of about 300 pages (12,000 body
paragraphs of plain text, one word occurring once), then times
- a one-word `kelmo edit FILE -o OUT -e 'replace OLD NEW'` (open, replace,
  save) against python-docx doing the same (open, set the run's text,
  save) and, when installed, LibreOffice's `--headless --convert-to docx`;
- a 1,000-edit kelmo script (an insertion in every 12th paragraph), as time
  per edit beyond the one-edit run.
Each run is a process of its own; the best of three is quoted."""

import os, shutil, subprocess, sys, tempfile, time

import docx

kelmo = sys.argv[1]
tmp = tempfile.mkdtemp(prefix="kelmo-edit-bench-")
source = os.path.join(tmp, "big.docx")
d = docx.Document()
line = "The quick brown fox jumps over the lazy dog while the editor measures time. "
for i in range(12000):
    d.add_paragraph(line + ("Zanzibarite" if i == 6000 else "") + " %d" % i)
d.save(source)


def best(cmd, setup=None):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(cmd, check=True, capture_output=True)
        times.append(time.perf_counter() - start)
    return min(times)


out = os.path.join(tmp, "out.docx")
one = best([kelmo, "edit", source, "-o", out, "-e", 'replace "Zanzibarite" "Qxz"'])
peer = best([sys.executable, "-c", """
import docx, sys
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    for r in p.runs:
        if "Zanzibarite" in r.text:
            r.text = r.text.replace("Zanzibarite", "Qxz")
d.save(sys.argv[2])
""", source, out])
print("one-word edit: kelmo %.3f s, python-docx %.3f s, ratio %.2f" % (one, peer, one / peer))
soffice = shutil.which("soffice") or shutil.which("libreoffice")
if soffice:
    lo = best([soffice, "-env:UserInstallation=file://" + tmp + "/profile", "--headless", "--convert-to", "docx",
               "--outdir", os.path.join(tmp, "lo"), source])
    print("LibreOffice convert-to docx %.3f s, ratio %.2f" % (lo, one / lo))
else:
    print("LibreOffice not installed: no figure")
ops = []
for k in range(1000):
    ops += ["-e", 'insert %d:0 "x"' % ((k * 12) % 12000)]
many = best([kelmo, "edit", source, "-o", out] + ops)
print("1000 edits: %.3f s, %.2f ms per edit beyond the one-edit run" % (many, (many - one) * 1000 / 999))
shutil.rmtree(tmp)
