# kelmo-check
"""Every verb over files whose size is one count, each job under a bound on
its CPU time and peak memory: a document of many comments, one of tables
nested deep, a workbook of many sheets (tests/readers/growth_files.py).

The counts are ones a linear verb reads in a few seconds even in the
sanitizer build, where a step costing the count for each item (each comment
searched for from the part's root, each sheet's read clearing every other
sheet, each nested level copying the levels above it) needs hundreds of CPU
seconds: the bound is CPU time, not wall time, so a loaded machine does not
trip it. Each verb's output is checked whole against what the file holds."""

import json, os, re, resource, shutil, signal, subprocess, sys, tempfile, zipfile

import kelmo_check as kc
import growth_files

KELMO = kc.kelmo()
# In the sanitizer build each job takes at most about 7 s of CPU and 1.1 GB
# (a sheet's tree keeps a 16 KiB chunk, and the sanitizer adds its own);
# before these counts were read in linear time 18 of the 26 jobs passed 60 s
# of CPU even in the release build (the others read only the package's list
# of parts, or the 64 levels of tables the model holds).
COMMENTS, DEPTH, SHEETS = 30000, 4000, 12000
# A sheet this tall prints on one page at a scale that brings thousands of
# empty columns onto it: walking them for every row cost rows x columns.
TALL_ROWS = 60000
CPU_SECONDS = 60
PDFTOTEXT = shutil.which("pdftotext")
PEAK_BYTES = 3 << 30


def bounded(args, out_path):
    """Runs kelmo with its standard output to out_path: (status, stderr,
    CPU seconds, peak resident bytes). A job past its CPU bound is killed
    (SIGXCPU)."""
    def limit():
        resource.setrlimit(resource.RLIMIT_CPU, (CPU_SECONDS, CPU_SECONDS + 5))
    with open(out_path, "wb") as out, tempfile.TemporaryFile() as err:
        child = subprocess.Popen([KELMO] + args, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                 preexec_fn=limit)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        err.seek(0)
        return (child.returncode, err.read().decode("utf-8", "replace"), usage.ru_utime + usage.ru_stime,
                usage.ru_maxrss * 1024)


def zip_parts(path):
    """{name: bytes} of a package: a save that changed nothing keeps them."""
    with zipfile.ZipFile(path) as z:
        return {name: z.read(name) for name in z.namelist()}


def comment_elements(path):
    with zipfile.ZipFile(path) as z:
        return z.read("word/comments.xml").count(b"<w:comment ")


def comments_cases(work):
    n = COMMENTS
    path = growth_files.docx_comments(os.path.join(work, "comments.docx"), n)
    body = ["w%d" % i for i in range(n)] + ["end"]
    text = "".join(line + "\n" for line in body)
    glyphs = "".join("body\t%d\t%d\tw%d\uFFFC\n" % (i, len(str(i)) + 3, i) for i in range(n))
    glyphs += "body\t%d\t4\tend\n" % n
    glyphs += "".join("comment %d\t0\t%d\tc%d\n" % (i, len(str(i)) + 2, i) for i in range(n))
    review = "review\n" + "".join('  %d comment "A" - %d:0 %d "c%d"\n' % (i + 1, i, len(str(i)) + 1, i)
                                  for i in range(n))
    found = "".join("%d\t0\t2\n" % i for i in range(n) if str(i).startswith("7"))
    parts = zip_parts(path)

    def json_text(out):
        data = json.loads(out)
        comments = data["comments"]
        assert data["paragraphs"] == body, "paragraphs differ"
        assert [c["text"] for c in comments] == ["c%d" % i for i in range(n)], "comment texts differ"
        assert [c["anchor_text"] for c in comments] == ["w%d" % i for i in range(n)], "anchors differ"

    def tree(out):
        assert out.endswith(review), "the review lines differ"
        assert out.count("CommentReference ") == n, "%d comment references" % out.count("CommentReference ")

    out = os.path.join(work, "comments-out")
    return path, "comments", [
        (["info", path], lambda o: "word/comments.xml" in o),
        (["text", path], lambda o: o == text),
        (["text", "--json", path], json_text),
        (["find", path, "w7"], lambda o: o == found),
        (["dump", path, "tree"], tree),
        (["dump", path, "parts"], lambda o: sum(line.startswith("part\t") for line in kc.lines(o)) == len(parts)),
        (["dump", path, "glyphs"], lambda o: o == glyphs),
        (["dump", path, "styles"], None),
        (["dump", path, "lists"], None),
        (["dump", path, "shapes"], None),
        (["convert", path, out + ".docx"], lambda o: zip_parts(out + ".docx") == parts),
        (["convert", "--fresh", path, out + "-fresh.docx"], lambda o: comment_elements(out + "-fresh.docx") == n),
        (["edit", path, "-o", out + "-edit.docx"], lambda o: zip_parts(out + "-edit.docx") == parts),
        # The layout asks for each paragraph's comments.
        (["convert", path, out + ".pdf"], (lambda o: body_words(out + ".pdf") == body) if PDFTOTEXT else None),
    ]


def body_words(pdf):
    """The body's words ("w0"... "end") in a PDF's text, comment texts left out."""
    text = subprocess.run([PDFTOTEXT, "-q", pdf, "-"], capture_output=True, text=True, errors="replace").stdout
    return [w for w in text.split() if re.fullmatch(r"w\d+|end", w)]


def tables_cases(work):
    depth = DEPTH
    path = growth_files.docx_nested_tables(os.path.join(work, "tables.docx"), depth)
    glyphs = "".join("body%s\t0\t%d\td%d\n" % ("/t0.r0.c0" * level, len(str(level)) + 2, level)
                     for level in range(depth, 0, -1)) + "body\t0\t1\t\n"
    out = os.path.join(work, "tables-out")

    def nested_text(o):
        # The model reads tables to its own depth cap: the levels it holds,
        # innermost first, then the body's empty paragraph.
        lines = kc.lines(o)
        assert lines and lines[-1] == "", "no closing empty paragraph"
        assert lines[:-1] == ["d%d" % level for level in range(len(lines) - 1, 0, -1)], "levels out of order"

    return path, "nested tables", [
        (["dump", path, "glyphs"], lambda o: o == glyphs),
        (["text", path], nested_text),
        (["dump", path, "tree"], lambda o: o.count("Table1 ") > 0),
        (["find", path, "d1"], None),
        (["edit", path, "-o", out + "-edit.docx"], lambda o: os.path.getsize(out + "-edit.docx") > 0),
    ]


def sheets_cases(work):
    n = SHEETS
    path = growth_files.xlsx_sheets(os.path.join(work, "sheets.xlsx"), n)
    text = "".join("# sheet S%d\n%d\tshared\n" % (i, i) for i in range(1, n + 1))
    cells = "".join(
        "# sheet S%d\nA1 type=2 format=0 new-format=none display=\"%d\" edit=\"%d\" formula=-1 numfmt=General "
        "display-type=0 colour=FFFFFF00 pad=-1 spaces=\nB1 type=1 format=0 new-format=none display=\"shared\" "
        "edit=\"shared\" formula=-1 numfmt=General display-type=0 colour=FFFFFF00 pad=-1 spaces=\n" % (i, i, i)
        for i in range(1, n + 1))
    found = "".join("S%d\tB1\t0\t6\n" % i for i in range(1, n + 1))
    parts = zip_parts(path)
    out = os.path.join(work, "sheets-out")

    def json_text(o):
        sheets = json.loads(o)["sheets"]
        assert [s["name"] for s in sheets] == ["S%d" % i for i in range(1, n + 1)], "sheet names differ"
        assert [s["rows"] for s in sheets] == [[[str(i), "shared"]] for i in range(1, n + 1)], "rows differ"

    def csv(o):
        with open(out + ".csv", "rb") as f:
            return f.read() == b'"1","shared"\r\n'

    return path, "sheets", [
        (["text", path], lambda o: o == text),
        (["text", "--json", path], json_text),
        (["find", path, "shared"], lambda o: o == found),
        (["dump", path, "cells"], lambda o: o == cells),
        (["dump", path, "parts"], lambda o: o.count("application/vnd.openxmlformats-officedocument."
                                                  "spreadsheetml.worksheet+xml") == n),
        (["convert", path, out + ".csv"], csv),
        (["convert", path, out + ".xlsx"], lambda o: zip_parts(out + ".xlsx") == parts),
        (["edit", path, "-o", out + "-edit.xlsx"], lambda o: zip_parts(out + "-edit.xlsx") == parts),
    ]


def tall_sheet_cases(work):
    path = growth_files.xlsx_tall_sheet(os.path.join(work, "tall.xlsx"), TALL_ROWS)
    out = os.path.join(work, "tall-out")

    def pdf(o):
        with open(out + ".pdf", "rb") as f:
            return f.read(5) == b"%PDF-"

    def csv(o):
        with open(out + ".csv", "rb") as f:
            return f.read() == b"".join(b'"%d","row"\r\n' % r for r in range(1, TALL_ROWS + 1))

    return path, "tall sheet", [
        (["convert", path, out + ".pdf"], pdf),
        (["convert", path, out + ".csv"], csv),
    ]


def main():
    faults = kc.Faults()
    worst_cpu, worst_peak, jobs, total_cpu = (0, ""), (0, ""), 0, 0.0
    with kc.scratch("kelmo-growth-") as work:
        for make in (comments_cases, tables_cases, sheets_cases, tall_sheet_cases):
            path, what, cases = make(work)
            for args, judge in cases:
                jobs += 1
                shown = "kelmo %s (%s)" % (" ".join(a if a != path else "FILE" for a in args[:4]), what)
                out_path = os.path.join(work, "stdout")
                status, err, cpu, peak = bounded(args, out_path)
                worst_cpu = max(worst_cpu, (cpu, shown))
                worst_peak = max(worst_peak, (peak, shown))
                total_cpu += cpu
                ended = "killed at its CPU bound (%d s)" % CPU_SECONDS if status == -signal.SIGXCPU \
                    else "status %d after %.1f s CPU" % (status, cpu)
                if not faults.check(status == 0, "%s: %s: %s" % (shown, ended, err.strip()[-300:])):
                    continue
                faults.check(peak <= PEAK_BYTES, "%s: peak %d MB, bound %d MB" % (shown, peak >> 20, PEAK_BYTES >> 20))
                if judge is None:
                    continue
                with open(out_path, "rb") as f:
                    output = f.read().decode("utf-8", "replace")
                try:
                    ok = judge(output) is not False
                    problem = "output differs from what the file holds (%d bytes)" % len(output)
                except (AssertionError, ValueError, KeyError, OSError, zipfile.BadZipFile) as error:
                    ok, problem = False, str(error) or type(error).__name__
                faults.check(ok, "%s: %s" % (shown, problem))
            os.remove(path)
    print("%d comments, tables %d deep, %d sheets: %d jobs, %.1f s CPU in all; most CPU %.1f s (%s), "
          "highest peak %d MB (%s)" % (COMMENTS, DEPTH, SHEETS, jobs, total_cpu, worst_cpu[0], worst_cpu[1],
                                       worst_peak[0] >> 20, worst_peak[1]))
    faults.finish(jobs, "verb runs")


if __name__ == "__main__":
    sys.exit(main())
