"""The corpus decks' depth transitions (zooms and boxes), end to end.

For every corpus deck (PPTX and PPT) whose slides carry a transition of a
depth class: `kelmo dump effects` gives the class and options the
transition table gives the file's own record, read independently (PPTX:
the p:transition child with lxml, p:zoom's dir "out" by default; PPT: the
slide's SSSlideInfoAtom found through the current user's edit, its
persist directory and the document's slide list, with olefile). Then, for
each such slide, the first frame after the transition's report equals our
picture of the incoming slide by the edge-pixel rule and LibreOffice's
picture of it (its PDF through pdftoppm) within the deck's slide tolerance
(how far our pictures of the deck's slides lie from LibreOffice's at
most); where the outgoing slide's first key frame is the identity and the
incoming slide is not yet seen, the frame at t = 0 is the outgoing slide,
ours and LibreOffice's. One `kelmo batch` runs every kelmo command, one
LibreOffice run converts every deck.

Usage: transitions_3d_corpus_libreoffice.py KELMO WORK_DIR SHARED_DIR"""

import csv
import os
import struct
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
from slide_transitions_libreoffice import LINE, edge_rule, libreoffice_pages, off_fraction, pptx_transitions, \
    slide_rect  # noqa: E402

WIDTH, HEIGHT = 1024, 768
# The transition table's rows for the depth classes these files hold:
# PPTX element (with its dir) or PPT effect type (with its direction) to
# the class and effective options.
PPTX_ROWS = {("zoom", "out"): ("ZoomTransition", 0x280), ("zoom", "in"): ("ZoomTransition", 0x240)}
# PPT effect type 11 is the box (zoom) with an in or out direction, which
# names no side: the box class's required options (in, through black).
PPT_ROWS = {(11, 0): ("BoxTransition", 0x240), (11, 1): ("BoxTransition", 0x240)}
# Whether the frame at t = 0 is the outgoing slide: its first key frame is
# the identity and the incoming slide is not yet in view (the zoom's is
# transparent at z = -500; the box's stands on the edge of the view, turned
# a quarter away).
STARTS_UNMOVED = {"ZoomTransition": True, "BoxTransition": True}


def ppt_slide_effects(path):
    """(effect type, direction, speed) of each slide in playback order, or
    None for a slide without an SSSlideInfoAtom."""
    import olefile
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream("PowerPoint Document").read()
        user = ole.openstream("Current User").read()

    def header(at):
        if at < 0 or at + 8 > len(stream):
            raise ValueError(f"a record header at {at} lies outside the stream")
        ver_instance, kind, length = struct.unpack_from("<HHI", stream, at)
        if length > len(stream) - at - 8:
            raise ValueError(f"the record at {at} runs past the stream")
        return ver_instance & 0xF, ver_instance >> 4, kind, length

    def children(at):
        _, _, _, length = header(at)
        child, end = at + 8, at + 8 + length
        while child + 8 <= end:
            yield child
            child += 8 + header(child)[3]

    # The current edit, then every earlier one: the newest offset of each
    # persist object wins.
    edit = struct.unpack_from("<I", user, 16)[0]
    offsets, seen, document = {}, set(), None
    while edit and edit not in seen:
        seen.add(edit)
        _, _, kind, _ = header(edit)
        if kind != 0x0FF5:
            raise ValueError(f"no UserEditAtom at {edit}")
        last_edit, directory, doc_ref = struct.unpack_from("<III", stream, edit + 8 + 8)
        if document is None:
            document = doc_ref
        _, _, kind, length = header(directory)
        at, end = directory + 8, directory + 8 + length
        while at + 4 <= end:
            word = struct.unpack_from("<I", stream, at)[0]
            first, count = word & 0xFFFFF, word >> 20
            at += 4
            for k in range(count):
                if at + 4 > end:
                    break
                offsets.setdefault(first + k, struct.unpack_from("<I", stream, at)[0])
                at += 4
        edit = last_edit
    slides = []
    for child in children(offsets[document]):
        ver, instance, kind, _ = header(child)
        if kind == 0x0FF0 and instance == 0:
            for atom in children(child):
                if header(atom)[2] == 0x03F3:
                    slides.append(struct.unpack_from("<I", stream, atom + 8)[0])
    effects = []
    for ref in slides:
        found = None
        for child in children(offsets[ref]):
            if header(child)[2] == 0x03F9:
                direction, effect = stream[child + 8 + 8], stream[child + 8 + 9]
                found = (effect, direction, stream[child + 8 + 12])
        effects.append(found)
    return effects


def written_rows(path):
    """Each slide's transition as the file records it: (the table's class
    and options, what the file holds) or None."""
    rows = []
    if path.lower().endswith(".pptx"):
        for entry in pptx_transitions(path):
            if entry is None or entry[0] is None:
                rows.append(None)
                continue
            child, _, _, element = entry
            ns = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
            node = element.find(ns + child)
            key = (child, node.get("dir", "out") if child == "zoom" else None)
            rows.append((PPTX_ROWS.get(key), f"<p:{child}> {key[1] or ''}".strip()))
    else:
        for entry in ppt_slide_effects(path):
            if entry is None:
                rows.append(None)
                continue
            effect, direction, _ = entry
            rows.append((PPT_ROWS.get((effect, direction)), f"effect type {effect} direction {direction}"))
    return rows


def depth_decks(shared, session):
    """The corpus decks holding a depth transition, by the MANIFEST."""
    corpus = os.path.join(shared, "corpus")
    decks = []
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            path = row["path"]
            if row["encrypted"] != "no" or not path.lower().endswith((".pptx", ".ppt")):
                continue
            full = os.path.join(corpus, path)
            run = session.run("dump", full, "effects", text=True)
            if run.returncode != 0:
                continue
            lines = []
            for line in run.stdout.splitlines():
                m = LINE.match(line)
                if m:
                    lines.append((m.group(1) is None, m.group(2), int(m.group(3), 16), float(m.group(4))))
            if any(name in STARTS_UNMOVED for _, name, _, _ in lines):
                decks.append((full, lines))
    return decks


def frame(session, deck, work, name, *args):
    out = os.path.join(work, name)
    run = session.run("play", deck, "--size", f"{WIDTH}x{HEIGHT}", "-o", out, *args, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"kelmo play {deck} {' '.join(args)}: {run.stderr.strip()}")
    return np.asarray(Image.open(out).convert("RGB")).astype(float)


def main():
    kelmo, work, shared = sys.argv[1:4]
    if not os.path.isfile(os.path.join(shared, "corpus", "MANIFEST.tsv")):
        print("SKIP: no corpus (KELMO_SHARED_DIR)")
        return 77
    failures, counts = 0, {}
    with kelmo_check.Session(kelmo) as session:
        decks = depth_decks(shared, session)
        if not decks:
            print("FAIL: no corpus deck holds a depth transition")
            return 1
        # One LibreOffice run for every deck; the pages below come from it.
        libreoffice.convert([d for d, _ in decks], "pdf", os.path.join(work, "pdf"))
        for deck, lines in decks:
            what = os.path.basename(deck)
            rows = written_rows(deck)
            if len(rows) != len(lines):
                print(f"FAIL {what}: {len(lines)} transition lines for {len(rows)} slides")
                failures += 1
                continue
            ours = [frame(session, deck, work, "ours.png", "--slide", str(n)) for n in range(1, len(lines) + 1)]
            rect = slide_rect(ours[0])
            pages = libreoffice_pages(deck, work, rect)
            if pages is None:
                print("SKIP: pdftoppm is missing (Debian package poppler-utils)")
                return 77
            if len(pages) != len(ours):
                print(f"FAIL {what}: LibreOffice drew {len(pages)} slides, kelmo {len(ours)}")
                failures += 1
                continue
            tolerance = max(off_fraction(a, b) for a, b in zip(ours, pages)) + 0.001
            print(f"{what}: slide tolerance against LibreOffice's pictures {tolerance:.4f} of the pixels")
            for n, ((built, name, options, duration), row) in enumerate(zip(lines, rows), start=1):
                if name not in STARTS_UNMOVED:
                    continue
                counts[name] = counts.get(name, 0) + 1
                label = f"{what} slide {n} ({name} 0x{options:08X})"
                if row is None or row[0] != (name, options) or not built:
                    print(f"FAIL {label}: the file holds {row[1] if row else 'no transition'}, "
                          f"the table's row {row[0] if row else None}")
                    failures += 1
                if n == 1:
                    continue
                end = frame(session, deck, work, "end.png", "--slide", str(n), "--transition")
                bad, largest = edge_rule(end, ours[n - 1])
                theirs = off_fraction(end, pages[n - 1])
                start_note = ""
                if bad > 0.001 * WIDTH * HEIGHT:
                    print(f"FAIL {label}: the frame after the report is not the incoming slide ({bad} pixels, "
                          f"largest difference {largest:.0f})")
                    failures += 1
                if theirs > tolerance:
                    print(f"FAIL {label}: the frame after the report lies {theirs:.4f} from LibreOffice's picture "
                          f"of the slide (tolerance {tolerance:.4f})")
                    failures += 1
                if STARTS_UNMOVED[name]:
                    start = frame(session, deck, work, "start.png", "--slide", str(n), "--transition", "--at", "0")
                    bad0, _ = edge_rule(start, ours[n - 2])
                    theirs0 = off_fraction(start, pages[n - 2])
                    start_note = f"; at 0 {bad0} pixels off ours, {theirs0:.4f} off LibreOffice's"
                    if bad0 > 0.001 * WIDTH * HEIGHT or theirs0 > tolerance:
                        print(f"FAIL {label}: the frame at 0 is not the outgoing slide ({bad0} pixels off ours, "
                              f"{theirs0:.4f} off LibreOffice's)")
                        failures += 1
                print(f"{label}: end {bad} pixels off ours, {theirs:.4f} off LibreOffice's{start_note}")
    print("depth transitions in the corpus: " + ", ".join(f"{v} {k}" for k, v in sorted(counts.items())))
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
