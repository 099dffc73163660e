# kelmo-check
"""kelmo xml PACKAGE PART writes the same tree as kelmo xml on that part taken
out of the package by Python's zipfile."""
import os
import zipfile

import kelmo_check as kc

package = os.path.join(kc.corpus("generated/gen-docx-pydocx-sections.docx"), "generated",
                       "gen-docx-pydocx-sections.docx")
work = kc.scratch_dir()
faults = kc.Faults()
parts = ["word/document.xml", "[Content_Types].xml", "word/styles.xml"]
for part in parts:
    alone = os.path.join(work, "part.xml")
    with open(alone, "wb") as f:
        f.write(zipfile.ZipFile(package).read(part))
    a = kc.run_kelmo("xml", alone)
    b = kc.run_kelmo("xml", package, part)
    if a.returncode or b.returncode:
        faults.bad("%s: kelmo xml ended with status %d and %d" % (part, a.returncode, b.returncode))
    elif a.stdout != b.stdout:
        faults.bad("%s differs" % part)
    elif not b.stdout:
        faults.bad("%s empty" % part)
faults.check(kc.run_kelmo("xml", package, "no/such/part.xml").returncode != 0, "a missing part succeeded")
faults.finish(len(parts) + 1, "parts")
