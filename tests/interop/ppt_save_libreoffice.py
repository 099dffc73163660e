#!/usr/bin/python3
"""For every plain corpus PPT deck of several user edits: kelmo edit FILE
-o OUT (a save through the records, which rewrites the edit chain), then
LibreOffice converts OUT and FILE to PPTX and the slide texts of both (each
slide's a:t runs in p:sldIdLst order, read with lxml) must be equal; and
catppt -d utf-8, which reads text records in stream order, superseded ones
included, must print of OUT every line it prints of FILE that lies in
FILE's live records, and no line that does not (a line only a superseded
record held is gone with it, and is listed).

Usage: ppt_save_libreoffice.py KELMO CORPUS_DIR
"""
import os
import posixpath
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
from lxml import etree  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check as kc  # noqa: E402
from ppt_walk import Unwalkable, walk  # noqa: E402

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def slide_texts(path):
    with zipfile.ZipFile(path) as z:
        presentation = etree.fromstring(z.read("ppt/presentation.xml"))
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
        texts = []
        for sld in presentation.iter(P + "sldId"):
            part = posixpath.normpath(posixpath.join("ppt", targets[sld.get(R + "id")]))
            slide = etree.fromstring(z.read(part))
            texts.append([t.text or "" for t in slide.iter(A + "t")])
        return texts


def main():
    kelmo, corpus = sys.argv[1], sys.argv[2]
    scratch = kc.scratch_dir("kelmo-ppt-save-lo-")
    decks = []
    for r in kc.rows(corpus):
        if r["format"] != "ppt" or r["encrypted"] == "yes" or "clusterfuzz" in r["path"]:
            continue
        details = {}
        path = kc.file_path(corpus, r)
        try:
            walk(path, "", details)
        except (Unwalkable, OSError, KeyError, IndexError, ValueError):
            continue
        if len(details["edits"]) > 1:
            decks.append((r["path"], path))
    saved_dir = os.path.join(scratch, "saved")
    os.makedirs(saved_dir)
    jobs = [["edit", path, "-o", os.path.join(saved_dir, os.path.basename(path))] for _, path in decks]
    faults = kc.Faults()
    pairs = []
    for (rel, path), job, result in zip(decks, jobs, kc.batch(kelmo, jobs)):
        # A damaged deck is refused; only saved ones are compared.
        if result.returncode == 0:
            pairs.append((rel, path, job[3]))
        elif b"damaged" not in result.stderr:
            faults.bad("%s: not saved: %s" % (rel, result.stderr.decode(errors="replace").strip()))
    try:
        originals = libreoffice.convert([p for _, p, _ in pairs], "pptx", os.path.join(scratch, "original"))
        saves = libreoffice.convert([s for _, _, s in pairs], "pptx", os.path.join(scratch, "converted"))
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    for rel, path, saved in pairs:
        ours, theirs = slide_texts(saves[os.path.abspath(saved)]), slide_texts(originals[os.path.abspath(path)])
        faults.check(ours == theirs, "%s: LibreOffice reads other slide texts from the save: %r / %r" % (
            rel, ours[:2], theirs[:2]))
        details = {}
        walk(path, "", details)
        document = details["document"]
        live = b"".join(document[o:o + 8 + int.from_bytes(document[o + 4:o + 8], "little")]
                        for o in details["directory"].values())

        def in_live(line):
            return line.encode("utf-16-le") in live or line.encode("cp1252", "replace") in live

        def catppt(file):
            run = subprocess.run(["catppt", "-d", "utf-8", file], capture_output=True)
            return run.returncode, [line.strip("\f") for line in run.stdout.decode("utf-8", "replace").split("\n")
                                    if line.strip("\f")]
        (status_ours, ours_lines), (status_theirs, theirs_lines) = catppt(saved), catppt(path)
        gone = [line for line in theirs_lines if not in_live(line)]
        kept = [line for line in theirs_lines if in_live(line)]
        faults.check(status_ours == status_theirs == 0 and set(kept) <= set(ours_lines)
                     and all(in_live(line) for line in ours_lines),
                     "%s: catppt prints another text of the save: %r / %r" % (rel, ours_lines, theirs_lines))
        if gone:
            print("%s: only superseded records held %r" % (rel, gone))
        print("%s: %d slides, %d texts" % (rel, len(ours), sum(len(s) for s in ours)))
    faults.finish(len(pairs), "saved decks of several edits")


main()
