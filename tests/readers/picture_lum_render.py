# kelmo-check
"""A DOCX picture with <a:lum bright="40000" contrast="-30000"/> drawn by
`kelmo convert` at 72 dpi: the centre of each of its eight grey patches
shows numpy's k x p + o of the patch's level (clipped), with the factor k
and offset o the documents define for contrast -0.3 and brightness 0.4;
the same picture without the adjustment shows its own levels."""

import io
import os
import zipfile

import kelmo_check as kc

kc.need_modules("numpy", "PIL")
import numpy
from PIL import Image

LEVELS = [0, 36, 72, 108, 144, 180, 216, 255]
PATCH = 24  # pixels (and points at 72 dpi) a patch
W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def picture_png():
    image = Image.new("RGB", (PATCH * len(LEVELS), PATCH))
    for i, level in enumerate(LEVELS):
        image.paste((level, level, level), (i * PATCH, 0, (i + 1) * PATCH, PATCH))
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()


def write_docx(path, lum):
    cx, cy = PATCH * len(LEVELS) * 12700, PATCH * 12700
    adjust = '<a:lum bright="40000" contrast="-30000"/>' if lum else ''
    drawing = (
        '<w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="%d" cy="%d"/>'
        '<wp:docPr id="1" name="Picture 1"/><a:graphic><a:graphicData '
        'uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr>'
        '<pic:cNvPr id="1" name="ramp.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rId5">'
        '%s</a:blip><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/>'
        '<a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>'
        '</a:graphicData></a:graphic></wp:inline></w:drawing>' % (cx, cy, adjust, cx, cy))
    document = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="%s" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
        'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
        'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
        'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><w:body><w:p><w:r>%s</w:r></w:p>'
        '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" '
        'w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>'
        % (W_NS, drawing))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"><Default Extension="rels" ContentType="application/'
                   'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType='
                   '"application/xml"/><Default Extension="png" ContentType="image/png"/><Override '
                   'PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
                   'org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats'
                   '.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
                   '</Relationships>')
        z.writestr("word/_rels/document.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
                   'org/package/2006/relationships"><Relationship Id="rId5" Type="http://schemas.openxmlformats'
                   '.org/officeDocument/2006/relationships/image" Target="media/ramp.png"/></Relationships>')
        z.writestr("word/media/ramp.png", picture_png())
        z.writestr("word/document.xml", document)


def patch_levels(png):
    page = numpy.asarray(Image.open(png).convert("RGB")).astype(int)
    # The picture's box: the pixels that are not white near the top left
    # margin (a picture patch of level 255 is white, so the box is found from
    # the darker patches and the known patch size).
    region = page[60:140, 60:300]
    ys, xs = numpy.nonzero((region < 250).any(axis=2))
    if len(ys) == 0:
        return None
    top, left = 60 + ys.min(), 60 + xs.min()
    return [page[top + PATCH // 2, left + i * PATCH + PATCH // 2] for i in range(len(LEVELS))]


c, b = -0.3, 0.4
k = 0.5 / (0.5 - 127 / 256 * c) if c > 0 else (0.5 + 127 / 256 * c) / 0.5
o = (127 - 127 * k + 255 * b * (k + 1) / 2) / 255
want = [min(255, max(0, (k * level / 255 + o) * 255)) for level in LEVELS]
problems = []
with kc.scratch() as work:
    for lum, expected in ((True, want), (False, [float(v) for v in LEVELS])):
        docx = os.path.join(work, "lum%d.docx" % lum)
        png = os.path.join(work, "lum%d.png" % lum)
        write_docx(docx, lum)
        run = kc.run_kelmo("convert", "--dpi", "72", docx, png)
        if run.returncode != 0:
            kc.fail("kelmo convert: %s" % run.stderr.decode(errors="replace").strip())
        levels = patch_levels(png)
        if levels is None:
            problems.append("%s: no picture drawn" % ("adjusted" if lum else "plain"))
            continue
        for level, got, w in zip(LEVELS, levels, expected):
            if (numpy.abs(got - w) > 1.5).any():
                problems.append("%s level %d: drawn %s, want %.1f" % ("adjusted" if lum else "plain", level,
                                                                      list(got), w))
for line in problems:
    print(line)
kc.compared(2 * len(LEVELS), "picture patches", len(problems))
