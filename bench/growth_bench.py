"""Whole-process benchmark of time per item as files grow, run by hand:

    /usr/bin/python3 bench/growth_bench.py build/release/tools/kelmo/kelmo [FILES...]

FILES picks among comments, tables and sheets (all by default). Builds with
tests/readers/growth_files.py a document of 10,000, 100,000 and 1,000,000
comments, one of tables nested 100, 1,000 and 10,000 deep, and a workbook
of 650, 6,500 and 65,000 sheets, then runs each verb over each size in a
process of its own and prints its wall and CPU time, CPU time per item
(comment, level, sheet) and peak memory. Per item time flat from the
smallest size to the largest says the verb is linear in the count; the last
column is each size's CPU time per item over the smallest's (the smallest
size carries the start-up, so the column falls below 1 as sizes grow). A million comments with ranges
would pass the XML reader's node budget, so the comments reference their
runs without them."""

import os, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "readers"))
import growth_files  # noqa: E402

kelmo = os.path.abspath(sys.argv[1])
wanted = sys.argv[2:] or ["comments", "tables", "sheets"]
tmp = tempfile.mkdtemp(prefix="kelmo-growth-bench-")

DOCX_VERBS = [
    ["text", "F"], ["text", "--json", "F"], ["find", "F", "w7"], ["dump", "F", "tree"], ["dump", "F", "parts"],
    ["dump", "F", "glyphs"], ["dump", "F", "styles"], ["dump", "F", "lists"], ["dump", "F", "shapes"],
    ["convert", "F", "OUT.docx"], ["convert", "--fresh", "F", "OUT.docx"], ["edit", "F", "-o", "OUT.docx"],
]
SHEET_VERBS = [
    ["text", "F"], ["text", "--json", "F"], ["find", "F", "shared"], ["dump", "F", "cells"], ["dump", "F", "parts"],
    ["convert", "F", "OUT.csv"], ["convert", "F", "OUT.xlsx"], ["edit", "F", "-o", "OUT.xlsx"],
]
FILES = {
    "comments": ("comment", [10000, 100000, 1000000],
                 lambda path, n: growth_files.docx_comments(path, n, per_paragraph=10, ranges=False), ".docx",
                 DOCX_VERBS),
    "tables": ("level", [100, 1000, 10000], growth_files.docx_nested_tables, ".docx", DOCX_VERBS),
    "sheets": ("sheet", [650, 6500, 65000], growth_files.xlsx_sheets, ".xlsx", SHEET_VERBS),
}


def run(args):
    """Wall time, CPU time (user and system) and peak resident size (MB)
    of one process, its status and the end of its stderr."""
    start = time.perf_counter()
    with tempfile.TemporaryFile() as err:
        child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        err.seek(0)
        text = err.read().decode(errors="replace").strip()[-200:]
    child.returncode = os.waitstatus_to_exitcode(status)
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, child.returncode, text


try:
    for name in wanted:
        item, sizes, build, extension, verbs = FILES[name]
        paths = []
        for n in sizes:
            path = os.path.join(tmp, "%s-%d%s" % (name, n, extension))
            started = time.perf_counter()
            build(path, n)
            paths.append(path)
            print("built %s: %d %ss, %d bytes in %.1f s" % (os.path.basename(path), n, item, os.path.getsize(path),
                                                           time.perf_counter() - started))
        print("%-28s %9s %8s %8s %14s %8s %7s" % ("verb", item + "s", "wall s", "CPU s", "CPU us/" + item,
                                                  "peak MB", "ratio"))
        for verb in verbs:
            first = None
            for n, path in zip(sizes, paths):
                out = os.path.join(tmp, "out")
                args = [kelmo] + [path if a == "F" else a.replace("OUT", out) for a in verb]
                seconds, cpu, peak, code, err = run(args)
                per = cpu / n * 1e6
                first = per if first is None else first
                shown = " ".join("FILE" if a == "F" else a for a in verb)
                print("%-28s %9d %8.2f %8.2f %14.2f %8.0f %7.2f%s" % (
                    shown, n, seconds, cpu, per, peak, per / first, "" if code == 0 else "  (status %d: %s)"
                    % (code, err)))
                sys.stdout.flush()
                for leftover in (out + ".docx", out + ".xlsx", out + ".csv"):
                    if os.path.exists(leftover):
                        os.remove(leftover)
        for path in paths:
            os.remove(path)
finally:
    shutil.rmtree(tmp, ignore_errors=True)
