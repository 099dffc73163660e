# kelmo-check
"""kelmo dump FILE animations against lxml over the corpus's presentations.

For every PPTX of the corpus that is not encrypted and not marked fuzzed,
each slide's transition (the root's p:transition, else the first
mc:Choice of p14 or PresentationML alone, else the mc:Fallback; one with
child elements) gives its first child's name, spd, the p14 or p dur,
advTm and advClick; and each effect node of p:timing (a p:cTn with a
presetClass whose first behaviour targets a shape id of the slide's
p:spTree), walked as the reader does (a list's p:par nodes, then its
p:seq nodes; an interactive sequence's effects under its trigger shape),
gives spid, presetClass, presetID, presetSubtype and nodeType. After the
preset and transition decode tables typed in below, these must equal the
dump's lines.
"""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import re
import subprocess
import sys
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(__file__))

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
P14 = "http://schemas.microsoft.com/office/powerpoint/2010/main"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

TRANSITIONS = {
    "blinds": 17, "checker": 16, "circle": 9, "comb": 42, "conveyor": 36, "cover": 13, "cut": 1, "doors": 31,
    "diamond": 11, "dissolve": 15, "fade": 2, "ferris": 35, "flash": 14, "flip": 28, "flythrough": 41,
    "gallery": 29, "glitter": 23, "honeycomb": 21, "newsflash": 43, "pan": 34, "plus": 10, "prism": 30,
    "pull": 12, "push": 3, "random": 44, "randomBar": 7, "reveal": 6, "ripple": 20, "shred": 25, "split": 5,
    "strips": 45, "warp": 33, "wedge": 46, "wheel": 18, "wheelReverse": 19, "window": 38, "wipe": 4,
    "switch": 27, "vortex": 24, "zoom": 33,
}

ENTRANCE_EXIT = (
    "1=-|1 2=14/1|15/2 3=2/64|2/64 5=8/512|8/512 6=34/16|34/32 8=11/16|- 9=12/16|12/32 10=49|49 12=27/1|28/2 "
    "14=31/64|31/64 15=99/16|99/32 16=35/144|35/144 18=36/9|36/6 19=102/64|102/64 20=38|38 21=39|39 22=40/1|40/1 "
    "23=85|85/32 25=87|87 26=88|88 27=27|- 28=91|91 30=60/16|60/32 31=63|63 35=97|97 37=65|67 38=93|93 41=-|63 "
    "42=57/1|57/1 43=58/1024|58/1024 45=50|50 47=57/2|57/2 49=68|68 52=92/1|92/2 53=51|51 55=44|45 56=94|94")
EMPHASIS = ("0=135 1=52 2=4 3=5 4=6 5=7 6=62 7=54 8=69 9=71 10=46 14=89 15=90 16=47 18=48 19=79 20=56 21=73 22=74 "
            "23=75 24=76 25=77 26=53 27=81 28=64 30=78 31=100 32=82 33=61/128 34=103 35=83 36=66")
PATHS = ("0=135 1=34 2=43/8 3=11 4=22 5=18 6=10 7=33 8=37 9=21 10=24 11=19 12=16 13=13 14=25 15=29 16=17 17=20 "
         "18=41 19=130 20=121 21=122 22=124/128 23=123 24=127 25=120 26=124/64 27=129 28=124/0x80000 29=128 30=131 "
         "31=119 32=30 33=126 34=125 35=112/4 36=117/8 37=86/2 38=118 39=116/0x20000 40=113 41=106/4 42=112/1 "
         "43=117/1 44=86/1 45=111 46=99/8 47=103 48=107/4 49=109/9 50=117/2 51=86/4 52=110 53=114 54=88/8 55=99/4 "
         "56=109/9 57=117/9 58=86/8 59=116/0x10000 60=108 61=107/8 62=115/2 63=112/8 64=112/2")
MEDIA = "0=135 1=132 2=133 3=134"
CLASSES = {"entr": 0, "emph": 1, "exit": 2, "path": 3, "mediacall": 4, "verb": 5}
STARTS = {"withEffect": 1, "withGroup": 1, "afterEffect": 2, "afterGroup": 2}


def parse_item(text):
    if text == "-":
        return (0, 0)
    effect, _, direction = text.partition("/")
    return (int(effect), int(direction, 0) if direction else 0)


def table(text):
    return {int(k): parse_item(v) for k, v in (item.split("=") for item in text.split())}


DECODE = {1: table(EMPHASIS), 3: table(PATHS), 4: table(MEDIA)}
ENTRANCE = {}
EXIT = {}
for item in ENTRANCE_EXIT.split():
    key, value = item.split("=")
    entrance, exit_ = value.split("|")
    ENTRANCE[int(key)] = parse_item(entrance)
    EXIT[int(key)] = parse_item(exit_)
DECODE[0] = ENTRANCE
DECODE[2] = EXIT


def integer(text):
    m = re.match(r"\s*([+-]?\d+)", text or "")
    return int(m.group(1)) if m else 0


def refine(klass, effect, subtype, direction):
    if subtype is None:
        return direction
    if klass == 0 and effect in (14, 40):
        return {1: 2, 2: 4, 3: 6, 4: 1, 6: 5, 8: 8, 9: 10, 12: 9}.get(subtype, direction)
    if klass in (0, 2) and effect == 35:
        return {21: 144, 26: 80, 37: 160, 42: 96}.get(subtype, direction)
    if klass in (0, 2) and effect in (2, 8):
        return {5: 128, 10: 64 if effect == 2 else 512}.get(subtype, 0)
    if klass in (0, 2) and effect == 85:
        # The zoom: in 0x10, out 0x20, bottom 0x4, slightly 0x100, centre 0x200.
        return {16: 0x10, 32: 0x20, 36: 0x22, 272: 0x8010, 288: 0x8020, 528: 0x410}.get(subtype, direction)
    if klass == 0 and effect == 36 and subtype == 12:
        return 6
    if klass == 3 and effect == 112 and subtype == 0:
        return {1: 2, 2: 1}.get(direction, direction)
    return direction


def ms(text):
    if text is None:
        return 0
    m = re.match(r"\s*\+?(\d+)", text)
    return min(int(m.group(1)), 0xFFFFFFFE) if m else 0


def expected_transition(root):
    chosen, requires = root.find("{%s}transition" % P), None
    if chosen is None:
        for alternate in root.findall("{%s}AlternateContent" % MC):
            for choice in alternate.findall("{%s}Choice" % MC):
                t = choice.find("{%s}transition" % P)
                prefixes = (choice.get("Requires") or "").split()
                uris = [choice.nsmap.get(p) for p in prefixes]
                if t is not None and prefixes and all(u in (P, P14) for u in uris):
                    chosen, requires = t, (P14 if P14 in uris else None)
                    break
            if chosen is None:
                fallback = alternate.find("{%s}Fallback" % MC)
                if fallback is not None:
                    chosen = fallback.find("{%s}transition" % P)
            if chosen is not None:
                break
    if chosen is None or len([c for c in chosen if isinstance(c.tag, str)]) == 0:
        return "  transition none"
    first = chosen[0] if isinstance(chosen[0].tag, str) else None
    kind = 0
    if first is not None:
        ns, local = etree.QName(first).namespace, etree.QName(first).localname
        if ns == P or (requires and ns == requires):
            kind = TRANSITIONS.get(local, 0)
    duration = chosen.get("{%s}dur" % requires) if requires else None
    if duration is None:
        duration = chosen.get("{%s}dur" % P)
    speed = {"slow": 1, "med": 2}.get(chosen.get("spd"), 3)
    click = chosen.get("advClick")
    onclick = 1 if click is None else (0 if click.lower() in ("0", "no", "false", "f", "off") else 1)
    return "  transition type=%d speed=%d duration=%d onclick=%d advance=%d" % (
        kind, speed, ms(duration), onclick, ms(chosen.get("advTm")))


def target_of(ctn, ids):
    """The spid the reader finds for an effect node, or None."""
    lst = ctn.find("{%s}childTnLst" % P)
    if lst is None:
        return None

    def shape(behaviour):
        if behaviour is None:
            return None
        sp = behaviour.find("{%s}cBhvr/{%s}tgtEl/{%s}spTgt" % (P, P, P))
        spid = sp.get("spid") if sp is not None else None
        return spid if spid in ids else None

    def search(node_list, depth):
        for name in ("anim", "animClr", "animMotion", "animEffect", "animRot", "animScale"):
            hit = shape(node_list.find("{%s}%s" % (P, name)))
            if hit:
                return hit
        if depth >= 32:
            return None
        for kind in ("par", "seq"):
            for node in node_list.findall("{%s}%s" % (P, kind)):
                sub = node.find("{%s}subTnLst" % P)
                if sub is not None:
                    hit = search(sub, depth + 1)
                    if hit:
                        return hit
        return None

    return search(lst, 0) or shape(lst.find("{%s}set" % P)) or shape(lst.find("{%s}cmd" % P))


def expected_timelines(root, ids):
    timelines = {}
    order = []

    def add(key, line):
        if key not in timelines:
            timelines[key] = []
            order.append(key)
        timelines[key].append(line)

    lst = root.find("{%s}timing/{%s}tnLst" % (P, P))
    if lst is None:
        return []
    stack = []

    def push(node_list, key):
        if node_list is None:
            return
        nodes = node_list.findall("{%s}par" % P) + node_list.findall("{%s}seq" % P)
        for node in reversed(nodes):
            stack.append((node, key))

    push(lst, "main")
    while stack:
        node, key = stack.pop()
        ctn = node.find("{%s}cTn" % P)
        if ctn is None:
            continue
        spid = target_of(ctn, ids)
        if spid and ctn.get("presetClass") is not None:
            klass = CLASSES.get(ctn.get("presetClass"), 0)
            effect, direction = DECODE.get(klass, {}).get(integer(ctn.get("presetID")), (0, 0))
            sub = ctn.get("presetSubtype")
            direction = refine(klass, effect, integer(sub) if sub is not None else None, direction)
            if klass in (0, 2) and effect in (2, 8):
                # The effect's filter, when it names an orientation, wins.
                first = ctn.find("{%s}childTnLst/{%s}animEffect" % (P, P))
                filter_ = first.get("filter", "") if first is not None else ""
                family = "blinds(" if effect == 2 else "checkerboard("
                if filter_.startswith(family):
                    direction = {"horizontal)": 64, "across)": 512, "vertical)": 128, "down)": 128}.get(
                        filter_[len(family):], direction)
            add(key, "shape=%s start=%d class=%d effect=%d direction=0x%X" % (
                spid, STARTS.get(ctn.get("nodeType"), 0), klass, effect, direction))
            continue
        if ctn.get("nodeType") == "interactiveSeq":
            trigger = None
            for cond in ctn.findall("{%s}stCondLst/{%s}cond" % (P, P)):
                sp = cond.find("{%s}tgtEl/{%s}spTgt" % (P, P))
                if sp is not None and sp.get("spid") is not None:
                    trigger = sp.get("spid")
                    break
            if trigger not in ids:
                continue
            key = "trigger shape=" + trigger
        mark = len(stack)
        push(ctn.find("{%s}subTnLst" % P), key)
        sub = stack[mark:]
        del stack[mark:]
        push(ctn.find("{%s}childTnLst" % P), key)
        children = stack[mark:]
        del stack[mark:]
        stack.extend(sub)
        stack.extend(children)
    out = []
    for key in order:
        out.append("  timeline " + key)
        out.extend("    animation " + line for line in timelines[key])
    return out


def slide_parts(z):
    pres = etree.fromstring(z.read("ppt/presentation.xml"))
    rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    parts = []
    for sld in pres.findall("{%s}sldIdLst/{%s}sldId" % (P, P)):
        target = targets.get(sld.get("{%s}id" % R))
        if target:
            parts.append(target.lstrip("/") if target.startswith("/") else "ppt/" + target)
    return parts


ANIMATION = re.compile(r"^    animation shape=(\S+) name=\"[^\"]*\" start=(\d+) class=(\d+) effect=(\d+) key=\S+ "
                       r"direction=(0x[0-9A-F]+)")
TRANSITION = re.compile(r"^  transition type=(\d+) options=\d+ speed=(\d+) duration=(\d+) onclick=(\d) "
                        r"advance=(\d+)")


def normalise(dump):
    out = []
    for line in dump.splitlines():
        if line.startswith("slide ") or line.startswith("  timeline ") or line == "  transition none":
            out.append(line)
        elif TRANSITION.match(line):
            m = TRANSITION.match(line)
            out.append("  transition type=%s speed=%s duration=%s onclick=%s advance=%s" % m.groups())
        elif ANIMATION.match(line):
            m = ANIMATION.match(line)
            out.append("    animation shape=%s start=%s class=%s effect=%s direction=%s" % m.groups())
        else:
            out.append(line)
    return out


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    failures, checked, effects, transitions = 0, 0, 0, 0
    for row in kc.rows(corpus):
        path = kc.file_path(corpus, row)
        if not path.endswith(".pptx") or row.get("encrypted") == "yes" or "fuzz" in row.get("notes", ""):
            continue
        try:
            z = zipfile.ZipFile(path)
            parts = slide_parts(z)
        except Exception:
            continue
        expected = []
        try:
            for i, part in enumerate(parts):
                root = etree.fromstring(z.read(part))
                ids = {e.get("id") for e in root.iter("{%s}cNvPr" % P)}
                expected.append("slide %d %s" % (i + 1, part))
                expected.append(expected_transition(root))
                expected.extend(expected_timelines(root, ids))
        except Exception:
            continue
        result = subprocess.run([kelmo, "dump", path, "animations"], capture_output=True, text=True, timeout=600)
        if result.returncode != 0:
            print("FAIL %s: kelmo exit %d %s" % (path, result.returncode, result.stderr.strip()))
            failures += 1
            continue
        actual = normalise(result.stdout)
        checked += 1
        effects += sum(1 for line in expected if line.startswith("    animation"))
        transitions += sum(1 for line in expected if line.startswith("  transition type"))
        if actual != expected:
            failures += 1
            print("FAIL %s" % path)
            for a, e in zip(actual, expected):
                if a != e:
                    print("  ours:  %s\n  lxml:  %s" % (a, e))
                    break
            if len(actual) != len(expected):
                print("  %d lines against %d" % (len(actual), len(expected)))
    print("%d decks, %d effects, %d transitions checked" % (checked, effects, transitions))
    if checked == 0:
        print("no deck checked")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
