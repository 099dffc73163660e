"""Whole-process benchmark of a DOC full of drawings, run by hand:

    /usr/bin/python3 bench/doc_drawings_bench.py KELMO WORKDIR [SHAPES [MEGABYTES]]

(KELMO a Release build's kelmo; SHAPES 5000 and MEGABYTES 200 by default).
Writes a DOCX of SHAPES floating drawings: one in five a distinct noise PNG
picture (together about MEGABYTES of picture bytes), the others rectangles,
ellipses and lines; LibreOffice converts it to the bench's DOC. Then times,
each in a process of its own, best of three (KELMO_BENCH_RUNS to change),
with its peak resident memory:
`kelmo dump FILE officeart` (the drawing group, the drawings and every
picture of the store read and walked), `kelmo extract --pictures FILE DIR`
and `kelmo edit FILE -o OUT.doc`, against LibreOffice's `--convert-to docx`
and DOC to DOC of the same file. Prints one line per program and the
ratios LibreOffice / kelmo."""

import os
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from doc_open_bench import peak_of  # noqa: E402

EMU = 914400
NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"')


def png(width, height):
    rows = b"".join(b"\x00" + os.urandom(width * 3) for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def anchor(i, graphic):
    x, y = (i % 6) * EMU, (i // 6 % 8) * EMU
    return ('<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="%d" '
            'behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
            '<wp:positionH relativeFrom="page"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
            '<wp:positionV relativeFrom="page"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
            '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
            '<wp:docPr id="%d" name="Drawing %d"/><wp:cNvGraphicFramePr/><a:graphic>%s</a:graphic>'
            '</wp:anchor></w:drawing></w:r>' % (i + 1, x, y, EMU // 2, EMU // 2, i + 1, i + 1, graphic))


def shape(kind, color):
    return ('<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>'
            '<wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="%s"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="%06X"/></a:solidFill>'
            '<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></wps:spPr>'
            '<wps:bodyPr/></wps:wsp></a:graphicData>' % (EMU // 2, EMU // 2, kind, color))


def picture(i, rid):
    return ('<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>'
            '<pic:nvPicPr><pic:cNvPr id="%d" name="Picture %d"/><pic:cNvPicPr/></pic:nvPicPr>'
            '<pic:blipFill><a:blip r:embed="%s"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>'
            '<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>'
            % (i + 1, i + 1, rid, EMU // 2, EMU // 2))


def make_docx(path, shapes, megabytes):
    pictures = max(1, shapes // 5)
    side = max(16, int((megabytes * 1e6 / pictures / 3) ** 0.5))
    body, rels, kinds = [], [], ["rect", "ellipse", "roundRect", "triangle"]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for i in range(shapes):
            if i % 48 == 0:
                body.append('<w:p><w:r><w:br w:type="page"/></w:r></w:p>' if i else "")
            if i % 5 == 0 and i // 5 < pictures:
                n = i // 5 + 1
                z.writestr("word/media/image%d.png" % n, png(side, side))
                rels.append('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                            'relationships/image" Target="media/image%d.png"/>' % (n + 10, n))
                graphic = picture(i, "rId%d" % (n + 10))
            else:
                graphic = shape(kinds[i % len(kinds)], (i * 2654435761) & 0xFFFFFF)
            body.append("<w:p>%s<w:r><w:t>Drawing %d</w:t></w:r></w:p>" % (anchor(i, graphic), i + 1))
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/'
                   'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/'
                   'xml"/><Default Extension="png" ContentType="image/png"/><Override PartName="/word/document.xml" '
                   'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.'
                   'openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
                   '</Relationships>')
        z.writestr("word/_rels/document.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships">%s</Relationships>' % "".join(rels))
        z.writestr("word/document.xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body>%s'
                   '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>'
                   % (NS, "".join(body)))
    return pictures, side


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    shapes = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
    megabytes = float(sys.argv[4]) if len(sys.argv) > 4 else 200
    os.makedirs(work, exist_ok=True)
    profile = "-env:UserInstallation=file://%s/lo-profile" % os.path.abspath(work)
    soffice = ["soffice", "--headless", profile]
    source = os.path.join(work, "drawings.docx")
    path = os.path.join(work, "drawings.doc")
    if not os.path.exists(path):
        pictures, side = make_docx(source, shapes, megabytes)
        print("docx: %d drawings, %d pictures of %d x %d, %.1f MB" % (shapes, pictures, side, side,
                                                                       os.path.getsize(source) / 1e6))
        subprocess.run(soffice + ["--convert-to", "doc", "--outdir", work, source], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("doc: %s, %.1f MB" % (path, os.path.getsize(path) / 1e6))
    out = os.path.join(work, "out")
    pictures_dir = os.path.join(work, "pictures")
    os.makedirs(out, exist_ok=True)

    def extract():
        shutil.rmtree(pictures_dir, ignore_errors=True)
        return [kelmo, "extract", "--pictures", path, pictures_dir]

    programs = [
        ("kelmo dump officeart", lambda: [kelmo, "dump", path, "officeart"]),
        ("kelmo extract --pictures", extract),
        ("kelmo edit -o OUT.doc", lambda: [kelmo, "edit", path, "-o", os.path.join(out, "kelmo.doc")]),
        ("LibreOffice --convert-to docx", lambda: soffice + ["--convert-to", "docx", "--outdir", out, path]),
        ("LibreOffice --convert-to doc", lambda: soffice + ["--convert-to", "doc", "--outdir", out, path]),
    ]
    runs = int(os.environ.get("KELMO_BENCH_RUNS", "3"))
    results = {}
    for name, command in programs:
        best = min((peak_of(command()) for _ in range(runs)), key=lambda r: r[0])
        results[name] = best
        print("%-30s %8.3f s  peak %8.1f MB  status %d" % (name, best[0], best[1], best[2]))
    written = sorted(os.listdir(pictures_dir)) if os.path.isdir(pictures_dir) else []
    total = sum(os.path.getsize(os.path.join(pictures_dir, f)) for f in written)
    print("extracted: %d pictures, %.1f MB" % (len(written), total / 1e6))
    print("peak of kelmo dump officeart / file size: %.2f" % (results["kelmo dump officeart"][1] * 1048576
                                                               / os.path.getsize(path)))
    for peer, ours in (("LibreOffice --convert-to docx", "kelmo dump officeart"),
                       ("LibreOffice --convert-to docx", "kelmo extract --pictures"),
                       ("LibreOffice --convert-to doc", "kelmo edit -o OUT.doc")):
        print("%s / %s: %.2f" % (peer, ours, results[peer][0] / results[ours][0]))


if __name__ == "__main__":
    main()
