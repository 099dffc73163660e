#!/usr/bin/python3
"""Writes OUT: chart.docx (beside this file) with its floating chart
replaced by a diagram frame of two boxes: the dgm:relIds of the frame
naming a data model, layout, quick style and colours part, the data
model's extension naming the pre-drawn drawing part, each part related
from the document and listed in the content types.

    /usr/bin/python3 make_diagram_docx.py OUT
"""
import os
import sys
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "chart.docx")

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
DGM = "http://schemas.openxmlformats.org/drawingml/2006/diagram"
DSP = "http://schemas.microsoft.com/office/drawing/2008/diagram"
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
MS_REL = "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

PARTS = {
    "dm": ("diagramData", "diagrams/data1.xml", "drawingml.diagramData+xml"),
    "lo": ("diagramLayout", "diagrams/layout1.xml", "drawingml.diagramLayout+xml"),
    "qs": ("diagramQuickStyle", "diagrams/quickStyle1.xml", "drawingml.diagramStyle+xml"),
    "cs": ("diagramColors", "diagrams/colors1.xml", "drawingml.diagramColors+xml"),
}


def box(model, x, text):
    return (
        f'<dsp:sp modelId="{model}"><dsp:nvSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvSpPr/></dsp:nvSpPr>'
        f'<dsp:spPr><a:xfrm><a:off x="{x}" y="0"/><a:ext cx="1200000" cy="1000000"/></a:xfrm>'
        '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4F81BD"/></a:solidFill>'
        '</dsp:spPr><dsp:txBody><a:bodyPr/><a:lstStyle/>'
        f"<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>{text}</a:t></a:r></a:p></dsp:txBody></dsp:sp>"
    )


def parts():
    points = "".join(
        f'<dgm:pt modelId="{{{i}}}"><dgm:prSet/><dgm:spPr/><dgm:t><a:bodyPr/><a:p><a:r><a:t>{t}</a:t></a:r></a:p>'
        "</dgm:t></dgm:pt>"
        for i, t in ((1, "Plan"), (2, "Build"))
    )
    data = (
        f'{DECL}<dgm:dataModel xmlns:dgm="{DGM}" xmlns:a="{A}"><dgm:ptLst>'
        f'<dgm:pt modelId="{{0}}" type="doc"><dgm:prSet/><dgm:spPr/></dgm:pt>{points}</dgm:ptLst>'
        f'<dgm:extLst><a:ext uri="http://schemas.microsoft.com/office/drawing/2008/diagram">'
        f'<dsp:dataModelExt xmlns:dsp="{DSP}" relId="rId92" minVer="http://schemas.openxmlformats.org/drawingml/2006/diagram"/>'
        "</a:ext></dgm:extLst></dgm:dataModel>"
    )
    drawing = (
        f'{DECL}<dsp:drawing xmlns:dsp="{DSP}" xmlns:dgm="{DGM}" xmlns:a="{A}"><dsp:spTree>'
        '<dsp:nvGrpSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvGrpSpPr/></dsp:nvGrpSpPr><dsp:grpSpPr/>'
        + box("{1}", 100000, "Plan")
        + box("{2}", 1500000, "Build")
        + "</dsp:spTree></dsp:drawing>"
    )
    definition = lambda root: f'{DECL}<dgm:{root} xmlns:dgm="{DGM}" xmlns:a="{A}" uniqueId="u"/>'
    return {
        "word/diagrams/data1.xml": data,
        "word/diagrams/layout1.xml": definition("layoutDef"),
        "word/diagrams/quickStyle1.xml": definition("styleDef"),
        "word/diagrams/colors1.xml": definition("colorsDef"),
        "word/diagrams/drawing1.xml": drawing,
    }


def main(out):
    with zipfile.ZipFile(SOURCE) as source:
        entries = {name: source.read(name) for name in source.namelist()}
    document = etree.fromstring(entries["word/document.xml"])
    anchor = document.find(f".//{{{WP}}}anchor")
    data = anchor.find(f".//{{{A}}}graphicData")
    for child in list(data):
        data.remove(child)
    data.set("uri", DGM)
    ids = etree.SubElement(data, f"{{{DGM}}}relIds", nsmap={"dgm": DGM, "r": R})
    for i, key in enumerate(("dm", "lo", "qs", "cs")):
        ids.set(f"{{{R}}}{key}", f"rId{90 + i}" if i < 2 else f"rId{91 + i}")
    entries["word/document.xml"] = etree.tostring(document, xml_declaration=True, encoding="UTF-8", standalone=True)

    rels = etree.fromstring(entries["word/_rels/document.xml.rels"])
    targets = [("rId90", REL + "diagramData", "diagrams/data1.xml"),
               ("rId91", REL + "diagramLayout", "diagrams/layout1.xml"),
               ("rId93", REL + "diagramQuickStyle", "diagrams/quickStyle1.xml"),
               ("rId94", REL + "diagramColors", "diagrams/colors1.xml"),
               ("rId92", MS_REL, "diagrams/drawing1.xml")]
    for rid, kind, target in targets:
        etree.SubElement(rels, f"{{{PKG}}}Relationship", Id=rid, Type=kind, Target=target)
    entries["word/_rels/document.xml.rels"] = etree.tostring(rels, xml_declaration=True, encoding="UTF-8")

    types = etree.fromstring(entries["[Content_Types].xml"])
    kinds = {p[1]: p[2] for p in PARTS.values()}
    kinds["diagrams/drawing1.xml"] = "drawingml.diagramDrawing+xml"
    for target, kind in kinds.items():
        content = ("application/vnd.ms-office." if kind.startswith("drawingml.diagramDrawing")
                   else "application/vnd.openxmlformats-officedocument.") + kind
        etree.SubElement(types, f"{{{CT}}}Override", PartName="/word/" + target, ContentType=content)
    entries["[Content_Types].xml"] = etree.tostring(types, xml_declaration=True, encoding="UTF-8")

    entries.update({name: text.encode("utf-8") for name, text in parts().items()})
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as made:
        for name, body in entries.items():
            made.writestr(name, body)
    print("made")


if __name__ == "__main__":
    main(sys.argv[1])
