"""Converts the corpus's plain DOC files to DOCX with one soffice process,
for the checks that read LibreOffice's DOCX (docx_drawings_libreoffice.sh,
docx_glyphs_libreoffice.sh). Prints "converted N" and exits 1 naming the
file when LibreOffice hangs, crashes or writes nothing for a file it should
read.

Usage: doc_to_docx.py CORPUS_DIR OUTDIR
KELMO_LIBREOFFICE_TIMEOUT sets soffice's time in seconds (240).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import libreoffice  # noqa: E402

# Corpus DOC files LibreOffice does not open as text documents, with the reason.
NOT_CONVERTED = {
    "poi/hpsf/TestRobert_Flaherty.doc": "a property-set test file whose Word stream LibreOffice's "
                                        "detection does not take for a text document (no DOCX export filter)",
}


def main():
    corpus, outdir = sys.argv[1], sys.argv[2]
    rows = [r for r in corpus_manifest.rows(corpus)
            if r["format"] == "doc" and r["encrypted"] == "no" and "fuzz" not in r["notes"].lower()]
    files = [corpus_manifest.file_path(corpus, r) for r in rows if r["path"] not in NOT_CONVERTED]
    try:
        outputs = libreoffice.convert(files, "docx", outdir,
                                      timeout=float(os.environ.get("KELMO_LIBREOFFICE_TIMEOUT", "240")))
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (os.path.relpath(failure.file, corpus), failure.reason))
        return 1
    print("converted %d DOC files to DOCX (%d left out: %s)" % (len(outputs), len(rows) - len(files),
                                                               "; ".join("%s: %s" % kv for kv in NOT_CONVERTED.items())))
    return 0 if outputs else 1


if __name__ == "__main__":
    sys.exit(main())
