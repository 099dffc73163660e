"""LibreOffice reads what the page view's edit scripts saved: the twenty
seeded scripts on each of ten corpus DOCX files (tests/readers/
edit_scripts.py) are converted to PDF by one soffice, each must be
written, and pdftotext of it must hold every paragraph a script formatted,
white space aside.

Usage: edit_scripts_libreoffice.py (run by edit_scripts_libreoffice.sh)
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import edit_scripts  # noqa: E402
import kelmo_check as k  # noqa: E402
import libreoffice  # noqa: E402


def squeeze(text):
    return re.sub(r"\s+", "", text.replace("\u00ad", ""))


out = k.scratch_dir("kelmo-edit-scripts-lo-")
records = [r for r in edit_scripts.run(out) if "error" not in r]
try:
    pdfs = libreoffice.convert([r["out"] for r in records], "pdf", os.path.join(out, "pdf"), timeout=1200)
except libreoffice.PeerFailure as error:
    k.fail("LibreOffice failed: %s" % error)
faults = []
for record in records:
    where = "%s seed %d" % (os.path.basename(record["file"]), record["seed"])
    pdf = pdfs.get(os.path.abspath(record["out"]))
    if not pdf:
        faults.append("%s: LibreOffice wrote no PDF" % where)
        continue
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True).stdout
    flat = squeeze(text)
    for item in record["runs"] + record["paras"]:
        if squeeze(item["text"]) not in flat:
            faults.append("%s: the PDF lacks %r (steps %s)" % (where, item["text"][:40], record["steps"]))
            break
for fault in faults[:40]:
    print(fault)
k.compared(len(records), "saved scripts", len(faults))
