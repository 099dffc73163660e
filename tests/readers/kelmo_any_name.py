# kelmo-check
"""kelmo's verbs over one file of every kind under many names.

Each corpus file is copied under its own extension, every other kind's and
none; info, text, find, dump FILE parts, convert and edit (no operation) run
over each copy in one kelmo batch. A verb must give every copy of one file
the same status, the same output and the same one-line reason (the file's
name aside), and the statuses below, so that a verb refusing everything
would not pass."""

import os, shutil, stat, sys, tempfile

import kelmo_check as kc

KELMO, CORPUS = kc.kelmo(), kc.corpus()

# name, corpus file (or a maker), password, and the status each verb must give:
# info, text, find, dump parts, convert (to CSV), convert (to DOCX), edit.
FILES = [
    ("docx", "generated/gen-docx-pydocx-sections.docx", None, [0, 0, 0, 0, 1, 0, 0]),
    ("xlsx", "generated/gen-xlsx-formulas.xlsx", None, [0, 0, 0, 0, 0, 1, 0]),
    ("pptx", "generated/gen-pptx-lo-shapes.pptx", None, [0, 0, 0, 0, 1, 1, 0]),
    ("csv", "generated/gen-csv-rfc4180.csv", None, [1, 0, 0, 1, 0, 1, 0]),
    ("protected", "generated/gen-enc-standard-lo.docx", "secret", [0, 0, 0, 0, 1, 0, 0]),
    # A DOC file opens into the word-processing model, an XLS workbook into
    # the spreadsheet model and a PPT deck into the presentation model, each
    # saved back through its records.
    ("doc", "generated/gen-docx-lo.doc", None, [0, 0, 0, 1, 1, 0, 0]),
    ("xls", "generated/gen-xls-xlwt.xls", None, [0, 0, 0, 1, 0, 1, 0]),
    ("ppt", "generated/gen-pptx-lo.ppt", None, [0, 0, 0, 1, 1, 1, 0]),
    ("empty", "", None, [1] * 7),
    ("directory", "", None, [1] * 7),
    ("pipe", "", None, [1] * 7),
]
EXTENSIONS = ["docx", "xlsx", "pptx", "csv", "doc", "xls", "ppt", ""]
VERBS = ["info", "text", "find", "dump parts", "convert csv", "convert docx", "edit"]


def jobs_for(path, password, out):
    pw = ["--password-file", password] if password else []
    return [
        ["info", path],
        ["text"] + pw + [path],
        ["find"] + pw + [path, "Data"],
        ["dump"] + pw + [path, "parts"],
        ["convert"] + pw + [path, out + ".csv"],
        ["convert"] + pw + [path, out + ".docx"],
        ["edit"] + pw + [path, "-o", out + "-edited"],
    ]


def main():
    failures = []
    work = tempfile.mkdtemp(prefix="kelmo-any-name-")
    try:
        pw_file = kc.password_file(work, "secret")
        jobs, where = [], []
        for name, source, password, _ in FILES:
            if source and not os.path.isfile(os.path.join(CORPUS, source)):
                failures.append("%s: %s is missing from the corpus" % (name, source))
                continue
            for extension in EXTENSIONS:
                base = "%s-copy%s" % (name, "." + extension if extension else "")
                path = os.path.join(work, base)
                if name == "empty":
                    open(path, "wb").close()
                elif name == "directory":
                    os.mkdir(path)
                elif name == "pipe":
                    os.mkfifo(path, 0o600)
                else:
                    shutil.copyfile(os.path.join(CORPUS, source), path)
                out = os.path.join(work, "out-%s-%s" % (name, extension or "none"))
                for verb, job in zip(VERBS, jobs_for(path, pw_file if password else None, out)):
                    jobs.append(job)
                    where.append((name, base, verb, path, out))
        results = kc.batch(KELMO, jobs)

        seen = {}
        for (name, base, verb, path, out), result in zip(where, results):
            err = result.stderr.decode("utf-8", "replace")
            # The file's and the output's names aside.
            shown_err = err.replace(path, "FILE").replace(out, "OUT").replace(base, "FILE")
            shown_out = result.stdout.replace(path.encode(), b"FILE").replace(base.encode(), b"FILE")
            if result.returncode != 0 and (err.count("\n") != 1 or not err.strip()):
                failures.append("%s %s: status %d without one line on stderr: %r" % (verb, base, result.returncode, err))
            key = (name, verb)
            answer = (result.returncode, shown_err.strip(), shown_out if verb in ("text", "find", "dump parts") else b"")
            if key not in seen:
                seen[key] = (base, answer)
                want = dict(zip(VERBS, [f[3] for f in FILES if f[0] == name][0]))[verb]
                if result.returncode != want:
                    failures.append("%s %s: status %d, expected %d (%s)" % (verb, base, result.returncode, want,
                                                                       shown_err.strip()))
            elif seen[key][1] != answer:
                first, other = seen[key]
                failures.append("%s: %s gives status %d %r, %s gives status %d %r%s" % (
                    verb, first, other[0], other[1], base, answer[0], answer[1],
                    " (output differs)" if other[2] != answer[2] else ""))
        checked = len(seen)
    finally:
        for root, dirs, files in os.walk(work):
            for d in dirs:
                os.chmod(os.path.join(root, d), stat.S_IRWXU)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures[:60]:
        print("FAIL:", failure)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("%d files x %d verbs, each under %d names: the same answer" % (len(FILES), len(VERBS), len(EXTENSIONS)))
    kc.compared(checked, "verb and file answers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
