"""What the metafile checks against their peers share: copies without text
records, ink masks and their overlap, and the characters drawn on either
side."""

import re
import struct
import unicodedata

import numpy
from PIL import Image

import emf_corpus
import wmf_corpus

TEXT_TYPES = (83, 84, 96, 97, 108)
WMF_TEXT_FUNCTIONS = (0x0521, 0x0A32)


def emf_without_text(data):
    """The enhanced metafile with its text records' type made unknown."""
    out = bytearray(data)
    for at, kind, _ in emf_corpus.walk(data):
        if kind in TEXT_TYPES:
            struct.pack_into("<I", out, at, 0x999)
    return bytes(out)


def wmf_without_text(data):
    """The Windows metafile with its text records' function made unknown."""
    out = bytearray(data)
    for at, function, _ in wmf_corpus.walk(data):
        if function in WMF_TEXT_FUNCTIONS:
            struct.pack_into("<H", out, at + 4, 0x0999)
    return bytes(out)


def grey(path):
    """The picture over white as 8-bit grey; none when it cannot be read."""
    try:
        image = Image.open(path).convert("RGBA")
    except (OSError, ValueError):
        return None
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return numpy.asarray(Image.alpha_composite(white, image).convert("L"))


def ink(path):
    """The dilated ink mask, trimmed and scaled to 512 on the long side; none
    for a picture without ink."""
    pixels = grey(path)
    return None if pixels is None else ink_of(pixels < 250)


def ink_of(mask):
    """ink() of a mask already made."""
    ys, xs = numpy.nonzero(mask)
    if len(xs) == 0:
        return None
    mask = mask[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    h, w = mask.shape
    scale = 512.0 / max(h, w)
    size = (max(1, round(w * scale)), max(1, round(h * scale)))
    mask = numpy.asarray(Image.fromarray(mask.astype(numpy.uint8) * 255).resize(size, Image.BILINEAR)) > 0
    padded = numpy.pad(mask, 2)
    out = numpy.zeros_like(mask)
    for dy in range(5):
        for dx in range(5):
            out |= padded[dy:dy + mask.shape[0], dx:dx + mask.shape[1]]
    return out


def iou(a, b):
    if a is None or b is None:
        return 0.0 if (a is None) != (b is None) else 1.0
    h, w = max(a.shape[0], b.shape[0]), max(a.shape[1], b.shape[1])
    pa = numpy.zeros((h, w), bool)
    pb = numpy.zeros((h, w), bool)
    pa[:a.shape[0], :a.shape[1]] = a
    pb[:b.shape[0], :b.shape[1]] = b
    union = (pa | pb).sum()
    return float((pa & pb).sum()) / union if union else 1.0


def words(text):
    """The characters drawn, as a sorted multiset."""
    return sorted(c for c in unicodedata.normalize("NFKC", text)
                  if not c.isspace() and not 0xE000 <= ord(c) <= 0xF8FF)


def our_words(log):
    out = []
    for line in log.decode("utf-8", "replace").splitlines():
        drawn = re.match(r'drawTextAtPoint "((?:[^"\\]|\\.)*)" ', line)
        if drawn:
            out.append(drawn.group(1).replace('\\"', '"').replace("\\\\", "\\"))
    return words("".join(out))
