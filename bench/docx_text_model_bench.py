#!/usr/bin/python3
"""`kelmo text` and `text --json` of the DOCX files whose body the body-text
reader leaves to the model, for one or more kelmo binaries in the same run.

    bench/docx_text_model_bench.py [--runs N] [--built DIR] [--list FILE] KELMO [KELMO...]

The files are the corpus DOCX packages (MANIFEST.tsv, format docx, not
encrypted) and, with --built, the *.docx files in DIR
(tests/readers/hostile_files.py writes the cost files there). A file is
taken when `text --json` of it with the first KELMO succeeds and opens the
file more than twice (strace counts the opens): the first KELMO must be a
build that opens the file whole again when it reads the model (one from
before the model was read from the package the body-text reader read).
Other files take the body-text reader and are left out. --list writes the
files taken to FILE, or reads them from it when it exists (no strace then).
Each command's CPU time (user + sys of the child) is the least of N runs
(5), the binaries interleaved; the output and status of every binary must be
the first one's.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

CORPUS = os.path.join(os.environ.get("KELMO_SHARED_DIR", "/work/shared"), "corpus")


def cpu_of(argv):
    """(CPU seconds, stdout, exit status) of one run."""
    with tempfile.TemporaryFile() as out:
        child = subprocess.Popen(argv, stdout=out, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        out.seek(0)
        return usage.ru_utime + usage.ru_stime, out.read(), os.waitstatus_to_exitcode(status)


def opens_of(kelmo, path):
    with tempfile.NamedTemporaryFile("r") as trace:
        subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat,open", "-o", trace.name, kelmo, "text", "--json",
                        path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        quoted = '"%s"' % path
        return sum(1 for line in trace if quoted in line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--built")
    parser.add_argument("--list")
    parser.add_argument("kelmo", nargs="+")
    args = parser.parse_args()
    files = []
    with open(os.path.join(CORPUS, "MANIFEST.tsv")) as manifest:
        next(manifest)
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if fields[1] == "docx" and fields[3] == "no":
                files.append(os.path.join(CORPUS, fields[0]))
    if args.built:
        files += sorted(os.path.join(args.built, name) for name in os.listdir(args.built) if name.endswith(".docx"))
    first = args.kelmo[0]
    listed = args.list and os.path.exists(args.list)
    if listed:
        with open(args.list) as listed:
            taken = [line.rstrip("\n") for line in listed if line.strip()]
    else:
        if not shutil.which("strace"):
            sys.exit("strace is needed to tell which files the body-text reader leaves to the model")
        taken = [path for path in files
                 if cpu_of([first, "text", "--json", path])[2] == 0 and opens_of(first, path) > 2]
        if args.list:
            with open(args.list, "w") as listing:
                listing.writelines(path + "\n" for path in taken)
    print("%d files leave their body to the model%s" % (
        len(taken), "" if listed else " (of %d)" % len(files)))
    totals = {(kelmo, option): 0.0 for kelmo in args.kelmo for option in ("", "--json")}
    rows = []
    for path in taken:
        row = [os.path.basename(path)]
        for option in ("", "--json"):
            argv_tail = ["text"] + ([option] if option else []) + [path]
            best = {kelmo: None for kelmo in args.kelmo}
            outputs = {}
            for _ in range(args.runs):
                for kelmo in args.kelmo:
                    took, out, status = cpu_of([kelmo] + argv_tail)
                    outputs.setdefault(kelmo, (out, status))
                    best[kelmo] = took if best[kelmo] is None else min(best[kelmo], took)
            for kelmo in args.kelmo:
                if outputs[kelmo] != outputs[first]:
                    sys.exit("%s: %s gives another output than %s" % (path, kelmo, first))
                totals[(kelmo, option)] += best[kelmo]
                row.append(best[kelmo])
        rows.append(row)
    rows.sort(key=lambda row: -row[1])
    names = " ".join("%12s" % ("bin%d %s" % (i, option or "text")) for option in ("", "--json")
                     for i in range(len(args.kelmo)))
    print("%-44s %s" % ("file (CPU s, least of %d)" % args.runs, names))
    for row in rows[:12]:
        print("%-44s %s" % (row[0][:44], " ".join("%12.3f" % value for value in row[1:])))
    print("%-44s %s" % ("all %d" % len(rows), " ".join("%12.3f" % totals[(kelmo, option)]
                                                      for option in ("", "--json") for kelmo in args.kelmo)))
    for i, kelmo in enumerate(args.kelmo):
        print("bin%d = %s" % (i, kelmo))


if __name__ == "__main__":
    main()
