"""LibreOffice reads what the page view's edit scripts saved: the twenty
seeded scripts on each of ten corpus DOCX files (tests/readers/
edit_scripts.py) are converted to PDF by one soffice, each must be
written, and pdftotext -raw (content order) of it must hold every word (four letters or more,
case aside) of each paragraph a script formatted that LibreOffice prints
of the source too; and every paragraph a script pasted, into the same
document or into a second one (converted too), must be printed whole.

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


def words(text):
    return re.findall(r"\w{4,}", text.replace("\u00ad", "").casefold())


def flat(text):
    """The printed text without white space: narrow columns break words."""
    return re.sub(r"[\s\u00ad-]+", "", text).casefold()


out = k.scratch_dir("kelmo-edit-scripts-lo-")
runs = edit_scripts.run(out)
# A program run that failed is a fault; the seeds it printed are checked.
errors = [r for r in runs if "error" in r]
records = [r for r in runs if "error" not in r]
try:
    pdfs = libreoffice.convert([r["out"] for r in records] + [r["second"]["out"] for r in records if r["second"]],
                               "pdf", os.path.join(out, "pdf"), timeout=1800)
except libreoffice.PeerFailure as error:
    k.fail("LibreOffice failed: %s" % error)
# Words LibreOffice does not print of the source itself (content controls
# it shows differently, line breaks it joins) are not ours to match.
sources = sorted({r["file"] for r in records})
try:
    source_pdfs = libreoffice.convert(sources, "pdf", os.path.join(out, "source"), timeout=600)
except libreoffice.PeerFailure as error:
    k.fail("LibreOffice failed on a source: %s" % error)
in_source = {}
for source in sources:
    pdf = source_pdfs.get(os.path.abspath(source))
    shown = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True).stdout if pdf else ""
    in_source[source] = flat(shown)
faults = []

def printed_text(path):
    pdf = pdfs.get(os.path.abspath(path))
    if not pdf:
        return None
    return subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True).stdout


pasted = 0
failed = set()
for record in errors:
    where = "%s seed %d" % (os.path.basename(record["file"]), record["seed"])
    faults.append("%s: %s" % (where, record["error"]))
    failed.add(where)
for record in records:
    where = "%s seed %d" % (os.path.basename(record["file"]), record["seed"])
    before = len(faults)
    text = printed_text(record["out"])
    if text is None:
        faults.append("%s: LibreOffice wrote no PDF" % where)
        failed.add(where)
        continue
    if record["second"]:
        second = printed_text(record["second"]["out"])
        if second is None:
            faults.append("%s: LibreOffice wrote no PDF of the second document" % where)
            failed.add(where)
            continue
        for paragraph in record["second"]["texts"]:
            pasted += 1
            if flat(paragraph) not in flat(second):
                faults.append("%s: the second document's PDF lacks the pasted %r (steps %s)" % (
                    where, paragraph[:40], record["steps"]))
                break
    for paragraph in record["pasted"]:
        pasted += 1
        if flat(paragraph) not in flat(text):
            faults.append("%s: the PDF lacks the pasted %r (steps %s)" % (where, paragraph[:40], record["steps"]))
            break
    # Word by word: columns and caps may reorder, break or recase the lines.
    printed = flat(text)
    for item in record["runs"] + record["paras"]:
        lacking = [w for w in words(item["text"]) if w not in printed and w in in_source[record["file"]]]
        if lacking:
            faults.append("%s: the PDF of %r lacks %r (steps %s)" % (
                where, item["text"][:40], lacking[:5], record["steps"]))
            break
    if len(faults) > before:
        failed.add(where)
for fault in faults[:40]:
    print(fault)
print("%d pasted paragraphs looked for" % pasted)
k.compared(len(runs), "saved scripts", len(failed))
