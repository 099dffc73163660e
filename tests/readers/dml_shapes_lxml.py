# kelmo-check
"""kelmo dump FILE shapes against lxml and openpyxl over the corpus.

For every PPTX and XLSX of the corpus that is not encrypted and not marked
fuzzed, the values a shape carries itself (a:off, a:ext, rot, flips, prst,
a plain a:srgbClr fill, the a:ln width and colour) must equal what lxml
reads from the same parts, shape by shape in document order; so must the
text of every shape with a text body of its own (paragraph by paragraph,
run by run: a:t of a:r and a:fld, a:br as a vertical tab, a slide's
a:endParaRPr an empty run) and what its
paragraphs' a:pPr ("algn", "lvl") and runs' a:rPr ("b", "i", "sz") say;
every table cell's text; and every chart's series: the name of c:tx's
c:strCache, the categories of c:strCache or c:numCache, the values of
c:val's c:numCache, each at its "idx". In a workbook, a category number
reference, and a string reference without its cache, names worksheet
cells: the categories are then the existing cells' values openpyxl reads,
column by column (and a series name without a cache its cell's value).
The anchors
of every worksheet drawing (cells and offsets of the two- and one-cell
anchors, position and size of the absolute ones) must equal openpyxl's
reading of the same drawing, kind by kind in document order. The generated
LibreOffice deck must also match its expected JSON within 0.01 cm.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'openpyxl')
import datetime
import warnings
import json
import os
import posixpath
import re
import subprocess
import sys
import zipfile

import openpyxl
from lxml import etree

sys.path.insert(0, os.path.dirname(__file__))
import pptx_text_lxml  # noqa: E402

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
SHAPES = {"sp", "cxnSp", "pic", "grpSp", "graphicFrame"}
LINE = re.compile(r"^( *)(\w+)(.*)$")
RUN = re.compile(r'^ "((?:[^"\\]|\\.)*)"(.*)$')


def local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def child(element, name, ns=A):
    if element is None:
        return None
    for c in element:
        if local(c.tag) == name and (ns is None or c.tag.startswith("{" + ns + "}")):
            return c
    return None


def own_child(element, name):
    """A child in the element's own namespace."""
    ns = element.tag[1:].split("}")[0] if element.tag.startswith("{") else None
    return child(element, name, ns)


def parse_dump(text):
    """{part: [(depth, kind, {field: value})]} in dump order."""
    parts, current, holder = {}, None, {}
    for line in text.splitlines():
        if line.startswith("# part "):
            current = parts.setdefault(line[7:], [])
            continue
        m = LINE.match(line)
        if not m or current is None:
            continue
        kind = m.group(2)
        if kind == "cell" and current:
            fields = dict(f.split("=", 1) for f in m.group(3).split() if "=" in f)
            current[-1][2].setdefault("#cells", []).append(fields)
            holder = fields
            continue
        if kind in ("plot", "series") and current:
            q = re.findall(r'(\w+)=("(?:[^"\\]|\\.)*"|\S*)', m.group(3))
            fields = {k: (re.sub(r"\\(.)", lambda e: e.group(1), v[1:-1]) if v.startswith('"') else v) for k, v in q}
            current[-1][2].setdefault("#" + kind, []).append(fields)
            continue
        if kind == "para" and current:
            holder = current[-1][2]["#cells"][-1] if "#cells" in current[-1][2] else current[-1][2]
            holder.setdefault("#text", []).append([m.group(3), []])
            continue
        if kind == "run" and current and holder.get("#text"):
            q = RUN.match(m.group(3))
            if q:
                text = re.sub(r"\\(.)", lambda e: "\v" if e.group(1) == "v" else e.group(1), q.group(1))
                fields = dict(f.split("=", 1) for f in q.group(2).split() if "=" in f)
                holder["#text"][-1][1].append((text, fields))
            continue
        fields = dict(f.split("=", 1) for f in m.group(3).split() if "=" in f)
        current.append((len(m.group(1)) // 2, kind, fields))
    return parts


TEXT_VALUES = [0]
CELL_VALUES = [0]
ALIGN = {"l": "0", "ctr": "1", "r": "2", "just": "3", "dist": "4"}


NOW = datetime.datetime.now()


def field_text(fld, stored):
    """A slide's date field in US or UK English shows today's text."""
    kind = fld.get("type", "")
    if kind.startswith("datetime"):
        for rpr in fld:
            if local(rpr.tag) == "rPr" and rpr.get("lang") in ("en-US", "en-GB"):
                shown = pptx_text_lxml.date_text(kind, rpr.get("lang"), NOW)
                if shown:
                    return shown
    return stored


def expected_text(element, slide=False):
    """[(pPr values, [(run text, rPr values)])] of the element's own
    txBody, or None without one; slide: the element is read from a
    presentation's part (fields and paragraph ends as slides read them)."""
    body = own_child(element, "txBody")
    if body is None:
        return None
    paragraphs = []
    for p in body:
        if local(p.tag) != "p":
            continue
        ppr = child(p, "pPr")
        values = {}
        if ppr is not None:
            if ppr.get("algn") in ALIGN:
                values["algn"] = ALIGN[ppr.get("algn")]
            if ppr.get("lvl", "").isdigit() and int(ppr.get("lvl")) <= 8:
                values["lvl"] = ppr.get("lvl")
        runs = []
        for r in p:
            name = local(r.tag)
            if name == "br":
                runs.append(("\v", {}))
            elif name in ("r", "fld"):
                t = child(r, "t")
                rpr = child(r, "rPr")
                own = {}
                if rpr is not None:
                    for attr in ("b", "i"):
                        if rpr.get(attr) is not None:
                            own[attr] = "1" if rpr.get(attr) in ("1", "true") else "0"
                    if rpr.get("sz", "").isdigit() and int(rpr.get("sz")) > 0:
                        own["sz"] = "%.3f" % (int(rpr.get("sz")) / 100.0)
                text = (t.text or "") if t is not None else ""
                if name == "fld" and slide:
                    text = field_text(r, text)
                runs.append((text, own))
            elif name == "endParaRPr" and slide:
                # A slide paragraph's end properties make one more, empty run.
                own = {}
                for attr in ("b", "i"):
                    if r.get(attr) is not None:
                        own[attr] = "1" if r.get(attr) in ("1", "true") else "0"
                if r.get("sz", "").isdigit() and int(r.get("sz")) > 0:
                    own["sz"] = "%.3f" % (int(r.get("sz")) / 100.0)
                runs.append(("", own))
        paragraphs.append((values, runs))
    return paragraphs


def compare_text(path, part, element, fields, problems, table_cell=False):
    """A table style's bold and italic win over a cell run's own, so a
    cell's runs are compared by text and size."""
    want = expected_text(element, part.startswith("ppt/"))
    if want is None:
        return 0
    got = fields.get("#text", [])
    where = "%s %s %s" % (path, part, local(element.tag))
    if len(got) != len(want):
        problems.append("%s: %d paragraphs, kelmo %d" % (where, len(want), len(got)))
        return 0
    compared = 0
    for (values, runs), (line, kruns) in zip(want, got):
        pfields = dict(f.split("=", 1) for f in line.split() if "=" in f)
        for key, value in values.items():
            compared += 1
            if pfields.get(key) != value:
                problems.append("%s: paragraph %s=%s, kelmo %s" % (where, key, value, pfields.get(key)))
        if [t for t, _ in runs] != [t for t, _ in kruns]:
            problems.append("%s: runs %r, kelmo %r" % (where, [t for t, _ in runs], [t for t, _ in kruns]))
            continue
        compared += len(runs)
        for (_, own), (_, kfields) in zip(runs, kruns):
            for key, value in own.items():
                if table_cell and key in ("b", "i"):
                    continue
                compared += 1
                if kfields.get(key) != value:
                    problems.append("%s: run %s=%s, kelmo %s" % (where, key, value, kfields.get(key)))
    return compared


def table_of(frame):
    graphic = child(frame, "graphic")
    return child(child(graphic, "graphicData"), "tbl")


C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
CHART_KINDS = ("barChart", "bar3DChart", "lineChart", "line3DChart", "areaChart", "area3DChart", "pieChart",
               "pie3DChart", "ofPieChart", "doughnutChart", "scatterChart", "surfaceChart", "surface3DChart",
               "radarChart", "bubbleChart", "stockChart")
# The part being walked: (archive, part name), so chart frames resolve.
CONTEXT = [None, None]
CHART_VALUES = [0]


def chart_kind_of(frame):
    """The first chart element of the chart part a frame names, or None."""
    graphic = child(frame, "graphic")
    chart = child(child(graphic, "graphicData"), "chart", C)
    archive, part = CONTEXT
    if chart is None or archive is None:
        return None
    rid = chart.get("{%s}id" % R)
    folder, name = posixpath.split(part)
    try:
        rels = etree.fromstring(archive.read(posixpath.join(folder, "_rels", name + ".rels")))
    except (KeyError, etree.XMLSyntaxError):
        return None
    for rel in rels:
        if rel.get("Id") == rid and rel.get("TargetMode") != "External":
            target = rel.get("Target", "")
            path = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
            try:
                space = etree.fromstring(archive.read(path), etree.XMLParser(huge_tree=True))
            except (KeyError, etree.XMLSyntaxError):
                return None
            plot = child(child(space, "chart", C), "plotArea", C)
            for element in (plot if plot is not None else []):
                if local(element.tag) in CHART_KINDS and element.tag.startswith("{" + C + "}"):
                    return element
            return None
    return None


DIAGRAM_SHAPES = [0]
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
DGM = "http://schemas.openxmlformats.org/drawingml/2006/diagram"


def related_part(rid):
    """The archive name a relationship id of the walked part names."""
    archive, part = CONTEXT
    folder, name = posixpath.split(part)
    try:
        rels = etree.fromstring(archive.read(posixpath.join(folder, "_rels", name + ".rels")))
    except (KeyError, etree.XMLSyntaxError):
        return None
    for rel in rels:
        if rel.get("Id") == rid and rel.get("TargetMode") != "External":
            target = rel.get("Target", "")
            return target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
    return None


VML = "urn:schemas-microsoft-com:vml"
OFFICE = "urn:schemas-microsoft-com:office:office"
PML = "http://schemas.openxmlformats.org/presentationml/2006/main"


def preview_of(ole):
    """Whether the walked part's legacy (VML) drawing names a preview
    picture, present in the package, for the embedded object's spid."""
    archive, part = CONTEXT
    spid = ole.get("spid")
    if archive is None or not spid:
        return False
    folder, name = posixpath.split(part)
    try:
        rels = etree.fromstring(archive.read(posixpath.join(folder, "_rels", name + ".rels")))
    except (KeyError, etree.XMLSyntaxError):
        return False
    for rel in rels:
        if not rel.get("Type", "").endswith("/vmlDrawing") or rel.get("TargetMode") == "External":
            continue
        target = rel.get("Target", "")
        drawing = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
        try:
            root = etree.fromstring(archive.read(drawing))
            dfolder, dname = posixpath.split(drawing)
            drels = etree.fromstring(archive.read(posixpath.join(dfolder, "_rels", dname + ".rels")))
        except (KeyError, etree.XMLSyntaxError):
            continue
        for shape in root.findall("{%s}shape" % VML):
            data = shape.find("{%s}imagedata" % VML)
            # The shape is named by its id, or by its office spid where
            # its id is a name of its own.
            if spid not in (shape.get("id"), shape.get("{%s}spid" % OFFICE)) or data is None:
                continue
            relid = data.get("{%s}relid" % OFFICE)
            for picture in drels:
                if picture.get("Id") == relid and picture.get("TargetMode") != "External":
                    path = posixpath.normpath(posixpath.join(dfolder, picture.get("Target", "")))
                    return path in archive.namelist()
            return False
    return False


def diagram_tree_of(frame):
    """The spTree of a diagram frame's drawing part, [] without one, or
    None when the frame is no diagram."""
    relids = child(child(child(frame, "graphic"), "graphicData"), "relIds", DGM)
    if relids is None or CONTEXT[0] is None:
        return None
    path = related_part(relids.get("{%s}dm" % R))
    try:
        model = etree.fromstring(CONTEXT[0].read(path)) if path else None
    except (KeyError, etree.XMLSyntaxError):
        model = None
    ext = child(child(model, "extLst", None), "ext", None) if model is not None else None
    data = child(ext, "dataModelExt", None) if ext is not None else None
    drawing = related_part(data.get("relId")) if data is not None else None
    try:
        root = etree.fromstring(CONTEXT[0].read(drawing)) if drawing else None
    except (KeyError, etree.XMLSyntaxError):
        root = None
    tree = child(root, "spTree", None) if root is not None else None
    return [] if tree is None else tree


def walk(container, depth, out):
    """The shape elements kelmo makes objects for, in dump order."""
    for element in container:
        name = local(element.tag)
        if name not in SHAPES:
            continue
        if name == "graphicFrame" and table_of(element) is None and chart_kind_of(element) is None:
            tree = diagram_tree_of(element)
            if tree is None:
                # Alternate content: the fallback object's shapes in place
                # of the frame; the choice is never read.
                alternate = child(child(child(element, "graphic"), "graphicData"), "AlternateContent", MC)
                ole = child(child(alternate, "Fallback", MC), "oleObj", None)
                if ole is not None:
                    walk(ole, depth, out)
                    continue
                # An embedded object of its own: its picture, or else the
                # preview its legacy drawing names, in the frame's box.
                ole = child(child(child(element, "graphic"), "graphicData"), "oleObj", PML)
                if ole is not None and child(ole, "pic", PML) is not None:
                    walk(ole, depth, out)
                elif ole is not None and preview_of(ole):
                    out.append((depth, element))
                continue  # a frame our readers make nothing of
            out.append((depth, element))
            walk(tree, depth + 1, out)
            DIAGRAM_SHAPES[0] += len(tree)
            continue
        out.append((depth, element))
        if name == "grpSp":
            walk(element, depth + 1, out)


def expected_values(element):
    """What the element carries itself: {field: value} as the dump writes it."""
    values = {}
    name = local(element.tag)
    if name == "graphicFrame" and child(child(child(element, "graphic"), "graphicData"), "oleObj", PML) is not None:
        # An embedded object's preview: a rectangle picture in the frame's box.
        xfrm = own_child(element, "xfrm")
        off, ext = (child(xfrm, "off"), child(xfrm, "ext")) if xfrm is not None else (None, None)
        if off is not None and ext is not None:
            try:
                values["off"] = "%d,%d" % (int(off.get("x", "0")), int(off.get("y", "0")))
                values["ext"] = "%d,%d" % (max(int(ext.get("cx", "0")), 0), max(int(ext.get("cy", "0")), 0))
            except ValueError:
                pass
        values["prst"] = "rect"
        return values
    props = own_child(element, "grpSpPr" if name == "grpSp" else "spPr")
    if props is None:
        return values
    xfrm = child(props, "xfrm")
    if xfrm is not None:
        off, ext = child(xfrm, "off"), child(xfrm, "ext")
        if off is not None and ext is not None:
            try:
                values["off"] = "%d,%d" % (int(off.get("x", "0")), int(off.get("y", "0")))
                values["ext"] = "%d,%d" % (max(int(ext.get("cx", "0")), 0), max(int(ext.get("cy", "0")), 0))
            except ValueError:
                pass
        if xfrm.get("rot") is not None:
            try:
                values["rot"] = "%.3f" % (int(xfrm.get("rot")) / 60000.0)
            except ValueError:
                pass
        for attr, field in (("flipH", "flipH"), ("flipV", "flipV")):
            if xfrm.get(attr) is not None:
                values[field] = "1" if xfrm.get(attr) in ("1", "true") else "0"
    geometry = child(props, "prstGeom")
    if geometry is not None and child(props, "custGeom") is None and name != "grpSp":
        values["prst"] = geometry.get("prst")
    fills = [local(c.tag) for c in props if local(c.tag) in
             ("noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill")]
    if fills == ["solidFill"] and name != "pic":
        color = child(child(props, "solidFill"), "srgbClr")
        if color is not None and all(local(c.tag) == "alpha" for c in color):
            values["fill"] = "solid:" + color.get("val", "").upper()
            # The last alpha wins; the opacity is its byte over 255.
            alphas = [c.get("val", "0") for c in color]
            if alphas:
                text = alphas[-1].strip()
                try:
                    fraction = float(text[:-1]) / 100 if text.endswith("%") else int(text) / 100000.0
                except ValueError:
                    fraction = 0.0
                opacity = int(max(0.0, min(1.0, fraction)) * 255) / 255.0
                if opacity < 1:
                    values["fill"] += "@%.3f" % opacity
    line = child(props, "ln")
    if line is not None and child(line, "noFill") is None and line.get("w") is not None:
        color = child(child(line, "solidFill"), "srgbClr")
        try:
            width = int(line.get("w"))
        except ValueError:
            width = 0
        if color is not None and len(color) == 0 and width > 0:
            values["line"] = "%s:%d" % (color.get("val", "").upper(), width)
    return values


def anchor_fields(fields, key):
    return tuple(int(v) for v in fields.get(key, "").split(",")) if fields.get(key) else None


def compare_anchors(path, part, data, anchors, problems):
    """Our anchor lines against openpyxl's SpreadsheetDrawing of the part."""
    from openpyxl.drawing.spreadsheet_drawing import SpreadsheetDrawing
    from openpyxl.xml.functions import fromstring
    try:
        drawing = SpreadsheetDrawing.from_tree(fromstring(data))
    except Exception as error:  # noqa: BLE001 - openpyxl refuses what it cannot type
        print("note: %s %s: openpyxl cannot read the drawing (%s)" % (path, part, type(error).__name__))
        return 0
    marker = lambda m: (m.col, m.colOff, m.row, m.rowOff)  # noqa: E731
    expected = {
        "two": [{"from": marker(a._from), "to": marker(a.to)} for a in drawing.twoCellAnchor],
        "one": [{"from": marker(a._from), "ext": (a.ext.width, a.ext.height)} for a in drawing.oneCellAnchor],
        "absolute": [{"pos": (a.pos.x, a.pos.y), "ext": (a.ext.width, a.ext.height)} for a in drawing.absoluteAnchor],
    }
    compared = 0
    for kind, wanted in expected.items():
        ours = [f for f in anchors if f.get("kind") == kind]
        if len(ours) != len(wanted):
            problems.append("%s %s: %d %s anchors, kelmo %d" % (path, part, len(wanted), kind, len(ours)))
            continue
        for n, (want, fields) in enumerate(zip(wanted, ours)):
            for key, value in want.items():
                compared += 1
                if anchor_fields(fields, key) != tuple(value):
                    problems.append("%s %s %s anchor %d: %s=%s, kelmo %s" % (
                        path, part, kind, n, key, ",".join(map(str, value)), fields.get(key)))
    return compared


def chart_number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return 0.0


# The workbook being walked, read by openpyxl (values, not formulas), or
# None for a presentation; and how many category lists came from cells.
WORKBOOK = [None]
CELL_CATEGORIES = [0]
REFERENCE = re.compile(r"^(?:'((?:[^']|'')+)'|([^'!]+))!\$?([A-Z]+)\$?(\d+)(?::\$?([A-Z]+)\$?(\d+))?$")


def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n


def cell_texts(formula):
    """The values of the existing cells a reference names, column by
    column, as text (numbers as floats' repr); None outside a workbook or
    for a reference that names no sheet of it."""
    book = WORKBOOK[0]
    match = REFERENCE.match(formula or "")
    if book is None or not match:
        return None
    name = (match.group(1) or "").replace("''", "'") or match.group(2)
    sheets = {sheet.title.lower(): sheet for sheet in book.worksheets}
    sheet = sheets.get(name.lower())
    if sheet is None:
        return None
    c1, r1 = column_number(match.group(3)), int(match.group(4))
    c2, r2 = (column_number(match.group(5)), int(match.group(6))) if match.group(5) else (c1, r1)
    texts = []
    for col in range(min(c1, c2), max(c1, c2) + 1):
        for row in range(min(r1, r2), max(r1, r2) + 1):
            if (row, col) not in sheet._cells:
                continue
            value = sheet._cells[(row, col)].value
            if isinstance(value, bool):
                texts.append("TRUE" if value else "FALSE")
            elif isinstance(value, (int, float)):
                texts.append(repr(float(value)))
            else:
                texts.append("" if value is None else str(value))
    return texts


def formula_of(reference):
    f = child(reference, "f", C)
    return f.text if f is not None else None


def compare_chart(path, part, kind, fields, problems):
    """Series names, categories and values of the chart element's caches."""
    where = "%s %s chart" % (path, part)
    series, categories = {}, {}
    for ser in kind:
        if local(ser.tag) != "ser":
            continue
        idx = child(ser, "idx", C)
        try:
            n = int(idx.get("val"))
        except (AttributeError, TypeError, ValueError):
            continue
        name = None
        tx_ref = child(child(ser, "tx", C), "strRef", C)
        tx_cache = child(tx_ref, "strCache", C)
        point = child(tx_cache, "pt", C)
        if point is not None and child(point, "v", C) is not None:
            name = child(point, "v", C).text or ""
        elif tx_ref is not None and tx_cache is None:
            texts = cell_texts(formula_of(tx_ref))
            if texts:
                name = texts[0]
                if re.match(r"^-?\d", name):
                    name = None  # a number cell: formatted, not compared
        cat = child(ser, "cat", C)
        str_ref, num_ref = child(cat, "strRef", C), child(cat, "numRef", C)
        sheet_ref = num_ref if num_ref is not None else (
            str_ref if str_ref is not None and child(str_ref, "strCache", C) is None else None)
        texts = cell_texts(formula_of(sheet_ref)) if sheet_ref is not None else None
        if texts:
            categories = dict(enumerate(texts))
            CELL_CATEGORIES[0] += 1
            cache = None
        else:
            cache = child(str_ref, "strCache", C)
        if texts:
            numeric = False
        elif cache is None:  # multi-level labels: the innermost level
            cache = child(child(child(cat, "multiLvlStrRef", C), "multiLvlStrCache", C), "lvl", C)
        if not texts:
            numeric = cache is None
        if not texts and cache is None:
            cache = child(num_ref, "numCache", C)
        for pt in (cache if cache is not None else []):
            if local(pt.tag) == "pt" and pt.get("idx", "").isdigit():
                text = child(pt, "v", C).text if child(pt, "v", C) is not None else ""
                categories[int(pt.get("idx"))] = repr(chart_number(text)) if numeric else (text or "")
        values = {}
        vcache = child(child(child(ser, "val", C), "numRef", C), "numCache", C)
        for pt in (vcache if vcache is not None else []):
            if local(pt.tag) == "pt" and pt.get("idx", "").isdigit() and child(pt, "v", C) is not None:
                values[int(pt.get("idx"))] = chart_number(child(pt, "v", C).text)
        series[n] = (name, values)
    got = {int(f["idx"]): f for f in fields.get("#series", []) if f.get("idx", "").isdigit()}
    compared = 0
    want_categories = "|".join(categories.get(i, "") for i in range(max(categories) + 1)) if categories else ""
    # A pie without category names numbers its slices from 1, one a point.
    if not categories and local(kind.tag) in ("pieChart", "pie3DChart", "doughnutChart", "ofPieChart") \
            and series:
        first = series[min(series)][1]
        if first:
            want_categories = "|".join(str(i + 1) for i in range(max(first) + 1))
    for n, (name, values) in series.items():
        mine = got.get(n)
        if mine is None:
            problems.append("%s: series %d missing in kelmo" % (where, n))
            continue
        compared += 1
        if name is not None and mine.get("name") != name:
            problems.append("%s: series %d name %r, kelmo %r" % (where, n, name, mine.get("name")))
        kcats = mine.get("cats", "")
        numeric_cats = "|".join(repr(chart_number(c)) if c else "" for c in kcats.split("|")) if kcats else ""
        # Item by item: a number cell's text may be a number either side.
        mixed = len(kcats.split("|")) == len(want_categories.split("|")) and all(
            k == w or (re.match(r"^-?[\d.]", k or "") and chart_number(k) == chart_number(w))
            for k, w in zip(kcats.split("|"), want_categories.split("|")))
        compared += 1
        if kcats != want_categories and numeric_cats != want_categories and not mixed:
            problems.append("%s: series %d categories %r, kelmo %r" % (where, n, want_categories, kcats))
        kvals = mine.get("vals", "").split("|") if mine.get("vals") else []
        want = [values.get(i) for i in range(max(values) + 1)] if values else []
        compared += len(want)
        if len(kvals) != len(want) or any(w is not None and chart_number(k) != w for k, w in zip(kvals, want)):
            problems.append("%s: series %d values %r, kelmo %r" % (where, n, want, kvals))
    CHART_VALUES[0] += compared
    return compared


def compare_part(path, part, tree, objects, problems):
    expected = []
    root = tree.getroot()
    if local(root.tag) == "wsDr":
        for anchor in root:
            walk(anchor, 0, expected)
    else:
        csld = child(root, "cSld", None)
        walk(child(csld, "spTree", None) if csld is not None else root, 0, expected)
    if len(expected) != len(objects):
        problems.append("%s %s: %d shapes, kelmo %d" % (path, part, len(expected), len(objects)))
        return 0
    compared = 0
    for (depth, element), (kdepth, kind, fields) in zip(expected, objects):
        if depth != kdepth:
            problems.append("%s %s: depth %d, kelmo %d" % (path, part, depth, kdepth))
        if local(element.tag) == "graphicFrame" and diagram_tree_of(element) is not None:
            continue
        if local(element.tag) == "graphicFrame" and table_of(element) is None and chart_kind_of(element) is not None:
            compared += compare_chart(path, part, chart_kind_of(element), fields, problems)
            continue
        if local(element.tag) == "graphicFrame" and table_of(element) is not None:
            cells = [tc for tr in table_of(element) if local(tr.tag) == "tr" for tc in tr if local(tc.tag) == "tc"]
            got = fields.get("#cells", [])
            if len(got) != len(cells):
                problems.append("%s %s: %d table cells, kelmo %d" % (path, part, len(cells), len(got)))
                continue
            for tc, cell in zip(cells, got):
                merged = tc.get("hMerge") in ("1", "true") or tc.get("vMerge") in ("1", "true")
                if merged:
                    compared += 1
                    if "#text" in cell:
                        problems.append("%s %s: a merged cell has text in kelmo" % (path, part))
                    continue
                counted = compare_text(path, part, tc, cell, problems, table_cell=True)
                compared += counted
                TEXT_VALUES[0] += counted
                CELL_VALUES[0] += counted
            continue
        if local(element.tag) == "sp":
            counted = compare_text(path, part, element, fields, problems)
            compared += counted
            TEXT_VALUES[0] += counted
        for field, value in expected_values(element).items():
            if field == "prst" and kind in ("line", "group"):
                continue
            got = fields.get(field)
            if field == "rot":
                # The model keeps angles within one turn: -90 is 270.
                turn = (float(got) - float(value)) % 360 if got is not None else 1
                ok = got is not None and min(turn, 360 - turn) < 0.0015
            else:
                ok = got == value
            compared += 1
            if not ok:
                problems.append("%s %s %s: %s=%s, kelmo %s" % (path, part, local(element.tag), field, value, got))
    return compared


def check_generated(kelmo, corpus, problems):
    path = os.path.join(corpus, "generated", "gen-pptx-lo-shapes.pptx")
    expected = json.load(open(path + ".expected.json"))
    dump = parse_dump(subprocess.run([kelmo, "dump", path, "shapes"], capture_output=True, text=True,
                                     check=True).stdout)
    cm = lambda emu: emu / 360000.0  # noqa: E731
    for slide in expected["slides"]:
        objects = [o for o in dump.get("ppt/slides/slide%d.xml" % slide["n"], []) if o[0] == 0]
        if len(objects) != len(slide["shapes"]):
            problems.append("slide %d: %d shapes, kelmo %d" % (slide["n"], len(slide["shapes"]), len(objects)))
            continue
        for want, (_, kind, fields) in zip(slide["shapes"], objects):
            x, y = (int(v) for v in fields["off"].split(","))
            w, h = (int(v) for v in fields["ext"].split(","))
            near = lambda a, b: abs(a - b) <= 0.01  # noqa: E731
            if "position_cm" in want and not (near(cm(x), want["position_cm"][0]) and near(cm(y), want["position_cm"][1])):
                problems.append("%s: position %s" % (want["type"], fields["off"]))
            if "size_cm" in want and not (near(cm(w), want["size_cm"][0]) and near(cm(h), want["size_cm"][1])):
                problems.append("%s: size %s" % (want["type"], fields["ext"]))
            if "fill" in want and fields.get("fill") != "solid:" + want["fill"]:
                problems.append("%s: fill %s" % (want["type"], fields.get("fill")))
            if "rotation_deg" in want and not near((360 - float(fields["rot"])) % 360, want["rotation_deg"]):
                problems.append("%s: rotation %s" % (want["type"], fields["rot"]))
            if want["type"] == "line":
                color, width = fields.get("line", ":0").split(":")
                if color != want["color"] or not near(cm(int(width)), want["width_cm"]):
                    problems.append("line: %s" % fields.get("line"))
                if not (near(cm(x), want["from_cm"][0]) and near(cm(x + w), want["to_cm"][0])
                        and near(cm(y), want["from_cm"][1]) and near(cm(y + h), want["to_cm"][1])):
                    problems.append("line: ends %s %s" % (fields["off"], fields["ext"]))
            if want["type"] == "group":
                members = [o for o in dump["ppt/slides/slide%d.xml" % slide["n"]] if o[0] == 1]
                if len(members) != len(want["members"]) or kind != "group":
                    problems.append("group: %d members" % len(members))


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    problems, files, values, anchor_values = [], 0, 0, 0
    check_generated(kelmo, corpus, problems)
    todo = []
    for row in kc.rows(corpus):
        if row["format"] not in ("pptx", "xlsx") or row["encrypted"] == "yes" or "fuzz" in row["notes"]:
            continue
        path = kc.file_path(corpus, row)
        try:
            archive = zipfile.ZipFile(path)
            names = archive.namelist()
        except (zipfile.BadZipFile, OSError):
            continue
        # Only packages with slides or worksheet drawings have shapes to read.
        if not any(n.startswith(("ppt/slides/", "xl/drawings/drawing")) for n in names):
            continue
        todo.append((row, path, archive))
    # One kelmo process for every package; a crash fails the whole run with
    # the job's own report.
    results = kc.batch(kelmo, [["dump", path, "shapes"] for _, path, _ in todo])
    for (row, path, archive), run in zip(todo, results):
        stdout, stderr = run.stdout.decode("utf-8", "replace"), run.stderr.decode("utf-8", "replace")
        if "Sanitizer" in stderr or "runtime error:" in stderr:
            problems.append("%s: kelmo crashed: %s" % (row["path"], stderr.strip().splitlines()[:2]))
            continue
        if run.returncode != 0:
            # A package our reader refuses is the package reader's business.
            print("note: %s refused: %s" % (row["path"], stderr.strip()[:200]))
            continue
        files += 1
        WORKBOOK[0] = None
        for part, lines in parse_dump(stdout).items():
            try:
                data = archive.read(part)
                tree = etree.fromstring(data, etree.XMLParser(huge_tree=True)).getroottree()
            except (KeyError, etree.XMLSyntaxError):
                problems.append("%s %s: lxml cannot read the part" % (path, part))
                continue
            objects = [line for line in lines if line[1] != "anchor"]
            CONTEXT[0], CONTEXT[1] = archive, part
            if row["format"] == "xlsx" and WORKBOOK[0] is None:
                try:
                    with warnings.catch_warnings():
                        warnings.simplefilter("ignore")
                        WORKBOOK[0] = openpyxl.load_workbook(path, data_only=True)
                except Exception:  # noqa: BLE001 - a workbook openpyxl refuses gives no cells
                    WORKBOOK[0] = None
            values += compare_part(row["path"], part, tree, objects, problems)
            if row["format"] == "xlsx":
                anchors = [fields for _, kind, fields in lines if kind == "anchor"]
                counted = compare_anchors(row["path"], part, data, anchors, problems)
                values += counted
                anchor_values += counted
    for p in problems:
        print(p)
    print("%d files, %d values compared (%d of anchors, %d of text, %d in table cells, %d of charts, %d diagram "
          "shapes, %d category lists from worksheet cells), %d problems"
          % (files, values, anchor_values, TEXT_VALUES[0], CELL_VALUES[0], CHART_VALUES[0], DIAGRAM_SHAPES[0],
             CELL_CATEGORIES[0], len(problems)))
    counts = (values, anchor_values, TEXT_VALUES[0], CELL_VALUES[0], CHART_VALUES[0], CELL_CATEGORIES[0])
    return 1 if problems or 0 in counts else 0


if __name__ == "__main__":
    sys.exit(main())
