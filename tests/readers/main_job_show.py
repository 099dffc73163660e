# kelmo-check
"""The main job's demonstration (tools/dev/show-suite.sh) with this build's
kelmo and no display: the texts it prints are kelmo's, every PDF and PNG it
names exists and opens (pdfinfo, PIL), and the workbook is recalculated.
Then without a corpus, and with a corpus whose DOCX is a folder and whose
XLSX is damaged: each step says what it skipped, the other documents are
still drawn, and the status stays 0."""

import os
import re
import shutil
import subprocess

import kelmo_check as k

k.need_modules("PIL")
from PIL import Image  # noqa: E402

pdfinfo = k.need_programs("pdfinfo", package="poppler-utils")
KELMO = k.kelmo()
SCRIPT = os.path.join(os.path.dirname(k.source_dir()), "tools", "dev", "show-suite.sh")
corpus = k.corpus("generated/gen-docx-pydocx-sections.docx", "generated/gen-xlsx-openpyxl.xlsx",
                  "generated/gen-pptx-lo-shapes.pptx", "generated/gen-xlsx-formulas.xlsx")
faults = k.Faults(limit=20)
checked = 0


def show(shared, out):
    env = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
    env["KELMO_SHARED_DIR"] = shared
    return subprocess.run([SCRIPT, KELMO, out], capture_output=True, text=True, env=env,
                          stdin=subprocess.DEVNULL, timeout=600)


def drawn(output):
    return re.findall(r"^drawn: (.*)$", output, re.M)


with k.scratch() as folder:
    ran = show(os.path.dirname(corpus), os.path.join(folder, "out"))
    checked += 1
    faults.check(ran.returncode == 0, "show-suite failed (%d): %s" % (ran.returncode, ran.stderr[-300:]))
    paths = drawn(ran.stdout)
    checked += 1
    faults.check(len(paths) == 6, "%d documents drawn, not 6:\n%s" % (len(paths), ran.stdout[-800:]))
    for path in paths:
        checked += 1
        if path.endswith(".pdf"):
            info = subprocess.run([pdfinfo, path], capture_output=True, text=True)
            faults.check(info.returncode == 0 and re.search(r"^Pages:\s+[1-9]", info.stdout, re.M),
                         "%s does not open as a PDF: %s" % (path, info.stderr))
        else:
            try:
                with Image.open(path) as picture:
                    picture.load()
                    faults.check(picture.width > 10 and picture.height > 10, "%s is %dx%d"
                                 % (path, picture.width, picture.height))
            except OSError as error:
                faults.bad("%s does not open as a PNG: %s" % (path, error))
    for name in ("gen-docx-pydocx-sections.docx", "gen-xlsx-openpyxl.xlsx", "gen-pptx-lo-shapes.pptx"):
        text = k.run_kelmo("text", os.path.join(corpus, "generated", name), text=True).stdout.splitlines()
        checked += 1
        faults.check(text[:3] and "\n".join(text[:3]) in ran.stdout, "the text of %s is not shown" % name)
    checked += 1
    faults.check(re.search(r"^recalculated: .*recalculated\.csv$", ran.stdout, re.M) is not None,
                 "the workbook is not recalculated:\n" + ran.stdout[-400:])
    checked += 1
    faults.check("needs an X display" in ran.stdout, "no display, but the job does not say how to see a window")

    # No corpus at all.
    empty = os.path.join(folder, "empty")
    os.mkdir(empty)
    ran = show(empty, os.path.join(folder, "out-none"))
    checked += 1
    faults.check(ran.returncode == 0 and "no corpus" in ran.stdout and not drawn(ran.stdout),
                 "without a corpus: status %d, %r" % (ran.returncode, ran.stdout[-300:]))

    # A folder where the DOCX should be, and a damaged XLSX.
    broken = os.path.join(folder, "broken", "corpus", "generated")
    os.makedirs(broken)
    for name in ("gen-pptx-lo-shapes.pptx", "gen-xlsx-formulas.xlsx"):
        shutil.copy(os.path.join(corpus, "generated", name), broken)
    os.mkdir(os.path.join(broken, "gen-docx-pydocx-sections.docx"))
    with open(os.path.join(broken, "gen-xlsx-openpyxl.xlsx"), "wb") as f:
        f.write(b"PK\x03\x04 not really a package")
    ran = show(os.path.join(folder, "broken"), os.path.join(folder, "out-broken"))
    skipped = re.findall(r"^\(skipped: .*\)$", ran.stdout, re.M)
    checked += 1
    faults.check(ran.returncode == 0 and len(skipped) == 2 and len(drawn(ran.stdout)) == 2,
                 "with a broken corpus: status %d, %d skipped, %d drawn:\n%s"
                 % (ran.returncode, len(skipped), len(drawn(ran.stdout)), ran.stdout[-600:]))

faults.finish(checked, "shown things")
