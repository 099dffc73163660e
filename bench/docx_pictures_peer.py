"""Peer of bench/docx_pictures_bench.cpp: python-docx adds 200 different
50 KB PNG pictures (each in its own paragraph) with add_picture and saves;
the best of five runs, in ms."""

import io
import struct
import time
import zlib

import docx
from docx.shared import Inches


def pictures(count, size):
    result = []
    for i in range(count):
        state = (2463534242 + i) & 0xFFFFFFFF
        body = bytearray(size)
        for k in range(size):
            state ^= (state << 13) & 0xFFFFFFFF
            state ^= state >> 17
            state ^= (state << 5) & 0xFFFFFFFF
            body[k] = state & 0xFF
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        head = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 96, 64, 8, 2, 0, 0, 0))
        # The random bytes as the picture data, to the same total size.
        result.append(head + chunk(b"IDAT", bytes(body[:size - len(head) - 24])) + chunk(b"IEND", b""))
    return result


def build(images):
    document = docx.Document()
    for image in images:
        document.add_picture(io.BytesIO(image), width=Inches(1))
    out = io.BytesIO()
    document.save(out)
    return out.tell()


images = pictures(200, 50 * 1024)
best = None
for _ in range(5):
    start = time.perf_counter()
    size = build(images)
    elapsed = (time.perf_counter() - start) * 1000
    best = elapsed if best is None else min(best, elapsed)
print("python-docx add_picture x200 + save: %.1f ms, %.0f KB" % (best, size / 1024))
