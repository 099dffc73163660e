"""Writes the tiny seed pictures of fuzz_image_png, _jpeg, _gif, _bmp and
_tiff into fuzz/seeds/. Run from the repository root with /usr/bin/python3
(needs python3-pil)."""
import io
import os
import struct
import zlib

from PIL import Image


def out(target, name, data):
    folder = os.path.join("fuzz", "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def encoded(im, **options):
    buffer = io.BytesIO()
    im.save(buffer, **options)
    return buffer.getvalue()


def picture(w, h):
    im = Image.new("RGBA", (w, h))
    im.putdata([((x * 50) % 256, (y * 70) % 256, (x * y * 9) % 256, 128 + (x * 8) % 128)
                for y in range(h) for x in range(w)])
    return im


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main():
    im = picture(6, 4)
    out("fuzz_image_png", "rgba.png", encoded(im, format="PNG"))
    out("fuzz_image_png", "palette-trns.png", encoded(im.convert("P", palette=Image.ADAPTIVE, colors=4),
                                                      format="PNG", bits=2, transparency=1))
    out("fuzz_image_png", "grey16.png", encoded(Image.new("I;16", (3, 3), 40000), format="PNG"))
    # An IHDR far past the caps, with a checksum that holds.
    ihdr = struct.pack(">IIBBBBB", 1000000, 1000000, 8, 0, 0, 0, 0)
    out("fuzz_image_png", "huge-ihdr.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
        + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b""))
    rgb = im.convert("RGB")
    out("fuzz_image_jpeg", "baseline.jpg", encoded(rgb, format="JPEG"))
    out("fuzz_image_jpeg", "progressive.jpg", encoded(rgb, format="JPEG", progressive=True))
    out("fuzz_image_jpeg", "grey.jpg", encoded(rgb.convert("L"), format="JPEG"))
    out("fuzz_image_jpeg", "cmyk.jpg", encoded(rgb.convert("CMYK"), format="JPEG"))
    exif = Image.Exif()
    exif[0x0112] = 6
    out("fuzz_image_jpeg", "orientation-6.jpg", encoded(rgb, format="JPEG", exif=exif.tobytes()))
    out("fuzz_image_gif", "palette.gif", encoded(im.convert("P", palette=Image.ADAPTIVE, colors=8), format="GIF"))
    out("fuzz_image_gif", "transparent.gif", encoded(im.convert("P", palette=Image.ADAPTIVE, colors=8),
                                                     format="GIF", transparency=2))
    out("fuzz_image_bmp", "rgb.bmp", encoded(rgb, format="BMP"))
    out("fuzz_image_bmp", "palette.bmp", encoded(im.convert("P", palette=Image.ADAPTIVE, colors=16), format="BMP"))
    out("fuzz_image_bmp", "bilevel.bmp", encoded(im.convert("1"), format="BMP"))
    # RLE8: runs, a literal, a delta and the end.
    rle = bytes((2, 1, 0, 3, 2, 3, 1, 0, 0, 2, 1, 1, 0, 0, 0, 1))
    header = struct.pack("<IiiHHIIiiII", 40, 4, 2, 1, 8, 1, len(rle), 0, 0, 4, 0)
    palette = b"".join(bytes((i * 60, 255 - i * 60, 0, 0)) for i in range(4))
    offset = 14 + 40 + len(palette)
    out("fuzz_image_bmp", "rle8.bmp", b"BM" + struct.pack("<IHHI", offset + len(rle), 0, 0, offset) + header
        + palette + rle)
    out("fuzz_image_tiff", "rgb.tif", encoded(rgb, format="TIFF"))
    out("fuzz_image_tiff", "lzw.tif", encoded(rgb, format="TIFF", compression="tiff_lzw"))
    out("fuzz_image_tiff", "grey.tif", encoded(rgb.convert("L"), format="TIFF", compression="packbits"))


main()
