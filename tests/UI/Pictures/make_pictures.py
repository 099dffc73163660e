# Fills a container's Pictures folder for the picker's tests:
#   make_pictures.py PICTURES-DIR REFERENCE-DIR
# JPEGs with EXIF orientations 0 to 9 (the APP1 segment written here with
# struct into a plain JPEG), EXIF whose IFD loops or points past the end,
# PNG, GIF, BMP and TIFF copies, hostile files (truncated, empty, a PNG
# header of 100,000 x 100,000 pixels), a link, and a Saved album. Each
# JPEG's upright reference is ImageMagick's -auto-orient as PNG, and its
# orientation is read back with identify. Files get modification times a
# minute apart in the order made, the newest last. Exit 77 without
# ImageMagick.
import os
import shutil
import struct
import subprocess
import sys
import zlib

pictures, references = sys.argv[1], sys.argv[2]
convert = shutil.which("convert")
identify = shutil.which("identify")
if not convert or not identify:
    print("ImageMagick is not installed")
    sys.exit(77)
os.makedirs(pictures, exist_ok=True)
os.makedirs(references, exist_ok=True)
base = os.path.join(references, "base.jpg")
subprocess.run([convert, "-size", "48x32", "xc:white", "-fill", "red", "-draw", "rectangle 0,0 15,9", "-fill",
                "blue", "-draw", "rectangle 30,20 47,31", "-quality", "95", base], check=True)
plain = open(base, "rb").read()
assert plain[:2] == b"\xff\xd8"


def app1(tiff):
    payload = b"Exif\0\0" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload


def orientation_tiff(value, next_ifd=0):
    return b"MM\0*" + struct.pack(">I", 8) + struct.pack(">H", 1) + struct.pack(">HHIHH", 0x0112, 3, 1, value, 0) \
        + struct.pack(">I", next_ifd)


made = []


def write(name, data):
    path = os.path.join(pictures, name)
    with open(path, "wb") as handle:
        handle.write(data)
    made.append(path)
    return path


for value in range(0, 10):
    path = write(f"orient{value}.jpg", plain[:2] + app1(orientation_tiff(value)) + plain[2:])
    if 1 <= value <= 8:
        found = subprocess.run([identify, "-format", "%[EXIF:Orientation]", path], capture_output=True,
                               text=True).stdout.strip()
        if found != str(value):
            print(f"identify reads orientation {found!r} in {path}, expected {value}")
            sys.exit(1)
        subprocess.run([convert, path, "-auto-orient", os.path.join(references, f"orient{value}.png")], check=True)
# An IFD whose next-IFD offset is itself, and one past the end.
write("loop.jpg", plain[:2] + app1(orientation_tiff(6, next_ifd=8)[:-4] + struct.pack(">I", 8)) + plain[2:])
write("pastend.jpg", plain[:2] + app1(b"MM\0*" + struct.pack(">I", 4000)) + plain[2:])
for kind in ("png", "gif", "bmp", "tiff"):
    out = os.path.join(pictures, f"copy.{kind}")
    subprocess.run([convert, base, out], check=True)
    made.append(out)
write("truncated.jpg", plain[: len(plain) // 3])
write("zero.png", b"")
ihdr = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
chunk = b"IHDR" + ihdr
write("huge.png", b"\x89PNG\r\n\x1a\n" + struct.pack(">I", len(ihdr)) + chunk + struct.pack(">I", zlib.crc32(chunk))
      + b"\0\0\0\0IEND\xaeB`\x82")
outside = os.path.join(references, "outside.jpg")
shutil.copy(base, outside)
os.symlink(outside, os.path.join(pictures, "link.jpg"))
os.makedirs(os.path.join(pictures, "Saved"), exist_ok=True)
for name in ("s1.jpg", "s2.png"):
    out = os.path.join(pictures, "Saved", name)
    subprocess.run([convert, base, out], check=True)
    made.append(out)
for i, path in enumerate(made):
    os.utime(path, (1_700_000_000 + 60 * i, 1_700_000_000 + 60 * i))
print(len(made))
