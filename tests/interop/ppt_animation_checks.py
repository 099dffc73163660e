"""The effects of each slide's time-node tree against LibreOffice's PPTX
conversion of the same decks (made once by ppt_officeart_libreoffice.py and
shared). Kelmo's side is `kelmo dump FILE records`: in tree order, each time
node whose property list holds an effect type (property id 11) and an
effect id (9) gives (class, preset id, subtype from property 10, else 0).
LibreOffice's side is each slide's p:cTn elements with a presetClass, in
document order: (class number, presetID, presetSubtype, else 0). Every
slide's sequence must be equal. A second producer of time trees: the corpus
PPTX decks holding effects, converted to PPT by LibreOffice, read the same
way against LibreOffice's PPTX of those PPT files. Both sets then go through
the model's view, `kelmo dump FILE animations` (ppt_effects_model_checks)."""
import os
import posixpath
import re
import zipfile

import libreoffice
from lxml import etree

import kelmo_check as kc
import ppt_document_checks
import ppt_effects_model_checks as model

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
CLASSES = {"entr": 1, "exit": 2, "emph": 3, "path": 4, "verb": 5, "mediacall": 6}
EFFECT_TYPE, EFFECT_ID, SUBTYPE = 11, 9, 10


def pptx_effects(path):
    """Per slide of p:sldIdLst: [(class, preset id, subtype)]."""
    with zipfile.ZipFile(path) as z:
        presentation = etree.fromstring(z.read("ppt/presentation.xml"))
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
        slides = []
        for sld in presentation.iter(P + "sldId"):
            part = posixpath.normpath(posixpath.join("ppt", targets[sld.get(R + "id")]))
            slide = etree.fromstring(z.read(part))
            slides.append([(CLASSES.get(c.get("presetClass"), -1), int(c.get("presetID") or 0),
                            int(c.get("presetSubtype") or 0))
                           for c in slide.iter(P + "cTn") if c.get("presetClass")])
        return slides


def tree_effects(lines):
    """The effects of one live record's lines, in tree order, with the
    number of trees (root time nodes) seen."""
    effects, trees, open_nodes, values, list_depth = [], 0, [], None, None
    for line in lines:
        depth, _, cls, _, words = ppt_document_checks.fields(line)
        while open_nodes and open_nodes[-1][0] >= depth:
            open_nodes.pop()
        if list_depth is not None and depth <= list_depth:
            list_depth = None
        if cls == "ExtTimeNodeContainer":
            trees += not open_nodes
            open_nodes.append((depth, {}))
            effects.append(open_nodes[-1][1])
        elif cls == "TimePropertyList4TimeNodeContainer" and open_nodes and open_nodes[-1][0] == depth - 1:
            list_depth, values = depth, open_nodes[-1][1]
        elif list_depth is not None and depth == list_depth + 1 and "int" in words:
            values.setdefault(int(line.strip().split("\t")[2]), int(words["int"]))
    return [(p[EFFECT_TYPE], p[EFFECT_ID], p.get(SUBTYPE, 0)) for p in effects
            if EFFECT_TYPE in p and EFFECT_ID in p], trees


def ppt_effects(dump):
    """Per slide of the slide list, in order: [(class, preset id, subtype)];
    and the number of trees in the deck."""
    live, current = {}, None
    for line in dump:
        if line.startswith("live\t"):
            current = int(line.split("\t")[1])
            live[current] = []
        elif line.startswith("  ") and current is not None:
            live[current].append(line)
    order = []
    for lines in live.values():
        if not lines or ppt_document_checks.fields(lines[0])[2] != "DocumentContainer":
            continue
        in_list = False
        for line in lines:
            depth, _, cls, _, words = ppt_document_checks.fields(line)
            if depth == 2:
                in_list = cls == "SlideListWithTextContainer"
            elif depth == 3 and in_list and cls == "SlidePersistAtom":
                order.append(int(words["persist"]))
    slides, trees = [], 0
    for persist in order:
        effects, count = tree_effects(live.get(persist, []))
        slides.append(effects)
        trees += count
    return slides, trees


def compare(kelmo, decks, converted, label, faults, must_read):
    """Compares each deck's effects; returns (decks with effects, effects).
    A deck kelmo does not read as a PPT fails only when must_read."""
    decks = [d for d in decks if os.path.abspath(d) in converted]
    results = kc.batch(kelmo, [["dump", d, "records"] for d in decks])
    with_effects = effects = 0
    for deck, result in zip(decks, results):
        name = os.path.basename(deck)
        if result.returncode != 0 or b"cannot be read" in result.stderr:
            if must_read:
                faults.bad("%s %s: not read: %s" % (label, name, result.stderr.decode(errors="replace").strip()))
            continue
        ours, _ = ppt_effects(kc.lines(result.stdout))
        if not ours and name in ppt_document_checks.NO_SLIDE:
            continue
        theirs = pptx_effects(converted[os.path.abspath(deck)])
        if ours != theirs:
            at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            faults.bad("%s %s: slide %d effects %r, LibreOffice %r" % (
                label, name, at + 1, ours[at] if at < len(ours) else None, theirs[at] if at < len(theirs) else None))
            continue
        count = sum(len(s) for s in ours)
        if count:
            with_effects += 1
            effects += count
    return with_effects, effects


def has_effects(path):
    try:
        with zipfile.ZipFile(path) as z:
            return any(re.match(r"ppt/slides/slide\d+\.xml$", n) and b"presetClass" in z.read(n)
                       for n in z.namelist())
    except (OSError, zipfile.BadZipFile):
        return False


def check(kelmo, files, converted, scratch):
    """Prints what it compared; returns the number of faults."""
    faults = kc.Faults()
    decks, effects = compare(kelmo, files, converted, "corpus", faults, False)
    print("corpus PPT decks whose effects LibreOffice's PPTX agrees with: %d decks, %d effects" % (decks, effects))
    faults.check(decks > 0, "no corpus deck with effects compared")
    stats = model.new_stats()
    model.compare(kelmo, files, converted, "corpus", faults, stats)
    model.report("the model of the corpus PPT decks", stats, faults)

    corpus = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus")
    sources = [kc.file_path(corpus, r) for r in kc.rows(corpus)
               if r["format"] == "pptx" and r["encrypted"] != "yes" and has_effects(kc.file_path(corpus, r))]
    made = libreoffice.convert(sources, "ppt", os.path.join(scratch, "animated-ppt"), missing_ok=True)
    second = [made[os.path.abspath(s)] for s in sources if os.path.abspath(s) in made]
    again = libreoffice.convert(second, "pptx", os.path.join(scratch, "animated-pptx"), missing_ok=True)
    decks, effects = compare(kelmo, second, again, "LibreOffice's PPT of", faults, True)
    print("LibreOffice's PPT of %d animated PPTX decks: %d with effects agree, %d effects" % (
        len(second), decks, effects))
    faults.check(decks > 0, "no second-producer deck with effects compared")
    stats = model.new_stats()
    model.compare(kelmo, second, again, "LibreOffice's PPT of", faults, stats)
    model.report("the model of LibreOffice's PPT decks", stats, faults)
    return faults.count
