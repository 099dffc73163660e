"""The chart-part element walk written again over lxml, from the chart
tables of tools/dev/gen-dml-classes.py: the lines `kelmo dump FILE charts`
prints under a chart's first line, for one chart part's bytes. Shared by
the corpus check here and the LibreOffice one in tests/interop."""

import importlib.util
import os
import re

from lxml import etree

_C = {"http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart"}
_A = {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"}
_R = {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
      "http://purl.oclc.org/ooxml/officeDocument/relationships"}


def _tables():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "tools", "dev", "gen-dml-classes.py")
    spec = importlib.util.spec_from_file_location("gen_dml_classes", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    for cls in module.CHART:
        module.CHART_BY_NAME[cls["name"]] = cls
    return module


_GEN = _tables()
_BY_NAME = _GEN.CHART_BY_NAME


def _local(el):
    return etree.QName(el).localname


def _ns(el):
    return etree.QName(el).namespace or ""


def _kids(el):
    return [c for c in el if isinstance(c.tag, str)]


def _text(el):
    return el.text or "" if el is not None else None


def _integer(text):
    if text is None:
        return 0
    m = re.match(r"[ \t\r\n]*([-+]?)([0-9]*)", text)
    digits = m.group(2)
    number = int(digits) if digits else 0
    if m.group(1) == "-":
        return -min(number, 2 ** 31)
    return min(number, 2 ** 31 - 1)


def _bool_text(text):
    if text is None:
        return False
    return not (text == "0" or text.lower() in ("no", "false", "f", "off"))


def _attr(el, name):
    if name.startswith("r:"):
        for key, value in el.attrib.items():
            q = etree.QName(key)
            if q.localname == name[2:] and q.namespace in _R:
                return value
        return None
    return el.attrib.get(name)


def _quote(text):
    out = ['"']
    for c in text:
        o = ord(c)
        if c == '"':
            out.append('\\"')
        elif c == "\\":
            out.append("\\\\")
        elif c == "\n":
            out.append("\\n")
        elif c == "\r":
            out.append("\\r")
        elif c == "\t":
            out.append("\\t")
        elif o < 0x20 or 0xD800 <= o <= 0xDFFF:
            out.append("\\u%04x" % o)
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


class Node:
    """One element object: its class (None for a DrawingML one), its tag,
    field values, kept counts."""

    def __init__(self, cls, el):
        self.cls, self.el, self.values, self.kept = cls, el, {}, [0, 0]
        self.val = None
        self.paragraphs = []
        self.from_cells = False


def _read_values(node, el):
    for rule in node.cls["rules"]:
        attr, kind = rule[0], rule[1]
        text = None
        if el is not None:
            text = _text(el) if attr == "" else _attr(el, attr)
        if kind == "text":
            node.values[rule[2]] = text
        elif kind == "bool":
            node.values[rule[2]] = el is not None and (text is None or _bool_text(text))
        elif kind == "attr-bool":
            node.values[rule[2]] = _bool_text(text)
        elif kind == "uint":
            node.values[rule[2]] = _integer(text) & 0xFFFFFFFF
        elif kind == "int":
            node.values[rule[2]] = _integer(text)
        elif kind == "enum":
            node.values[rule[2]] = rule[3].get(text, rule[4]) if text is not None else rule[4]
        elif kind == "flags":
            any_set = False
            for flag, texts in rule[2]:
                node.values.setdefault(flag, False)
                if text is not None and text in texts:
                    node.values[flag] = any_set = True
            if not any_set and rule[3]:
                node.values[rule[3]] = True


def _store(node, field, child):
    kind, _ = _GEN.chart_field_type(node.cls, field)
    if kind == "list":
        node.values.setdefault(field, []).append(child)
    else:
        node.values[field] = child


def _recognised(kid, child):
    return (_ns(child) in _A) if kid[0].startswith("a:") else (_ns(child) in _C)


def _find(cls, local):
    for kid in cls["kids"]:
        if kid[0].split(":")[-1] == local and local != "*":
            return kid
    return None


def _paragraph_text(p):
    text = []
    for child in _kids(p):
        if _local(child) == "r" and _ns(child) in _A:
            ts = [t for t in _kids(child) if _local(t) == "t" and _ns(t) in _A]
            if ts:
                text.append(ts[-1].text or "")
        elif _local(child) == "fld":
            ts = [t for t in _kids(child) if _local(t) == "t"]
            if ts:
                text.append(ts[0].text or "")
    return "".join(text)


def _cells_cache(node, cells):
    """A reference without a cache gets one of the cells its formula names
    (cells(formula) gives the slot count, (index, text) points and the
    format code, or None)."""
    name = node.cls["name"]
    field = {"DML_21_2_numRef": "m_pNumCache", "DML_21_2_strRef": "m_pStrCache"}.get(name)
    if not field or cells is None or node.values.get(field) is not None or node.values.get("m_pF") is None:
        return
    made = cells(node.values["m_pF"].values.get("m_psCText"))
    if made is None:
        return
    slots, points, code = made
    numeric = name == "DML_21_2_numRef"
    cache = Node(_BY_NAME["DML_21_2_numCache" if numeric else "DML_21_2_strCache"], None)
    cache.from_cells = True
    count = Node(_BY_NAME["DML_21_2_ptCount"], None)
    count.values["m_uiPointCount"] = min(slots, 0xFFFFFFFF)
    cache.values["m_pPtCount_"] = count
    cache.values["m_pPts_"] = []
    for index, text in points:
        point = Node(_BY_NAME["DML_21_2_pt_Numeric" if numeric else "DML_21_2_pt_String"], None)
        point.values["m_uiIdx"] = index
        value = Node(_BY_NAME["DML_21_2_v_Numeric" if numeric else "DML_21_2_v_Text"], None)
        value.values["m_psV"] = text
        point.values["m_pV_Numeric" if numeric else "m_pV_Text"] = value
        cache.values["m_pPts_"].append(point)
    if numeric:
        fmt = Node(_BY_NAME["DML_21_2_formatCode"], None)
        fmt.values["m_psFormatCode"] = code
        cache.values["m_pFormatCode"] = fmt
    node.values[field] = cache


def parse(cls, el, depth=0, cells=None):
    node = Node(cls, el)
    try:
        return _parse(node, cls, el, depth, cells)
    finally:
        _cells_cache(node, cells)


def _parse(node, cls, el, depth, cells):
    if cls["rules"]:
        _read_values(node, el)
    pattern = cls["pattern"]
    if el is None or pattern in ("value", "text"):
        return node
    if pattern == "first":
        kids = _kids(el)
        first = kids[0] if kids else None
        chosen = [k for k in cls["kids"] if k[0] == "*"][0]
        if first is not None:
            named = _find(cls, _local(first))
            if named and _recognised(named, first):
                chosen = named
        child_cls = _BY_NAME[chosen[1]]
        _store(node, chosen[2], parse(child_cls, first, depth + 1, cells) if first is not None else Node(child_cls, None))
        return node
    if pattern != "walk":
        for key, value in el.attrib.items():
            if key == "val":
                node.val = value
            else:
                node.kept[0] += 1
    for child in _kids(el):
        if pattern == "rich" and _ns(child) in _A and _local(child) in ("bodyPr", "lstStyle", "p"):
            if _local(child) == "p":
                node.paragraphs.append(_paragraph_text(child))
            continue
        kid = _find(cls, _local(child))
        if kid and _recognised(kid, child) and depth < 127:
            child_cls = _BY_NAME.get(kid[1])
            _store(node, kid[2], parse(child_cls, child, depth + 1, cells) if child_cls else Node(None, child))
        else:
            node.kept[1] += 1
    return node


def _point(node, numeric):
    value = node.values.get("m_pV_Numeric" if numeric else "m_pV_Text")
    line = "pt idx=%d" % node.values.get("m_uiIdx", 0)
    text = value.values.get("m_psV") if value is not None else None
    if text is not None:
        line += " v=" + _quote(text)
    if numeric and node.values.get("m_psFormatCode") is not None:
        line += " formatCode=" + _quote(node.values["m_psFormatCode"])
    return line


def dump(node, depth, out):
    pad = "  " * depth
    cls = node.cls
    if cls is None:
        out.append(pad + _local(node.el))
        return
    if cls["name"] in ("DML_21_2_pt_Numeric", "DML_21_2_pt_String"):
        out.append(pad + _point(node, cls["name"] == "DML_21_2_pt_Numeric"))
        return
    line = pad + cls["local"]
    children = []
    for field, kind, t in _GEN.chart_all_fields(cls):
        if kind == "scalar":
            value = node.values.get(field, None if t == "RefPtr<String>" else (False if t == "bool" else 0))
            if t == "RefPtr<String>":
                if value is not None:
                    line += " %s=%s" % (field, _quote(value))
            elif t == "bool":
                line += " %s=%d" % (field, 1 if value else 0)
            else:
                line += " %s=%d" % (field, value)
        elif kind == "list":
            children += node.values.get(field, [])
        elif node.values.get(field) is not None:
            children.append(node.values[field])
    if cls["pattern"] in ("base", "opaque", "rich") and node.val is not None:
        line += " val=" + _quote(node.val)
    if cls["name"] == "DML_21_2_rich":
        line += " text=" + _quote("\r".join(node.paragraphs))
    if node.kept[0] or node.kept[1]:
        line += " kept=%d/%d" % tuple(node.kept)
    if node.from_cells:
        line += " from=cells"
    out.append(line)
    for child in children:
        dump(child, depth + 1, out)


def chart_lines(data, cells=None):
    """The element lines of one chart part's bytes; raises on a part that
    is not well-formed. cells: the caches of references without one, for a
    worksheet's chart (see _cells_cache)."""
    root = etree.fromstring(data, etree.XMLParser(resolve_entities=False, huge_tree=True))
    out = []
    dump(parse(_BY_NAME["DML_21_2_chartSpace"], root, 0, cells), 1, out)
    return out


def number_text(value):
    """A number cell's value as the cache made from cells writes it."""
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, int) or (isinstance(value, float) and value.is_integer() and abs(value) < 1e15):
        return str(int(value))
    return repr(float(value))


def workbook_cells(workbook):
    """The cells provider of _cells_cache over an openpyxl workbook."""
    from openpyxl.utils.cell import range_boundaries

    def cells(formula):
        if not formula or "!" not in formula:
            return None
        sheet, area = formula.rsplit("!", 1)
        if sheet.startswith("'") and sheet.endswith("'"):
            sheet = sheet[1:-1].replace("''", "'")
        if sheet not in workbook.sheetnames:
            return None
        try:
            min_col, min_row, max_col, max_row = range_boundaries(area.replace("$", ""))
        except ValueError:
            return None
        ws = workbook[sheet]
        rows = max_row - min_row + 1
        points, code = [], None
        for col in range(min_col, max_col + 1):
            for row in range(min_row, max_row + 1):
                cell = ws._cells.get((row, col))
                if cell is None or cell.value is None:
                    continue
                value = cell.value
                text = number_text(value) if isinstance(value, (int, float)) else str(value)
                points.append(((col - min_col) * rows + (row - min_row), text))
                if code is None:
                    code = cell.number_format or "General"
        return (max_col - min_col + 1) * rows, points, code or "General"
    return cells
