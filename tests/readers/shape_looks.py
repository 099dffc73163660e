"""Floating shapes of DOCX packages as other programs write them, and their
look as lxml reads it, for the checks of copied shapes.

`SOURCES` are one-shape documents, each in the form another program
writes: VML shapes (a filled and stroked oval turned with text, a rounded
rectangle without a line, an arrow of its own shape type) and Word shapes
in DrawingML (a turned and flipped rectangle with text, a text box without
fill or line). `looks(path)` gives every floating shape of the body in
document order, in one form for both markups: kind, fill colour or None,
line (colour, points) or None, turn, flips, corner size and text."""

import re
import zipfile

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
V = "urn:schemas-microsoft-com:vml"
O = "urn:schemas-microsoft-com:office:office"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
W10 = "urn:schemas-microsoft-com:office:word"

DOCUMENT = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<w:document xmlns:w="%s" xmlns:v="%s" xmlns:o="%s" xmlns:a="%s" xmlns:wp="%s" xmlns:wps="%s" '
            'xmlns:w10="%s" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<w:body><w:p><w:r><w:t>Shape before this.</w:t></w:r>%%s</w:p>'
            '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" '
            'w:gutter="0"/></w:sectPr></w:body></w:document>') % (W, V, O, A, WP, WPS, W10)

CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                 '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                 '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                 '<Default Extension="xml" ContentType="application/xml"/>'
                 '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                 'officedocument.wordprocessingml.document.main+xml"/></Types>')

RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="word/document.xml"/></Relationships>')


def text_box(words):
    return "<w:txbxContent>%s</w:txbxContent>" % "".join(
        "<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % w for w in words)


def vml(shape):
    return "<w:r><w:pict>%s</w:pict></w:r>" % shape


def word_shape(properties, text=None, box=False):
    body = ('<wps:txbx>%s</wps:txbx><wps:bodyPr anchor="ctr"/>' % text_box(text)) if text else "<wps:bodyPr/>"
    return ('<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
            'relativeHeight="251659264" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
            '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="page"><wp:posOffset>1828800</wp:posOffset>'
            '</wp:positionH><wp:positionV relativeFrom="page"><wp:posOffset>2743200</wp:posOffset></wp:positionV>'
            '<wp:extent cx="2286000" cy="914400"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapSquare '
            'wrapText="bothSides"/><wp:docPr id="5" name="Shape 5"/><wp:cNvGraphicFramePr/><a:graphic>'
            '<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>'
            '<wps:cNvSpPr%s/><wps:spPr>%s</wps:spPr>%s</wps:wsp></a:graphicData></a:graphic></wp:anchor>'
            '</w:drawing></w:r>') % (' txBox="1"' if box else "", properties, body)


VML_STYLE = "position:absolute;margin-left:144pt;margin-top:216pt;width:180pt;height:72pt;z-index:1"

SOURCES = [
    ("a VML oval, filled, stroked, turned, with text",
     vml('<v:oval id="s1" style="%s;rotation:45" fillcolor="#C0504D" strokecolor="#1F497D" strokeweight="2.25pt">'
         '<w10:wrap type="square"/><v:textbox>%s</v:textbox></v:oval>' % (VML_STYLE, text_box(["Oval", "text"])))),
    ("a VML rounded rectangle without a line",
     vml('<v:roundrect id="s2" style="%s" arcsize="0.3" fillcolor="#9BBB59" stroked="f">'
         '<w10:wrap type="square"/></v:roundrect>' % VML_STYLE)),
    ("a VML arrow of its own shape type, flipped",
     vml('<v:shapetype id="_x0000_t13" coordsize="21600,21600" o:spt="13" adj="16200,5400" '
         'path="m@0,l@0@1,0@1,0@2@0@2@0,21600,21600,10800xe"><v:stroke joinstyle="miter"/><v:formulas>'
         '<v:f eqn="val #0"/><v:f eqn="val #1"/><v:f eqn="sum height 0 #1"/><v:f eqn="sum 10800 0 #1"/>'
         '<v:f eqn="sum width 0 #0"/><v:f eqn="prod @4 @3 10800"/><v:f eqn="sum width 0 @5"/></v:formulas>'
         '<v:path o:connecttype="custom" o:connectlocs="@0,0;0,10800;@0,21600;21600,10800" '
         'o:connectangles="270,180,90,0" textboxrect="0,@1,@6,@2"/><v:handles><v:h position="#0,#1" '
         'xrange="0,21600" yrange="0,10800"/></v:handles></v:shapetype>'
         '<v:shape id="s3" type="#_x0000_t13" style="%s;flip:y" fillcolor="#F79646" strokecolor="#974806" '
         'strokeweight="1.5pt"><w10:wrap type="square"/></v:shape>' % VML_STYLE)),
    ("a Word shape, turned and flipped, with text",
     word_shape('<a:xfrm rot="1800000" flipH="1"><a:off x="0" y="0"/><a:ext cx="2286000" cy="914400"/></a:xfrm>'
                '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4F81BD"/></a:solidFill>'
                '<a:ln w="28575"><a:solidFill><a:srgbClr val="385D8A"/></a:solidFill></a:ln>',
                ["Word", "shape"])),
    ("a Word text box without fill or line",
     word_shape('<a:xfrm><a:off x="0" y="0"/><a:ext cx="2286000" cy="914400"/></a:xfrm><a:prstGeom prst="rect">'
                '<a:avLst/></a:prstGeom><a:noFill/><a:ln w="6350"><a:noFill/></a:ln>', ["Boxed"], box=True)),
]


def write_source(path, run):
    import kelmo_check as kc
    return kc.write_zip(path, {"[Content_Types].xml": CONTENT_TYPES, "_rels/.rels": RELS,
                               "word/document.xml": DOCUMENT % run}, deflated=True)


# VML shape type numbers and element names as preset names.
SPT_PRESETS = {1: "rect", 2: "roundRect", 3: "ellipse", 5: "triangle", 6: "rtTriangle", 13: "rightArrow",
               55: "chevron"}
ELEMENT_PRESETS = {"rect": "rect", "roundrect": "roundRect", "oval": "ellipse"}


def style_values(style):
    out = {}
    for declaration in (style or "").split(";"):
        if ":" in declaration:
            key, value = declaration.split(":", 1)
            out[key.strip()] = value.strip()
    return out


def points(length, default):
    if not length:
        return default
    m = re.match(r"\s*([-+0-9.]+)\s*(pt|in|cm|mm|px|emu)?\s*$", length)
    if not m:
        return default
    value, unit = float(m.group(1)), m.group(2) or "emu"
    return value * {"pt": 1, "in": 72, "cm": 72 / 2.54, "mm": 72 / 25.4, "px": 0.75, "emu": 1 / 12700}[unit]


def colour(text, default):
    text = (text or default).strip().lstrip("#").upper()
    named = {"WHITE": "FFFFFF", "BLACK": "000000"}
    text = named.get(text, text.split(" ")[0])
    return text if len(text) == 6 else text


def paragraphs(element):
    return ["".join(t.text or "" for t in p.iter("{%s}t" % W)) for p in element.iter("{%s}p" % W)] \
        if element is not None else []


def vml_look(shape, shape_types):
    local = etree.QName(shape).localname
    preset = ELEMENT_PRESETS.get(local)
    if local == "shape":
        kind = shape_types.get((shape.get("type") or "").lstrip("#"))
        preset = SPT_PRESETS.get(kind, "spt %s" % kind)
    style = style_values(shape.get("style"))
    filled = (shape.get("filled") or "t").lower() not in ("f", "false")
    stroked = (shape.get("stroked") or "t").lower() not in ("f", "false")
    flip = style.get("flip", "")
    box = shape.find("{%s}textbox/{%s}txbxContent" % (V, W))
    return {
        "kind": preset,
        "fill": colour(shape.get("fillcolor"), "#FFFFFF") if filled else None,
        # VML's own defaults: a black line of 0.75 pt.
        "line": (colour(shape.get("strokecolor"), "#000000"), round(points(shape.get("strokeweight"), 0.75), 2))
        if stroked else None,
        "rotation": round(float(style.get("rotation", "0").rstrip("fd")) % 360, 1),
        "flipH": "x" in flip, "flipV": "y" in flip,
        "corners": round(float(shape.get("arcsize", "0.2").rstrip("f")), 3) if local == "roundrect" else None,
        "text": paragraphs(box),
    }


def word_shape_look(shape):
    properties = shape.find("{%s}spPr" % WPS)
    xfrm = properties.find("{%s}xfrm" % A)
    geometry = properties.find("{%s}prstGeom" % A)
    fill = None
    solid = properties.find("{%s}solidFill/{%s}srgbClr" % (A, A))
    if solid is not None:
        fill = solid.get("val").upper()
    line = properties.find("{%s}ln" % A)
    stroke = None
    if line is not None and line.find("{%s}noFill" % A) is None:
        rgb = line.find("{%s}solidFill/{%s}srgbClr" % (A, A))
        stroke = (rgb.get("val").upper() if rgb is not None else None, round(int(line.get("w", "9525")) / 12700, 2))
    return {
        "kind": geometry.get("prst") if geometry is not None else None,
        "fill": fill,
        "line": stroke,
        "rotation": round(int(xfrm.get("rot", "0")) / 60000 % 360, 1) if xfrm is not None else 0.0,
        "flipH": xfrm is not None and xfrm.get("flipH") in ("1", "true"),
        "flipV": xfrm is not None and xfrm.get("flipV") in ("1", "true"),
        "corners": None,
        "text": paragraphs(shape.find("{%s}txbx/{%s}txbxContent" % (WPS, W))),
    }


def looks(path):
    """The body's floating shapes in document order (each drawing's
    preferred branch), each as a dict of what it shows."""
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    out = []
    body = root.find("{%s}body" % W)
    for element in body.iter("{%s}pict" % W, "{%s}drawing" % W):
        if any(etree.QName(a).localname in ("Fallback", "txbxContent") for a in element.iterancestors()):
            continue
        if element.tag == "{%s}pict" % W:
            types = {t.get("id"): int(t.get("{%s}spt" % O, "0")) for t in element.findall("{%s}shapetype" % V)}
            shapes = [c for c in element if etree.QName(c).namespace == V and etree.QName(c).localname != "shapetype"]
            if shapes:
                out.append(vml_look(shapes[0], types))
        else:
            shape = element.find(".//{%s}wsp" % WPS)
            if shape is not None and element.find("{%s}anchor" % WP) is not None:
                out.append(word_shape_look(shape))
    return out


def differences(got, want):
    """The keys where two looks differ (line widths within 0.05 pt, turns
    within 0.1 degree, corners within 0.01)."""
    out = []
    for key in want:
        a, b = got.get(key), want[key]
        if key == "line" and a and b:
            same = a[0] == b[0] and abs(a[1] - b[1]) <= 0.05
        elif key == "rotation":
            same = abs(((a or 0) - (b or 0) + 180) % 360 - 180) <= 0.1
        elif key == "corners" and a is not None and b is not None:
            same = abs(a - b) <= 0.01
        else:
            same = a == b
        if not same:
            out.append("%s %r, wanted %r" % (key, a, b))
    return out
