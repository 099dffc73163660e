"""A DOC whose SummaryInformation the engine's summary class rewrote (title
and author in Cyrillic, the other properties kept) opens in LibreOffice, and
its DOCX export's docProps/core.xml holds the same title and author; checked
by summary_doc_libreoffice.sh.

Usage: summary_doc_libreoffice.py TOOL CORPUS_DIR WORK_DIR
"""

import os
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

TITLE = "\u041e\u0442\u0447\u0451\u0442 \u0437\u0430 \u043c\u0430\u0440\u0442"
AUTHOR = "\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"
# A plain DOC of each producer: LibreOffice's own, and Word's (code page 1252,
# so the Cyrillic moves the set to UTF-8).
SOURCES = ["generated/gen-docx-lo.doc", "poi/document/53446.doc"]
NS = {"dc": "http://purl.org/dc/elements/1.1/"}


def main():
    tool, corpus, work = sys.argv[1:4]
    inputs = []
    for rel in SOURCES:
        source = os.path.join(corpus, rel)
        if not os.path.exists(source):
            continue
        out = os.path.join(work, os.path.basename(rel))
        subprocess.run([tool, "retitle", source, out, TITLE, AUTHOR], check=True)
        inputs.append(out)
    if not inputs:
        print("FAIL: none of the source documents is in the corpus")
        return 1
    converted = libreoffice.convert(inputs, "docx", os.path.join(work, "docx"))
    failures = 0
    for path in inputs:
        with zipfile.ZipFile(converted[os.path.abspath(path)]) as z:
            core = ET.fromstring(z.read("docProps/core.xml"))
        title = core.findtext("dc:title", namespaces=NS)
        author = core.findtext("dc:creator", namespaces=NS)
        if (title, author) != (TITLE, AUTHOR):
            print("FAIL: %s: LibreOffice's core.xml has title %r author %r" % (os.path.basename(path), title, author))
            failures += 1
        else:
            print("%s: title and author as written" % os.path.basename(path))
    print("%d passed, %d failed" % (len(inputs) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
