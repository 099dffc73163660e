"""Makes the plain PPT deck with 50 MB of pictures that ppt_save_bench.py
takes, run by hand:

    /usr/bin/python3 bench/ppt_pictures_deck.py build/bench/tools/kelmo/kelmo CORPUS_DIR OUT.ppt

pptx_package_bench.py's 500-slide deck, each slide's picture a distinct
100 kB PNG of noise (distinct, so the PPT keeps every one), written as PPT
by LibreOffice's --headless --convert-to ppt under a profile of its own."""

import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
import zipfile

kelmo, corpus, out = sys.argv[1], sys.argv[2], sys.argv[3]
SIDE = 182  # 182 x 182 RGB noise: about 100 kB as PNG


def png(n):
    rows = random.Random(n).randbytes(SIDE * SIDE * 3)
    raw = b"".join(b"\0" + rows[y * SIDE * 3:(y + 1) * SIDE * 3] for y in range(SIDE))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


tmp = tempfile.mkdtemp(prefix="kelmo-ppt-pictures-")
source = open(os.path.join("bench", "pptx_package_bench.py")).read()
space = {"__name__": "deck"}
sys.argv[1:] = [kelmo, corpus]
exec(compile(source[:source.index("deck = keep or")], "pptx_package_bench.py", "exec"), space)
built = os.path.join(tmp, "built.pptx")
space["build"](built, png)
# Each slide shows its picture (an unshown one would not be written).
PICTURE = ('<p:pic><p:nvPicPr><p:cNvPr id="9999" name="Bench"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>'
           '<a:blip r:embed="rIdBench"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm>'
           '<a:off x="0" y="0"/><a:ext cx="1828800" cy="1828800"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
           '</a:prstGeom></p:spPr></p:pic>')
pptx = os.path.join(tmp, "pictures500.pptx")
with zipfile.ZipFile(built) as src, zipfile.ZipFile(pptx, "w", zipfile.ZIP_DEFLATED) as dst:
    for info in src.infolist():
        data = src.read(info)
        if re.fullmatch(r"ppt/slides/slide\d+\.xml", info.filename):
            data = data.replace(b"</p:spTree>", PICTURE.encode() + b"</p:spTree>", 1)
        dst.writestr(info, data)
subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile", "--convert-to", "ppt",
                "--outdir", tmp, pptx], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
shutil.move(os.path.join(tmp, "pictures500.ppt"), out)
shutil.rmtree(tmp, ignore_errors=True)
print("%s: %.1f MB" % (out, os.path.getsize(out) / 1e6))
