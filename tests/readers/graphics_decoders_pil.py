# kelmo-check
"""The graphics layer's picture decoders against decoders we do not call.

Pictures of every kind are made here: PNGs of every colour type and bit
depth, with tRNS and Adam7 interlacing; GIFs; BMPs of 1, 4, 8, 16, 24 and 32
bits, RLE4, RLE8 and top-down; TIFFs; JPEGs baseline and progressive, grey,
CMYK, arithmetic-coded (by cjpeg) and with EXIF orientations 1 to 8. Each is
decoded by kelmo_image_decode
and by an independent reader:
- PIL for PNG, GIF, BMP and TIFF, exactly (16-bit PNG samples are taken by
  their high byte, PIL's reduction for 16-bit RGB; for 16-bit grey, which
  PIL reads as integers, the same rule is applied to PIL's values);
- djpeg -rgb for baseline, progressive and arithmetic JPEGs, exactly;
- ImageMagick (convert IN -auto-orient -colorspace sRGB) for CMYK JPEGs
  and EXIF orientations, within 2 a channel.
PIL then reads PNGs written by the layer's encoder back to the same bytes.
"""
import io
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

import kelmo_check as kc

kc.need_modules("PIL")
from PIL import Image  # noqa: E402

DJPEG = kc.need_programs("djpeg", package="libjpeg-turbo-progs")
MAGICK = "/usr/bin/convert"


def magick_available():
    try:
        run = subprocess.run([MAGICK, "-version"], capture_output=True, text=True)
    except OSError:
        return False
    return run.returncode == 0 and "ImageMagick" in run.stdout


def pattern(w, h, mode):
    """A picture whose every pixel differs from its neighbours."""
    im = Image.new("RGBA", (w, h))
    im.putdata([((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256,
                 (x * 29 + y * 17 + 40) % 256) for y in range(h) for x in range(w)])
    return im if mode == "RGBA" else im.convert(mode)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def adam7_png(im):
    """An interlaced 8-bit RGBA PNG, filter 0 on every row."""
    w, h = im.size
    px = im.load()
    raw = b""
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                           (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        for y in range(y0, h, dy):
            xs = range(x0, w, dx)
            if not len(xs):
                continue
            raw += b"\0" + b"".join(bytes(px[x, y]) for x in xs)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", zlib.compress(raw))
            + png_chunk(b"IEND", b""))


def bmp(w, h, bits, rows, palette=b"", compression=0, top_down=False, masks=b""):
    """A BMP from its parts: rows as stored, palette as BGRX quads."""
    header_size = 40
    offset = 14 + header_size + len(masks) + len(palette)
    info = struct.pack("<IiiHHIIiiII", header_size, w, -h if top_down else h, 1, bits, compression,
                       len(rows), 2835, 2835, len(palette) // 4, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + masks + palette + rows


def grey_palette(n):
    return b"".join(bytes((i * 255 // (n - 1),) * 3 + (0,)) for i in range(n))


def packed_rows(w, h, bits, value):
    out = b""
    for y in range(h):
        acc, nbits, row = 0, 0, b""
        for x in range(w):
            acc = (acc << bits) | value(x, y)
            nbits += bits
            if nbits == 8:
                row += bytes((acc,))
                acc, nbits = 0, 0
        if nbits:
            row += bytes((acc << (8 - nbits),))
        out += row + b"\0" * (-len(row) % 4)
    return out


def rle8(w, h):
    out = b""
    for y in range(h):
        out += bytes((3, y % 4, 2, 1))  # runs of 3 and 2
        out += bytes((0, 3, 3, 1, 2)) + b"\0"  # three literal pixels, padded to a word
        out += bytes((0, 0))  # end of line; the rest stays entry 0
    return out + bytes((0, 1))


def rle4(w, h):
    out = b""
    for y in range(h):
        # An even literal count: PIL reads an odd one's last byte short.
        out += bytes((5, 0x12 + y % 3, 0, 4, 0x34, 0x56, 0, 0))
    return out + bytes((0, 1))


def make_pictures(folder):
    """(name, path, kind): kind is 'pil', 'pil16', 'djpeg' or 'magick'."""
    pics = []

    def save(name, im, kind="pil", **options):
        path = os.path.join(folder, name)
        im.save(path, **options)
        pics.append((name, path, kind))

    def write(name, data, kind="pil"):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        pics.append((name, path, kind))

    base = pattern(13, 9, "RGBA")
    # PNG: every colour type and depth.
    save("png-1bit.png", base.convert("1"), format="PNG")
    for bits in (1, 2, 4, 8):
        colours = 1 << bits
        im = base.convert("P", palette=Image.ADAPTIVE, colors=colours)
        save("png-palette-%d.png" % bits, im, format="PNG", bits=bits)
    trns = base.convert("P", palette=Image.ADAPTIVE, colors=16)
    save("png-palette-trns.png", trns, format="PNG", transparency=3)
    save("png-grey-8.png", base.convert("L"), format="PNG")
    save("png-grey-trns.png", base.convert("L"), format="PNG", transparency=60)
    save("png-grey-alpha.png", base.convert("LA"), format="PNG")
    save("png-rgb.png", base.convert("RGB"), format="PNG")
    save("png-rgb-trns.png", base.convert("RGB"), format="PNG", transparency=tuple(base.convert("RGB").getpixel((2, 2))))
    save("png-rgba.png", base, format="PNG")
    grey16 = Image.new("I;16", (13, 9))
    grey16.putdata([(x * 4099 + y * 7001) % 65536 for y in range(9) for x in range(13)])
    save("png-grey-16.png", grey16, "pil16", format="PNG")
    write("png-interlaced.png", adam7_png(base))
    # GIF: the first frame.
    save("gif-palette.gif", base.convert("P", palette=Image.ADAPTIVE, colors=64), format="GIF")
    save("gif-transparent.gif", base.convert("P", palette=Image.ADAPTIVE, colors=32), format="GIF", transparency=5)
    # BMP: the bit counts and codings.
    save("bmp-1.bmp", base.convert("1"), format="BMP")
    save("bmp-8.bmp", base.convert("P", palette=Image.ADAPTIVE, colors=200), format="BMP")
    save("bmp-24.bmp", base.convert("RGB"), format="BMP")
    write("bmp-4.bmp", bmp(13, 9, 4, packed_rows(13, 9, 4, lambda x, y: (x + y) % 16), grey_palette(16)))
    write("bmp-16.bmp", bmp(13, 9, 16, b"".join(
        b"".join(struct.pack("<H", (x * 2311 + y * 977) & 0x7FFF) for x in range(13)) + b"\0\0" for y in range(9))))
    write("bmp-32.bmp", bmp(13, 9, 32, b"".join(
        bytes(((x * 9) % 256, (y * 30) % 256, (x * y) % 256, 0)) for y in range(9) for x in range(13))))
    write("bmp-32-bitfields.bmp", bmp(13, 9, 32, b"".join(
        bytes(((x * 9) % 256, (y * 30) % 256, (x * y) % 256, (x * 19) % 256)) for y in range(9) for x in range(13)),
        compression=3, masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)))
    write("bmp-top-down.bmp", bmp(13, 9, 24, b"".join(
        b"".join(bytes(((x * 19) % 256, (y * 28) % 256, 90)) for x in range(13)) + b"\0" for y in range(9)),
        top_down=True))
    write("bmp-rle8.bmp", bmp(12, 6, 8, rle8(12, 6), grey_palette(256), compression=1))
    write("bmp-rle4.bmp", bmp(12, 6, 4, rle4(12, 6), grey_palette(16), compression=2))
    # TIFF.
    save("tiff-rgb.tif", base.convert("RGB"), format="TIFF")
    save("tiff-lzw.tif", base.convert("RGB"), format="TIFF", compression="tiff_lzw")
    save("tiff-packbits-grey.tif", base.convert("L"), format="TIFF", compression="packbits")
    save("tiff-bilevel.tif", base.convert("1"), format="TIFF")
    # JPEG.
    photo = pattern(61, 37, "RGB")
    save("jpeg-baseline.jpg", photo, "djpeg", format="JPEG", quality=85)
    save("jpeg-progressive.jpg", photo, "djpeg", format="JPEG", quality=85, progressive=True)
    save("jpeg-grey.jpg", photo.convert("L"), "djpeg", format="JPEG")
    save("jpeg-444.jpg", photo, "djpeg", format="JPEG", subsampling=0)
    save("jpeg-cmyk.jpg", photo.convert("CMYK"), "magick", format="JPEG")
    # Arithmetic coding, written by libjpeg-turbo's own cjpeg.
    cjpeg = shutil.which("cjpeg")
    if cjpeg:
        ppm = os.path.join(folder, "photo.ppm")
        photo.save(ppm)
        for name, options in (("jpeg-arithmetic.jpg", ["-arithmetic"]),
                              ("jpeg-arithmetic-progressive.jpg", ["-arithmetic", "-progressive"])):
            path = os.path.join(folder, name)
            subprocess.run([cjpeg] + options + ["-outfile", path, ppm], check=True)
            pics.append((name, path, "djpeg"))
    for orientation in range(1, 9):
        exif = Image.Exif()
        exif[0x0112] = orientation
        save("jpeg-orientation-%d.jpg" % orientation, photo, "magick", format="JPEG", exif=exif.tobytes())
    return pics


def tiff_ifd(entries, next_ifd=0):
    out = struct.pack("<H", len(entries))
    for tag, kind, count, value in sorted(entries):
        out += struct.pack("<HHII", tag, kind, count, value)
    return out + struct.pack("<I", next_ifd)


def tiled_tiff():
    """A 32 x 32 grey TIFF in 16 x 16 tiles whose data lies past the end."""
    entries = [(256, 3, 1, 32), (257, 3, 1, 32), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
               (277, 3, 1, 1), (322, 3, 1, 16), (323, 3, 1, 16), (324, 4, 1, 1 << 30), (325, 4, 1, 256)]
    # One tile each for the offsets and counts tags would need arrays; a
    # single entry is read as the first tile's, the rest missing.
    return b"II*\0" + struct.pack("<I", 8) + tiff_ifd(entries)


def chained_tiff(count):
    """A 2 x 2 grey TIFF whose first directory starts a chain of count
    directories, the last pointing back to the first."""
    pixels = b"\x10\x20\x30\x40"
    size = 2 + 9 * 12 + 4
    start = 8 + len(pixels)
    out = b"II*\0" + struct.pack("<I", start) + pixels
    for i in range(count):
        nxt = start + (i + 1) * size if i + 1 < count else start
        out += tiff_ifd([(256, 3, 1, 2), (257, 3, 1, 2), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
                         (273, 4, 1, 8), (277, 3, 1, 1), (278, 3, 1, 2), (279, 4, 1, 4)], nxt)
    return out


def hostile_jpegs(folder, photo):
    """(name, path, start of the reason) of JPEGs the decoder must refuse."""
    buffer = io.BytesIO()
    photo.save(buffer, format="JPEG", progressive=True)
    data = buffer.getvalue()
    # The last scan, marker to the end of its entropy data, run 1,100 times.
    last = data.rindex(b"\xff\xda")
    scans = data[:last] + data[last:-2] * 1100 + b"\xff\xd9"
    buffer = io.BytesIO()
    photo.save(buffer, format="JPEG")
    baseline = bytearray(buffer.getvalue())
    sof = baseline.index(b"\xff\xc0")
    twelve = bytes(baseline[:sof + 4]) + b"\x0c" + bytes(baseline[sof + 5:])
    cases = []
    for name, bytes_, reason in (("jpeg-1100-scans.jpg", scans, "jpeg: more than 1000 scans"),
                                 ("jpeg-12-bit.jpg", twelve, "jpeg: Unsupported JPEG data precision 12"),
                                 ("tiff-tiles-past-end.tif", tiled_tiff(), "tiff: ")):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(bytes_)
        cases.append((name, path, reason))
    return cases


def reference(kind, path, out):
    """Width, height and RGBA bytes from the independent reader."""
    if kind in ("pil", "pil16"):
        with Image.open(path) as im:
            im.seek(0)
            if kind == "pil16":
                values = list(im.getdata())
                grey = bytes(v >> 8 for v in values)
                return im.size[0], im.size[1], b"".join(bytes((g, g, g, 255)) for g in grey)
            return im.size[0], im.size[1], im.convert("RGBA").tobytes()
    if kind == "djpeg":
        ppm = os.path.join(out, "djpeg.ppm")
        subprocess.run([DJPEG, "-rgb", "-pnm", "-outfile", ppm, path], check=True)
        with Image.open(ppm) as im:
            return im.size[0], im.size[1], im.convert("RGBA").tobytes()
    rgb = subprocess.run([MAGICK, path, "-auto-orient", "-colorspace", "sRGB", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    size = subprocess.run([MAGICK, path, "-auto-orient", "-format", "%w %h", "info:"],
                          capture_output=True, text=True, check=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    return w, h, b"".join(rgb[i:i + 3] + b"\xff" for i in range(0, len(rgb), 3))


def main():
    tool = kc.test_program("kelmo_image_decode")
    have_magick = magick_available()
    if not have_magick:
        print("ImageMagick is missing (package imagemagick): CMYK and orientation JPEGs not checked")
    faults = kc.Faults(limit=40)
    compared = 0
    with tempfile.TemporaryDirectory() as folder:
        pics = [p for p in make_pictures(folder) if have_magick or p[2] != "magick"]
        out = os.path.join(folder, "out")
        os.mkdir(out)
        run = subprocess.run([tool, out] + [p[1] for p in pics], capture_output=True, text=True)
        if run.returncode != 0:
            kc.fail("%s exited %d: %s" % (tool, run.returncode, run.stderr.strip()))
        lines = run.stdout.splitlines()
        for index, ((name, path, kind), line) in enumerate(zip(pics, lines)):
            fields = line.split("\t")
            if not faults.check(fields[1] == "ok", "%s did not decode: %s" % (name, fields[-1])):
                continue
            w, h = int(fields[3]), int(fields[4])
            with open(os.path.join(out, "%d.rgba" % index), "rb") as f:
                ours = f.read()
            rw, rh, theirs = reference(kind, path, folder)
            compared += 1
            if not faults.check((w, h) == (rw, rh), "%s: size %dx%d, reference %dx%d" % (name, w, h, rw, rh)):
                continue
            tolerance = 2 if kind == "magick" else 0
            worst, where = 0, None
            for i in range(0, len(ours), 4):
                if theirs[i + 3] == 0 and ours[i + 3] == 0:
                    continue  # transparent: the colour under no alpha is not shown
                d = max(abs(ours[i + c] - theirs[i + c]) for c in range(4))
                if d > worst:
                    worst, where = d, i // 4
            faults.check(worst <= tolerance, "%s: a pixel differs by %d at %s (ours %s, reference %s)" % (
                name, worst, where and (where % w, where // w),
                where is not None and tuple(ours[where * 4:where * 4 + 4]),
                where is not None and tuple(theirs[where * 4:where * 4 + 4])))
        hostile = hostile_jpegs(folder, pattern(61, 37, "RGB"))
        run = subprocess.run([tool, out] + [p for _, p, _ in hostile], capture_output=True, text=True)
        for (name, _, reason), line in zip(hostile, run.stdout.splitlines()):
            fields = line.split("\t")
            faults.check(fields[1] == "error" and fields[3].startswith(reason),
                         "%s: %s, not refused with %r" % (name, fields[1:], reason))
            compared += 1
        # A chain of 5,000 directories that loops: the first one decodes.
        chain = os.path.join(folder, "tiff-chain.tif")
        with open(chain, "wb") as f:
            f.write(chained_tiff(5000))
        run = subprocess.run([tool, out, chain], capture_output=True, text=True)
        fields = run.stdout.strip().split("\t")
        faults.check(fields[1:] == ["ok", "tiff", "2", "2"], "tiff-chain.tif: %s" % fields[1:])
        compared += 1
        # Our PNGs read back by PIL (and by ImageMagick) to the bytes written.
        for w, h in ((1, 1), (17, 5), (64, 33)):
            rgba = pattern(w, h, "RGBA").tobytes()
            raw, png = os.path.join(folder, "in.rgba"), os.path.join(folder, "ours-%d.png" % w)
            with open(raw, "wb") as f:
                f.write(rgba)
            subprocess.run([tool, "--encode", str(w), str(h), raw, png], check=True)
            with Image.open(png) as im:
                faults.check(im.mode == "RGBA" and im.tobytes() == rgba, "PIL reads our %dx%d PNG differently" % (w, h))
            if have_magick:
                back = subprocess.run([MAGICK, png, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
                faults.check(back == rgba, "ImageMagick reads our %dx%d PNG differently" % (w, h))
            compared += 1
    faults.finish(compared, "pictures")


main()
