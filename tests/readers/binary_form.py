# kelmo-check
"""Checks the binary form of engine values with Python's struct module.

Writes: Python picks values, the engine writes them (ReaderFeed.BinaryForm),
and every command's bytes must equal what struct packs for the layout:
little-endian, a presence byte before strings and dates, a u32 unit count,
UTF-16LE units, dates as <BiBBBBB in UTC.

Reads: Python packs string and date forms (whole, cut at every length,
hostile counts, lenient date fields) and the engine reads them back.
"""

import calendar
import datetime
import os
import random
import struct
import sys
import tempfile

import kelmo_check as kc

SEED = int(os.environ.get("KELMO_SEED", "1729"))
rng = random.Random(SEED)
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)

commands = []   # (command line, expected bytes) for writes
reads = []      # (command line, expected result line) for reads


def units_hex(units):
    return "".join("%04x" % u for u in units) if units else "-"


def utf16_units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return list(struct.unpack("<%dH" % (len(data) // 2), data))


def random_text():
    pick = rng.random()
    if pick < 0.1:
        return ""
    alphabet = ["a", "Z", "\u00e9", "\u20ac", "\U0001F600", "\u4e2d", "\x00", "\ufffe", "\ud800", "\udfff"]
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(1, 12)))


def string_arg(text):
    return "null" if text is None else units_hex(utf16_units(text))


def string_form(units, presence=True):
    head = struct.pack("<B", 1) if presence else b""
    return head + struct.pack("<I", len(units)) + struct.pack("<%dH" % len(units), *units)


# Fixed vectors first: they must hold byte for byte.
FIXED = [
    ("string null", bytes.fromhex("00")),
    ("string -", bytes.fromhex("0100000000")),
    ("string 00410062", bytes.fromhex("01 02000000 4100 6200")),
    ("date 1425290645", bytes.fromhex("01 df070000 03 02 0a 04 05")),
    ("date null", bytes.fromhex("00")),
    ("bool 1", bytes.fromhex("01")),
    ("stringex 1 0 1 00410062", bytes.fromhex("410062000000")),
    ("stringex 1 0 1 -", bytes.fromhex("0000")),
    ("ansi 1 00e9", bytes.fromhex("02000000c3a9")),
]
for line, expected in FIXED:
    commands.append((line, expected))

INTS = [("byte", "<B", 0, 255), ("short", "<h", -32768, 32767), ("ushort", "<H", 0, 65535),
        ("char", "<H", 0, 65535), ("int", "<i", -2**31, 2**31 - 1), ("uint", "<I", 0, 2**32 - 1),
        ("color", "<I", 0, 2**32 - 1), ("longlong", "<q", -2**63, 2**63 - 1),
        ("ulonglong", "<Q", 0, 2**64 - 1)]

position = sum(len(e) for _, e in commands)
for _ in range(600):
    kind = rng.randrange(9)
    if kind == 0:
        name, fmt, lo, hi = rng.choice(INTS)
        v = rng.choice([lo, hi, 0, rng.randint(lo, hi)])
        line, expected = "%s %d" % (name, v), struct.pack(fmt, v)
    elif kind == 1:
        bits = rng.getrandbits(32)
        line, expected = "float %x" % bits, struct.pack("<I", bits)
        # Ordinary values must also read back as struct's float.
        assert struct.unpack("<I", expected)[0] == bits
    elif kind == 2:
        value = rng.choice([0.0, -0.0, 1e308, 5e-324, rng.uniform(-1e6, 1e6), float("inf")])
        bits = struct.unpack("<Q", struct.pack("<d", value))[0]
        line, expected = "double %x" % bits, struct.pack("<d", value)
    elif kind == 3:
        v = rng.randint(0, 255)
        line, expected = "bool %d" % v, struct.pack("<B", 1 if v else 0)
    elif kind == 4:
        text = None if rng.random() < 0.1 else random_text()
        units = None if text is None else utf16_units(text)
        line = "string " + string_arg(text)
        expected = b"\x00" if text is None else string_form(units)
    elif kind == 5:
        if rng.random() < 0.1:
            line, expected = "date null", b"\x00"
        else:
            when = datetime.datetime(rng.randint(1, 9999), rng.randint(1, 12), rng.randint(1, 28),
                                     rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59),
                                     tzinfo=datetime.timezone.utc)
            if when.month == 2 and rng.random() < 0.5 and calendar.isleap(when.year):
                when = when.replace(day=29)
            seconds = int((when - EPOCH).total_seconds())
            # Half a second later still has the same whole-second fields.
            line = "date %r" % (seconds + 0.5) if rng.random() < 0.5 else "date %d" % seconds
            expected = struct.pack("<BiBBBBB", 1, when.year, when.month, when.day, when.hour, when.minute, when.second)
    elif kind == 6:
        unicode, count, term = rng.randint(0, 1), rng.randint(0, 1), rng.randint(0, 1)
        text = None if rng.random() < 0.1 else random_text()
        units = [] if text is None else utf16_units(text)
        expected = struct.pack("<I", len(units)) if count else b""
        if unicode:
            expected += struct.pack("<%dH" % len(units), *units) + (b"\x00\x00" if term else b"")
        else:
            expected += bytes(u if u <= 0xFF else 0x3F for u in units) + (b"\x00" if term else b"")
        line = "stringex %d %d %d %s" % (unicode, count, term, string_arg(text))
    elif kind == 7:
        count = rng.randint(0, 1)
        text = None if rng.random() < 0.1 else random_text()
        try:
            # Through UTF-16 first, so adjacent surrogates pair up as they
            # do in the engine's strings.
            paired = text.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "surrogatepass") if text else ""
            data = paired.encode("utf-8")
        except UnicodeEncodeError:
            data = b""  # a lone surrogate: no bytes at all
        expected = (struct.pack("<i", len(data)) if count else b"") + data
        line = "ansi %d %s" % (count, string_arg(text))
    else:
        base, boundary = rng.randint(0, position + 8), rng.choice([1, 2, 4, 8, 16, 512])
        line = "pad %d %d" % (base, boundary)
        expected = b"\x00" * ((-(position - base)) % boundary)
    commands.append((line, expected))
    position += len(expected)

# Reads of forms packed here.
def read_string_cases():
    for _ in range(60):
        text = random_text()
        units = utf16_units(text)
        presence = rng.randint(0, 1)
        form = string_form(units, bool(presence))
        whole = "ok %s %d" % (units_hex(units), len(form))
        for cut in range(len(form) + 1):
            part = form[:cut]
            head = 1 if presence else 0
            if cut == len(form):
                want = whole
            elif cut < head + 4:
                want = "false"
            else:
                want = "raise Read Error"
            reads.append(("readstring %d %s" % (presence, part.hex() or "-"), want))
    reads.append(("readstring 1 00", "ok null 1"))
    reads.append(("readstring 1 0100000000", "ok - 5"))
    for count in (0xFFFFFFFF, 0x80000000, 0x7FFFFFFF):
        reads.append(("readstring 1 " + (struct.pack("<BI", 1, count) + b"A\x00").hex(), "raise Read Error"))
        reads.append(("readstring 0 " + (struct.pack("<I", count) + b"A\x00").hex(), "raise Read Error"))


def read_date_cases():
    for _ in range(300):
        year = rng.randint(2, 9998)
        if year == 1900:
            year = 1901
        month = rng.randint(1, 12)
        day, hour, minute, second = rng.randint(0, 40), rng.randint(0, 30), rng.randint(0, 70), rng.randint(0, 70)
        form = struct.pack("<BiBBBBB", 1, year, month, day, hour, minute, second)
        # Lenient fields: the first of the month plus the rest as a span.
        when = datetime.datetime(year, month, 1, tzinfo=datetime.timezone.utc) + datetime.timedelta(
            days=day - 1, hours=hour, minutes=minute, seconds=second)
        reads.append(("readdate " + form.hex(), "ok %d" % int((when - EPOCH).total_seconds())))
    form = struct.pack("<BiBBBBB", 1, 1900, 2, 29, 0, 0, 0)
    march = datetime.datetime(1900, 3, 1, tzinfo=datetime.timezone.utc)
    reads.append(("readdate " + form.hex(), "ok %d" % int((march - EPOCH).total_seconds())))
    for cut in range(10):
        reads.append(("readdate " + (form[:cut].hex() or "-"), "false"))
    reads.append(("readdate 00", "ok null"))


read_string_cases()
read_date_cases()


def normalise(result):
    # Our seconds print as the shortest text of a double: "-2208988800" or
    # "1e+15"; compare as numbers.
    words = result.split()
    if len(words) == 2 and words[0] == "ok" and words[1] not in ("null", "-"):
        try:
            return "ok %d" % int(float(words[1]))
        except ValueError:
            pass
    return result


def main():
    tests = kc.test_program("BaseTests")
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "in.txt")
        out = os.path.join(tmp, "out.bin")
        read_out = os.path.join(tmp, "reads.txt")
        with open(script, "w") as f:
            for line, _ in commands:
                f.write(line + "\n")
            for line, _ in reads:
                f.write(line + "\n")
        kc.gtest(tests, "ReaderFeed.BinaryForm", {"KELMO_BINARY_FORM_IN": script, "KELMO_BINARY_FORM_OUT": out,
                                       "KELMO_BINARY_FORM_READ_OUT": read_out})
        with open(out, "rb") as f:
            written = f.read()
        with open(read_out) as f:
            results = [line.rstrip("\n") for line in f]

    failures = 0
    offset = 0
    for line, expected in commands:
        got = written[offset:offset + len(expected)]
        if got != expected:
            print("write %r at offset %d: got %s, struct says %s" % (line, offset, got.hex(), expected.hex()))
            failures += 1
            break  # later offsets are meaningless after a mismatch
        offset += len(expected)
    if failures == 0 and offset != len(written):
        print("wrote %d bytes, struct accounts for %d" % (len(written), offset))
        failures += 1
    if len(results) != len(reads):
        print("%d read results for %d read commands" % (len(results), len(reads)))
        failures += 1
    for (line, want), got in zip(reads, results):
        if normalise(got) != normalise(want):
            print("read %r: got %r, want %r" % (line[:80], got, want))
            failures += 1
            if failures > 20:
                break
    print("seed %d: %d writes (%d bytes), %d reads checked, %d failures" % (SEED, len(commands), len(written), len(reads), failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
