# kelmo-check
"""kelmo dump FILE shapes prints each picture's adjustments (recolouring,
brightness and contrast, gain and black level, duotone points) and crop
as an independent lxml read of the same DOCX gives them: the script
writes pictures with a:lum, a:grayscl, a:biLevel, a:duotone and a:srcRect
and VML pictures with gain, blacklevel, grayscale, bilevel and crops."""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import re
import subprocess
import sys
import zipfile

from lxml import etree

kelmo, out = kc.kelmo(), kc.scratch_dir()
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
V = "urn:schemas-microsoft-com:vml"
NS = ('xmlns:w="%s" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" xmlns:a="%s" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" xmlns:v="%s" '
      'xmlns:o="urn:schemas-microsoft-com:office:office"' % (W, A, V))
PNG = (b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90wS\xde"
       b"\x00\x00\x00\x0cIDATx\x9cc\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00IEND\xaeB`\x82")

BLIPS = [
    '<a:lum bright="20000"/>',
    '<a:lum bright="-10000" contrast="30000"/>',
    '<a:grayscl/>',
    '<a:biLevel thresh="75000"/>',
    '<a:duotone><a:srgbClr val="102030"/><a:srgbClr val="F0E0D0"/></a:duotone>',
    '',
]
SOURCE_RECTS = ['', '', '', '', '', '<a:srcRect l="20000" t="10000" b="10000"/>']
IMAGEDATA = ['gain="19661f" blacklevel="-3277f"', 'grayscale="t"', 'bilevel="t"',
             'cropleft="0.1" cropright="6554f"', 'croptop="13107f" cropbottom="0.05"',
             'cropleft="0.6" cropright="0.5" croptop="0.25"']


def inline(index, blip, source):
    return ('<w:p><w:r><w:drawing><wp:inline><wp:extent cx="3657600" cy="914400"/><wp:docPr id="%d" name="P"/>'
            '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>'
            '<pic:nvPicPr><pic:cNvPr id="%d" name="P"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
            '<a:blip r:embed="rIdP">%s</a:blip>%s<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>'
            '<a:xfrm><a:off x="0" y="0"/><a:ext cx="3657600" cy="914400"/></a:xfrm><a:prstGeom prst="rect"/>'
            '</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>'
            % (index + 1, index + 1, blip, source))


def vml(index, attributes):
    return ('<w:p><w:r><w:pict><v:shapetype id="t75_%d" coordsize="21600,21600" o:spt="75"/><v:shape id="v%d" '
            'type="#t75_%d" style="width:72pt;height:72pt"><v:imagedata r:id="rIdP" %s/></v:shape></w:pict>'
            '</w:r></w:p>' % (index, index, index, attributes))


def package(path):
    body = "".join(inline(i, b, s) for i, (b, s) in enumerate(zip(BLIPS, SOURCE_RECTS)))
    body += "".join(vml(i, a) for i, a in enumerate(IMAGEDATA))
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" '
                   'ContentType="image/png"/><Override PartName="/word/document.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
        z.writestr("word/_rels/document.xml.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rIdP" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/image" Target="media/image1.png"/></Relationships>')
        z.writestr("word/media/image1.png", PNG)
        z.writestr("word/document.xml", '<w:document %s><w:body>%s</w:body></w:document>' % (NS, body))


def fraction(text, scale):
    if text is None:
        return None
    if text.endswith("f"):
        return int(text[:-1]) / 65536.0
    return float(text) / scale


def expected(path):
    """What each drawing's adjustments are, read with lxml."""
    root = etree.fromstring(zipfile.ZipFile(path).read("word/document.xml"))
    wanted = []
    for paragraph in root.iter("{%s}p" % W):
        blip = paragraph.find(".//{%s}blip" % A)
        data = paragraph.find(".//{%s}imagedata" % V)
        adjust = {}
        crop = None
        if blip is not None:
            duotone = blip.find("{%s}duotone" % A)
            bilevel = blip.find("{%s}biLevel" % A)
            if duotone is not None:
                colours = [c.get("val") + "FF" for c in duotone]
                adjust["recolour"] = "5:%s,%s" % tuple(colours)
            elif bilevel is not None:
                adjust["recolour"] = str(int(bilevel.get("thresh")) // 25000 + 1)
            elif blip.find("{%s}grayscl" % A) is not None:
                adjust["recolour"] = "1"
            lum = blip.find("{%s}lum" % A)
            if lum is not None:
                adjust["lum"] = "%.3f,%.3f" % (fraction(lum.get("bright", "0"), 100000),
                                               fraction(lum.get("contrast", "0"), 100000))
            # Every DrawingML picture has its crop: the whole picture in
            # its 4 x 1 in frame, widened by what a:srcRect cuts away.
            source = paragraph.find(".//{%s}srcRect" % A)
            get = (lambda k: fraction(source.get(k, "0"), 100000)) if source is not None else (lambda k: 0.0)
            l, r, t, b = get("l"), get("r"), get("t"), get("b")
            width, height = 4 / (1 - l - r), 1 / (1 - t - b)
            crop = "%.3f,%.3f@%.3f,%.3f" % (width, height, -(4 - width) / 2 - l * width + 0.0,
                                           -(1 - height) / 2 - t * height + 0.0)
        elif data is not None:
            if data.get("bilevel") == "t":
                adjust["recolour"] = "3"
            elif data.get("grayscale") == "t":
                adjust["recolour"] = "1"
            if data.get("gain"):
                adjust["gain"] = "%.3f" % fraction(data.get("gain"), 1)
            if data.get("blacklevel"):
                adjust["black"] = "%.3f" % fraction(data.get("blacklevel"), 1)
            # A crop of the picture in its 1 x 1 in frame; an axis with
            # nothing left to show keeps the frame.
            names = ("cropleft", "cropright", "croptop", "cropbottom")
            if any(data.get(n) is not None for n in names):
                l, r, t, b = (min(max(fraction(data.get(n, "0"), 1), -1.0), 1.0) for n in names)

                def axis(before, after):
                    visible = 1 - before - after
                    if visible <= 0:
                        return 1.0, 0.0
                    whole = 1 / visible
                    return whole, -(1 - whole) / 2 - before * whole + 0.0

                width, x = axis(l, r)
                height, y = axis(t, b)
                crop = "%.3f,%.3f@%.3f,%.3f" % (width, height, x, y)
        wanted.append((adjust, crop))
    return wanted


def shown(dump):
    """The adjustments kelmo prints on each drawing line."""
    found = []
    for line in dump.splitlines():
        if not line.startswith("drawing "):
            continue
        adjust = {}
        match = re.search(r" adjust=(.*?)(?= crop=| descr=|$)", line)
        if match:
            for item in match.group(1).split():
                key, value = item.split(":", 1)
                adjust[key] = value
        crop = re.search(r" crop=(\S+)", line)
        # An offset a rounding step below zero prints as "-0.000".
        found.append((adjust, re.sub(r"-(0\.000)(?!\d)", r"\1", crop.group(1)) if crop else None))
    return found


def main():
    path = os.path.join(out, "adjust.docx")
    package(path)
    result = subprocess.run([kelmo, "dump", path, "shapes"], capture_output=True, text=True)
    if result.returncode != 0:
        print("kelmo dump failed: " + result.stderr.strip())
        return 1
    theirs, ours = expected(path), shown(result.stdout)
    failures = []
    if len(theirs) != len(ours):
        failures.append("%d drawings shown, %d written" % (len(ours), len(theirs)))
    for index, (want, got) in enumerate(zip(theirs, ours)):
        if want != got:
            failures.append("drawing %d: shown %r, written %r" % (index, got, want))
    for failure in failures:
        print(failure)
    kc.compared(len(ours), "drawings", len(failures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
