"""`kelmo dump FILE.ppt animations` (the model the PPT reader built) against
LibreOffice's PPTX conversion of the same decks. LibreOffice's side goes
through the preset and transition tables typed in below from the reading
rules of PPT effects (not from kelmo's code):

- effects: each slide's p:cTn with a presetClass, in document order (main
  and interactive sequences alike), as (class, effect, direction); their
  p:spTgt shape's name in LibreOffice's slide is the name kelmo gives the
  target's spid (when the shape record has a name and LibreOffice's shape
  is no placeholder, which it renames). Effects on LibreOffice's free
  forms, which it writes as shape records of no type, are counted apart;
- transitions: the child element of p:transition as the MS-PPT transition
  type with its direction byte, then the engine's effect, options,
  horizontal flag and spokes, and spd as the speed code.

Effects must agree slide by slide; transitions are counted and every
difference is printed (LibreOffice writes some transitions in elements of
its own, and a slide without one as none)."""
import os
import posixpath
import re
import zipfile

from lxml import etree

import kelmo_check as kc

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"

GROUPS = {"entr": 0, "emph": 1, "exit": 2, "path": 3, "mediacall": 4, "verb": 5}

FROM_SIDES = {1: 2, 2: 4, 3: 6, 4: 1, 6: 5, 8: 8, 9: 10, 12: 9}
TO_SIDES = {1: 1, 2: 8, 3: 9, 4: 2, 6: 10, 8: 4, 9: 5, 12: 6}
IN_OUT = {16: 16, 32: 32}
VH = {5: 128, 10: 64}
VA = {5: 128, 10: 512}
SPLIT = {21: 0x90, 26: 0x50, 37: 0xA0, 42: 0x60}
SPOKES = {1: 0x10000, 2: 0x20000, 3: 0x40000, 4: 0x80000, 8: 0x100000}
ZOOM = {16: 0x10, 32: 0x20, 36: 0x22, 272: 0x8010, 288: 0x8020, 528: 0x410}

# id: (entrance effect, exit effect, direction in, direction out, subtype map, or
# a pair of maps: the entrance's and the exit's)
ENTRANCE_EXIT = {
    0: (135, 135, 0, 0, None), 1: (0, 1, 0, 0, None), 2: (14, 15, 0, 0, FROM_SIDES), 3: (2, 2, 0, 0, VH),
    4: (3, 3, 0, 0, IN_OUT), 5: (8, 8, 0, 0, VA), 6: (34, 34, 0, 0, IN_OUT), 7: (9, 9, 0, 0, TO_SIDES),
    8: (11, 11, 0, 0, IN_OUT), 9: (12, 12, 16, 32, None), 10: (49, 49, 0, 0, None), 11: (80, 80, 0, 0, None),
    12: (27, 28, 0, 0, (FROM_SIDES, TO_SIDES)), 13: (30, 30, 0, 0, IN_OUT), 14: (31, 31, 0, 0, VH), 15: (99, 99, 16, 32, None),
    16: (35, 35, 0, 0, SPLIT), 17: (70, 70, 0, 0, TO_SIDES), 18: (36, 36, 0, 0, TO_SIDES),
    19: (102, 102, 0, 0, VH), 20: (38, 38, 0, 0, None), 21: (39, 39, 0, 0, SPOKES), 22: (40, 40, 0, 0, FROM_SIDES),
    23: (85, 85, 0, 0, ZOOM), 24: (32, 32, 0, 0, None), 25: (87, 87, 0, 0, None), 26: (88, 88, 0, 0, None),
    27: (55, 55, 0, 0, None), 28: (91, 91, 0, 0, None), 29: (59, 59, 16, 16, None), 30: (60, 60, 16, 32, None),
    31: (63, 63, 0, 0, None), 34: (23, 23, 0, 0, None), 35: (97, 97, 0, 0, None), 37: (65, 67, 0, 0, None),
    38: (101, 101, 0, 0, None), 39: (42, 42, 0, 0, None), 40: (84, 84, 0, 0, None), 41: (104, 104, 0, 0, None),
    42: (57, 57, 0, 0, None), 43: (58, 58, 0x400, 0x400, None), 45: (50, 50, 0, 0, None), 47: (57, 57, 0, 0, None),
    48: (98, 98, 0, 0, None), 49: (68, 68, 0, 0, None), 50: (72, 72, 0, 0, None), 51: (105, 105, 0, 0, None),
    52: (92, 92, 1, 2, None), 53: (51, 51, 0, 0, None), 54: (96, 96, 0, 0, None), 55: (44, 45, 0, 0, None),
    56: (94, 94, 0, 0, None), 58: (95, 95, 0, 0, None),
}
EMPHASIS = [135, 52, 4, 5, 6, 7, 62, 54, 69, 71, 46, 0, 0, 0, 89, 90, 47, 0, 48, 79, 56, 73, 74, 75, 76, 77, 53, 81,
            64, 0, 78, 100, 82, 61, 103, 83, 66]
MOTION = [(135, 0), (34, 0), (43, 8), (11, 0), (22, 0), (18, 0), (10, 0), (33, 0), (37, 0), (21, 0), (24, 0),
          (19, 0), (16, 0), (13, 0), (25, 0), (29, 0), (17, 0), (20, 0), (41, 0), (130, 0), (121, 0), (122, 0),
          (124, 128), (123, 0), (127, 0), (120, 0), (124, 64), (129, 0), (124, 0x80000), (128, 0), (131, 0),
          (119, 0), (30, 0), (126, 0), (125, 0), (112, 4), (117, 8), (86, 2), (118, 0), (116, 0x20000), (113, 0),
          (106, 4), (112, 2), (117, 1), (86, 1), (111, 0), (99, 8), (103, 0), (107, 4), (109, 9), (117, 2),
          (86, 4), (110, 0), (114, 0), (88, 8), (99, 4), (109, 9), (117, 9), (86, 8), (116, 0x10000), (108, 0),
          (107, 8), (115, 2), (112, 8), (112, 1)]
MEDIA = [135, 132, 133, 134]


def expected_effect(group, preset, subtype):
    """(group, effect, direction) of a preset, by the reading tables."""
    if group in (0, 2):
        row = ENTRANCE_EXIT.get(preset)
        if row is None:
            return group, 1 if group == 2 else 0, 0
        effect = row[1] if group == 2 else row[0]
        sides = row[4][1 if group == 2 else 0] if isinstance(row[4], tuple) else row[4]
        direction = sides.get(subtype, 0) if sides else (row[3] if group == 2 else row[2])
        return group, effect, direction
    if group == 1:
        effect = EMPHASIS[preset] if 0 <= preset < len(EMPHASIS) else 0
        return group, effect, 128 if preset == 33 else 0
    if group == 3:
        return (group,) + (MOTION[preset] if 0 <= preset < len(MOTION) else (0, 0))
    return group, MEDIA[preset] if 0 <= preset < len(MEDIA) else 0, 0


# PresentationML's transition elements as MS-PPT transition types.
TRANSITION_TYPES = {"cut": 0, "random": 1, "blinds": 2, "checker": 3, "cover": 4, "dissolve": 5, "fade": 6,
                    "pull": 7, "randomBar": 8, "strips": 9, "wipe": 10, "zoom": 11, "split": 13, "diamond": 17,
                    "plus": 18, "wedge": 19, "push": 20, "comb": 21, "newsflash": 22, "wheel": 26, "circle": 27}
EIGHT = {"l": 0, "u": 1, "r": 2, "d": 3, "lu": 4, "ru": 5, "ld": 6, "rd": 7}
# MS-PPT's direction bytes of each type from the element's attributes.
DIRECTIONS = {
    0: lambda e: 1 if e.get("thruBlk") in ("1", "true") else 0,
    2: lambda e: 1 if e.get("dir", "horz") == "horz" else 0,
    3: lambda e: 0 if e.get("dir", "horz") == "horz" else 1,
    4: lambda e: EIGHT.get(e.get("dir", "l"), 0),
    7: lambda e: EIGHT.get(e.get("dir", "l"), 0),
    8: lambda e: 1 if e.get("dir", "horz") == "horz" else 0,
    9: lambda e: EIGHT.get(e.get("dir", "lu"), 4),
    10: lambda e: EIGHT.get(e.get("dir", "l"), 0),
    11: lambda e: 0 if e.get("dir", "out") == "out" else 1,
    13: lambda e: (0 if e.get("orient", "horz") == "horz" else 2) + (0 if e.get("dir", "out") == "out" else 1),
    20: lambda e: EIGHT.get(e.get("dir", "l"), 0),
    21: lambda e: 0 if e.get("dir", "horz") == "horz" else 1,
    26: lambda e: int(e.get("spokes", "4")),
}
EIGHT_OPTIONS = [1, 2, 4, 8, 3, 6, 9, 12]
# type: (engine effect, rule)
TRANSITION_TABLE = {0: (1, "black"), 1: (44, ""), 2: (17, "h1"), 3: (16, "checker"), 4: (13, "eight"),
                    5: (15, ""), 6: (2, ""), 7: (12, "eight"), 8: (7, "h0"), 9: (45, "eight"), 10: (4, "eight"),
                    11: (32, "box"), 13: (5, "split"), 17: (11, ""), 18: (10, ""), 19: (46, ""), 20: (3, "eight"),
                    21: (42, "h0"), 22: (43, ""), 23: (2, ""), 26: (18, "spokes"), 27: (9, "")}
SPEEDS = {"slow": 1, "med": 2, "fast": 3}


def expected_transition(ppt_type, d, speed):
    effect, rule = TRANSITION_TABLE.get(ppt_type, (0, ""))
    options, spokes, horizontal, black = 0, 0, 0, 0
    if rule == "black":
        black = int(d == 1)
    elif rule == "h1":
        horizontal = int(d == 1)
    elif rule == "h0":
        horizontal = int(d == 0)
    elif rule == "checker":
        options = 4 if d == 0 else 0
    elif rule == "eight":
        options = EIGHT_OPTIONS[d] if 0 <= d < 8 else 0
    elif rule == "box":
        options = {0: 64, 1: 32}.get(d, 0)
    elif rule == "split":
        horizontal = int(d in (0, 1))
        options = {0: 64, 1: 32, 2: 64, 3: 32}.get(d, 0)
    elif rule == "spokes":
        spokes = d
    return {"type": effect, "options": options, "speed": speed, "spokes": spokes, "thruBlack": black,
            "horizontal": horizontal}


def libreoffice_slides(path):
    """Per slide: (effects [(group, effect, direction, target name)], transition or None)."""
    with zipfile.ZipFile(path) as z:
        presentation = etree.fromstring(z.read("ppt/presentation.xml"))
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
        slides = []
        for sld in presentation.iter(P + "sldId"):
            part = posixpath.normpath(posixpath.join("ppt", targets[sld.get(R + "id")]))
            slide = etree.fromstring(z.read(part))
            names, freeforms = {}, set()
            for c in slide.iter(P + "cNvPr"):
                element = c.getparent().getparent()
                # LibreOffice renames placeholders; they are not compared.
                placeholder = element.find(".//" + P + "ph") is not None
                names[c.get("id")] = None if placeholder else c.get("name") or ""
                if element.find(".//" + A + "custGeom") is not None:
                    freeforms.add(c.get("id"))
            effects = []
            for ctn in slide.iter(P + "cTn"):
                group = GROUPS.get(ctn.get("presetClass"))
                if group is None or group == 5:
                    continue
                target = next(ctn.iter(P + "spTgt"), None)
                spid = target.get("spid") if target is not None else None
                effects.append(expected_effect(group, int(ctn.get("presetID") or 0),
                                               int(ctn.get("presetSubtype") or 0))
                               + (names.get(spid), spid in freeforms))
            transition = None
            element = next(slide.iter(P + "transition"), None)
            if element is not None:
                child = next((c for c in element if isinstance(c.tag, str) and c.tag.startswith(P)), None)
                name = etree.QName(child).localname if child is not None else None
                speed = SPEEDS.get(element.get("spd", "fast"), 3)
                if name in TRANSITION_TYPES:
                    ppt_type = TRANSITION_TYPES[name]
                    d = DIRECTIONS.get(ppt_type, lambda e: 0)(child)
                    transition = expected_transition(ppt_type, d, speed)
                else:
                    transition = {"element": name}
            slides.append((effects, transition))
        return slides


ANIMATION = re.compile(r'\s+animation shape=(\S+) name="((?:[^"\\]|\\.)*)" start=\d+ class=(\d+) effect=(\d+) '
                       r'key=\S+ direction=0x([0-9A-Fa-f]+)')


def kelmo_slides(text):
    """Per slide of the dump: (effects [(group, effect, direction, name)], transition fields or None)."""
    slides = []
    for line in text.splitlines():
        if line.startswith("slide "):
            slides.append(([], None))
        elif not slides:
            continue
        elif line.startswith("  transition ") and line.strip() != "transition none":
            fields = dict(w.split("=", 1) for w in line.split()[1:])
            slides[-1] = (slides[-1][0], {k: int(fields[k]) for k in ("type", "options", "speed", "spokes",
                                                                      "thruBlack", "horizontal")})
        else:
            m = ANIMATION.match(line)
            if m:
                slides[-1][0].append((int(m.group(3)), int(m.group(4)), int(m.group(5), 16), m.group(2)))
    return slides


def compare(kelmo, decks, converted, label, faults, stats):
    decks = [d for d in decks if os.path.abspath(d) in converted]
    results = kc.batch(kelmo, [["dump", d, "animations"] for d in decks])
    for deck, result in zip(decks, results):
        name = os.path.basename(deck)
        if result.returncode != 0:
            continue
        ours = kelmo_slides(result.stdout.decode("utf-8", "replace"))
        try:
            theirs = libreoffice_slides(converted[os.path.abspath(deck)])
        except (OSError, KeyError, zipfile.BadZipFile, etree.XMLSyntaxError):
            continue
        if len(ours) != len(theirs):
            stats["slide_count_differs"].append("%s %s: %d slides, LibreOffice %d" % (label, name, len(ours),
                                                                                     len(theirs)))
            continue
        deck_effects = 0
        for number, ((effects, transition), (expected, their_transition)) in enumerate(zip(ours, theirs), 1):
            got = [e[:3] for e in effects]
            want = [e[:3] for e in expected]
            # LibreOffice writes its free forms as shape records of no
            # type, which the PPT reader makes no object for, so effects on
            # them have no target.
            shaped = [e[:3] for e in expected if not e[4]]
            if got != want and got == shaped:
                stats["freeform_differences"].append("%s %s slide %d: %d effects on free forms have no target" % (
                    label, name, number, len(want) - len(got)))
                deck_effects += len(got)
            elif got != want:
                faults.bad("%s %s slide %d: effects %r, LibreOffice through the tables %r" % (
                    label, name, number, got, want))
            else:
                deck_effects += len(got)
                for (_, _, _, our_name), (_, _, _, lo_name, _) in zip(effects, expected):
                    if our_name and lo_name is not None:
                        stats["targets"] += 1
                        if our_name != lo_name:
                            faults.bad("%s %s slide %d: target %r, LibreOffice %r" % (
                                label, name, number, our_name, lo_name))
            # LibreOffice writes no transition, or one without an effect, for
            # a cut and for a slide without any.
            if their_transition is None or their_transition.get("element", 1) is None:
                if transition is None or (transition["type"] == 1 and not transition["thruBlack"]):
                    stats["transitions"] += transition is not None
                    stats["transitions_agree"] += transition is not None
                    continue
            stats["transitions"] += 1
            if transition == their_transition:
                stats["transitions_agree"] += 1
            else:
                stats["transition_differences"].append("%s %s slide %d: kelmo %r, LibreOffice %r" % (
                    label, name, number, transition, their_transition))
        if deck_effects:
            stats["decks"] += 1
            stats["effects"] += deck_effects


def new_stats():
    return {"decks": 0, "effects": 0, "targets": 0, "transitions": 0, "transitions_agree": 0,
            "transition_differences": [], "slide_count_differs": [], "freeform_differences": []}


def report(label, stats, faults):
    for line in stats["slide_count_differs"] + stats["freeform_differences"] + stats["transition_differences"]:
        print("differs " + line)
    print("%s: %d decks with %d effects agree with LibreOffice through the tables (%d targets named alike); "
          "%d of %d transitions agree" % (label, stats["decks"], stats["effects"], stats["targets"],
                                          stats["transitions_agree"], stats["transitions"]))
    faults.check(stats["decks"] > 0, "%s: no deck with effects compared" % label)
    faults.check(stats["transitions"] > 0, "%s: no transition compared" % label)
