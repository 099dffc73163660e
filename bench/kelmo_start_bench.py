#!/usr/bin/python3
"""Start-up of kelmo's short commands against programs that do about as
little: `/bin/true` (the dynamic loader's floor), antiword on a one-page DOC
and xls2csv on a small XLS (where installed). Each command runs RUNS times
(21 by default) in turn with the others; the figures are medians of the
process's CPU (user + system, from wait4) and its peak resident size (from
GNU time's own runs: a child of this Python would count the Python's), and
each kelmo line's CPU ratio to /bin/true and to the peer of its format. The
libraries the dynamic loader initialised are counted once per command
(LD_DEBUG=libs).

usage: bench/kelmo_start_bench.py KELMO [RUNS=21]
"""

import os
import statistics
import shutil
import subprocess
import sys
import tempfile

kelmo = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
work = tempfile.mkdtemp(prefix="kelmo-start-bench-")

# A one-page DOCX of a few paragraphs and a table, made with python-docx;
# the DOC and XLS are LibreOffice's conversions of it and of a small sheet
# where LibreOffice is installed, else none.
docx = os.path.join(work, "one.docx")
try:
    import docx as python_docx
except ImportError:
    sys.exit("python-docx is needed for the one-page document")
document = python_docx.Document()
document.add_heading("Start-up", 1)
for i in range(6):
    document.add_paragraph("Paragraph %d of a one-page document, a sentence or two of plain words "
                           "so that the reader has something to do. " % (i + 1) * 2)
table = document.add_table(rows=3, cols=3)
for r in range(3):
    for c in range(3):
        table.cell(r, c).text = "cell %d,%d" % (r, c)
document.save(docx)

doc = xls = None
soffice = shutil.which("soffice")
if soffice:
    import csv
    sheet = os.path.join(work, "small.csv")
    with open(sheet, "w", newline="") as f:
        w = csv.writer(f)
        for r in range(20):
            w.writerow([r, "name %d" % r, r * 1.25, "x" * (r % 5)])
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "doc",
                    "--outdir", work, docx], capture_output=True, timeout=300)
    subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "xls",
                    "--outdir", work, sheet], capture_output=True, timeout=300)
    doc = os.path.join(work, "one.doc") if os.path.exists(os.path.join(work, "one.doc")) else None
    xls = os.path.join(work, "small.xls") if os.path.exists(os.path.join(work, "small.xls")) else None

commands = [("/bin/true", ["/bin/true"], None),
            ("kelmo --version", [kelmo, "--version"], None),
            ("kelmo text one.docx", [kelmo, "text", docx], None)]
if doc:
    commands.append(("kelmo text one.doc", [kelmo, "text", doc], "antiword one.doc"))
    if shutil.which("antiword"):
        commands.append(("antiword one.doc", ["antiword", doc], None))
if xls:
    commands.append(("kelmo text small.xls", [kelmo, "text", xls], "xls2csv small.xls"))
    if shutil.which("xls2csv"):
        commands.append(("xls2csv small.xls", ["xls2csv", xls], None))


TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None
peak_file = os.path.join(work, "peak")


def peak_once(argv):
    """The peak resident size (MiB) of one run, from GNU time, or none."""
    if not TIME:
        return float("nan")
    subprocess.run([TIME, "-f", "%M", "-o", peak_file] + argv, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(peak_file) as f:
        return int(f.read().split()[-1]) / 1024.0


def run_once(argv, env=None):
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(argv, stdout=null, stderr=subprocess.PIPE, env=env)
        err = process.stderr.read()
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), process.returncode, err[-300:]))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, err


cpu = {name: [] for name, _, _ in commands}
rss = {name: [] for name, _, _ in commands}
for name, argv, _ in commands:
    run_once(argv)  # warm the page cache
for _ in range(runs):
    for name, argv, _ in commands:
        seconds, _, _ = run_once(argv)
        cpu[name].append(seconds)
        rss[name].append(peak_once(argv))

libraries = {}
for name, argv, _ in commands:
    _, _, err = run_once(argv, dict(os.environ, LD_DEBUG="libs"))
    libraries[name] = sum(1 for line in err.decode("utf-8", "replace").splitlines() if "calling init:" in line)

floor = statistics.median(cpu["/bin/true"])
print("medians of %d runs (CPU ms = user + system; peak RSS MiB; libraries initialised)" % runs)
print("| command | CPU ms | / true | / peer | peak RSS MiB | libraries |")
print("|---|---|---|---|---|---|")
for name, _, peer in commands:
    median = statistics.median(cpu[name])
    ratio = "%.1f" % (median / floor) if floor > 0 else "-"
    peer_ratio = "-"
    if peer and peer in cpu and statistics.median(cpu[peer]) > 0:
        peer_ratio = "%.2f" % (median / statistics.median(cpu[peer]))
    print("| %s | %.2f | %s | %s | %.1f | %d |" % (name, median * 1000, ratio, peer_ratio,
                                                statistics.median(rss[name]), libraries[name]))
shutil.rmtree(work)
