"""The second producer of dml_elements_libreoffice.sh: LibreOffice's saves
of corpus files with drawings, read by kelmo's typed dump and by lxml."""

import io
import os
import zipfile

import kelmo_check as kc
import libreoffice
import dml_elements_lxml as dml

# Files per format: enough producers' drawings to cover every kind of
# element, few enough for one soffice run each within the check's time.
PER_FORMAT = 8


def with_drawings(path):
    try:
        archive = zipfile.ZipFile(path)
        return any(name.endswith(".xml") and b"spPr" in archive.read(name) for name in archive.namelist())
    except (zipfile.BadZipFile, OSError, KeyError, ValueError):
        return False


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    scratch = kc.scratch_dir()
    faults = kc.Faults(limit=40)
    outputs = []
    for fmt in ("pptx", "xlsx", "docx"):
        chosen = [kc.file_path(corpus, r) for r in kc.rows(corpus)
                  if r["format"] == fmt and r["encrypted"] != "yes" and "fuzz" not in r["notes"]
                  and with_drawings(kc.file_path(corpus, r))][:PER_FORMAT]
        if not chosen:
            continue
        converted = libreoffice.convert(chosen, fmt, os.path.join(scratch, fmt), missing_ok=True)
        outputs += [path for path in converted.values() if os.path.exists(path)]
    jobs = [["dump", path, "dml"] for path in outputs]
    compared = 0
    rewritten = []
    for path, run in zip(outputs, kc.batch(kelmo, jobs)):
        if not faults.check(run.returncode == 0, "%s: kelmo refuses LibreOffice's save" % path):
            continue
        data = open(path, "rb").read()
        ours = dml.parse_dump(run.stdout.decode("utf-8", "replace"))
        theirs, refused = dml.lxml_parts(data)
        for part in sorted(set(ours) | set(theirs)):
            if part in refused:
                continue
            compared += max(len(ours.get(part, [])), len(theirs.get(part, [])))
            faults.check(ours.get(part) == theirs.get(part), "%s %s: kelmo and lxml differ" % (path, part))
        other, changed = dml.reprefixed(data)
        if changed:
            target = path + ".prefixed" + os.path.splitext(path)[1]
            with open(target, "wb") as f:
                f.write(other)
            rewritten.append((path, target, ours))
    jobs = []
    for path, target, _ in rewritten:
        jobs += [["dump", target, "dml"], ["dump", path, "shapes"], ["dump", target, "shapes"]]
    results = iter(kc.batch(kelmo, jobs))
    for path, target, ours in rewritten:
        again, shapes, other_shapes = next(results), next(results), next(results)
        mine = dml.parse_dump(again.stdout.decode("utf-8", "replace"))
        for part in sorted(set(ours) | set(mine)):
            faults.check([dml.without_prefixes(l) for l in ours.get(part, [])]
                         == [dml.without_prefixes(l) for l in mine.get(part, [])],
                         "%s %s: the dump changes under other prefixes" % (path, part))
        faults.check(shapes.stdout == other_shapes.stdout, "%s: dump shapes changes under other prefixes" % path)
    print("%d LibreOffice saves read, %d rewritten under other prefixes" % (len(outputs), len(rewritten)))
    faults.finish(compared, "elements")


main()
