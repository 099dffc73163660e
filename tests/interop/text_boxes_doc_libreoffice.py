#!/usr/bin/python3
"""Text boxes of a DOC LibreOffice writes, in kelmo text.

The package built by text_boxes_docx (a DrawingML box with its VML fallback,
a VML box in a table cell, a group of two boxes, a box in a header) is
written as DOC by LibreOffice. kelmo text --json of that DOC lists the same
boxes with the same anchors as of the package (a group's boxes in the DOC's
own order), and plain text gives each box's lines after its anchor's line.
LibreOffice's text export leaves every box out: its lines are our body
lines. antiword gives the boxes' text in a block of its own: its words are
ours, box words included.
"""
import collections
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import libreoffice  # noqa: E402
import kelmo_check as kc  # noqa: E402
import text_boxes_docx as td  # noqa: E402


def main():
    scratch = kc.scratch_dir("kelmo-boxes-doc-")
    source = td.write(os.path.join(scratch, "boxes.docx"), td.BOXES_BODY, header=td.BOXES_HEADER)
    try:
        doc = libreoffice.convert([source], "doc", os.path.join(scratch, "doc"))[source]
        txt = libreoffice.convert([doc], "txt", os.path.join(scratch, "txt"))[os.path.abspath(doc)]
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    faults = kc.Faults()
    made = kc.run_kelmo("text", "--json", doc, text=True)
    if not faults.check(made.returncode == 0, "kelmo text --json: %d %s" % (made.returncode, made.stderr.strip())):
        faults.finish(faults.checked, "checks")
    got = json.loads(made.stdout)

    def anchored(boxes):
        return sorted((sorted((k, v) for k, v in b.items() if k != "paragraphs"), b["paragraphs"]) for b in boxes)

    want = td.BOXES_JSON
    faults.check(got["paragraphs"] == want["paragraphs"], "paragraphs %r" % got["paragraphs"])
    faults.check(anchored(got.get("text_boxes", [])) == anchored(want["text_boxes"]),
                 "text_boxes %r, expected %r" % (got.get("text_boxes"), want["text_boxes"]))
    faults.check(made.stderr.strip().endswith("skipped 1 header or footer"), "stderr %r" % made.stderr)
    plain = kc.run_kelmo("text", doc, text=True).stdout.splitlines()
    # Each box's lines follow its anchor's line (a group's boxes in either order).
    groups = [["Intro", "Box one", "Box two"], ["cell", "Cell box"], ["Grouped", "G1", "G2"], ["End"]]
    at = 0
    for group in groups:
        part = plain[at:at + len(group)]
        faults.check(part[:1] == group[:1] and sorted(part) == sorted(group), "lines %r, expected %r" % (part, group))
        at += len(group)
    faults.check(at == len(plain), "text %r" % plain)
    # LibreOffice's text export has no box text: its lines are the body's.
    with open(txt, encoding="utf-8-sig") as f:
        theirs = [line.strip() for line in f.read().splitlines() if line.strip()]
    body = [line for line in plain if line not in sum((g[1:] for g in groups[:3]), [])]
    faults.check(theirs == body, "LibreOffice's text %r, our body lines %r" % (theirs, body))
    # antiword's words, its markers and cell bars left out, are ours with the
    # header box's (antiword gives a header's boxes with the others, and not
    # the header; the text leaves the header out and says so).
    words = subprocess.run(["antiword", "-w", "0", "-m", "UTF-8.txt", doc], capture_output=True, text=True).stdout
    theirs = collections.Counter(w for w in words.replace("|", " ").split() if w.strip("-") and w != "[pic]")
    ours = collections.Counter(" ".join(plain + ["Header box"]).split())
    faults.check(theirs == ours, "antiword's words %r, ours %r" % (sorted(theirs.elements()), sorted(ours.elements())))
    shutil.rmtree(scratch, ignore_errors=True)
    faults.finish(faults.checked, "checks")


main()
