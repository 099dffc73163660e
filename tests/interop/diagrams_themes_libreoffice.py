"""The second producer of diagrams_themes_libreoffice.sh: LibreOffice's saves
of the corpus decks with diagrams and of some packages with themes, read by
kelmo's dump and by lxml alike."""

import os
import zipfile

import kelmo_check as kc
import libreoffice
import diagrams_themes_lxml as outlines

# Packages with themes per format besides the decks with diagrams: a few
# producers each, within one soffice run's time.
PER_FORMAT = 6


def holds(path, word):
    try:
        return any(word in name for name in zipfile.ZipFile(path).namelist())
    except (zipfile.BadZipFile, OSError):
        return False


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    scratch = kc.scratch_dir()
    faults = kc.Faults(limit=40)
    outputs = []
    for fmt in ("pptx", "xlsx", "docx"):
        rows = [r for r in kc.rows(corpus) if r["format"] == fmt and r["encrypted"] != "yes"
                and "fuzz" not in r["notes"]]
        chosen = [kc.file_path(corpus, r) for r in rows if holds(kc.file_path(corpus, r), "diagrams/")]
        chosen += [kc.file_path(corpus, r) for r in rows
                   if holds(kc.file_path(corpus, r), "theme/") and kc.file_path(corpus, r) not in chosen][:PER_FORMAT]
        if not chosen:
            continue
        converted = libreoffice.convert(chosen, fmt, os.path.join(scratch, fmt), missing_ok=True)
        outputs += [path for path in converted.values() if os.path.exists(path)]
    jobs = []
    for path in outputs:
        jobs += [["dump", path, "dml"], ["dump", path, "shapes"]]
    results = iter(kc.batch(kelmo, jobs))
    tally = {}
    for path in outputs:
        dml, shapes = next(results), next(results)
        if not faults.check(dml.returncode == 0, "%s: kelmo refuses LibreOffice's save" % path):
            continue
        outlines.compare(path, open(path, "rb").read(), dml.stdout.decode("utf-8", "replace"),
                         shapes.stdout.decode("utf-8", "replace") if shapes.returncode == 0 else "", faults, tally)
    print("%d LibreOffice saves read" % len(outputs))
    outlines.report(tally)
    faults.finish(sum(total for kind, (_, total) in tally.items() if kind != "shapes"), "parts and diagrams")


main()
