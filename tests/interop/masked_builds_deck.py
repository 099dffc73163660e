"""Decks of one-object slides, each object with one masked build on a click
(PPTX written over `kelmo edit --new`): the slide black, the object at
(MARGIN, MARGIN) points, the slide MARGIN larger on every side, so played at
one pixel a point the object's pixel (x, y) is the frame's
(x + MARGIN, y + MARGIN).

A build is (preset id, preset subtype or None, filter, entrance); an object
is "rectangle" (white, no line), "picture" (a PNG of colour bands stretched
over it) or "text" (a pale yellow text box holding a line of text); a slide
with no build shows its object at rest.
"""

import io
import subprocess
import zipfile

import numpy as np
from PIL import Image

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
SLIDE_TYPE = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"
EMU = 12700
MARGIN = 20


def band_picture():
    """64 x 32 pixels of four colour bands."""
    a = np.zeros((32, 64, 3), np.uint8)
    for i in range(4):
        a[:, i * 16:(i + 1) * 16] = (255 if i % 2 else 51, 230 if i // 2 else 102, 153)
    out = io.BytesIO()
    Image.fromarray(a, "RGB").save(out, "PNG")
    return out.getvalue()


def shape_xml(kind, w, h):
    xfrm = ('<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
            '</a:prstGeom>' % (MARGIN * EMU, MARGIN * EMU, int(w * EMU), int(h * EMU)))
    if kind == "picture":
        return ('<p:pic><p:nvPicPr><p:cNvPr id="2" name="picture"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>'
                '<a:blip r:embed="rIdPicture"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>%s'
                '<a:ln><a:noFill/></a:ln></p:spPr></p:pic>' % xfrm)
    fill = "FFFFFF" if kind == "rectangle" else "E6E699"
    text = ('<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-GB" sz="2400"><a:solidFill>'
            '<a:srgbClr val="202060"/></a:solidFill></a:rPr><a:t>Masked builds reveal this text</a:t></a:r></a:p>'
            '</p:txBody>' if kind == "text" else "")
    return ('<p:sp><p:nvSpPr><p:cNvPr id="2" name="%s"/><p:cNvSpPr%s/><p:nvPr/></p:nvSpPr><p:spPr>%s'
            '<a:solidFill><a:srgbClr val="%s"/></a:solidFill><a:ln><a:noFill/></a:ln></p:spPr>%s</p:sp>'
            % (kind, ' txBox="1"' if kind == "text" else "", xfrm, fill, text))


def timing_xml(build):
    preset, subtype, filter_, entrance = build
    role = "entr" if entrance else "exit"
    sub = ' presetSubtype="%d"' % subtype if subtype is not None else ""
    visibility = ('<p:set><p:cBhvr><p:cTn id="6" dur="1" fill="hold"><p:stCondLst><p:cond delay="%s"/></p:stCondLst>'
                  '</p:cTn><p:tgtEl><p:spTgt spid="2"/></p:tgtEl><p:attrNameLst><p:attrName>style.visibility'
                  '</p:attrName></p:attrNameLst></p:cBhvr><p:to><p:strVal val="%s"/></p:to></p:set>'
                  % ("0" if entrance else "999", "visible" if entrance else "hidden"))
    effect = ('<p:animEffect transition="%s" filter="%s"><p:cBhvr><p:cTn id="7" dur="1000"/><p:tgtEl>'
              '<p:spTgt spid="2"/></p:tgtEl></p:cBhvr></p:animEffect>' % ("in" if entrance else "out", filter_))
    return ('<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot"><p:childTnLst>'
            '<p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq"><p:childTnLst>'
            '<p:par><p:cTn id="3" fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="4" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="5" presetID="%d" presetClass="%s"%s fill="hold" nodeType="clickEffect">'
            '<p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>%s%s</p:childTnLst></p:cTn></p:par>'
            '</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>'
            '<p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst>'
            '<p:nextCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst>'
            '</p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>'
            % (preset, role, sub, visibility if entrance else "", effect + ("" if entrance else visibility)))


def slide_xml(kind, w, h, build):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:sld xmlns:a="%s" xmlns:r="%s" xmlns:p="%s">'
            '<p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:effectLst/></p:bgPr>'
            '</p:bg><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            '<p:grpSpPr/>%s</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>%s</p:sld>'
            % (A, R, P, shape_xml(kind, w, h), timing_xml(build) if build else "")).encode()


def write(kelmo, path, slide_size, slides):
    """slides: [(kind, w, h, build or None)]; slide_size (w, h) in points."""
    base = path + ".base.pptx"
    done = subprocess.run([kelmo, "edit", "--new", "pptx", "-o", base], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
    if done.returncode:
        raise SystemExit("kelmo edit --new pptx: " + done.stderr)
    with zipfile.ZipFile(base) as z:
        entries = [(i.filename, z.read(i)) for i in z.infolist()]
    layout = '<Relationship Id="rId1" Type="%s/slideLayout" Target="../slideLayouts/slideLayout4.xml"/>' % R
    picture = '<Relationship Id="rIdPicture" Type="%s/image" Target="../media/bands.png"/>' % R
    ids = "".join('<p:sldId id="%d" r:id="rIdS%d"/>' % (256 + i, i + 1) for i in range(len(slides)))
    rels = "".join('<Relationship Id="rIdS%d" Type="%s/slide" Target="slides/slide%d.xml"/>' % (i + 1, R, i + 1)
                   for i in range(len(slides)))
    types = "".join('<Override PartName="/ppt/slides/slide%d.xml" ContentType="%s"/>' % (i + 1, SLIDE_TYPE)
                    for i in range(len(slides)))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            if name.startswith("ppt/slides/"):
                continue
            text = data.decode() if name.endswith((".xml", ".rels")) else None
            if name == "ppt/presentation.xml":
                text = text.replace('<p:sldId id="256" r:id="rId2"/>', ids).replace(
                    '<p:sldSz cx="9144000" cy="6858000" type="screen4x3"/>',
                    '<p:sldSz cx="%d" cy="%d"/>' % (slide_size[0] * EMU, slide_size[1] * EMU))
            elif name == "ppt/_rels/presentation.xml.rels":
                text = text.replace('<Relationship Id="rId2" Type="%s/slide" Target="slides/slide2.xml"/>' % R, rels)
            elif name == "[Content_Types].xml":
                text = text.replace('<Override PartName="/ppt/slides/slide2.xml" ContentType="%s"/>' % SLIDE_TYPE,
                                    types)
            z.writestr(name, text.encode() if text is not None else data)
        for i, (kind, w, h, build) in enumerate(slides):
            z.writestr("ppt/slides/slide%d.xml" % (i + 1), slide_xml(kind, w, h, build))
            z.writestr("ppt/slides/_rels/slide%d.xml.rels" % (i + 1),
                       '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="%s">%s%s'
                       '</Relationships>' % (PR, layout, picture if kind == "picture" else ""))
        z.writestr("ppt/media/bands.png", band_picture())
    return path
