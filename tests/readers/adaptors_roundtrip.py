# kelmo-check
"""Every plain corpus DOCX, XLSX and PPTX through the app's reader entry
points (documentFromFile) and writer (dataFromDocument), in one process of
kelmo_adaptor_roundtrip: each file that kelmo itself reads must open, and
the saved bytes must give the same `kelmo text --json` as the file itself
(the sheets' cells for XLSX), compared as JSON values. Files kelmo refuses
(broken, fuzzed) must be refused with a code, on opening or on saving,
never a crash. Prints
opened/total per format and every failure's file and reason."""

import kelmo_check as kc
import json
import os
import subprocess

kelmo = kc.kelmo()
corpus = kc.corpus()
tool = kc.test_program("kelmo_adaptor_roundtrip")
out_dir = kc.scratch_dir("kelmo-adaptors-")

formats = ("docx", "xlsx", "pptx")
rows = [(r["format"], kc.file_path(corpus, r)) for r in kc.rows(corpus)
        if r["format"] in formats and r["encrypted"] == "no"]

jobs = "".join("%s\t%s\n" % (fmt, path) for fmt, path in rows)
p = subprocess.run([tool, out_dir], input=jobs.encode(), capture_output=True, timeout=1800)
if p.returncode != 0 or b"Sanitizer" in p.stderr:
    kc.fail("kelmo_adaptor_roundtrip ended with status %d: %s" % (p.returncode, p.stderr.decode(errors="replace")[-2000:]))
answers = {}
for line in kc.lines(p.stdout):
    path, state, detail = line.split("\t")
    answers[path] = (state, detail)

# kelmo's own reading of each source and of each saved copy, in one batch.
text_jobs = [["text", path, "--json"] for _, path in rows]
saved = [(fmt, path, answers[path][1]) for fmt, path in rows if answers.get(path, ("",))[0] == "opened"]
text_jobs += [["text", copy, "--json"] for _, _, copy in saved]
results = kc.batch(kelmo, text_jobs)
source_text = {path: results[i] for i, (_, path) in enumerate(rows)}
copy_text = {path: results[len(rows) + i] for i, (_, path, _) in enumerate(saved)}


def view(fmt, result):
    value = json.loads(result.stdout)
    return value.get("sheets") if fmt == "xlsx" else value


check = kc.Faults()
opened = {f: 0 for f in formats}
readable = {f: 0 for f in formats}
total = {f: 0 for f in formats}
for fmt, path in rows:
    total[fmt] += 1
    name = os.path.relpath(path, corpus)
    state, detail = answers.get(path, ("missing", "no answer"))
    source = source_text[path]
    if source.returncode != 0:
        # A file kelmo refuses must be refused here too, with a code.
        if state == "opened":
            check.bad("%s: kelmo refuses it (%s) but the adaptor opened it"
                      % (name, source.stderr.decode(errors="replace").strip()))
        elif state not in ("unopened", "unsaved") or detail == "0":
            check.bad("%s: refused without a code (%s %s)" % (name, state, detail))
        continue
    readable[fmt] += 1
    if state != "opened":
        check.bad("%s: does not open through the adaptor (%s, code %s)" % (name, state, detail))
        continue
    opened[fmt] += 1
    again = copy_text[path]
    if again.returncode != 0:
        check.bad("%s: the saved copy does not reopen: %s" % (name, again.stderr.decode(errors="replace").strip()))
        continue
    if view(fmt, again) != view(fmt, source):
        check.bad("%s: the saved copy reads differently" % name)

for fmt in formats:
    print("%s: %d of %d readable files opened and saved (%d files, %d refused by kelmo too)"
          % (fmt, opened[fmt], readable[fmt], total[fmt], total[fmt] - readable[fmt]))
check.finish(sum(total.values()), "corpus files")
