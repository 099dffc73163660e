#!/usr/bin/python3
"""Decks LibreOffice writes as PPT, drawn by kelmo.

The corpus deck poi/slideshow/60810.pptx, written as PPT by LibreOffice,
holds diagrams that it writes as groups of free-form shapes of the nil
shape type, each with its text. kelmo's PDF of the PPT (`convert`) must
show on every page the words LibreOffice's own PDF of that PPT shows: a
page may miss a few words to line breaking (pdftotext joins words that a
line break parts differently), never a shape's text.
"""
import collections
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import libreoffice  # noqa: E402
import kelmo_check as kc  # noqa: E402

DECKS = ["poi/slideshow/60810.pptx"]
# Words of LibreOffice's page that kelmo's may lack (line breaks), as a share.
MISSING_SHARE = 0.05


def page_words(pdf):
    """The words of each page of PDF, as multisets."""
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return [collections.Counter(re.findall(r"\w+", page)) for page in text.split("\f")[:-1]]


def main():
    corpus = kc.corpus(*DECKS)
    scratch = kc.scratch_dir("kelmo-ppt-real-")
    sources = []
    for name in DECKS:
        copy = os.path.join(scratch, name.replace("/", "_"))
        shutil.copyfile(os.path.join(corpus, name), copy)
        sources.append(copy)
    try:
        decks = libreoffice.convert(sources, "ppt", os.path.join(scratch, "ppt"))
        pdfs = libreoffice.convert(list(decks.values()), "pdf", os.path.join(scratch, "pdf"))
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    faults = kc.Faults()
    pages = 0
    for source, deck in decks.items():
        ours = os.path.join(scratch, os.path.basename(deck) + ".kelmo.pdf")
        made = kc.run_kelmo("convert", deck, ours, text=True)
        if made.returncode != 0:
            faults.bad("%s: kelmo convert exit %d: %s" % (deck, made.returncode, made.stderr.strip()))
            continue
        theirs = page_words(pdfs[os.path.abspath(deck)])
        mine = page_words(ours)
        if len(mine) != len(theirs):
            faults.bad("%s: %d pages, LibreOffice %d" % (os.path.basename(source), len(mine), len(theirs)))
        for number, (want, got) in enumerate(zip(theirs, mine), 1):
            pages += 1
            missing = want - got
            if sum(missing.values()) > MISSING_SHARE * sum(want.values()):
                faults.bad("%s page %d: %d of LibreOffice's %d words missing, e.g. %s" % (
                    os.path.basename(source), number, sum(missing.values()), sum(want.values()),
                    " ".join(sorted(missing)[:8])))
    faults.finish(pages, "pages")


if __name__ == "__main__":
    main()
