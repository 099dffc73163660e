#!/usr/bin/python3
"""LibreOffice's side of bench/ppt_edit_bench.cpp, through UNO on a new
Impress document: 2,000 characters typed one insertString at a time into
the 100th paragraph of a 200-paragraph text box, then the deck stored as
PPT; a 1,000-slide deck given 1,000 more slides at its front
(insertNewByIndex(0), which puts each after the first slide: UNO has no
place before it), then stored as PPT. Prints milliseconds per edit and per
save, the least of three runs.

usage: /usr/bin/python3 bench/ppt_edit_uno_peer.py [OUT.ppt]"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402
from libreoffice import props  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/kelmo-ppt-edit-peer.ppt"


def new_deck(office):
    return office.desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0, props(Hidden=True))


def store(doc):
    import uno
    start = time.perf_counter()
    doc.storeToURL(uno.systemPathToFileUrl(out), props(FilterName="MS PowerPoint 97"))
    return time.perf_counter() - start


def typing(office):
    from com.sun.star.awt import Point, Size
    doc = new_deck(office)
    page = doc.DrawPages.getByIndex(0)
    box = doc.createInstance("com.sun.star.drawing.TextShape")
    page.add(box)
    box.Position = Point(1000, 1000)
    box.Size = Size(20000, 15000)
    box.setString("\n".join(["Paragraph of the box"] * 200))
    cursor = box.createTextCursor()
    cursor.gotoStart(False)
    # The 100th paragraph's start, past 99 paragraphs and their breaks.
    cursor.goRight(99 * len("Paragraph of the box\n"), False)
    start = time.perf_counter()
    for _ in range(2000):
        box.insertString(cursor, "x", False)
    edits = time.perf_counter() - start
    saved = store(doc)
    doc.close(True)
    return edits / 2000, saved


def slides(office):
    doc = new_deck(office)
    pages = doc.DrawPages
    while pages.Count < 1000:
        pages.insertNewByIndex(pages.Count - 1)
    start = time.perf_counter()
    for _ in range(1000):
        pages.insertNewByIndex(0)
    edits = time.perf_counter() - start
    saved = store(doc)
    assert pages.Count == 2000
    doc.close(True)
    return edits / 1000, saved


with libreoffice.Session(timeout=3600) as office:
    for name, run in (("type into a 200-paragraph box", typing), ("1,000 slides at the front", slides)):
        best = min(run(office) for _ in range(3))
        print("%s: %.3f ms per edit, save %.1f ms" % (name, best[0] * 1000, best[1] * 1000))
