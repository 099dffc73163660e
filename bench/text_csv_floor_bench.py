"""`kelmo text` of two 560-page DOCs against antiword (and catdoc), and
`kelmo convert` of a 200k-cell XLS to CSV against xls2csv, CPU (user +
system) and peak resident size of each process (a median of 7 runs),
medians of RUNS paired runs
(run by hand: bench/text_csv_floor_bench.py KELMO [RUNS=21] [WORK]).

Inputs, made once in WORK (kept there, so before/after builds read the
same bytes): 560 x 5 paragraphs of twelve words (page_convert_bench.py's
text) saved as DOCX by python-docx and as DOC by kelmo; the 560-page
document of document_layout_cost_bench.py (a heading every ten pages, a
three-by-four table every five, a small picture every twenty) saved the
same way; 20,000 x 10 cells (integers, 6- and 15-figure decimals, words)
saved as XLS by LibreOffice. The outputs are checked to agree: each DOC's
words against antiword's (its cell bars and picture marks left out), the CSV's cells against
xlrd's values."""

import csv
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PEAK_RUNS = 7
WORDS = "alpha beta gamma delta river stone window garden letter number paper market".split()


def make_doc(kelmo, work):
    doc = os.path.join(work, "long560.doc")
    if os.path.exists(doc):
        return doc
    import docx
    d = docx.Document()
    for i in range(560 * 5):
        d.add_paragraph(" ".join(WORDS[(i * 7 + k * 5) % 12] for k in range(110)))
    src = os.path.join(work, "long560.docx")
    d.save(src)
    subprocess.run([kelmo, "convert", src, doc], check=True, stdout=subprocess.DEVNULL)
    return doc


def make_mixed_doc(kelmo, work):
    doc = os.path.join(work, "mixed560.doc")
    if os.path.exists(doc):
        return doc
    sys.path.insert(0, HERE)
    import document_layout_cost_bench as layout
    png = os.path.join(work, "picture.png")
    layout.picture(png)
    src = os.path.join(work, "mixed560.docx")
    layout.generate(src, 560, png)
    subprocess.run([kelmo, "convert", src, doc], check=True, stdout=subprocess.DEVNULL)
    return doc


def make_xls(work):
    xls = os.path.join(work, "cells.xls")
    if os.path.exists(xls):
        return xls
    src = os.path.join(work, "cells.csv")
    with open(src, "w", newline="") as f:
        w = csv.writer(f)
        for r in range(20000):
            w.writerow([r, r * 3 + 7, "%.6g" % (r / 7.0 + 0.5), "%.15g" % (r * 1.000000123456789 / 3.0),
                        WORDS[r % 12], WORDS[(r * 5) % 12] + " " + WORDS[(r * 7) % 12], -r, "%.6g" % (r * 0.01),
                        "%.15g" % (r / 9.0), WORDS[(r * 3) % 12]])
    profile = "file://" + os.path.join(work, "lo-profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                    "xls:MS Excel 97", "--outdir", work, src], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return xls


def run(command):
    """CPU seconds of one process (its own rusage)."""
    with open(os.devnull, "wb") as sink:
        p = subprocess.Popen(command, stdout=sink, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        raise SystemExit("failed: " + " ".join(command))
    return usage.ru_utime + usage.ru_stime


def peak(command):
    """Peak resident MiB of one process, as /usr/bin/time reports it (this
    interpreter's own size would count in a child it forks directly)."""
    report = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if report.returncode != 0:
        raise SystemExit("failed: " + " ".join(command))
    return int(report.stderr.strip().splitlines()[-1]) / 1024.0


def measure(name, commands, runs):
    cpus = {label: [] for label, _ in commands}
    for _ in range(runs):
        for label, command in commands:
            cpus[label].append(run(command))
    first = None
    for label, command in commands:
        # The peak varies by a few hundred KiB from run to run: a median.
        cpu, mem = statistics.median(cpus[label]), statistics.median(peak(command) for _ in range(PEAK_RUNS))
        if first is None:
            first = (cpu, mem)
            print("%-28s %-10s %8.1f ms %7.1f MiB" % (name, label, cpu * 1000, mem))
        else:
            print("%-28s %-10s %8.1f ms %7.1f MiB   kelmo/peer CPU %.2fx, memory %.2fx"
                  % (name, label, cpu * 1000, mem, first[0] / cpu, first[1] / mem))


def check_text(kelmo, doc, work):
    ours = subprocess.run([kelmo, "text", doc], capture_output=True, check=True).stdout.decode().split()
    theirs = subprocess.run(["antiword", "-w", "0", doc], capture_output=True, check=True).stdout.decode()
    theirs = [word for word in theirs.replace("|", " ").split() if word != "[pic]"]
    if ours != theirs:
        raise SystemExit("text differs from antiword's (%d against %d words)" % (len(ours), len(theirs)))


def check_csv(kelmo, xls, work):
    import xlrd
    out = os.path.join(work, "ours.csv")
    subprocess.run([kelmo, "convert", xls, out], check=True, stdout=subprocess.DEVNULL)
    sheet = xlrd.open_workbook(xls).sheet_by_index(0)
    with open(out, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    if len(rows) != sheet.nrows:
        raise SystemExit("CSV has %d rows, xlrd %d" % (len(rows), sheet.nrows))
    for r, row in enumerate(rows):
        for c, field in enumerate(row):
            value = sheet.cell_value(r, c)
            if isinstance(value, float):
                if abs(float(field) - value) > 1e-9 * max(1.0, abs(value)):
                    raise SystemExit("cell %d,%d: %s against xlrd's %r" % (r, c, field, value))
            elif field != value:
                raise SystemExit("cell %d,%d: %s against xlrd's %r" % (r, c, field, value))


def main():
    kelmo = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    work = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="kelmo-floor-bench-"))
    os.makedirs(work, exist_ok=True)
    doc, mixed, xls = make_doc(kelmo, work), make_mixed_doc(kelmo, work), make_xls(work)
    check_text(kelmo, doc, work)
    check_text(kelmo, mixed, work)
    check_csv(kelmo, xls, work)
    for name, path in (("text of the 560-page DOC", doc), ("headings, tables, pictures", mixed)):
        measure(name, [("kelmo", [kelmo, "text", path]),
                       ("antiword", ["antiword", "-w", "0", "-m", "UTF-8.txt", path]),
                       ("catdoc", ["catdoc", "-d", "utf-8", path])], runs)
    out = os.path.join(work, "bench.csv")
    measure("200k-cell XLS to CSV", [("kelmo", [kelmo, "convert", xls, out]),
                                     ("xls2csv", ["xls2csv", "-d", "utf-8", xls])], runs)
    print("inputs in", work)


if __name__ == "__main__":
    main()
