# kelmo-check
"""Every corpus package re-zipped by us (each entry decompressed and created
again) passes `unzip -t` and zipfile.testzip(), with the original entries."""
import glob
import os
import subprocess

import kelmo_check as kc
import zip_compare

unzip = kc.need_programs("unzip")
corpus, folder = zip_compare.zip_tests("RecreatedPackagesReadBackEntryForEntry")
sources = dict(line.rstrip("\n").split("\t")[:2] for line in open(os.path.join(folder, "rezip.tsv"), encoding="utf-8")
               if "\t" in line)
archives = sorted(glob.glob(os.path.join(folder, "rezip", "*.zip")))
if not archives:
    kc.fail("no re-created packages")
failed = 0
for archive in archives:
    p = subprocess.run([unzip, "-tqq", archive], capture_output=True, text=True)
    # unzip answers 1 for an archive without entries (the corpus has one).
    if p.returncode != 0 and "zipfile is empty" not in p.stdout + p.stderr:
        print("unzip -t fails on %s:" % sources.get(os.path.relpath(archive, folder), archive))
        print(p.stdout + p.stderr)
        failed += 1
print("%d re-created packages pass unzip -t" % (len(archives) - failed))
problems, summary = zip_compare.check_rezip(corpus, folder)
zip_compare.report(problems + ["%d packages fail unzip -t" % failed] * bool(failed), summary)
