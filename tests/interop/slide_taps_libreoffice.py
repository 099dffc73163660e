"""Tap states of corpus slides against LibreOffice's drawing.

For each slide, its main sequence is read from the PPTX (lxml, p:timing):
the effects in order, each with its node type (click, with, after), its
preset class, its target shape (p:spTgt spid) and paragraph range
(p:txEl/p:pRg). After K taps the effects before the K+1-th click effect
have played. A derived deck keeps every shape and paragraph an entrance
has shown or no entrance hides, and makes the rest transparent (the runs'
fill and the bullets), so the layout of what stays is untouched; the same
for exits played. LibreOffice draws it to PDF, pdftoppm rasterises the
slide's page at the play size, and kelmo play -o --taps K must be as close
to it as the untouched slide's picture is to LibreOffice's own (the
tolerance measured per deck), with a margin. Rates are printed per deck.

Usage: slide_taps_libreoffice.py KELMO CORPUS_DIR WORK_DIR
"""

import copy
import os
import re
import shutil
import subprocess
import sys
import zipfile

import numpy as np
from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
NS = {"p": P, "a": A}
WIDTH, HEIGHT = 640, 480
DECKS = [("poi/openxml4j/at.pzp.www_uploads_media_PP_Scheinecker-jdk6error.pptx", 10),
         ("poi/slideshow/alterman_security.pptx", 16)]
# Pixels whose channels differ by more than this count as different.
CHANNEL = 48
# The share of pixels a tap state may differ by beyond the untouched slide's.
MARGIN = 0.004


def slide_part(kelmo, path, slide):
    out = subprocess.run([kelmo, "dump", path, "animations"], capture_output=True, text=True, check=True).stdout
    m = re.search(r"^slide %d (\S+)$" % slide, out, re.M)
    return m.group(1)


def effects(tree):
    """The main sequence's effects in order: (node type, class, spid, (st, end) or None)."""
    found = []
    for seq in tree.iter("{%s}cTn" % P):
        if seq.get("nodeType") != "mainSeq":
            continue
        for ctn in seq.iter("{%s}cTn" % P):
            kind = ctn.get("nodeType")
            if kind not in ("clickEffect", "withEffect", "afterEffect"):
                continue
            target = ctn.find(".//p:spTgt", NS)
            if target is None:
                continue
            rng = target.find("p:txEl/p:pRg", NS)
            found.append((kind, ctn.get("presetClass"), target.get("spid"),
                          (int(rng.get("st")), int(rng.get("end"))) if rng is not None else None))
    return found


def taps_of(found):
    return sum(1 for e in found if e[0] == "clickEffect")


def played(found, taps):
    clicks = 0
    out = []
    for e in found:
        if e[0] == "clickEffect":
            clicks += 1
        out.append(clicks <= taps)
    return out


def hide(tree, found, taps):
    """Makes transparent what is not shown after the taps."""
    hidden = {}  # spid -> None (whole) or set of paragraph indexes
    shown = {}
    done = played(found, taps)
    for (kind, klass, spid, rng), ran in zip(found, done):
        entrance = klass == "entr"
        exit_ = klass == "exit"
        if not (entrance or exit_):
            continue
        visible = ran if entrance else not ran
        paragraphs = set(range(rng[0], rng[1] + 1)) if rng else None
        target = shown if visible else hidden
        if paragraphs is None:
            target[spid] = None
        elif target.get(spid, set()) is not None:
            target.setdefault(spid, set()).update(paragraphs)
    for spid, paragraphs in hidden.items():
        if spid in shown and shown[spid] is None:
            continue
        for sp in tree.iter("{%s}sp" % P):
            c = sp.find("p:nvSpPr/p:cNvPr", NS)
            if c is None or c.get("id") != spid:
                continue
            body = sp.find("p:txBody", NS)
            paras = body.findall("a:p", NS) if body is not None else []
            for index, para in enumerate(paras):
                if paragraphs is not None and index not in paragraphs:
                    continue
                if paragraphs is not None and spid in shown and index in (shown[spid] or set()):
                    continue
                transparent(para)
            if paragraphs is None:
                sppr = sp.find("p:spPr", NS)
                if sppr is not None:
                    for fill in sppr.findall("a:solidFill", NS) + sppr.findall("a:gradFill", NS):
                        sppr.remove(fill)
                    sppr.insert(len(sppr.findall("a:xfrm", NS)) + len(sppr.findall("a:prstGeom", NS)),
                                etree.Element("{%s}noFill" % A))
                    ln = sppr.find("a:ln", NS)
                    if ln is not None:
                        for child in list(ln):
                            ln.remove(child)
                        ln.append(etree.Element("{%s}noFill" % A))


def transparent(para):
    ppr = para.find("a:pPr", NS)
    if ppr is None:
        ppr = etree.Element("{%s}pPr" % A)
        para.insert(0, ppr)
    for old in ppr.findall("a:buNone", NS) + ppr.findall("a:buChar", NS) + ppr.findall("a:buAutoNum", NS):
        ppr.remove(old)
    ppr.append(etree.Element("{%s}buNone" % A))
    for run in para.findall("a:r", NS) + para.findall("a:fld", NS):
        rpr = run.find("a:rPr", NS)
        if rpr is None:
            rpr = etree.Element("{%s}rPr" % A)
            run.insert(0, rpr)
        for fill in rpr.findall("a:solidFill", NS):
            rpr.remove(fill)
        fill = etree.SubElement(rpr, "{%s}solidFill" % A)
        colour = etree.SubElement(fill, "{%s}srgbClr" % A, val="FFFFFF")
        etree.SubElement(colour, "{%s}alpha" % A, val="0")
        rpr.insert(0, fill)


def write_deck(source, part, tree, out):
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == part:
                data = etree.tostring(tree, xml_declaration=True, encoding="UTF-8", standalone=True)
            zout.writestr(item, data)


def raster(pdf, page, out):
    subprocess.run(["pdftoppm", "-png", "-f", str(page), "-l", str(page), "-scale-to-x", str(WIDTH),
                    "-scale-to-y", str(HEIGHT), "-singlefile", pdf, out[:-4]], check=True)
    return np.array(Image.open(out).convert("RGB")).astype(int)


def ours(kelmo, path, slide, taps, out):
    subprocess.run([kelmo, "play", path, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}", "--taps", str(taps),
                    "-o", out], check=True, stderr=subprocess.DEVNULL)
    return np.array(Image.open(out).convert("RGB")).astype(int)


def ink_rows(image):
    """Rows of the slide's body (below the title, above the footer) that
    hold dark ink: the lines of text a state shows, whatever the fonts'
    exact placing."""
    body = image[int(HEIGHT * 0.22):int(HEIGHT * 0.88), :int(WIDTH * 0.6)]
    dark = (body.max(axis=2) < 110).sum(axis=1)
    return int((dark >= 3).sum())


def normalised(rows):
    """Text rows from the first state (0) to the last (1): the two
    drawings' line heights differ a little."""
    low, high = rows[0], rows[-1]
    return [(r - low) / (high - low) if high != low else 0.0 for r in rows]


def off(a, b):
    return float((np.abs(a - b) > CHANNEL).any(axis=2).mean())


def check_deck(kelmo, path, slide, folder):
    """Every tap state of the deck's slide against LibreOffice's drawing;
    the number of failures (1 when LibreOffice fails)."""
    failures = 0
    name = os.path.basename(path)
    part = slide_part(kelmo, path, slide)
    with zipfile.ZipFile(path) as z:
        original = etree.fromstring(z.read(part))
    found = effects(original)
    taps = taps_of(found)
    os.makedirs(folder, exist_ok=True)
    decks = []
    for k in range(taps + 1):
        tree = copy.deepcopy(original)
        hide(tree, found, k)
        out = os.path.join(folder, "taps%d.pptx" % k)
        write_deck(path, part, tree, out)
        decks.append(out)
    untouched = os.path.join(folder, "untouched.pptx")
    shutil.copyfile(path, untouched)
    try:
        pdfs = libreoffice.convert(decks + [untouched], "pdf", folder)
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    theirs_full = raster(pdfs[os.path.abspath(untouched)], slide, os.path.join(folder, "lo-full.png"))
    ours_full = ours(kelmo, path, slide, taps, os.path.join(folder, "ours-full.png"))
    tolerance = off(theirs_full, ours_full)
    agree = 0
    states = [raster(pdfs[os.path.abspath(d)], slide, os.path.join(folder, "lo%d.png" % k))
              for k, d in enumerate(decks)]
    pictures = [ours(kelmo, path, slide, k, os.path.join(folder, "ours%d.png" % k)) for k in range(len(decks))]
    their_raw = [ink_rows(theirs) for theirs in states]
    mine_raw = [ink_rows(picture) for picture in pictures]
    rows = normalised(their_raw)
    mine_rows_all = normalised(mine_raw)
    # The endpoints normalise to 0 and 1 whatever they hold: the text
    # must also grow (or shrink) from the first state to the last as
    # LibreOffice's does.
    if (mine_raw[-1] > mine_raw[0]) != (their_raw[-1] > their_raw[0]) or mine_raw[-1] == mine_raw[0]:
        print("FAIL %s slide %d: text rows %s ours, %s LibreOffice's" % (name, slide, mine_raw, their_raw))
        failures += 1
    for k in range(len(decks)):
        mine = pictures[k]
        share = off(states[k], mine)
        # The drawing differs from LibreOffice's everywhere text is (fonts
        # and their placing), so the pixel share cannot tell one state
        # from the next: the lines of text shown must also be nearest to
        # those of LibreOffice's picture of the same taps.
        mine_rows = mine_rows_all[k]
        nearest = min(range(len(rows)), key=lambda j: (abs(rows[j] - mine_rows), j != k))
        print("%s slide %d taps %d: %.4f of pixels differ (untouched slide %.4f); text rows %.2f, LibreOffice's"
              " states %s" % (name, slide, k, share, tolerance, mine_rows, " ".join("%.2f" % r for r in rows)))
        if share > tolerance + MARGIN:
            print("FAIL %s slide %d taps %d: beyond the untouched slide's difference" % (name, slide, k))
            failures += 1
        elif nearest != k:
            print("FAIL %s slide %d taps %d: nearer to LibreOffice's state after %d taps" % (
                name, slide, k, nearest))
            failures += 1
        else:
            agree += 1
    print("%s: %d of %d tap states within the tolerance" % (name, agree, taps + 1))
    return failures


def main():
    kelmo, corpus, work = sys.argv[1:4]
    failures = 0
    for deck, slide in DECKS:
        path = os.path.join(corpus, deck)
        if not os.path.isfile(path):
            continue
        folder = os.path.join(work, re.sub(r"\W", "_", os.path.basename(deck)))
        failures += check_deck(kelmo, path, slide, folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
