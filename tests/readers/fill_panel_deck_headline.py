# kelmo-check
"""The fill chooser on every corpus deck's shapes that have a solid fill
or none: `kelmo dump F shapes` lists them (the slide parts' top-level
shapes, in presentation order); one headless `kelmo view F --panel fill`
per deck shows each shape's slide (slide N), binds the shape (object N),
taps a pick on the pane and saves a copy. The picks go round the 18
swatches and three shades of three bars. lxml finds the shape in its
slide part by its place among the shape tree's top-level objects:
a:solidFill/a:srgbClr/@val is the
shade's RRGGBB (worked out from the swatch table, truncated) without an
a:alpha, "No Fill" is a:noFill, and every other shape of that slide is as
the source's; a pick of the colour the shape shows already leaves it as
it is. One Control+Z before a last save gives the last shape's source XML
back."""

import os
import re
import zipfile

import kelmo_check as kc
import fill_fixture as fx

kc.need_modules("lxml")
from lxml import etree

NS = {"p": "http://schemas.openxmlformats.org/presentationml/2006/main",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
HEADLESS = {"DISPLAY": "", "ASAN_OPTIONS": "detect_leaks=0"}
PICKS = [(i, 0) for i in range(len(fx.SWATCHES))] + [(bar, shade) for bar in (0, 3, 8) for shade in (1, 2, 3)]
ENTRY = re.compile(r"^(shape|picture|group|graphicFrame|connector|\w+) .*?off=(-?\d+),(-?\d+) ext=(\d+),(\d+).*?"
                   r"fill=(\S+)")


def listed(path):
    """(slide number, object number, part, count) of each top-level shape
    with a solid fill or none, from kelmo dump's slide parts (count: how
    many top-level objects the dump lists on that slide)."""
    run = kc.run_kelmo("dump", path, "shapes", env=HEADLESS, text=True)
    if run.returncode != 0:
        return None
    out, slide, part, index, kinds = [], 0, None, 0, {}
    for line in run.stdout.splitlines():
        if line.startswith("# part "):
            part = line[7:].strip()
            if re.fullmatch(r"ppt/slides/slide\d+\.xml", part):
                slide += 1
                index = 0
            else:
                part = None
            continue
        if part is None or line.startswith(" ") or line.startswith("#"):
            continue
        match = ENTRY.match(line)
        if match and match.group(1) == "shape" and re.match(r"(solid:[0-9A-F]{6}|none)$", match.group(6)):
            out.append([slide, index, part, match.group(6)])
        index += 1
        kinds.setdefault(part, []).append(line.split(" ", 1)[0])
    return [tuple(entry + [kinds[entry[2]]]) for entry in out]


# The shape tree's elements each kind the dump names can be.
ELEMENTS = {"shape": ("sp",), "line": ("sp", "cxnSp"), "picture": ("pic", "graphicFrame"), "group": ("grpSp",),
            "chart": ("graphicFrame",), "table": ("graphicFrame",), "diagram": ("graphicFrame",)}


def top_level(root, kinds):
    """The slide's top-level elements the dump lists, one per kind named
    (an element of no listed kind, as an object frame the model keeps no
    drawing of, is passed over); none when they cannot be lined up."""
    tree = root.find("p:cSld/p:spTree", NS)
    elements = []
    for child in tree:
        local = etree.QName(child).localname
        if local == "AlternateContent":
            choice = child.find("{http://schemas.openxmlformats.org/markup-compatibility/2006}Choice")
            inner = list(choice) if choice is not None else []
            if inner:
                elements.append((etree.QName(inner[0]).localname, child))
        elif local not in ("nvGrpSpPr", "grpSpPr", "extLst"):
            elements.append((local, child))
    out, at = [], 0
    for kind in kinds:
        while at < len(elements) and elements[at][0] not in ELEMENTS.get(kind, ()):
            at += 1
        if at == len(elements):
            return None
        out.append(elements[at][1])
        at += 1
    return out


def part_root(path, part):
    with zipfile.ZipFile(path) as z:
        return etree.fromstring(z.read(part))


def moves(page, target):
    step = "drag-pane 280 200 40 200\n" if target > page else "drag-pane 40 200 280 200\n"
    return step * abs(target - page)


corpus = kc.corpus()
decks = [path for _, path in kc.files(corpus, ("pptx",))]
problems = []
count = 0
with kc.scratch() as work:
    for deck in decks:
        shapes = listed(deck)
        if not shapes:
            continue
        steps, page, saves = "", 0, []
        for n, (slide, index, part, fill, kinds) in enumerate(shapes):
            swatch, shade = PICKS[(count + n) % len(PICKS)]
            target, x, y = fx.pane_point(swatch, shade)
            out = os.path.join(work, "pick%d.pptx" % n)
            steps += "slide %d\nobject %d\n" % (slide, index) + moves(page, target) + "tap-pane %d %d\nsave %s\n" % (
                x, y, out)
            page = target
            saves.append((out, slide, index, part, kinds, swatch, shade, fill))
        undone = os.path.join(work, "undone.pptx")
        steps += "key Control+z\nsave %s\n" % undone
        run = kc.run_kelmo("view", deck, "-o", os.path.join(work, "last.pptx"), "--panel", "fill", "--object", "0",
                           stdin=steps.encode(), env=HEADLESS)
        name = os.path.relpath(deck, corpus)
        if run.returncode != 0:
            # A deck whose first slide has no object 0 opens no fill panel:
            # bind through the steps alone then.
            problems.append("%s: kelmo view ended %d: %s" % (name, run.returncode, run.stderr[-300:]))
            continue
        for out, slide, index, part, kinds, swatch, shade, fill in saves:
            count += 1
            what = "%s slide %d object %d, swatch %d shade %d" % (name, slide, index, swatch, shade)
            if not os.path.exists(out):
                problems.append("%s: nothing saved" % what)
                continue
            source, saved = top_level(part_root(deck, part), kinds), top_level(part_root(out, part), kinds)
            if source is None or saved is None:
                problems.append("%s: the part's shapes do not line up with the dump's %s" % (what, kinds))
                continue
            want = "none" if swatch == fx.NO_FILL else "solid:%06X" % (fx.shade(swatch, shade) >> 8)
            if fill == want:
                # The shape shows the pick already (a theme colour of that
                # value, say): the pick changes nothing.
                if etree.tostring(saved[index]) != etree.tostring(source[index]):
                    problems.append("%s: a pick of the shape's own colour changed it" % what)
            else:
                spPr = saved[index].find("p:spPr", NS)
                problems += ["%s: %s" % (what, p) for p in fx.fill_problems(spPr, swatch, shade)]
            # The saves follow each other: the slide's shapes no pick of
            # this deck touched are the source's.
            touched = {i for _, _, i, p, _, _, _, _ in saves if p == part}
            for other, element in enumerate(source):
                if other not in touched and etree.tostring(saved[other]) != etree.tostring(element):
                    problems.append("%s: object %d, untouched, changed" % (what, other))
                    break
        # Control+Z took the last pick back: its shape is the source's.
        count += 1
        _, slide, index, part, kinds, _, _, _ = saves[-1]
        if os.path.exists(undone):
            back, source = top_level(part_root(undone, part), kinds), top_level(part_root(deck, part), kinds)
            if back is None or source is None or etree.tostring(back[index]) != etree.tostring(source[index]):
                problems.append("%s: Control+Z did not give slide %d object %d's source XML back" % (
                    name, slide, index))
        else:
            problems.append("%s: nothing saved after Control+Z" % name)

for line in problems[:30]:
    print(line)
kc.compared(count, "deck shapes' fill picks", len(problems))
