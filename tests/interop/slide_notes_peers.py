#!/usr/bin/python3
"""The decks of OUT (see slide_notes_peers.sh) against OUT/NAME.notes.txt,
each slide's notes as the screen left them: in each saved PPTX (lxml) every
slide with notes relates a notes slide that relates it back and relates the
notes master, which the presentation lists, and the notes slide's body
placeholder holds the text; no slide relates two notes slides. In the
saved PPT (olefile) a notes container holds the typed text. LibreOffice's
ODP of each saved deck (content.xml) holds each slide's notes in
presentation:notes as the screen left them (none on slide 2 of the
headline's decks). The body_made_* decks had slide 3's notes body deleted
before notes were typed there: the body made for them is a notes body
placeholder again, one per notes slide."""
import os
import re
import struct
import sys
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
from ppt_walk import walk  # noqa: E402

NS = {
    "p": "http://schemas.openxmlformats.org/presentationml/2006/main",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
NOTES_SLIDE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide"
NOTES_MASTER = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesMaster"
SLIDE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide"


def squash(text):
    return " ".join(text.split())


def resolve(base, target):
    if target.startswith("/"):
        return target[1:]
    parts = os.path.dirname(base).split("/") + target.split("/")
    out = []
    for p in parts:
        if p == "..":
            out.pop()
        elif p and p != ".":
            out.append(p)
    return "/".join(out)


def rels_of(package, part):
    name = os.path.dirname(part) + "/_rels/" + os.path.basename(part) + ".rels"
    if name not in package.namelist():
        return []
    return [(r.get("Type"), resolve(part, r.get("Target"))) for r in
            etree.fromstring(package.read(name)).iter(REL + "Relationship") if r.get("TargetMode") != "External"]


def check_pptx(path, expected, label):
    failures = []
    with zipfile.ZipFile(path) as package:
        pres = etree.fromstring(package.read("ppt/presentation.xml"))
        targets = {r.get("Id"): resolve("ppt/presentation.xml", r.get("Target")) for r in
                   etree.fromstring(package.read("ppt/_rels/presentation.xml.rels")).iter(REL + "Relationship")}
        slides = [targets[s.get("{%s}id" % NS["r"])] for s in pres.findall("p:sldIdLst/p:sldId", NS)]
        masters = [targets[m.get("{%s}id" % NS["r"])] for m in pres.findall("p:notesMasterIdLst/p:notesMasterId", NS)]
        for index, slide in enumerate(slides):
            want = expected[index] if index < len(expected) else ""
            notes = [p for t, p in rels_of(package, slide) if t == NOTES_SLIDE]
            if len(notes) > 1:
                failures.append("%s: slide %d relates %d notes slides" % (label, index + 1, len(notes)))
            if not notes:
                if squash(want):
                    failures.append("%s: slide %d has no notes slide for %r" % (label, index + 1, want))
                continue
            back = [p for t, p in rels_of(package, notes[0]) if t == SLIDE]
            if back != [slide]:
                failures.append("%s: notes slide %s relates %s, not %s" % (label, notes[0], back, slide))
            master = [p for t, p in rels_of(package, notes[0]) if t == NOTES_MASTER]
            if len(master) != 1 or master[0] not in masters or master[0] not in package.namelist():
                failures.append("%s: notes slide %s relates the notes master %s (listed: %s)"
                                % (label, notes[0], master, masters))
            tree = etree.fromstring(package.read(notes[0]))
            bodies = [sp for sp in tree.iter("{%s}sp" % NS["p"])
                      if (sp.find("p:nvSpPr/p:nvPr/p:ph", NS) is not None
                          and sp.find("p:nvSpPr/p:nvPr/p:ph", NS).get("type") == "body")]
            if len(bodies) > 1:
                failures.append("%s: notes slide %s has %d body placeholders" % (label, notes[0], len(bodies)))
            body = bodies[-1] if bodies else None
            text = "" if body is None else " ".join(
                "".join(t.text or "" for t in p.iter("{%s}t" % NS["a"])) for p in body.iter("{%s}p" % NS["a"]))
            if squash(text) != squash(want):
                failures.append("%s: slide %d's notes body holds %r, not %r" % (label, index + 1, text[:80], want[:80]))
        if squash("".join(expected)) and not masters:
            failures.append("%s: notes but no notes master listed" % label)
    return failures


def ppt_texts(document, at, end, out):
    while at + 8 <= end:
        ver, kind, length = struct.unpack_from("<HHI", document, at)
        body = at + 8
        if length > end - body:
            return
        if ver & 0xF == 0xF:
            ppt_texts(document, body, body + length, out)
        elif kind == 0x0FA0:
            out.append(document[body:body + length].decode("utf-16-le", "replace"))
        elif kind == 0x0FA8:
            out.append(document[body:body + length].decode("latin-1"))
        at = body + length


def check_ppt(path, expected, label):
    details = {}
    walk(path, None, details)
    document = details["document"]
    notes = []
    for offset in details["directory"].values():
        if offset + 8 > len(document):
            continue
        _, kind, length = struct.unpack_from("<HHI", document, offset)
        if kind == 0x03F0:
            texts = []
            ppt_texts(document, offset + 8, min(len(document), offset + 8 + length), texts)
            notes.append(squash(" ".join(texts)))
    failures = []
    for index, want in enumerate(expected):
        if squash(want) and squash(want) not in notes:
            failures.append("%s: no notes container holds slide %d's %r (%d containers)"
                            % (label, index + 1, want[:80], len(notes)))
    return failures


def odp_notes(path):
    with zipfile.ZipFile(path) as package:
        content = etree.fromstring(package.read("content.xml"))
    out = []
    for page in content.iter("{%s}page" % NS["draw"]):
        notes = page.find("presentation:notes", NS)
        text = ""
        if notes is not None:
            for frame in notes.iter("{%s}frame" % NS["draw"]):
                if frame.get("{%s}class" % NS["presentation"]) == "notes":
                    text += " ".join("".join(p.itertext()) for p in frame.iter("{%s}p" % NS["text"]))
        out.append(squash(text))
    return out


def main(out):
    decks = sorted(f for f in os.listdir(out) if re.search(r"\.(pptx|ppt)$", f))
    if len(decks) < 6:
        print("FAIL: the gtest wrote %d decks" % len(decks))
        return 1
    expected = {}
    failures = []
    for deck in decks:
        with open(os.path.join(out, deck.rsplit(".", 1)[0] + ".notes.txt"), encoding="utf-8") as f:
            expected[deck] = f.read().split("\n")[:-1]
        if not any("Third" in line for line in expected[deck]):
            failures.append("%s: the screen left no typed notes" % deck)
        path = os.path.join(out, deck)
        failures += check_pptx(path, expected[deck], deck) if deck.endswith(".pptx") else \
            check_ppt(path, expected[deck], deck)
    odp = os.path.join(out, "odp")
    os.makedirs(odp)
    outputs = libreoffice.convert([os.path.join(out, d) for d in decks], "odp", odp)
    for deck in decks:
        got = odp_notes(outputs[os.path.abspath(os.path.join(out, deck))])
        want = [squash(t) for t in expected[deck]]
        if len(got) != len(want):
            failures.append("%s: LibreOffice reads %d slides, the screen had %d" % (deck, len(got), len(want)))
        for index, (g, w) in enumerate(zip(got, want)):
            if g != w:
                failures.append("%s: LibreOffice reads slide %d's notes as %r, not %r" % (deck, index + 1, g[:80], w[:80]))
        if len(got) > 1 and got[1] and not deck.startswith("body_made"):
            failures.append("%s: slide 2 keeps notes after they were cleared" % deck)
    for line in failures:
        print("FAIL: " + line)
    print("%d decks, %d failures" % (len(decks), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
