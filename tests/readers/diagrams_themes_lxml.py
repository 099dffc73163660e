# kelmo-check
"""kelmo dump FILE dml's diagram and theme outlines, and the 3-D scenes of
diagram shapes in kelmo dump FILE shapes, against lxml over every corpus
DOCX, XLSX and PPTX (encrypted ones decrypted by msoffcrypto-tool).

lxml reads each part whose root is a diagram data model, layout, style or
colours definition, or a theme, matching names by namespace URI:
- data: each point's modelId, type, cxnId and presStyleLbl (last prSet),
  each connection's srcId, destId and type; the drawing's relationship id
  is the one of the data part's .rels whose target is the diagram drawing
  part, a fact of the package that does not pass through the data model;
- layout: the last root layoutNode, one line per statement (kind, name),
  two spaces per nesting level, a choose's ifs in order then its last else;
- style: the style labels' names in order;
- colours: per label its name and, for each colour list kind (the last of
  each), its entries' kinds in order;
- theme: the twelve slots' colour kinds with val and lastClr, the major
  and minor Latin typefaces and a:font counts, the lengths of the fill,
  background-fill, line and effect style lists.

For every diagram of every slide, each drawing shape's lighting rig and
surface angle are resolved by lxml: the shape's modelId, the first point of
that id, its presStyleLbl, the first style label of that name and its
scene, else the definition's default scene; a scene without a light rig
leaves the shape's own.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'msoffcrypto')
import io
import posixpath
import re
import zipfile

import msoffcrypto
from lxml import etree

A = {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"}
DGM = {"http://schemas.openxmlformats.org/drawingml/2006/diagram", "http://purl.oclc.org/ooxml/drawingml/diagram"}
R = {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     "http://purl.oclc.org/ooxml/officeDocument/relationships"}
DRAWING_TYPE = "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing"
RIGS = ["threePt", "balanced", "soft", "harsh", "flood", "contrasting", "morning", "sunrise", "sunset", "chilly",
        "freezing", "flat", "twoPt", "glow", "brightRoom"]
COLOUR_KINDS = ["hslClr", "prstClr", "schemeClr", "scrgbClr", "srgbClr", "sysClr"]
COLOUR_LISTS = ["effectClrLst", "fillClrLst", "linClrLst", "txEffectClrLst", "txFillClrLst", "txLinClrLst"]
STATEMENTS = {"alg", "choose", "constrLst", "extLst", "forEach", "layoutNode", "presOf", "ruleLst", "shape"}
PARSER = etree.XMLParser(huge_tree=True, resolve_entities=False)


def split(tag):
    if isinstance(tag, str) and tag.startswith("{"):
        uri, local = tag[1:].split("}", 1)
        return uri, local
    return "", tag if isinstance(tag, str) else ""


def kids(element, uris, local):
    return [c for c in element if split(c.tag)[0] in uris and split(c.tag)[1] == local]


def last(element, uris, local):
    found = kids(element, uris, local) if element is not None else []
    return found[-1] if found else None


def quoted(text):
    """As the dump quotes: byte by byte of the UTF-8, quote, backslash and controls escaped."""
    out = bytearray(b'"')
    for byte in text.encode("utf-8"):
        if byte in (0x22, 0x5C):
            out += b"\\" + bytes([byte])
        elif byte < 0x20 or byte == 0x7F:
            out += b"\\x%02X" % byte
        else:
            out.append(byte)
    out += b'"'
    return out.decode("utf-8", "replace")


def field(name, value):
    return "" if value is None else " %s=%s" % (name, quoted(value))


def relationships(archive, part):
    """{id: (type, target part)} of a part's .rels."""
    folder, name = posixpath.split(part)
    rels = posixpath.join(folder, "_rels", name + ".rels")
    try:
        root = etree.fromstring(archive.read(rels), PARSER)
    except (KeyError, etree.XMLSyntaxError, ValueError):
        return {}
    out = {}
    for rel in root:
        if split(rel.tag)[1] != "Relationship" or rel.get("TargetMode") == "External":
            continue
        target = rel.get("Target", "")
        target = target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
        out[rel.get("Id")] = (rel.get("Type", ""), target)
    return out


def describe_data(archive, part, root, users):
    # The drawing is named by the part that shows the diagram: its one
    # relationship to a diagram drawing (several diagrams on one part leave
    # the id unchecked).
    drawing = [i for user in users.get(part, []) for i, (kind, _) in sorted(relationships(archive, user).items())
               if kind == DRAWING_TYPE]
    if len(users.get(part, [])) != 1 or len(drawing) != 1:
        print("note: %s: no single drawing relationship to check the relId against" % part)
        drawing = [ext_drawing_id(root)]
    out = ["drawing" + field("relId", drawing[0])]
    for pt in kids(last(root, DGM, "ptLst"), DGM, "pt") if last(root, DGM, "ptLst") is not None else []:
        pr = last(pt, DGM, "prSet")
        out.append("pt" + field("modelId", pt.get("modelId")) + field("type", pt.get("type"))
                   + field("cxnId", pt.get("cxnId")) + field("presStyleLbl", pr.get("presStyleLbl") if pr is not None
                                                            else None))
    cxns = last(root, DGM, "cxnLst")
    for cxn in kids(cxns, DGM, "cxn") if cxns is not None else []:
        out.append("cxn" + field("srcId", cxn.get("srcId")) + field("destId", cxn.get("destId"))
                   + field("type", cxn.get("type")))
    return out


def ext_drawing_id(root):
    """The relId of the first extension holding a dataModelExt."""
    extensions = last(root, DGM, "extLst")
    for ext in kids(extensions, A, "ext") if extensions is not None else []:
        for child in ext:
            if split(child.tag)[1] == "dataModelExt":
                return child.get("relId")
    return None


def outline(element, depth, out):
    uri, local = split(element.tag)
    named = local in ("layoutNode", "forEach", "if", "else", "choose")
    out.append("  " * depth + local + (field("name", element.get("name")) if named else ""))
    if local == "choose":
        for branch in kids(element, DGM, "if"):
            outline(branch, depth + 1, out)
        other = last(element, DGM, "else")
        if other is not None:
            outline(other, depth + 1, out)
        return
    if local not in ("layoutNode", "forEach", "if", "else"):
        return
    for child in element:
        child_uri, child_local = split(child.tag)
        if child_uri in DGM and (child_local in STATEMENTS or (child_local == "varLst" and local == "layoutNode")):
            outline(child, depth + 1, out)


def describe_colours(root):
    out = []
    for label in kids(root, DGM, "styleLbl"):
        line = "styleLbl" + field("name", label.get("name"))
        for kind in COLOUR_LISTS:
            entries = last(label, DGM, kind)
            if entries is None:
                continue
            line += " %s=%s" % (kind, ",".join(split(c.tag)[1] for c in entries
                                               if split(c.tag)[0] in A and split(c.tag)[1] in COLOUR_KINDS))
        out.append(line)
    return out


def describe_theme(root):
    out = []
    elements = last(root, A, "themeElements")
    scheme = last(elements, A, "clrScheme")
    for slot in ["dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6",
                 "hlink", "folHlink"]:
        line = "slot " + slot
        holder = last(scheme, A, slot)
        for kind in COLOUR_KINDS if holder is not None else []:
            colour = last(holder, A, kind)
            if colour is None:
                continue
            line += " " + kind + field("val", colour.get("val") if kind in ("srgbClr", "sysClr", "prstClr",
                                                                             "schemeClr") else None)
            if kind == "sysClr":
                line += field("lastClr", colour.get("lastClr"))
        out.append(line)
    fonts = last(elements, A, "fontScheme")
    for face in ("major", "minor"):
        holder = last(fonts, A, face + "Font")
        line = "font " + face
        if holder is not None:
            latin = last(holder, A, "latin")
            line += field("latin", latin.get("typeface") if latin is not None else None)
            line += " fonts=%d" % len(kids(holder, A, "font"))
        out.append(line)
    fmt = last(elements, A, "fmtScheme")

    def count(local, entries):
        holder = last(fmt, A, local)
        if holder is None:
            return "-"
        return str(sum(1 for c in holder if split(c.tag)[0] in A and split(c.tag)[1] in entries))
    fills = {"blipFill", "gradFill", "grpFill", "noFill", "pattFill", "solidFill"}
    out.append("styles fill=%s bgFill=%s line=%s effect=%s" % (
        count("fillStyleLst", fills), count("bgFillStyleLst", fills), count("lnStyleLst", {"ln"}),
        count("effectStyleLst", {"effectStyle"})))
    return out


def lxml_outlines(data):
    """{heading: lines} of every diagram and theme part, and the parsed roots by part."""
    archive = zipfile.ZipFile(io.BytesIO(data))
    out, roots, users = {}, {}, {}
    for name in archive.namelist():
        if name.endswith(".xml"):
            for _, target in relationships(archive, name).values():
                users.setdefault(target, []).append(name)
    for name in archive.namelist():
        if not name.endswith(".xml"):
            continue
        try:
            root = etree.fromstring(archive.read(name), PARSER)
        except (etree.XMLSyntaxError, ValueError, KeyError, zipfile.BadZipFile, RecursionError):
            continue
        roots[name] = root
        uri, local = split(root.tag)
        if uri in DGM and local == "dataModel":
            out["diagram data " + name] = describe_data(archive, name, root, users)
        elif uri in DGM and local == "layoutDef":
            lines = []
            node = last(root, DGM, "layoutNode")
            if node is not None:
                outline(node, 0, lines)
            out["diagram layout " + name] = lines
        elif uri in DGM and local == "styleDef":
            out["diagram style " + name] = ["styleLbl" + field("name", l.get("name"))
                                            for l in kids(root, DGM, "styleLbl")]
        elif uri in DGM and local == "colorsDef":
            out["diagram colors " + name] = describe_colours(root)
        elif uri in A and local == "theme":
            out["theme " + name] = describe_theme(root)
    return out, roots, archive


def parse_outlines(text):
    """The diagram and theme outlines of the dump; its other sections (the
    parts' elements, the table-styles part) are other checks'."""
    parts, current = {}, None
    for line in text.splitlines():
        if line.startswith(("# diagram ", "# theme ")):
            current = parts.setdefault(line[2:], [])
        elif line.startswith("# "):
            current = None
        elif current is not None:
            current.append(line)
    return parts


def scene_of(shape_model, data, style):
    """The resolved scene element for a modelId, or None."""
    lbl = None
    pts = last(data, DGM, "ptLst")
    for pt in kids(pts, DGM, "pt") if pts is not None else []:
        if pt.get("modelId") == shape_model:
            pr = last(pt, DGM, "prSet")
            lbl = pr.get("presStyleLbl") if pr is not None else None
            break
    if lbl is not None:
        for label in kids(style, DGM, "styleLbl"):
            if label.get("name") == lbl:
                scene = last(label, DGM, "scene3d")
                if scene is not None:
                    return scene
                break
    return last(style, DGM, "scene3d")


def light_of(scene, own):
    """(rig index or None, surface angle text or None) after the label scene over the shape's own."""
    rig, angle = own
    light = last(scene, A, "lightRig") if scene is not None else None
    if light is not None:
        if light.get("rig") is not None:
            rig = RIGS.index(light.get("rig")) if light.get("rig") in RIGS else 0
        rot = last(light, A, "rot")
        if rot is not None and rot.get("rev") is not None:
            try:
                value = 360 - int(rot.get("rev")) / 60000.0
            except ValueError:
                value = 0
            angle = "%.3f" % value if value != 0 else None
    return rig, angle


def expected_diagram_scenes(archive, roots, slide, frame):
    """The expected (rig, angle) of each drawing shape of a diagram frame, in order; None when unresolved."""
    ids = [v for k, v in frame.attrib.items() if split(k)[0] in R]
    rels = relationships(archive, slide)
    named = {split(k)[1]: v for k, v in frame.attrib.items() if split(k)[0] in R}
    data_part = rels.get(named.get("dm"), (None, None))[1]
    style_part = rels.get(named.get("qs"), (None, None))[1]
    if not ids or data_part not in roots:
        return None
    data = roots[data_part]
    style = roots.get(style_part)
    drawing = [rels.get(ext_drawing_id(data), (None, None))[1]]
    if drawing[0] not in roots:
        return None
    out = []
    for element in roots[drawing[0]].iter(etree.Element):
        if split(element.tag)[1] not in ("sp", "cxnSp", "pic"):
            continue
        own_rig, own_angle = None, None
        sp_pr = next((c for c in element if split(c.tag)[1] == "spPr"), None)
        own_scene = last(sp_pr, A, "scene3d") if sp_pr is not None else None
        own_rig, own_angle = light_of(own_scene, (None, None))
        if style is None:
            out.append((own_rig, own_angle))
            continue
        out.append(light_of(scene_of(element.get("modelId"), data, style), (own_rig, own_angle)))
    return out


SHAPE_LINE = re.compile(r"^( *)(shape|picture|line|group|diagram|table|chart)\b(.*)$")


def kelmo_diagram_scenes(shapes_text):
    """{slide part: [[(rig, angle) per shape] per diagram]} from dump shapes."""
    out, part, diagram_indent, current = {}, None, None, None
    for line in shapes_text.splitlines():
        if line.startswith("# part "):
            part, diagram_indent, current = line[7:], None, None
            continue
        match = SHAPE_LINE.match(line)
        if not match:
            continue
        indent = len(match.group(1))
        if diagram_indent is not None and indent <= diagram_indent:
            diagram_indent = None
        if match.group(2) == "diagram" and diagram_indent is None:
            diagram_indent = indent
            current = []
            out.setdefault(part, []).append(current)
            continue
        if diagram_indent is not None and match.group(2) in ("shape", "picture", "line"):
            rig = re.search(r" lightRig=(\d+)", line)
            angle = re.search(r" surfaceAngle=(\S+)", line)
            current.append((int(rig.group(1)) if rig else None, angle.group(1) if angle else None))
    return out


def lxml_diagram_scenes(archive, roots):
    out = {}
    for part, root in sorted(roots.items()):
        if not re.match(r"ppt/slides/slide\d+\.xml$", part):
            continue
        for frame in root.iter(etree.Element):
            if split(frame.tag)[0] in DGM and split(frame.tag)[1] == "relIds":
                out.setdefault(part, []).append(expected_diagram_scenes(archive, roots, part, frame))
    return out


def compare(label, data, dml_text, shapes_text, faults, tally):
    """Compares one package; tally counts [agreeing, compared] per kind."""
    theirs, roots, archive = lxml_outlines(data)
    ours = parse_outlines(dml_text)
    for heading in sorted(set(ours) | set(theirs)):
        kind = "theme" if heading.startswith("theme ") else "diagram"
        counts = tally.setdefault(kind, [0, 0])
        counts[1] += 1
        mine, peer = ours.get(heading), theirs.get(heading)
        if mine == peer:
            counts[0] += 1
            continue
        mine, peer = mine or [], peer or []
        first = next((i for i, (a, b) in enumerate(zip(mine, peer)) if a != b), min(len(mine), len(peer)))
        faults.bad("%s %s: line %d: kelmo %r, lxml %r" % (label, heading, first + 1,
                   mine[first] if first < len(mine) else None, peer[first] if first < len(peer) else None))
    expected = lxml_diagram_scenes(archive, roots)
    got = kelmo_diagram_scenes(shapes_text)
    for part in sorted(expected):
        for index, scenes in enumerate(expected[part]):
            if scenes is None:
                continue
            counts = tally.setdefault("scene", [0, 0])
            counts[1] += 1
            mine = got.get(part, [])
            mine = mine[index] if index < len(mine) else None
            shapes = tally.setdefault("shapes", [0, 0])
            shapes[1] += len(scenes)
            shapes[0] += sum(1 for a, b in zip(mine or [], scenes) if a == b)
            if mine == scenes:
                counts[0] += 1
            else:
                faults.bad("%s %s diagram %d: kelmo scenes %r, lxml %r" % (label, part, index, mine, scenes))


def package_bytes(row, path):
    data = open(path, "rb").read()
    if row["encrypted"] != "yes":
        return data
    office = msoffcrypto.OfficeFile(io.BytesIO(data))
    office.load_key(password=row["password"])
    out = io.BytesIO()
    office.decrypt(out)
    return out.getvalue()


def report(tally):
    for kind in ("diagram", "scene", "shapes", "theme"):
        good, total = tally.get(kind, [0, 0])
        print("%s: %d of %d agree" % (kind, good, total))


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    scratch = kc.scratch_dir()
    faults = kc.Faults(limit=60)
    todo = []
    for row in kc.rows(corpus):
        if row["format"] not in ("docx", "xlsx", "pptx"):
            continue
        path = kc.file_path(corpus, row)
        try:
            data = package_bytes(row, path)
            names = zipfile.ZipFile(io.BytesIO(data)).namelist()
        except Exception:  # noqa: BLE001 - a file the peers cannot open is not compared
            continue
        if not any("theme" in n or "diagrams/" in n for n in names):
            continue
        prefix = ["dump"]
        if row["encrypted"] == "yes":
            prefix = ["dump", "--password-file", kc.password_file(scratch, row["password"])]
        todo.append((row, data, prefix + [path, "dml"], prefix + [path, "shapes"]))
    jobs = []
    for _, _, dml_job, shapes_job in todo:
        jobs += [dml_job, shapes_job]
    results = iter(kc.batch(kelmo, jobs))
    tally, packages = {}, 0
    for row, data, _, _ in todo:
        dml_run, shapes_run = next(results), next(results)
        if dml_run.returncode != 0:
            print("note: %s refused by kelmo" % row["path"])
            continue
        packages += 1
        compare(row["path"], data, dml_run.stdout.decode("utf-8", "replace"),
                shapes_run.stdout.decode("utf-8", "replace") if shapes_run.returncode == 0 else "", faults, tally)
    print("%d packages" % packages)
    report(tally)
    faults.finish(sum(total for kind, (_, total) in tally.items() if kind != "shapes"), "parts and diagrams")


if __name__ == "__main__":
    main()
