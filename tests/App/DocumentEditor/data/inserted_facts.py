#!/usr/bin/python3
"""Facts of a saved DOCX the inserting tests compare, read with python-docx
and lxml: one line each, its name, a space and its value in JSON."""
import io
import json
import sys
import zipfile

import docx
from lxml import etree
from PIL import Image

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
NS = {
    "w": W,
    "wp": "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "wps": "http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
    "pic": "http://schemas.openxmlformats.org/drawingml/2006/picture",
}


def notes(archive, part, tag):
    if part not in archive.namelist():
        return []
    root = etree.fromstring(archive.read(part))
    out = []
    for note in root.findall("w:" + tag, NS):
        if note.get("{%s}type" % W) in ("separator", "continuationSeparator"):
            continue
        out.append("".join(note.itertext()).strip())
    return out


def main(path):
    archive = zipfile.ZipFile(path)
    body = etree.fromstring(archive.read("word/document.xml")).find("w:body", NS)
    document = docx.Document(path)
    paragraphs = [p.text for p in document.paragraphs]
    children = [etree.QName(c).localname for c in body]
    # What follows the last page break of the body: the paragraphs after it.
    all_p = body.findall(".//w:p", NS)
    last_page_break = None
    for i, p in enumerate(all_p):
        if p.find(".//w:br[@w:type='page']", NS) is not None:
            last_page_break = i
    after_page_break = None if last_page_break is None else len(all_p) - 1 - last_page_break
    anchors = []
    for anchor in body.iter("{%s}anchor" % NS["wp"]):
        wraps = [etree.QName(c).localname for c in anchor if etree.QName(c).localname.startswith("wrap")]
        extent = anchor.find("wp:extent", NS)
        anchors.append({
            "wrap": wraps[0] if wraps else "",
            "cx": int(extent.get("cx")) if extent is not None else 0,
            "cy": int(extent.get("cy")) if extent is not None else 0,
            "picture": anchor.find(".//pic:pic", NS) is not None,
            "shape": anchor.find(".//wps:wsp", NS) is not None,
            "alpha": [int(x.get("amt")) for x in anchor.iter("{%s}alphaModFix" % NS["a"])],
        })
    # Drawn shapes: DrawingML ones by their preset, VML ones by their kind.
    shapes = []
    for wsp in body.iter("{%s}wsp" % NS["wps"]):
        geometry = wsp.find(".//a:prstGeom", NS)
        shapes.append(geometry.get("prst") if geometry is not None else "wsp")
    for pict in body.iter("{%s}pict" % W):
        for vml in pict:
            shapes.append(etree.QName(vml).localname)
    media = []
    for name in archive.namelist():
        if name.startswith("word/media/"):
            try:
                media.append(list(Image.open(io.BytesIO(archive.read(name))).size))
            except Exception:
                media.append([0, 0])
    tables = []
    for table in document.tables:
        rows = table._tbl.findall("w:tr", NS)
        tables.append({
            "rows": len(rows),
            "columns": max((len(r.findall("w:tc", NS)) for r in rows), default=0),
            "header": [r.find("w:trPr/w:tblHeader", NS) is not None for r in rows],
        })
    section_types = []
    for sect in body.iter("{%s}sectPr" % W):
        kind = sect.find("w:type", NS)
        cols = sect.find("w:cols", NS)
        section_types.append({
            "type": kind.get("{%s}val" % W) if kind is not None else "",
            "columns": int(cols.get("{%s}num" % W, "1")) if cols is not None else 1,
        })
    comments = notes(archive, "word/comments.xml", "comment")
    facts = {
        "paragraphs": paragraphs,
        "body": children,
        "pageBreaks": len(body.findall(".//w:br[@w:type='page']", NS)),
        "columnBreaks": len(body.findall(".//w:br[@w:type='column']", NS)),
        "paragraphsAfterLastPageBreak": after_page_break,
        "sections": section_types,
        "footnotes": notes(archive, "word/footnotes.xml", "footnote"),
        "endnotes": notes(archive, "word/endnotes.xml", "endnote"),
        "comments": comments,
        "commentRanges": len(body.findall(".//w:commentRangeStart", NS)),
        "anchors": anchors,
        "shapes": shapes,
        "inlines": len(list(body.iter("{%s}inline" % NS["wp"]))),
        "media": media,
        "tables": tables,
    }
    for name, value in facts.items():
        print(name, json.dumps(value, separators=(",", ":")))


if __name__ == "__main__":
    main(sys.argv[1])
