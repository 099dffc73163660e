"""A DOC of 5,000 shapes and 200 MB of pictures, read and written, against
LibreOffice, run by hand:

    /usr/bin/python3 bench/officeart_doc_peer.py build/bench/tools/kelmo/kelmo \\
        build/bench/bench/officeart_bench [KEEP.doc]

Writes a DOCX of 100 floating noise pictures of 2 MB each and 4,900 floating
rectangles (50 anchors a paragraph), has LibreOffice convert it to DOC (kept
at KEEP.doc for later runs: the conversion takes minutes), then, each in a
process of its own with its peak resident memory:
- `kelmo edit FILE.doc -o OUT.doc`, the whole road (the file opened, its
  drawing and the pictures of its delay stream read, saved again), best of
  three, and a check that OUT holds every picture of FILE;
- officeart_bench's BM_NamedFile on the same file: the drawing trees alone,
  read and written in one process, with the memory the reading holds;
- LibreOffice's `--headless --convert-to docx` of the same file, once."""

import hashlib
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

sys.path.insert(0, os.path.join("tests", "readers"))
import olefile  # noqa: E402

kelmo, bench = sys.argv[1], sys.argv[2]
keep = sys.argv[3] if len(sys.argv) > 3 else None
tmp = tempfile.mkdtemp(prefix="kelmo-officeart-doc-")

PICTURES = 100
SHAPES = 5000
SIDE = 818  # 818 x 818 RGB noise: about 2 MB a picture

NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
      'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"')


def png(seed):
    rng = random.Random(seed)
    row = SIDE * 3
    noise = rng.randbytes(row * SIDE)
    rows = b"".join(b"\x00" + noise[i * row:(i + 1) * row] for i in range(SIDE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b""))


def anchor(n, x, y, graphic):
    return ('<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" '
            'relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
            '<wp:simplePos x="0" y="0"/>'
            '<wp:positionH relativeFrom="column"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
            '<wp:positionV relativeFrom="paragraph"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
            '<wp:extent cx="457200" cy="228600"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
            '<wp:docPr id="%d" name="Shape %d"/><wp:cNvGraphicFramePr/>%s</wp:anchor></w:drawing></w:r>'
            % (n, x, y, n, n, graphic))


def rectangle():
    return ('<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
            '<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="457200" cy="228600"/>'
            '</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4472C4"/>'
            '</a:solidFill></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>')


def picture(n, rid):
    return ('<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">'
            '<pic:pic><pic:nvPicPr><pic:cNvPr id="%d" name="p%d.png"/><pic:cNvPicPr/></pic:nvPicPr>'
            '<pic:blipFill><a:blip r:embed="%s"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>'
            '<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="457200" cy="228600"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>'
            % (n, n, rid))


def make_docx(path):
    body, rels = [], []
    runs = []
    for n in range(1, SHAPES + 1):
        x, y = 91440 * (n % 50), 45720 * (n % 7)
        if n <= PICTURES:
            rid = "rIdP%d" % n
            rels.append('<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                        'relationships/image" Target="media/p%d.png"/>' % (rid, n))
            runs.append(anchor(n, x, y, picture(n, rid)))
        else:
            runs.append(anchor(n, x, y, rectangle()))
        if len(runs) == 50:
            body.append('<w:p><w:r><w:t>Shapes to %d</w:t></w:r>%s</w:p>' % (n, "".join(runs)))
            runs = []
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body>%s'
                '<w:sectPr/></w:body></w:document>' % (NS, "".join(body)))
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"><Default Extension="rels" ContentType="application/'
                   'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType='
                   '"application/xml"/><Default Extension="png" ContentType="image/png"/><Override PartName='
                   '"/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
                   'wordprocessingml.document.main+xml"/></Types>', zipfile.ZIP_DEFLATED)
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
                   'org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats'
                   '.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
                   '</Relationships>', zipfile.ZIP_DEFLATED)
        z.writestr("word/_rels/document.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
                   'org/package/2006/relationships">%s</Relationships>' % "".join(rels), zipfile.ZIP_DEFLATED)
        z.writestr("word/document.xml", document, zipfile.ZIP_DEFLATED)
        for n in range(1, PICTURES + 1):
            z.writestr("word/media/p%d.png" % n, png(n), zipfile.ZIP_STORED)


def make_doc():
    path = keep or os.path.join(tmp, "shapes.doc")
    if os.path.exists(path):
        return path
    docx = os.path.join(tmp, "shapes.docx")
    make_docx(docx)
    start = time.perf_counter()
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://%s/profile" % tmp, "--convert-to",
                    "doc:MS Word 97", "--outdir", tmp, docx], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    print("LibreOffice made the DOC in %.1f s" % (time.perf_counter() - start))
    shutil.move(os.path.join(tmp, "shapes.doc"), path)
    return path


def run(argv, env=None, times=1):
    """Best wall time of the runs and the largest peak resident size (MB)."""
    best, peak = None, 0
    for _ in range(times):
        start = time.perf_counter()
        p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        out = p.stdout.read()
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            raise RuntimeError("%s failed" % " ".join(argv))
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss / 1024)
    return best, peak, out


def pngs(path):
    """SHA-1s of the PNG pictures in the WordDocument stream."""
    with olefile.OleFileIO(path) as o:
        data = o.openstream("WordDocument").read()
    found, at = [], data.find(b"\x89PNG")
    while at >= 0:
        end = data.find(b"IEND", at)
        if end < 0:
            break
        end += 8
        found.append(hashlib.sha1(data[at:end]).hexdigest())
        at = data.find(b"\x89PNG", end)
    return sorted(found)


try:
    doc = make_doc()
    size = os.path.getsize(doc) / 1e6
    print("DOC: %.1f MB" % size)
    out = os.path.join(tmp, "out.doc")
    ours, ours_peak, _ = run([kelmo, "edit", doc, "-o", out], times=3)
    kept = pngs(out)
    print("kelmo edit -o OUT.doc     %7.2f s  peak %6.0f MB  (pictures kept: %s, %d)"
          % (ours, ours_peak, "yes" if pngs(doc) == kept else "NO", len(kept)))
    env = dict(os.environ, KELMO_OFFICEART_FILE=doc)
    tree, tree_peak, text = run([bench, "--benchmark_filter=BM_NamedFile"], env=env)
    line = [ln for ln in text.decode().splitlines() if ln.startswith("BM_NamedFile")]
    print("drawing trees in-process  %s  (process peak %.0f MB)" % (line[0] if line else "?", tree_peak))
    lo, lo_peak, _ = run(["soffice", "--headless", "-env:UserInstallation=file://%s/profile" % tmp,
                          "--convert-to", "docx", "--outdir", tmp, doc])
    print("LibreOffice --convert-to docx %7.2f s  peak %6.0f MB" % (lo, lo_peak))
    print("ratio: time %.3f, peak memory %.2f" % (ours / lo, ours_peak / lo_peak))
finally:
    shutil.rmtree(tmp)
