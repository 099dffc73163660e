"""Reads what LineSweep saved with lxml. argv: the extension (pptx, xlsx or
docx), the folder of swept files (one folder a file: path, targets.txt and
the saved steps, STEP-BATCH.EXT) and the kelmo program.

For each file, `kelmo dump SOURCE shapes` lists its outlined top-level
drawing objects of the slides, sheets or stories (a "line=RRGGBB:W" field)
and its solid-filled ones; the sweep must have changed exactly as many. Then, against the source, the
drawing objects each step changed are exactly that many and read:
  width   a:ln/@w 88,900 (7 points)
  dash    a:prstDash "dash" (the third row)
  colour  a:ln/a:solidFill/a:srgbClr C00000
  off     a:ln/a:noFill
  on      a:ln/@w 88,900 and the colour again
  cellRC  on the lines: a:headEnd/@type (column 0) or a:tailEnd/@type
          (column 1) of row R's kind, the other end as the cell before left it
  undone, opacity-undone  every drawing object as the source has it (a
          document's shape may have its outline spelled out, as before)
  opacity the solid-filled objects' fill colour with a:alpha 30000, and as
          many more fills at 0.3 in the dump (within 1/255)
Group members, at every depth below a top-level object, are checked the
same way in the files saved with an "m" before the step, against the
dump's member rows (indented under their group); a member the sweep lists
refused counts with the outline and fill it had.
Exit 77 when lxml is missing."""
import os
import re
import subprocess
import sys
import zipfile

try:
    from lxml import etree
except ImportError:
    print("lxml is not installed")
    sys.exit(77)

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
# The arrowhead grid's rows: none, then the engine's styles 1, 3, 4, 2.
ROW_TYPES = [None, "arrow", "diamond", "oval", "stealth"]


def parts(path, ext):
    """The drawing parts of a package: name -> root."""
    out = {}
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if ext == "pptx" and re.match(r"ppt/slides/slide\d+\.xml$", name):
                out[name] = etree.fromstring(z.read(name))
            elif ext == "xlsx" and re.match(r"xl/drawings/drawing\d+\.xml$", name):
                out[name] = etree.fromstring(z.read(name))
            elif ext == "docx" and re.match(r"word/(document|header\d*|footer\d*)\.xml$", name):
                out[name] = etree.fromstring(z.read(name))
    return out


def objects(root, ext):
    """The part's drawing objects in order."""
    if ext == "pptx":
        tree = root.find(".//{%s}spTree" % P)
        return [] if tree is None else [c for c in tree if isinstance(c.tag, str) and etree.QName(c).localname
                                        in ("sp", "cxnSp", "pic", "graphicFrame", "grpSp", "AlternateContent")]
    if ext == "xlsx":
        return [c for anchor in root for c in anchor
                if isinstance(c.tag, str)
                and etree.QName(c).localname in ("sp", "cxnSp", "pic", "graphicFrame", "grpSp", "AlternateContent")]
    # A drawing's VML fallback is written with it: the drawing counts once.
    return [o for o in root.iter("{%s}drawing" % W, "{%s}pict" % W)
            if not any(etree.QName(a).localname == "Fallback" for a in o.iterancestors())]


def all_objects(path, ext):
    out = []
    for name, root in sorted(parts(path, ext).items()):
        out += [(name, i, o) for i, o in enumerate(objects(root, ext))]
    return out


MEMBER_TAGS = ("sp", "cxnSp", "pic", "graphicFrame", "grpSp", "AlternateContent", "wsp")
VML_MEMBER_TAGS = ("shape", "rect", "oval", "line", "roundrect", "polyline", "arc", "curve", "image", "group")
GROUP_TAGS = ("grpSp", "wgp", "group")


def group_of(element):
    """The group a top-level object is, or holds (a document's drawing)."""
    if etree.QName(element).localname in GROUP_TAGS:
        return element
    if etree.QName(element).localname in ("drawing", "pict"):
        for found in element.iter():
            if isinstance(found.tag, str) and etree.QName(found).localname in GROUP_TAGS:
                if etree.QName(found).localname != "group" or etree.QName(found).namespace == V:
                    return found
    return None


def members_of(group, path, out):
    """A group's members depth first as (path, element); groups are walked,
    not listed."""
    kids = [c for c in group if isinstance(c.tag, str)
            and (etree.QName(c).localname in MEMBER_TAGS and etree.QName(c).namespace != V
                 or etree.QName(c).namespace == V and etree.QName(c).localname in VML_MEMBER_TAGS)]
    for i, kid in enumerate(kids):
        here = path + [str(i)]
        if etree.QName(kid).localname in GROUP_TAGS:
            members_of(kid, here, out)
        else:
            out.append(("/".join(here), kid))


def all_members(path, ext):
    out = []
    for name, root in sorted(parts(path, ext).items()):
        for i, top in enumerate(objects(root, ext)):
            group = group_of(top)
            if group is None:
                continue
            found = []
            members_of(group, [], found)
            out += [(name, "%d:%s" % (i, where), element) for where, element in found]
    return out


def c14n(element):
    return etree.tostring(element, method="c14n")


V = "urn:schemas-microsoft-com:vml"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
VML_ARROWS = {"open": "arrow", "classic": "stealth", "diamond": "diamond", "oval": "oval", "none": None}


class Look:
    """An object's outline as DrawingML's a:ln or VML's stroke says it."""

    def __init__(self, width, dash, colour, off, head, tail):
        self.width, self.dash, self.colour, self.off, self.head, self.tail = width, dash, colour, off, head, tail


def outline(element):
    """The object's own outline: the first a:ln in a shape's properties, or
    a VML shape's stroke."""
    for props in element.iter("{%s}spPr" % P, "{%s}spPr" % XDR, "{%s}spPr" % WPS):
        ln = props.find("{%s}ln" % A)
        if ln is None:
            continue
        colour = ln.find("{%s}solidFill/{%s}srgbClr" % (A, A))
        dash = ln.find("{%s}prstDash" % A)

        def end(which):
            found = ln.find("{%s}%s" % (A, which))
            kind = None if found is None else found.get("type")
            return None if kind == "none" else kind
        return Look(ln.get("w"), None if dash is None else dash.get("val"),
                    None if colour is None else colour.get("val").upper(),
                    ln.find("{%s}noFill" % A) is not None, end("headEnd"), end("tailEnd"))
    if etree.QName(element).localname == "pict" or etree.QName(element).namespace == V:
        for shape in (element if etree.QName(element).localname == "pict" else [element]):
            if not isinstance(shape.tag, str) or not shape.tag.startswith("{%s}" % V):
                continue
            stroke = shape.find("{%s}stroke" % V)
            get = (lambda name: None) if stroke is None else stroke.get
            weight = shape.get("strokeweight")
            width = None
            if weight and weight.endswith("pt"):
                width = str(int(round(float(weight[:-2]) * 12700)))
            colour = shape.get("strokecolor")
            return Look(width, get("dashstyle"), colour.lstrip("#").upper() if colour else None,
                        shape.get("stroked") in ("f", "false"), VML_ARROWS.get(get("startarrow")),
                        VML_ARROWS.get(get("endarrow")))
    return None


def fill_alpha(element):
    for props in element.iter("{%s}spPr" % P, "{%s}spPr" % XDR,
                              "{http://schemas.microsoft.com/office/word/2010/wordprocessingShape}spPr"):
        alpha = props.find("{%s}solidFill/*/{%s}alpha" % (A, A))
        if alpha is not None:
            return alpha.get("val")
    return None


def expect(step, look):
    if look is None:
        return "no outline"
    if step == "width" and look.width != "88900":
        return "w=%s" % look.width
    if step == "dash" and look.dash != "dash":
        return "dash %s" % look.dash
    if step == "colour" and look.colour != "C00000":
        return "colour %s" % look.colour
    if step == "off" and not look.off:
        return "not off"
    if step == "on" and (look.width != "88900" or look.colour != "C00000" or look.off):
        return "on: w=%s colour %s off %s" % (look.width, look.colour, look.off)
    return None


def dump_counts(kelmo, source, ext):
    """Outlined, line, solid-filled and 30 % opaque solid-filled top-level
    objects the dump lists, then the same of the group members."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    text = subprocess.run([kelmo, "dump", source, "shapes"], capture_output=True, text=True, env=env,
                          timeout=300).stdout
    outlined = lines = filled = faint = 0
    members = [0, 0, 0, 0]
    groups = []
    slide = True
    for row in text.splitlines():
        # A deck's layouts and masters are not the slides' objects.
        if row.startswith("# part "):
            slide = ext != "pptx" or row.startswith("# part ppt/slides/")
            groups = []
            continue
        if not slide:
            continue
        indent = len(row) - len(row.lstrip(" "))
        kind = row.strip().split(" ", 1)[0]
        while groups and groups[-1] >= indent:
            groups.pop()
        member = bool(groups) and indent == groups[-1] + 2 and kind not in ("para", "run", "group")
        if kind == "group":
            groups.append(indent)
        if member:
            opacity = re.search(r" fill=solid:[0-9A-F]{6}@([0-9.]+)", row)
            members[0] += re.search(r" line=[0-9A-F]{6}:", row) is not None
            members[1] += re.search(r" line=[0-9A-F]{6}:", row) is not None and kind in ("line", "connector")
            members[2] += " fill=solid:" in row
            members[3] += opacity is not None and abs(float(opacity.group(1)) - 0.3) <= 1 / 255
            continue
        if ext == "docx":
            if not row.startswith("  ") or row.startswith("   "):
                continue
        elif row.startswith(" "):
            continue
        kind = row.strip().split(" ", 1)[0]
        if kind in ("#", "anchor", "drawing", "table", "group", "chart", "graphicFrame"):
            continue
        if re.search(r" line=[0-9A-F]{6}:", row):
            outlined += 1
            lines += kind in ("line", "connector")
        if " fill=solid:" in row:
            filled += 1
            # The model keeps an opacity to a byte's precision.
            opacity = re.search(r" fill=solid:[0-9A-F]{6}@([0-9.]+)", row)
            faint += opacity is not None and abs(float(opacity.group(1)) - 0.3) <= 1 / 255
    return outlined, lines, filled, faint, members


def check_file(folder, ext, kelmo, failures):
    name = os.path.basename(folder)
    # kind -> batch -> targets
    targets = {"outline": {}, "line": {}, "fill": {}}
    member_targets = {"outline": {}, "line": {}, "fill": {}}
    refused = []
    with open(os.path.join(folder, "targets.txt")) as f:
        for row in f:
            fields = row.split()
            if fields[0] in targets:
                targets[fields[0]].setdefault(int(fields[1]), []).append(fields[2:4])
            elif fields[0][1:] in member_targets:
                member_targets[fields[0][1:]].setdefault(int(fields[1]), []).append(fields[2:5])
            elif fields[0] == "mrefused":
                refused.append((int(fields[4]), int(fields[5]), " ".join(fields[6:])))
    with open(os.path.join(folder, "path")) as f:
        original = f.read().strip()
    count = {kind: sum(len(v) for v in batches.values()) for kind, batches in targets.items()}
    mcount = {kind: sum(len(v) for v in batches.values()) for kind, batches in member_targets.items()}
    outlined, dumped_lines, dumped_fills, faint, members = dump_counts(kelmo, original, ext)
    swept = count["outline"] + count["line"]
    if outlined != swept:
        failures.append("%s: the dump lists %d outlined objects, the sweep changed %d" % (name, outlined, swept))
    if dumped_lines != count["line"]:
        failures.append("%s: the dump lists %d lines, the sweep %d" % (name, dumped_lines, count["line"]))
    if dumped_fills != count["fill"]:
        failures.append("%s: the dump lists %d filled objects, the sweep %d" % (name, dumped_fills, count["fill"]))
    mswept = mcount["outline"] + mcount["line"]
    if members[0] != mswept + sum(r[0] for r in refused):
        failures.append("%s: the dump lists %d outlined members, the sweep changed %d and refused %d" % (
            name, members[0], mswept, sum(r[0] for r in refused)))
    if not refused and members[1] != mcount["line"]:
        failures.append("%s: the dump lists %d member lines, the sweep %d" % (name, members[1], mcount["line"]))
    if members[2] != mcount["fill"] + sum(r[1] for r in refused):
        failures.append("%s: the dump lists %d filled members, the sweep %d and refused %d" % (
            name, members[2], mcount["fill"], sum(r[1] for r in refused)))
    check_steps(folder, ext, kelmo, name, "", targets, all_objects, faint, lambda c: c[3], failures)
    check_steps(folder, ext, kelmo, name, "m", member_targets, all_members, members[3], lambda c: c[4][3], failures)
    return swept, count["line"], count["fill"], mswept, mcount["line"], mcount["fill"], len(refused)


def check_steps(folder, ext, kelmo, name, prefix, targets, collect, faint, faint_of, failures):
    """The saved steps PREFIX STEP-BATCH of targets read against the source
    through collect (the top-level objects or the members)."""
    source = collect(os.path.join(folder, "source." + ext), ext)
    source_xml = [c14n(o) for _, _, o in source]
    source_looks = {(part, index): outline(o) for part, index, o in source}

    def changed(step):
        saved = collect(os.path.join(folder, prefix + step + "." + ext), ext)
        if len(saved) != len(source):
            failures.append("%s %s: %d objects, the source %d" % (name, step, len(saved), len(source)))
            return []
        return [o for (o, s) in zip(saved, source_xml) if c14n(o[2]) != s]

    def undone(step):
        for part, index, element in changed(step):
            # A document's shape may come back with its outline spelled out
            # (our DOCX writer writes the look it holds): on, solid, no
            # arrowheads, the source's width and colour (a theme colour
            # resolved).
            look, was = outline(element), source_looks.get((part, index))
            same = (ext == "docx" and look is not None and was is not None and not look.off
                    and look.dash in (None, "solid") and look.head is None and look.tail is None
                    and (look.colour == (was.colour or "000000")
                         if etree.QName(element).localname == "pict" or etree.QName(element).namespace == V
                         else look.colour is not None and (was.colour is None or look.colour == was.colour))
                    and (was.width is None or look.width == was.width))
            if not same:
                failures.append("%s %s: %s object %s differs from the source" % (name, prefix + step, part, index))

    batches = sorted(set(targets["outline"]) | set(targets["line"]))
    for batch in batches:
        lines = len(targets["line"].get(batch, []))
        size = len(targets["outline"].get(batch, [])) + lines
        suffix = "-%d" % batch
        for step in ("width", "dash", "colour", "off", "on"):
            differ = changed(step + suffix)
            if len(differ) != size:
                failures.append("%s %s: %d objects changed, the sweep %d" % (name, prefix + step + suffix, len(differ), size))
            for part, index, element in differ:
                why = expect(step, outline(element))
                if why:
                    failures.append("%s %s: %s object %s: %s" % (name, prefix + step + suffix, part, index, why))
        # Each cell on every line: its end of that kind, the other as left.
        ends = {}
        if lines:
            for part, index, element in changed("on" + suffix):
                if (part, index) in lines_at(source):
                    ends[(part, index)] = (outline(element).head, outline(element).tail)
            if len(ends) != lines:
                failures.append("%s on%s: %d lines changed, the sweep %d" % (name, suffix, len(ends), lines))
        for row in range(5):
            for column in range(2):
                if not lines:
                    continue
                step = "cell%d%d%s" % (row, column, suffix)
                for part, index, element in collect(os.path.join(folder, prefix + step + "." + ext), ext):
                    if (part, index) not in ends:
                        continue
                    look = outline(element)
                    now = (look.head, look.tail)
                    want = list(ends[(part, index)])
                    want[column] = ROW_TYPES[row]
                    if now != tuple(want):
                        failures.append("%s %s: %s object %s: %s, not %s" % (name, prefix + step, part, index, now, tuple(want)))
                    ends[(part, index)] = now
        undone("undone" + suffix)
    # A fill already at 0.3 stays as it was (a group's is its members').
    already = sum(1 for _, _, o in source if group_of(o) is None and fill_alpha(o) == "30000")
    dragged = moved = 0
    for batch, filled in sorted(targets["fill"].items()):
        suffix = "-%d" % batch
        differ = changed("opacity" + suffix)
        dragged += len(filled)
        moved += len(differ)
        for part, index, element in differ:
            if fill_alpha(element) != "30000":
                failures.append("%s %sopacity%s: %s object %s: alpha %s" % (name, prefix, suffix, part, index,
                                                                   fill_alpha(element)))
        # The dump reads the opacity back.
        now = faint_of(dump_counts(kelmo, os.path.join(folder, prefix + "opacity" + suffix + "." + ext), ext))
        if now - faint != len(differ):
            failures.append("%s %sopacity%s: the dump shows %d more fills at 0.3, %d changed" % (
                name, prefix, suffix, now - faint, len(differ)))
        undone("opacity-undone" + suffix)
    if dragged and moved != dragged - already:
        failures.append("%s %sopacity: %d objects changed, %d filled, %d of them at 0.3 before" % (
            name, prefix, moved, dragged, already))


_LINES = {}


def lines_at(source):
    """The source's objects that are lines or connectors."""
    key = id(source)
    if key not in _LINES:
        found = set()
        for (part, index, element) in source:
            local = etree.QName(element).localname
            geometry = element.find(".//{%s}prstGeom" % A)
            vml = element.find("{%s}line" % V) is not None
            if local == "cxnSp" or vml or (geometry is not None and geometry.get("prst") in ("line", "straightConnector1")):
                found.add((part, index))
        _LINES[key] = found
    return _LINES[key]


def main(ext, root, kelmo):
    failures = []
    totals = [0] * 7
    files = 0
    for name in sorted(os.listdir(root)):
        folder = os.path.join(root, name)
        if not os.path.isfile(os.path.join(folder, "targets.txt")):
            continue
        files += 1
        for i, n in enumerate(check_file(folder, ext, kelmo, failures)):
            totals[i] += n
    for failure in failures[:60]:
        print(failure)
    if len(failures) > 60:
        print("... %d more" % (len(failures) - 60))
    print("line sweep %s: %d files, %d outlines, %d lines, %d fills; group members: %d outlines, %d lines, "
          "%d fills, %d refused" % tuple([ext, files] + totals))
    return 1 if failures or files == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
