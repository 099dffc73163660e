"""Writes the hostile seed files of fuzz_plaintext_clipboard into
fuzz/seeds/fuzz_plaintext_clipboard/: one paragraph whose text run carries a
style record or a count another program may write (every flag bit, mask -1,
sizes 0, 1639 and 2^32 - 1, font index -1 and 2^31 - 1; counts of 2^31 and
2^32 - 1 with ten bytes left; a lone surrogate ending the run). Run from the
repository root with /usr/bin/python3."""
import os
import struct

OUT = os.path.join("fuzz", "seeds", "fuzz_plaintext_clipboard")


def style(mask=0, flags=0, color=0xFF, back=0xFFFFFF00, size=12, font=0):
    return struct.pack("<iIIIIi", mask, flags, color, back, size, font)


def run(text_units, record_style, count=None):
    units = b"".join(struct.pack("<H", u) for u in text_units)
    n = len(text_units) if count is None else count
    return struct.pack("<I", 0) + record_style + struct.pack("<I", n) + units


def envelope(blocks, tail=b""):
    part = struct.pack("<iiBiii", 320, 0, 0, 0, 0, 0)
    body = struct.pack("<I", 0) + part + struct.pack("<I", len(blocks)) + b"".join(blocks)
    return struct.pack("<II", 1, 1) + body + tail + struct.pack("<I", 0xFFFFFF00)


TEXT = [ord(c) for c in "Hamburg"]
SEEDS = {
    "flags-all.bin": envelope([run(TEXT, style(flags=0xFFFFFFFF))]),
    "flags-fd.bin": envelope([run(TEXT, style(flags=0xFFFFFFFD))]),
    "mask-minus-one.bin": envelope([run(TEXT, style(mask=-1))]),
    "size-0.bin": envelope([run(TEXT, style(size=0))]),
    "size-1639.bin": envelope([run(TEXT, style(size=1639))]),
    "size-max.bin": envelope([run(TEXT, style(size=0xFFFFFFFF))]),
    "font-minus-one.bin": envelope([run(TEXT, style(font=-1))]),
    "font-max.bin": envelope([run(TEXT, style(font=0x7FFFFFFF))]),
    "count-2-31.bin": envelope([run([0x41] * 5, style(), count=1 << 31)]),
    "count-max.bin": envelope([run([0x41] * 5, style(), count=0xFFFFFFFF)]),
    "lone-surrogate.bin": envelope([run(TEXT + [0xD83D], style())]),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
