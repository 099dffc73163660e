#!/bin/sh
# Pictures and shapes kelmo edit writes into a new DOCX document, as
# LibreOffice imports them: its PDF export shows both pictures at their
# pixel sizes (pdfimages -list), and its ODT export holds a drawing element
# for each shape and picture. Exits 77 (skipped) without soffice or
# pdfimages.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdfimages >/dev/null 2>&1 || { echo "SKIP: pdfimages (poppler-utils) is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$PY" - "$WORK" <<'PYEOF'
import struct, sys, zlib
def png(w, h, rgb):
    raw = b"".join(b"\x00" + rgb * w for _ in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
open(sys.argv[1] + "/a.png", "wb").write(png(96, 48, b"\xff\x00\x00"))
open(sys.argv[1] + "/b.png", "wb").write(png(40, 80, b"\x00\x00\xff"))
PYEOF
"$KELMO" edit --new docx -o "$WORK/pictures.docx" -e 'insert 0:0 "Pictures and shapes"' \
  -e "picture 0:0 $WORK/a.png" -e "float-picture 0:0 1 3 $WORK/b.png" \
  -e 'float-shape 0:0 21 1 5 2 1' -e 'float-shape 0:0 7 4 5 1 1' -e 'shape 0:0 13 1 0.5'
"$PY" "$HERE/libreoffice.py" convert --to pdf --outdir "$WORK" "$WORK/pictures.docx"
"$PY" "$HERE/libreoffice.py" convert --to odt --outdir "$WORK" "$WORK/pictures.docx"
SIZES=$(pdfimages -list "$WORK/pictures.pdf" | awk 'NR > 2 && $3 == "image" { print $4 "x" $5 }' | sort | tr '\n' ' ')
[ "$SIZES" = "40x80 96x48 " ] || { echo "pictures in the PDF: '$SIZES', wanted '40x80 96x48 '"; exit 1; }
echo "compared 2 pictures in the PDF"
"$PY" - "$WORK/pictures.odt" <<'PYEOF'
import sys, zipfile
from xml.etree import ElementTree
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
root = ElementTree.fromstring(zipfile.ZipFile(sys.argv[1]).read("content.xml"))
frames = [el for el in root.iter() if el.tag.startswith("{%s}" % DRAW)
          and el.tag.split("}")[1] in ("frame", "custom-shape", "rect", "ellipse", "line", "polygon", "path")]
# Two pictures and three shapes.
if len(frames) < 5:
    print("draw elements in the ODT:", [f.tag.split("}")[1] for f in frames])
    sys.exit(1)
print("compared %d drawing elements in the ODT" % len(frames))
PYEOF
