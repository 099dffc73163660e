# kelmo-check
"""kelmo edit --new docx: each tests/Document/edit/NAME.ops (one operation a
line, "#" lines are comments) applied in order through the edit pipeline
must print NAME.tree with --dump tree (and NAME.lists with --dump lists,
where present); a refused operation stops the run with status 1 and its
number. KELMO_UPDATE_GOLDEN=1 writes the golden files instead."""
import difflib
import glob
import os

import growth_files
import kelmo_check as kc

folder = os.path.join(kc.source_dir(), "Document", "edit")
update = os.environ.get("KELMO_UPDATE_GOLDEN") == "1"
# Revision and comment times are this fixed moment.
os.environ["SOURCE_DATE_EPOCH"] = "1700000000"
work = kc.scratch_dir()
out = os.path.join(work, "out.docx")

runs = []  # (golden file, edit arguments)
for ops in sorted(glob.glob(os.path.join(folder, "*.ops"))):
    args = []
    with open(ops, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line and not line.startswith("#"):
                args += ["-e", line]
    name = ops[:-len(".ops")]
    runs.append((name + ".tree", ["edit", "--new", "docx"] + args + ["--dump", "tree"]))
    if os.path.exists(name + ".lists"):
        runs.append((name + ".lists", ["edit", "--new", "docx"] + args + ["--dump", "lists"]))
faults = kc.Faults()
for (golden, _), result in zip(runs, kc.batch(kc.kelmo(), [args for _, args in runs])):
    label = os.path.basename(golden)
    if result.returncode != 0:
        faults.bad("%s: %s" % (label, result.stderr.decode("utf-8", "replace").strip()))
    elif update:
        with open(golden, "wb") as f:
            f.write(result.stdout)
    else:
        with open(golden, "rb") as f:
            want = f.read()
        if result.stdout != want:
            faults.bad("%s differs" % label)
            print("\n".join(list(difflib.unified_diff(kc.lines(want), kc.lines(result.stdout), golden, "kelmo",
                                                      lineterm=""))[:20]))

new = ["edit", "--new", "docx"]
cases = [
    # A refused operation: status 1, its number, nothing printed.
    (1, new + ["-e", 'insert 0:0 "ab"', "-e", "delete 0:5 1", "--dump", "tree"], "operation 2"),
    (1, new + ["-e", "undo"]),
    (1, new + ["-e", 'insert 0:0 "x', "--dump", "tree"]),
    (1, new + ["-e", 'insert 0:0 "x"', "-e", "delete 0:5 1", "-o", out]),
    (2, new + ["--dump", "bogus"]),
]
# Values that are no numbers, and places with nothing to break or delete.
for op in ("format 0:0 1 size=nan", "format 0:0 1 size=inf", "paragraph 0:0 1 left=-inf", "paragraph 0:0 1 line=nan",
           "paragraph 0:0 1 after=1e999", "tab-add 0:0 nan", "section-break-delete 0:2", "bookmark 0:0 99 far"):
    cases.append((1, new + ["-e", 'insert 0:0 "ab"', "-e", op, "--dump", "tree"]))
failed, results = kc.expect_statuses(cases, one_line=())
faults.count += failed
faults.check(results[0].stdout == b"", "a refused run printed the tree")
faults.check(not os.path.exists(out), "a refused run wrote OUT")
# With -o the new document is saved as a package that reads back.
saved = kc.run_kelmo("edit", "--new", "docx", "-e", 'insert 0:0 "x"', "-o", out)
faults.check(saved.returncode == 0, "-o does not save")
faults.check(kc.run_kelmo("text", out).stdout.rstrip(b"\n") == b"x", "the saved document does not read back")
# Tables count in document order, a nested one after its parent: the
# walk that finds table N stops there, and a refusal still counts them all.
nested = growth_files.docx_nested_tables(os.path.join(work, "nested.docx"), 3)
shaded = kc.run_kelmo("edit", nested, "-e", "shade 1 0 0 FF8000", "-e", "shade 2 0 0 00FF00", "--dump", "tree")
cells = [line.split(" shading=")[1].split(" ")[0] for line in kc.lines(shaded.stdout) if "TableCell1 " in line]
faults.check(cells == ["-", "auto/FF8000FF/0", "auto/00FF00FF/0"], "shade 1 and 2 of nested tables: %s" % cells)
past = kc.run_kelmo("edit", nested, "-e", "shade 3 0 0 FF8000", "--dump", "tree")
faults.check(past.returncode == 1 and b"there is no table 3 (3 tables)" in past.stderr,
             "table 3 of three: %s" % past.stderr[-120:])
faults.finish(len(runs) + len(cases) + 6, "runs")
