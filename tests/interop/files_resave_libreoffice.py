#!/usr/bin/python3
"""files_resave_libreoffice.py KELMO CORPUS WORK: see files_resave_libreoffice.sh."""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
SAMPLES = ["generated/gen-docx-pydocx-sections.docx", "generated/gen-docx-lo.doc", "generated/gen-xlsx-openpyxl.xlsx",
           "generated/gen-xls-xlwt.xls", "generated/gen-pptx-lo-shapes.pptx", "generated/gen-pptx-lo.ppt",
           "generated/gen-text-utf8.txt"]
TARGET = {"docx": "txt:Text", "doc": "txt:Text", "txt": "txt:Text", "xlsx": "csv", "xls": "csv", "pptx": "pdf",
          "ppt": "pdf"}


def resaved(sample):
    extension = sample.rsplit(".", 1)[1]
    root = os.path.join(WORK, "root-" + extension)
    subprocess.run([KELMO, "container", "init", root], check=True)
    name = "file." + extension
    shutil.copyfile(os.path.join(CORPUS, sample), os.path.join(root, "Documents", name))
    done = subprocess.run([KELMO, "container", "resave", root, "/Documents/" + name], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("resave of %s: %s" % (sample, done.stderr.strip()))
    return os.path.join(root, "Documents", "._1_" + name), os.path.join(root, "Documents", name)


def seen(path, extension):
    if TARGET[extension] == "pdf":
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
        match = re.search(r"^Pages:\s+(\d+)", info, re.M)
        return "pages %s" % (match.group(1) if match else "?")
    with open(path, "rb") as f:
        return " ".join(f.read().decode("utf-8", "replace").split())


faults = 0
compared = 0
pairs = []
for sample in SAMPLES:
    if not os.path.isfile(os.path.join(CORPUS, sample)):
        continue
    pairs.append((sample,) + resaved(sample))
for side in (1, 2):
    for sample, *paths in pairs:
        extension = sample.rsplit(".", 1)[1]
        outdir = os.path.join(WORK, "out-%d-%s" % (side, extension))
        os.makedirs(outdir, exist_ok=True)
        libreoffice.convert([paths[side - 1]], TARGET[extension], outdir)
for sample, original, saved in pairs:
    extension = sample.rsplit(".", 1)[1]
    before = seen(libreoffice.output_path(original, TARGET[extension], os.path.join(WORK, "out-1-" + extension)),
                  extension)
    after = seen(libreoffice.output_path(saved, TARGET[extension], os.path.join(WORK, "out-2-" + extension)), extension)
    compared += 1
    if before != after or not before or before == "pages ?":
        faults += 1
        print("FAIL: %s: LibreOffice reads the saved file differently (%r... against %r...)"
              % (sample, after[:80], before[:80]))
    else:
        print("%s: %s" % (sample, before[:60]))
print("%d files compared" % compared)
sys.exit(1 if faults or not compared else 0)
