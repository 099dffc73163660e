# kelmo-check
"""The fill chooser on every corpus workbook's sheet shapes that have a
solid fill or none: `kelmo dump F shapes` lists them (each drawing part's
anchors, in order); one headless `kelmo view F --panel fill` per workbook
shows the sheet holding the part (sheet N), binds the anchor's object
(object N), taps a pick on the pane and saves a copy. The picks go round
the 18 swatches and three shades of three bars. lxml finds the object in
its drawing part by its anchor's place: xdr:spPr/a:solidFill/a:srgbClr/@val
is the shade's RRGGBB (worked out from the swatch table, truncated)
without an a:alpha, "No Fill" is a:noFill; every other anchor of the part
is as the source's and every other entry of the package keeps its bytes;
a pick of the colour the shape shows already leaves it as it is. One
Control+Z before a last save gives the last shape's source XML back."""

import os
import posixpath
import re
import zipfile

import kelmo_check as kc
import fill_fixture as fx

kc.need_modules("lxml")
from lxml import etree

XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
HEADLESS = {"DISPLAY": "", "ASAN_OPTIONS": "detect_leaks=0"}
PICKS = [(i, 0) for i in range(len(fx.SWATCHES))] + [(bar, shade) for bar in (0, 3, 8) for shade in (1, 2, 3)]
OBJECT = re.compile(r"^(\w+) .*?fill=(\S+)")


def rels(z, part):
    """Relationship id -> (type, target part) of a part."""
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, "_rels", name + ".rels")
    if path not in z.namelist():
        return {}
    out = {}
    for rel in etree.fromstring(z.read(path)).iter("{%s}Relationship" % PKG):
        if rel.get("TargetMode") == "External":
            continue
        target = rel.get("Target", "")
        resolved = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
        out[rel.get("Id")] = (rel.get("Type", ""), resolved)
    return out


def sheets_of_drawings(path):
    """Drawing part -> the number (from 1) of the shown sheet holding it;
    hidden sheets and sheets of two drawings are left out."""
    out = {}
    with zipfile.ZipFile(path) as z:
        book = etree.fromstring(z.read("xl/workbook.xml"))
        book_rels = rels(z, "xl/workbook.xml")
        for number, sheet in enumerate(book.iter("{%s}sheet" % MAIN), 1):
            target = book_rels.get(sheet.get("{%s}id" % REL))
            if sheet.get("state", "visible") != "visible" or not target or target[1] not in z.namelist():
                continue
            root = etree.fromstring(z.read(target[1]))
            sheet_rels = rels(z, target[1])
            drawings = [sheet_rels.get(d.get("{%s}id" % REL)) for d in root.iter("{%s}drawing" % MAIN)]
            if len(drawings) == 1 and drawings[0]:
                out[drawings[0][1]] = number
    return out


def listed(path):
    """(sheet number, object number, part, fill) of each anchor whose object
    is a shape with a solid fill or none, from kelmo dump's drawing parts."""
    run = kc.run_kelmo("dump", path, "shapes", env=HEADLESS, text=True)
    if run.returncode != 0:
        return []
    shown = sheets_of_drawings(path)
    out, part, index, first = [], None, -1, False
    for line in run.stdout.splitlines():
        if line.startswith("# part "):
            part, index = line[7:].strip(), -1
            continue
        if part is None or line.startswith(" ") or line.startswith("#"):
            continue
        if line.startswith("anchor "):
            index += 1
            first = True
            continue
        match = OBJECT.match(line)
        if first and match and match.group(1) == "shape" and part in shown \
                and re.match(r"(solid:[0-9A-F]{6}|none)$", match.group(2)):
            out.append((shown[part], index, part, match.group(2)))
        first = False
    return out


def anchors(path, part):
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read(part))
    return [child for child in root if etree.QName(child).localname.endswith("Anchor")]


def shape_of(anchor):
    return anchor.find("{%s}sp" % XDR)


corpus = kc.corpus()
books = []
for _, path in kc.files(corpus, ("xlsx",)):
    try:
        with zipfile.ZipFile(path) as z:
            if any(re.fullmatch(r"xl/drawings/drawing\d+\.xml", n) for n in z.namelist()):
                books.append(path)
    except (zipfile.BadZipFile, OSError):
        continue

problems = []
count = 0
with kc.scratch() as work:
    for book in books:
        shapes = listed(book)
        if not shapes:
            continue
        name = os.path.relpath(book, corpus)
        steps, page, saves = "", 0, []
        for n, (sheet, index, part, fill) in enumerate(shapes):
            swatch, shade = PICKS[(count + n) % len(PICKS)]
            target, x, y = fx.pane_point(swatch, shade)
            out = os.path.join(work, "pick%d.xlsx" % n)
            step = "drag-pane 280 200 40 200\n" if target > page else "drag-pane 40 200 280 200\n"
            steps += "sheet %d\nobject %d\n" % (sheet, index) + step * abs(target - page)
            steps += "tap-pane %d %d\nsave %s\n" % (x, y, out)
            page = target
            saves.append((out, index, part, swatch, shade, fill))
        undone = os.path.join(work, "undone.xlsx")
        steps += "key Control+z\nsave %s\n" % undone
        # The panel opens bound to the sheet on show's first object; the
        # steps then bind each shape on its own sheet.
        run = kc.run_kelmo("view", book, "-o", os.path.join(work, "last.xlsx"), "--panel", "fill", "--object", "0",
                           stdin=steps.encode(), env=HEADLESS)
        if run.returncode != 0:
            problems.append("%s: kelmo view ended %d: %s" % (name, run.returncode, run.stderr[-300:]))
            continue
        if b"refused:" in run.stdout:
            problems.append("%s: a pick was refused: %s" % (name, run.stdout.decode("utf-8", "replace")[-300:]))
        with zipfile.ZipFile(book) as z:
            entries = {e: z.read(e) for e in z.namelist()}
        touched = {(i, p) for _, i, p, _, _, _ in saves}
        for out, index, part, swatch, shade, fill in saves:
            count += 1
            what = "%s %s anchor %d, swatch %d shade %d" % (name, part, index, swatch, shade)
            if not os.path.exists(out):
                problems.append("%s: nothing saved" % what)
                continue
            source, saved = anchors(book, part), anchors(out, part)
            if len(source) != len(saved) or index >= len(saved) or shape_of(saved[index]) is None:
                problems.append("%s: the part's anchors do not line up" % what)
                continue
            want = "none" if swatch == fx.NO_FILL else "solid:%06X" % (fx.shade(swatch, shade) >> 8)
            if fill == want:
                if etree.tostring(saved[index]) != etree.tostring(source[index]):
                    problems.append("%s: a pick of the shape's own colour changed it" % what)
            else:
                spPr = shape_of(saved[index]).find("{%s}spPr" % XDR)
                problems += ["%s: %s" % (what, p) for p in fx.fill_problems(spPr, swatch, shade)]
            for other, element in enumerate(source):
                if (other, part) not in touched and etree.tostring(saved[other]) != etree.tostring(element):
                    problems.append("%s: anchor %d, untouched, changed" % (what, other))
                    break
            # Only the drawing parts the picks wrote differ from the source.
            with zipfile.ZipFile(out) as z:
                for entry in z.namelist():
                    if entry not in {p for _, p in touched} and entries.get(entry) != z.read(entry):
                        problems.append("%s: %s changed" % (what, entry))
                        break
        count += 1
        _, index, part, _, _, _ = saves[-1]
        if os.path.exists(undone):
            back, source = anchors(undone, part), anchors(book, part)
            if len(back) != len(source) or etree.tostring(back[index]) != etree.tostring(source[index]):
                problems.append("%s: Control+Z did not give %s anchor %d's source XML back" % (name, part, index))
        else:
            problems.append("%s: nothing saved after Control+Z" % name)

if not count and not problems:
    kc.skip("no corpus workbook with sheet shapes of a solid fill or none")
for line in problems[:30]:
    print(line)
kc.compared(count, "sheet shapes' fill picks", len(problems))
