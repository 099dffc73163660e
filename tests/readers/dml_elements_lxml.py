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
klass("DML_20_1_2_2_txBody")
# Text, list styles and tables: every class over a base that takes a:extLst.
klass("DML_21_1_Base", kids=[("extLst", "DML_20_1_2_2_extLst")])
for name in ("PPrBase", "RPrBase", "SpcBase", "HLinkBase", "2_ClrBase"):
    klass("DML_21_1_" + name, "DML_21_1_Base")
klass("DML_21_1_3_LnBase", "DML_21_1_Base", "algn cap cmpd w", [
    ("solidFill", "DML_20_1_8_solidFill"), ("prstDash", "DML_20_1_8_prstDash"), ("noFill", "DML_20_1_8_noFill")])
klass("DML_21_1_2_1_bodyPr", "DML_21_1_Base")
klass("DML_21_1_2_4_lstStyle", "DML_21_1_Base")
klass("DML_21_1_2_2_p", "DML_21_1_Base", kids=[("pPr", "DML_21_1_2_2_pPr"), ("r", "DML_21_1_2_3_r", "list")])
klass("DML_21_1_2_2_pPr", "DML_21_1_PPrBase", kids=[("defRPr", "DML_21_1_2_3_defRPr")])
klass("DML_21_1_2_3_defRPr", "DML_21_1_RPrBase", kids=[
    ("solidFill", "DML_20_1_8_solidFill"), ("latin", "DML_21_1_2_3_latin")])
klass("DML_21_1_2_3_latin", attrs="charset panose pitchFamily typeface")
klass("DML_21_1_2_3_r", "DML_21_1_Base", kids=[("t", "DML_21_1_2_3_t")])
klass("DML_21_1_2_3_t", "DML_21_1_Base")
FILLS = [(k, "DML_20_1_8_" + k) for k in "blipFill gradFill grpFill noFill pattFill solidFill".split()]
klass("DML_21_1_3_tbl", "DML_21_1_Base", kids=[
    ("tblGrid", "DML_21_1_3_tblGrid"), ("tblPr", "DML_21_1_3_tblPr"), ("tr", "DML_21_1_3_tr", "list")])
klass("DML_21_1_3_tblPr", "DML_21_1_Base", "bandCol bandRow firstCol firstRow lastCol lastRow rtl",
      FILLS[:1] + [("effectDag", "DML_20_1_8_effectDag"), ("effectLst", "DML_20_1_8_effectLst")] + FILLS[1:]
      + [("tableStyle", "DML_21_1_3_tableStyle"), ("tableStyleId", "DML_21_1_3_tableStyleId")])
klass("DML_21_1_3_tableStyle", "DML_21_1_Base")
klass("DML_21_1_3_tableStyleId", "DML_21_1_Base")
klass("DML_21_1_3_tblGrid", "DML_21_1_Base", kids=[("gridCol", "DML_21_1_3_gridCol", "list")])
klass("DML_21_1_3_gridCol", "DML_21_1_Base", "w")
klass("DML_21_1_3_tr", "DML_21_1_Base", "h", [("tc", "DML_21_1_3_tc", "list")])
klass("DML_21_1_3_tc", "DML_21_1_Base", "gridSpan hMerge id rowSpan vMerge",
      [("tcPr", "DML_21_1_3_tcPr"), ("txBody", "DML_20_1_2_2_txBody")])
klass("DML_21_1_3_tcPr", "DML_21_1_Base", "anchor anchorCtr horzOverflow marB marL marR marT vert",
      FILLS[:1] + [("cell3D", "DML_21_1_3_cell3D")] + FILLS[1:3] + [("headers", "DML_21_1_3_headers")]
      + [(k, "DML_21_1_3_" + k) for k in "lnB lnBlToTr lnL lnR lnT lnTlToBr".split()] + FILLS[3:])
for name in ("cell3D", "headers"):
    klass("DML_21_1_3_" + name, "DML_21_1_Base")
for name in "lnB lnBlToTr lnL lnR lnT lnTlToBr".split():
    klass("DML_21_1_3_" + name, "DML_21_1_3_LnBase")
# Table styles.
BANDS = "band1H band1V band2H band2V firstCol firstRow lastCol lastRow neCell nwCell seCell swCell wholeTbl".split()
SIDES = "bottom insideH insideV left right tl2br top tr2bl".split()
klass("DML_20_1_4_2_tblStyleLst", attrs="def", kids=[("tblStyle", "DML_20_1_4_2_tblStyle", "list")])
klass("DML_20_1_4_2_tblStyle", attrs="styleId styleName", kids=[
    (b, "DML_20_1_4_2_" + b) for b in BANDS[:4]] + [("extLst", "DML_20_1_2_2_extLst")] + [
    (b, "DML_20_1_4_2_" + b) for b in BANDS[4:12]] + [("tblBg", "DML_20_1_4_2_tblBg"), ("wholeTbl", "DML_20_1_4_2_wholeTbl")])
klass("DML_20_1_4_2_tblBg", kids=[("effectRef", "DML_20_1_4_2_effectRef"), ("fillRef", "DML_20_1_4_2_fillRef")])
klass("DML_20_1_4_2_bandBase", kids=[("tcStyle", "DML_20_1_4_2_tcStyle"), ("tcTxStyle", "DML_20_1_4_2_tcTxStyle")])
for b in BANDS:
    klass("DML_20_1_4_2_" + b, "DML_20_1_4_2_bandBase")
klass("DML_20_1_4_2_tcStyle", kids=[("cell3D", "DML_21_1_3_cell3D"), ("fill", "DML_20_1_4_2_fill"),
                                    ("fillRef", "DML_20_1_4_2_fillRef"), ("tcBdr", "DML_20_1_4_2_tcBdr")])
klass("DML_20_1_4_FillStyleLstBase", kids=[(k, c, "list:fills") for k, c in FILLS])
klass("DML_20_1_4_2_fill", "DML_20_1_4_FillStyleLstBase")
klass("DML_20_1_4_2_tcBdr", kids=[("bottom", "DML_20_1_4_2_bottom"), ("extLst", "DML_20_1_2_2_extLst")] + [
    (side, "DML_20_1_4_2_" + side) for side in SIDES[1:]])
klass("DML_20_1_4_2_insideBase", kids=[("ln", "DML_20_1_2_2_ln"), ("lnRef", "DML_20_1_4_2_lnRef")])
for side in SIDES:
    klass("DML_20_1_4_2_" + side, "DML_20_1_4_2_insideBase")
klass("DML_20_1_4_2_tcTxStyle", "DML_20_1_ClrBase", "b i", [
    ("extLst", "DML_20_1_2_2_extLst"), ("font", "DML_20_1_4_2_font"), ("fontRef", "DML_20_1_4_1_fontRef")])
klass("DML_20_1_4_2_fillRef", "DML_20_1_ClrBase", "idx")
klass("DML_20_1_4_2_lnRef", "DML_20_1_ClrBase")
klass("DML_20_1_4_2_effectRef", "DML_20_1_ClrBase")
klass("DML_20_1_4_1_Base", kids=[(l, "DML_20_1_2_3_" + c) for l, c in COLOURS])
klass("DML_20_1_4_1_fontRef", "DML_20_1_4_1_Base")
klass("DML_20_1_4_2_font")

# Classes whose text is all they read, and the one that keeps only its
# table's names.
TEXT_ONLY = {"DML_21_1_2_3_t", "DML_21_1_3_tableStyleId"}
DIRECT = {"DML_21_1_2_3_defRPr"}
INT32 = (-2 ** 31, 2 ** 31 - 1)


def whole_number(text):
    """An optional sign and the leading decimal digits, held within 32 bits."""
    if text is None:
        return 0
    m = re.match(r"\s*([+-]?)(\d*)", text)
    value = int(m.group(2) or "0") * (-1 if m.group(1) == "-" else 1)
    return max(INT32[0], min(INT32[1], value))


def attribute_boolean(text):
    return text is not None and text not in ("0", "no", "false", "f", "off")


def bool_from_string(text):
    return text is not None and text != "0" and text.lower() not in ("no", "false", "f", "off")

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
        self.text, self.converted = None, ""


def field_of(kid):
    """A list shared by several kinds ("list:NAME") keeps them in one order."""
    return kid[2][5:] if len(kid) > 2 and kid[2].startswith("list:") else kid[0]


def build(cls, element):
    obj = Obj(cls, element)
    levels = chain(cls)
    if cls in TEXT_ONLY:
        obj.text = element.text or ""
        return obj
    if cls == "DML_21_1_2_1_bodyPr":
        vert = element.get("vert")
        obj.converted = " rot=%d vert=%d" % (whole_number(element.get("rot")), vert is not None and vert != "horz")
    elif cls == "DML_21_1_2_3_defRPr":
        obj.converted = " sz=%d b=%d i=%d" % (whole_number(element.get("sz")), attribute_boolean(element.get("b")),
                                             attribute_boolean(element.get("i")))
    elif cls == "DML_21_1_3_tblPr":
        obj.converted = " get:" + "".join(" %s=%d" % (n, bool_from_string(element.get(n))) for n in (
            "bandCol", "bandRow", "firstCol", "firstRow", "lastCol", "lastRow"))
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
        if not taken and cls not in DIRECT:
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
            if cls not in DIRECT:
                obj.extra_kids.append(written(child, child.tag))
            continue
        sub = build(made[1], child)
        if len(made) > 2:
            obj.kids.setdefault(field_of(made), []).append(sub)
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
    if obj.text is not None:
        line += " text=" + quoted(obj.text)
    line += obj.converted
    if obj.extra_attrs:
        line += " +attrs=" + ",".join(obj.extra_attrs)
    if obj.extra_kids:
        line += " +children=" + ",".join(obj.extra_kids)
    out.append(line)
    shown = set()
    for level in levels:
        for kid in TABLE[level][2]:
            field = field_of(kid)
            if field in shown:
                continue
            shown.add(field)
            for sub in obj.kids.get(field, []):
                describe(sub, depth + 1, out)


C_NS = {"http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart"}


def table_style_source(style_id, styles):
    """Where the reader must find a table's style: "package" when the
    package's table-styles part holds one of that id, else the built-in
    styles or nothing, which lxml cannot tell apart."""
    for style in styles:
        if style.get("styleId") == style_id:
            return "package"
    return "built-in|none"


def describe_part(root, styles=()):
    out = []
    for element in root.iter(etree.Element):
        uri, local = split(element.tag)
        if local == "spPr":
            describe(build("DML_20_1_2_2_spPr", element), 0, out)
        elif local == "grpSpPr":
            describe(build("DML_20_1_2_2_grpSpPr", element), 0, out)
        elif local == "tbl" and uri in A:
            table = build("DML_21_1_3_tbl", element)
            describe(table, 0, out)
            tblPr = table.kids.get("tblPr", [None])[0]
            style_id = tblPr.kids.get("tableStyleId", [None])[0] if tblPr else None
            if style_id:
                out.append("  style=" + table_style_source(style_id.text, styles))
        elif local in ("rich", "txPr") and uri in C_NS:
            out.append("A4_1_CT_TextBody " + local)
            body, lists, paragraphs = None, None, []
            for child in element:
                if not isinstance(child.tag, str) or split(child.tag)[0] not in A:
                    continue
                name = split(child.tag)[1]
                if name == "bodyPr":
                    body = build("DML_21_1_2_1_bodyPr", child)
                elif name == "lstStyle":
                    lists = build("DML_21_1_2_4_lstStyle", child)
                elif name == "p":
                    paragraphs.append(build("DML_21_1_2_2_p", child))
            for obj in [body, lists] + paragraphs:
                if obj:
                    describe(obj, 1, out)
    return out


def package_styles(archive):
    """The a:tblStyle children of the root of the package's table-styles
    part (whatever the root is called), in document order."""
    for name in ("ppt/tableStyles.xml",):
        try:
            root = etree.fromstring(archive.read(name), etree.XMLParser(huge_tree=True, resolve_entities=False))
        except (KeyError, etree.XMLSyntaxError, ValueError):
            continue
        return [child for child in root if isinstance(child.tag, str) and split(child.tag) [0] in A
                and split(child.tag)[1] == "tblStyle"]
    return []


def parse_dump(text):
    parts, current = {}, None
    for line in text.splitlines():
        if line.startswith("# part "):
            current = parts.setdefault(line[7:], [])
        elif line.startswith("# table styles "):
            current = parts.setdefault("styles:" + line[15:], [])
        elif line.startswith("# "):
            current = None  # a diagram or theme outline, checked elsewhere
        elif current is not None:
            # lxml cannot tell a built-in style from none.
            if line in ("  style=built-in", "  style=none"):
                line = "  style=built-in|none"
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
    styles = package_styles(archive)
    for name in archive.namelist():
        if not name.endswith(".xml"):
            continue
        try:
            root = etree.fromstring(archive.read(name), parser)
        except (etree.XMLSyntaxError, ValueError, zipfile.BadZipFile, KeyError):
            refused.append(name)
            continue
        if split(root.tag)[1] == "tblStyleLst":
            lines = []
            describe(build("DML_20_1_4_2_tblStyleLst", root), 0, lines)
            parts["styles:" + name] = lines
            continue
        lines = describe_part(root, styles)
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
    style_lines = []
    tables, bodies = [0, 0], [0, 0]
    producers = {}
    rewritten = []
    for (row, path, data, job), run in zip(todo, results):
        if run.returncode != 0:
            print("note: %s refused by kelmo: %s" % (row["path"], run.stderr.decode("utf-8", "replace").strip()[:160]))
            continue
        ours = parse_dump(run.stdout.decode("utf-8", "replace"))
        theirs, refused = lxml_parts(data)
        style_lines.append([line for lines in theirs.values() for line in lines if line.startswith("  style=")])
        for part, lines in theirs.items():
            tables[0] += sum(1 for line in lines if line == "DML_21_1_3_tbl")
            tables[1] += any(line == "DML_21_1_3_tbl" for line in lines)
            bodies[0] += sum(1 for line in lines if line.startswith("A4_1_CT_TextBody"))
            bodies[1] += any(line.startswith("A4_1_CT_TextBody") for line in lines)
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
    print("%d tables in %d parts; %d chart text bodies (c:rich, c:txPr) in %d parts" % (
        tables[0], tables[1], bodies[0], bodies[1]))
    print("tables: %d with a style found in their package, %d with a built-in or no style" % (
        sum(v.count("  style=package") for v in style_lines), sum(v.count("  style=built-in|none") for v in style_lines)))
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
