# kelmo-check
"""kelmo dump FILE dml against lxml over every corpus DOCX, XLSX and PPTX
(encrypted ones decrypted by msoffcrypto-tool, kelmo given the password).

From every spPr and grpSpPr element of every XML part, whatever its
namespace, lxml builds the typed objects from the field tables below
(written from the element tables of the DrawingML classes, not from the
engine's): children in DrawingML main, transitional or strict, are matched
by (namespace URI, local name); a typed attribute's text is lxml's value;
a single field describes the last such child and a list every one in
order; what no class takes is listed by name, in order (namespace
declarations left out); an sRGB colour's rgba is its hexadecimal value
shifted over a full alpha. The two descriptions must be equal part by part.

Then every DrawingML part is rewritten by lxml under other prefixes ("ns0"
for DrawingML main, the default namespace for PresentationML and the
spreadsheet drawing): the dump must be the same up to prefixes, and
`kelmo dump FILE shapes` unchanged.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'msoffcrypto')
import io
import os
import re
import sys
import zipfile

import msoffcrypto
from lxml import etree

A = {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"}
R = {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     "http://purl.oclc.org/ooxml/officeDocument/relationships"}
A_URI = "http://schemas.openxmlformats.org/drawingml/2006/main"
P_URIS = {"http://schemas.openxmlformats.org/presentationml/2006/main",
          "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"}

# class: (base, attributes, children). An attribute is its name ("r:" in the
# relationships namespace); a child is (local, class) or (local, class,
# "list").
TABLE = {}


def klass(name, base=None, attrs="", kids=()):
    TABLE[name] = (base, attrs.split(), list(kids))


COLOURS = [("hslClr", "hslClr"), ("prstClr", "prstClr"), ("schemeClr", "schemeClr"), ("scrgbClr", "scrgbClr"),
           ("srgbClr", "srgbClr"), ("sysClr", "sysClr")]
TRANSFORM_NAMES = ("alpha alphaMod alphaOff blue blueMod blueOff comp gamma gray green greenMod greenOff hue hueMod "
                   "hueOff inv invGamma lum lumMod lumOff red redMod redOff sat satMod satOff shade tint").split()

klass("DML_20_1_ClrBase", kids=[(l, "DML_20_1_2_3_" + c) for l, c in COLOURS])
klass("DML_20_1_2_3_ColorBase", kids=[(t, "DML_20_1_2_3_" + t) for t in TRANSFORM_NAMES])
for _, c in COLOURS:
    klass("DML_20_1_2_3_" + c, "DML_20_1_2_3_ColorBase", "lastClr" if c == "sysClr" else "")
for t in TRANSFORM_NAMES:
    klass("DML_20_1_2_3_" + t)
klass("DML_20_1_RectBase", attrs="b l r t")
klass("DML_20_1_2_2_extLst")
klass("DML_20_1_2_2_SpPrBase", attrs="bwMode", kids=[
    ("blipFill", "DML_20_1_8_blipFill"), ("effectDag", "DML_20_1_8_effectDag"), ("effectLst", "DML_20_1_8_effectLst"),
    ("extLst", "DML_20_1_2_2_extLst"), ("gradFill", "DML_20_1_8_gradFill"), ("grpFill", "DML_20_1_8_grpFill"),
    ("noFill", "DML_20_1_8_noFill"), ("pattFill", "DML_20_1_8_pattFill"), ("scene3d", "DML_20_1_4_1_scene3d"),
    ("solidFill", "DML_20_1_8_solidFill")])
klass("DML_20_1_2_2_spPr", "DML_20_1_2_2_SpPrBase", kids=[
    ("custGeom", "DML_20_1_9_custGeom"), ("ln", "DML_20_1_2_2_ln"), ("prstGeom", "DML_20_1_9_prstGeom"),
    ("sp3d", "DML_20_1_5_sp3d"), ("xfrm", "DML_20_1_7_6_xfrm")])
klass("DML_20_1_2_2_grpSpPr", "DML_20_1_2_2_SpPrBase", kids=[("xfrm", "DML_20_1_7_5_xfrm")])
klass("DML_20_1_2_2_ln", attrs="algn cap cmpd w", kids=[
    (k, "DML_20_1_8_" + k) for k in "bevel custDash".split()] + [("extLst", "DML_20_1_2_2_extLst")] + [
    (k, "DML_20_1_8_" + k) for k in "gradFill headEnd miter noFill pattFill prstDash round solidFill tailEnd".split()])
# 3-D.
klass("DML_20_1_4_1_scene3d", kids=[("backdrop", "DML_20_1_5_backdrop"), ("camera", "DML_20_1_5_camera"),
                                    ("extLst", "DML_20_1_2_2_extLst"), ("lightRig", "DML_20_1_5_lightRig")])
klass("DML_20_1_5_camera", attrs="fov prst zoom", kids=[("rot", "DML_20_1_5_rot")])
klass("DML_20_1_5_lightRig", attrs="dir rig", kids=[("rot", "DML_20_1_5_rot")])
klass("DML_20_1_5_rot", attrs="lat lon rev")
klass("DML_20_1_5_backdrop", kids=[("anchor", "DML_20_1_5_anchor"), ("extLst", "DML_20_1_2_2_extLst"),
                                   ("norm", "DML_20_1_5_norm"), ("up", "DML_20_1_5_up")])
klass("DML_20_1_5_anchor", attrs="x y z")
klass("DML_20_1_5_norm", attrs="dx dy dz")
klass("DML_20_1_5_up", attrs="dx dy dz")
klass("DML_20_1_5_sp3d", attrs="contourW extrusionH prstMaterial z", kids=[
    ("bevelB", "DML_20_1_5_bevelB"), ("bevelT", "DML_20_1_5_bevelT"), ("contourClr", "DML_20_1_5_contourClr"),
    ("extLst", "DML_20_1_2_2_extLst"), ("extrusionClr", "DML_20_1_5_extrusionClr")])
klass("DML_20_1_5_BevelBase", attrs="h prst w")
klass("DML_20_1_5_bevelT", "DML_20_1_5_BevelBase")
klass("DML_20_1_5_bevelB", "DML_20_1_5_BevelBase")
klass("DML_20_1_5_extrusionClr", "DML_20_1_ClrBase")
klass("DML_20_1_5_contourClr", "DML_20_1_ClrBase")
# Transforms.
klass("DML_20_1_7_XfrmBase", attrs="flipH flipV rot", kids=[("ext", "DML_20_1_7_ext"), ("off", "DML_20_1_7_off")])
klass("DML_20_1_7_5_xfrm", "DML_20_1_7_XfrmBase", kids=[("chExt", "DML_20_1_7_chExt"), ("chOff", "DML_20_1_7_chOff")])
klass("DML_20_1_7_6_xfrm", "DML_20_1_7_XfrmBase")
klass("DML_20_1_7_off", attrs="x y")
klass("DML_20_1_7_ext", attrs="cx cy")
klass("DML_20_1_7_chOff", attrs="x y")
klass("DML_20_1_7_chExt", attrs="cx cy")
# Fills and pictures.
klass("DML_20_1_8_noFill")
klass("DML_20_1_8_solidFill", "DML_20_1_ClrBase")
klass("DML_20_1_8_gradFill", attrs="flip rotWithShape", kids=[
    ("gsLst", "DML_20_1_8_gsLst"), ("lin", "DML_20_1_8_lin"), ("path", "DML_20_1_8_path"),
    ("tileRect", "DML_20_1_8_tileRect")])
klass("DML_20_1_8_gsLst", kids=[("gs", "DML_20_1_8_gs", "list")])
klass("DML_20_1_8_gs", "DML_20_1_ClrBase", "pos")
klass("DML_20_1_8_lin", attrs="ang scaled")
klass("DML_20_1_8_path", attrs="path", kids=[("fillToRect", "DML_20_1_8_fillToRect")])
for rect in ("fillToRect", "tileRect", "srcRect", "fillRect"):
    klass("DML_20_1_8_" + rect, "DML_20_1_RectBase")
klass("DML_20_1_8_blipFill", attrs="dpi rotWithShape", kids=[
    ("blip", "DML_20_1_8_blip"), ("srcRect", "DML_20_1_8_srcRect"), ("stretch", "DML_20_1_8_stretch"),
    ("tile", "DML_20_1_8_tile")])
klass("DML_20_1_8_stretch", kids=[("fillRect", "DML_20_1_8_fillRect")])
klass("DML_20_1_8_tile", attrs="algn flip sx sy tx ty")
klass("DML_20_1_8_pattFill", attrs="prst", kids=[("bgClr", "DML_20_1_8_bgClr"), ("fgClr", "DML_20_1_8_fgClr")])
for c in ("fgClr", "bgClr", "alphaInv", "clrFrom", "clrTo", "clrRepl", "duotone"):
    klass("DML_20_1_8_" + c, "DML_20_1_ClrBase")
klass("DML_20_1_8_grpFill")
klass("DML_20_1_8_blip", attrs="cstate r:embed r:link", kids=[
    (k, "DML_20_1_8_" + k) for k in ("alphaBiLevel alphaCeiling alphaFloor alphaInv alphaMod alphaModFix alphaRepl "
                                     "biLevel blur clrChange clrRepl duotone").split()] + [
    ("extLst", "DML_20_1_2_2_extLst")] + [(k, "DML_20_1_8_" + k) for k in "fillOverlay grayscl hsl lum tint".split()])
klass("DML_20_1_8_alphaBiLevel", attrs="thresh")
klass("DML_20_1_8_alphaCeiling")
klass("DML_20_1_8_alphaFloor")
klass("DML_20_1_8_alphaMod", kids=[("cont", "DML_20_1_8_cont")])
klass("DML_20_1_8_alphaModFix", attrs="amt")
klass("DML_20_1_8_alphaRepl", attrs="a")
klass("DML_20_1_8_biLevel", attrs="thresh")
klass("DML_20_1_8_blur", attrs="grow rad")
klass("DML_20_1_8_clrChange", attrs="useA", kids=[("clrFrom", "DML_20_1_8_clrFrom"), ("clrTo", "DML_20_1_8_clrTo")])
klass("DML_20_1_8_fillOverlay", attrs="blend")
klass("DML_20_1_8_grayscl")
klass("DML_20_1_8_hsl", attrs="hue lum sat")
klass("DML_20_1_8_lum", attrs="bright contrast")
klass("DML_20_1_8_tint", attrs="amt hue")
klass("DML_20_1_8_cont")
# Effects.
klass("DML_20_1_8_effectLst", kids=[(k, "DML_20_1_8_" + k) for k in (
    "blur fillOverlay glow innerShdw outerShdw prstShdw reflection softEdge").split()])
klass("DML_20_1_8_effectDag")
klass("DML_20_1_8_glow", "DML_20_1_ClrBase", "rad")
klass("DML_20_1_8_innerShdw", "DML_20_1_ClrBase", "blurRad dir dist")
klass("DML_20_1_8_outerShdw", "DML_20_1_ClrBase", "algn blurRad dir dist kx ky rotWithShape sx sy")
klass("DML_20_1_8_prstShdw", "DML_20_1_ClrBase", "dir dist prst")
klass("DML_20_1_8_reflection", attrs="algn blurRad dir dist endA endPos fadeDir kx ky rotWithShape stA stPos sx sy")
klass("DML_20_1_8_softEdge", attrs="rad")
# Lines.
klass("DML_20_1_8_prstDash")
klass("DML_20_1_8_custDash", kids=[("ds", "DML_20_1_8_ds")])
klass("DML_20_1_8_ds", attrs="d sp")
klass("DML_20_1_8_miter", attrs="lim")
klass("DML_20_1_8_round")
klass("DML_20_1_8_bevel")
klass("DML_20_1_8_headEnd")
klass("DML_20_1_8_tailEnd")
# Geometry takes nothing.
klass("DML_20_1_9_prstGeom")
klass("DML_20_1_9_custGeom")

COMPONENTS = {"DML_20_1_2_3_red": "r", "DML_20_1_2_3_green": "g", "DML_20_1_2_3_blue": "b"}
XML_NS = "http://www.w3.org/XML/1998/namespace"


def chain(cls):
    """The class, then its bases."""
    out = []
    while cls:
        out.append(cls)
        cls = TABLE[cls][0]
    return out


def split(key):
    if key.startswith("{"):
        uri, local = key[1:].split("}", 1)
        return uri, local
    return "", key


def written(element, key):
    """An attribute's or element's name as the part writes it."""
    uri, local = split(key)
    if not uri:
        return local
    if uri == XML_NS:
        return "xml:" + local
    for prefix, bound in (element.nsmap or {}).items():
        if bound == uri:
            return (prefix + ":" + local) if prefix else local
    return local


def hex_value(text):
    value = 0
    for ch in text:
        if "0" <= ch <= "9":
            digit = ord(ch) - 48
        elif "A" <= ch <= "Z":
            digit = ord(ch) - 55
        elif "a" <= ch <= "z":
            digit = ord(ch) - 87
        else:
            break
        value = (value * 16 + digit) & 0xFFFFFFFF
    return value


def quoted(text):
    out = ['"']
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append("\\x%02X" % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


class Obj:
    def __init__(self, cls, element):
        self.cls, self.element = cls, element
        self.attrs, self.kids, self.val = {}, {}, None
        self.extra_attrs, self.extra_kids = [], []


def build(cls, element):
    obj = Obj(cls, element)
    levels = chain(cls)
    for key, value in element.attrib.items():
        uri, local = split(key)
        taken = False
        for level in levels:
            if not uri and level == "DML_20_1_2_3_srgbClr" and local == "val":
                obj.val = value
                taken = True
            elif not uri and level == "DML_20_1_2_3_ColorBase" and local in ("r", "g", "b"):
                component = Obj("DML_20_1_2_3_" + {"r": "red", "g": "green", "b": "blue"}[local], element)
                component.val = value
                obj.kids[{"r": "red", "g": "green", "b": "blue"}[local]] = [component]
                taken = True
            elif not uri and level == cls and COMPONENTS.get(level) == local:
                obj.val = value
                taken = True
            else:
                for name in TABLE[level][1]:
                    want_uri = R if name.startswith("r:") else {""}
                    if name.split(":")[-1] == local and uri in want_uri:
                        obj.attrs[name] = value
                        taken = True
                        break
            if taken:
                break
        if not taken:
            if not uri and local == "val":
                obj.val = value
            else:
                obj.extra_attrs.append(written(element, key))
    for child in element:
        if not isinstance(child.tag, str):
            continue
        uri, local = split(child.tag)
        made = None
        if uri in A:
            for level in levels:
                for kid in TABLE[level][2]:
                    if kid[0] == local:
                        made = kid
                        break
                if made:
                    break
        if not made:
            obj.extra_kids.append(written(child, child.tag))
            continue
        sub = build(made[1], child)
        if len(made) > 2:
            obj.kids.setdefault(made[0], []).append(sub)
        else:
            obj.kids[made[0]] = [sub]
    return obj


def describe(obj, depth, out):
    levels = list(reversed(chain(obj.cls)))
    line = "  " * depth + obj.cls
    for level in levels:
        for name in TABLE[level][1]:
            if name in obj.attrs:
                line += " %s=%s" % (name, quoted(obj.attrs[name]))
    if obj.val is not None:
        line += " val=" + quoted(obj.val)
        if obj.cls == "DML_20_1_2_3_srgbClr":
            line += " rgba=%08X" % (((hex_value(obj.val) << 8) & 0xFFFFFFFF) | 0xFF)
    if obj.extra_attrs:
        line += " +attrs=" + ",".join(obj.extra_attrs)
    if obj.extra_kids:
        line += " +children=" + ",".join(obj.extra_kids)
    out.append(line)
    for level in levels:
        for kid in TABLE[level][2]:
            for sub in obj.kids.get(kid[0], []):
                describe(sub, depth + 1, out)


def describe_part(root):
    out = []
    for element in root.iter(etree.Element):
        local = split(element.tag)[1]
        if local == "spPr":
            describe(build("DML_20_1_2_2_spPr", element), 0, out)
        elif local == "grpSpPr":
            describe(build("DML_20_1_2_2_grpSpPr", element), 0, out)
    return out


def parse_dump(text):
    parts, current = {}, None
    for line in text.splitlines():
        if line.startswith("# part "):
            current = parts.setdefault(line[7:], [])
        elif line.startswith("# "):
            current = None  # a diagram or theme outline, checked elsewhere
        elif current is not None:
            current.append(line)
    return parts


def package_bytes(row, path):
    data = open(path, "rb").read()
    if row["encrypted"] != "yes":
        return data
    office = msoffcrypto.OfficeFile(io.BytesIO(data))
    office.load_key(password=row["password"])
    out = io.BytesIO()
    office.decrypt(out)
    return out.getvalue()


def lxml_parts(data):
    """{part: lines} for every XML part lxml reads, and the parts it refuses."""
    archive = zipfile.ZipFile(io.BytesIO(data))
    parts, refused = {}, []
    parser = etree.XMLParser(huge_tree=True, resolve_entities=False)
    for name in archive.namelist():
        if not name.endswith(".xml"):
            continue
        try:
            root = etree.fromstring(archive.read(name), parser)
        except (etree.XMLSyntaxError, ValueError, zipfile.BadZipFile, KeyError):
            refused.append(name)
            continue
        lines = describe_part(root)
        if lines:
            parts[name] = lines
    return parts, refused


def rebuild(element, parent, nsmap):
    if parent is None:
        copy = etree.Element(element.tag, nsmap=nsmap)
    else:
        copy = etree.SubElement(parent, element.tag)
    for key, value in element.attrib.items():
        copy.set(key, value)
    copy.text = element.text
    copy.tail = element.tail
    for child in element:
        if isinstance(child.tag, str):
            rebuild(child, copy, nsmap)
        elif isinstance(child, etree._Comment):
            comment = etree.Comment(child.text)
            comment.tail = child.tail
            copy.append(comment)
    return copy


def reprefixed(data):
    """The package with every DrawingML part under other prefixes."""
    source = zipfile.ZipFile(io.BytesIO(data))
    out = io.BytesIO()
    changed = 0
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            body = source.read(info.filename)
            if info.filename.endswith(".xml") and b"drawingml/2006/main" in body:
                try:
                    root = etree.fromstring(body, etree.XMLParser(huge_tree=True, resolve_entities=False))
                    nsmap = {}
                    for element in root.iter(etree.Element):
                        for prefix, uri in (element.nsmap or {}).items():
                            if uri == A_URI:
                                continue
                            if uri in P_URIS:
                                prefix = None
                            nsmap.setdefault(prefix, uri)
                    nsmap["ns0"] = A_URI
                    body = etree.tostring(rebuild(root, None, nsmap), xml_declaration=True, encoding="UTF-8",
                                          standalone=True)
                    changed += 1
                except (etree.XMLSyntaxError, ValueError, RecursionError):
                    pass
            target.writestr(info, body)
    return out.getvalue(), changed


NAME_LIST = re.compile(r"(\+attrs=|\+children=)(\S+)")


def without_prefixes(line):
    return NAME_LIST.sub(lambda m: m.group(1) + ",".join(n.split(":")[-1] for n in m.group(2).split(",")), line)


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
            zipfile.ZipFile(io.BytesIO(data))
        except Exception:  # noqa: BLE001 - a file the peers cannot open is not compared
            print("note: %s: not a package lxml can read" % row["path"])
            continue
        job = ["dump", path, "dml"]
        if row["encrypted"] == "yes":
            job = ["dump", "--password-file", kc.password_file(scratch, row["password"]), path, "dml"]
        todo.append((row, path, data, job))
    results = kc.batch(kelmo, [job for _, _, _, job in todo])
    compared = agreeing = 0
    producers = {}
    rewritten = []
    for (row, path, data, job), run in zip(todo, results):
        if run.returncode != 0:
            print("note: %s refused by kelmo: %s" % (row["path"], run.stderr.decode("utf-8", "replace").strip()[:160]))
            continue
        ours = parse_dump(run.stdout.decode("utf-8", "replace"))
        theirs, refused = lxml_parts(data)
        producer = re.search(r"producer: ([^;]+)", row["notes"])
        producer = producer.group(1).strip() if producer else "unnamed"
        tally = producers.setdefault(producer, [0, 0])
        for part in sorted(set(ours) | set(theirs)):
            if part in refused:
                print("note: %s %s: lxml refuses the part" % (row["path"], part))
                continue
            mine, peer = ours.get(part, []), theirs.get(part, [])
            roots = max(sum(1 for line in peer if not line.startswith(" ")), 1)
            elements = max(len(peer), len(mine))
            compared += elements
            tally[1] += elements
            if mine == peer:
                agreeing += elements
                tally[0] += elements
                continue
            same = sum(1 for a, b in zip(mine, peer) if a == b)
            agreeing += same
            tally[0] += same
            first = next((i for i, (a, b) in enumerate(zip(mine, peer)) if a != b), min(len(mine), len(peer)))
            faults.bad("%s %s (%d roots): line %d: kelmo %r, lxml %r" % (
                row["path"], part, roots, first + 1, mine[first] if first < len(mine) else None,
                peer[first] if first < len(peer) else None))
        if theirs:
            rewritten.append((row, path, data, ours))
    print("%d of %d elements agree" % (agreeing, compared))
    for producer, (good, total) in sorted(producers.items()):
        if total:
            print("  %s: %d of %d" % (producer, good, total))

    # Other prefixes: the same dump up to prefixes, the same shapes.
    jobs, files = [], []
    for index, (row, path, data, ours) in enumerate(rewritten):
        other, changed = reprefixed(data)
        if not changed:
            continue
        target = os.path.join(scratch, "%d.%s" % (index, row["format"]))
        with open(target, "wb") as f:
            f.write(other)
        plain = os.path.join(scratch, "%d-plain.%s" % (index, row["format"]))
        with open(plain, "wb") as f:
            f.write(data)
        files.append((row, ours))
        jobs += [["dump", target, "dml"], ["dump", plain, "shapes"], ["dump", target, "shapes"]]
    results = iter(kc.batch(kelmo, jobs))
    prefixed = 0
    for row, ours in files:
        dml, shapes, other_shapes = next(results), next(results), next(results)
        again = parse_dump(dml.stdout.decode("utf-8", "replace"))
        prefixed += 1
        for part in sorted(set(ours) | set(again)):
            faults.check([without_prefixes(l) for l in ours.get(part, [])]
                         == [without_prefixes(l) for l in again.get(part, [])],
                         "%s %s: the dump changes under other prefixes" % (row["path"], part))
        faults.check(shapes.returncode == other_shapes.returncode and shapes.stdout == other_shapes.stdout,
                     "%s: dump shapes changes under other prefixes" % row["path"])
    print("%d packages rewritten under other prefixes" % prefixed)
    faults.finish(compared, "elements")


if __name__ == "__main__":
    main()
