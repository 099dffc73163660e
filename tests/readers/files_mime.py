# kelmo-check
"""The MIME types of the file entries' type table against shared-mime-info:
`kelmo container ls --json` lists a container holding one file per
extension with a MIME type (and the corpus's own files of the six Office
kinds), and each listed MIME type must be one the shared-mime-info database
gives that extension (its globs2 file), and, for the corpus files, what
`xdg-mime query filetype` says of their content.
"""

import kelmo_check as kc
import json
import os
import shutil

GLOBS = "/usr/share/mime/globs2"
if not os.path.isfile(GLOBS):
    kc.skip("shared-mime-info is missing (%s)" % GLOBS)
XDG_MIME = shutil.which("xdg-mime")

globs = {}
with open(GLOBS, encoding="utf-8") as f:
    for line in f:
        parts = line.strip().split(":")
        if len(parts) >= 3 and parts[2].startswith("*."):
            globs.setdefault(parts[2][2:].lower(), set()).add(parts[1].lower())

EXTENSIONS = ("xls", "doc", "txt", "ppt", "pdf", "docx", "pptx", "xlsx", "xlsm", "docm", "pptm")
CORPUS = {"doc": "generated/gen-docx-lo.doc", "xls": "generated/gen-xls-xlwt.xls", "ppt": "generated/gen-pptx-lo.ppt",
          "docx": "generated/gen-docx-pydocx-sections.docx", "xlsx": "generated/gen-xlsx-openpyxl.xlsx",
          "pptx": "generated/gen-pptx-lo-shapes.pptx", "txt": "generated/gen-text-utf8.txt"}

faults = kc.Faults()
with kc.scratch("kelmo-files-mime-") as work:
    root = os.path.join(work, "root")
    init = kc.run_kelmo("container", "init", root)
    if init.returncode != 0:
        kc.fail("container init: " + init.stderr.decode(errors="replace").strip())
    corpus = kc.corpus_dir()
    for extension in EXTENSIONS:
        target = os.path.join(root, "Documents", "sample." + extension)
        source = os.path.join(corpus, CORPUS.get(extension, ""))
        if extension in CORPUS and os.path.isfile(source):
            shutil.copyfile(source, target)
        else:
            open(target, "wb").close()
    # Kept versions are never listed; autosave copies only with --hidden.
    for hidden in ("._1_sample.docx", "._10_sample.docx", ".autosaved.sample.docx"):
        open(os.path.join(root, "Documents", hidden), "wb").close()
    for flags, shown in (((), set()), (("--hidden",), {".autosaved.sample.docx"})):
        names = {os.path.basename(e["path"]) for e in json.loads(kc.run_kelmo("container", "ls", root, "--json", *flags).stdout)}
        faults.check(names & {"._1_sample.docx", "._10_sample.docx", ".autosaved.sample.docx"} == shown,
                     "ls %s lists %s" % (" ".join(flags), sorted(n for n in names if n.startswith("."))))
    listed = kc.run_kelmo("container", "ls", root, "--json")
    if listed.returncode != 0:
        kc.fail("container ls: " + listed.stderr.decode(errors="replace").strip())
    entries = {os.path.basename(e["path"]).split(".")[-1]: e for e in json.loads(listed.stdout)
               if os.path.basename(e["path"]).startswith("sample.")}
    for extension in EXTENSIONS:
        entry = entries.get(extension)
        if not faults.check(entry is not None, "sample.%s is not listed" % extension):
            continue
        ours = entry["mime"].lower()
        faults.check(ours in globs.get(extension, set()),
                     "*.%s: we say %s, shared-mime-info %s" % (extension, ours, sorted(globs.get(extension, set()))))
        if XDG_MIME and extension in CORPUS:
            path = os.path.join(root, "Documents", "sample." + extension)
            sniffed = kc.run(XDG_MIME, "query", "filetype", path, text=True).stdout.strip().lower()
            faults.check(sniffed == ours, "%s: xdg-mime says %s, we say %s" % (CORPUS[extension], sniffed, ours))
    faults.finish(faults.checked, "MIME types")
