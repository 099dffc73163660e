"""Writes the protected seeds of fuzz_xls_workbook into
fuzz/seeds/fuzz_xls_workbook/: Workbook streams of one sheet with an RC4
FilePass, encrypted under the default password and under "fuzz" (the
password the target tries), one with a BoundSheet8 cut short and one with
a second FilePass. Run from the repository root with /usr/bin/python3."""
import os
import struct
import sys

sys.path.insert(0, os.path.join("tests", "readers"))
import xls_rc4  # noqa: E402

OUT = os.path.join("fuzz", "seeds", "fuzz_xls_workbook")


def rec(number, body):
    return struct.pack("<HH", number, len(body)) + body


def bof(dt):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, dt, 0x1F0B, 1997, 0x000100C1, 0x0406))


def workbook(password, bound_length=None, second=False):
    salt = bytes(range(16))
    file_pass = rec(0x002F, xls_rc4.file_pass_body(password, salt, bytes(range(16, 32))))
    name = b"S"
    bound_body = struct.pack("<IBBBB", 0, 0, 0, len(name), 0) + name
    if bound_length is not None:
        bound_body = bound_body[:bound_length]
    globals_ = bof(5) + file_pass + (file_pass if second else b"") + rec(0x0042, b"\xe4\x04")
    bound_at = len(globals_) + 4
    globals_ += rec(0x0085, bound_body) + rec(0x000A, b"")
    sheet = bof(0x10) + rec(0x0200, bytes(14)) + rec(0x0203, struct.pack("<HHHd", 0, 0, 15, 1.5)) + rec(0x000A, b"")
    stream = bytearray(globals_ + sheet)
    if len(bound_body) >= 4:
        struct.pack_into("<I", stream, bound_at, len(globals_))
    return xls_rc4.crypt(bytes(stream), password)


os.makedirs(OUT, exist_ok=True)
for name, data in (("protected-default", workbook("VelvetSweatshop")), ("protected-fuzz", workbook("fuzz")),
                   ("protected-short-boundsheet", workbook("fuzz", bound_length=2)),
                   ("protected-two-filepass", workbook("fuzz", second=True))):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
