"""RC4 encryption of a BIFF8 Workbook stream, written from the format for
the checks (the RC4 encryption of binary workbooks): the FilePass record, the
password verifier, the block keys and which record bytes are encrypted.
The RC4 cipher is python3-cryptography's."""

import hashlib
import struct

from cryptography.hazmat.backends import default_backend
from cryptography.hazmat.primitives.ciphers import Cipher
from cryptography.hazmat.primitives.ciphers.algorithms import ARC4

BOF, FILEPASS, BOUNDSHEET8 = 0x0809, 0x002F, 0x0085
# Bodies the format never encrypts; BoundSheet8 keeps its lbPlyPos clear.
CLEAR = {0x0809, 0x002F, 0x0194, 0x0195, 0x00E1, 0x0196, 0x0138}
BLOCK = 1024


def rc4(key, data):
    return Cipher(ARC4(key), mode=None, backend=default_backend()).encryptor().update(data)


def key_base(password, salt):
    h0 = hashlib.md5(password.encode('utf-16-le')).digest()
    return hashlib.md5((h0[:5] + salt) * 16).digest()[:5]


def block_key(base, block):
    return hashlib.md5(base + struct.pack('<I', block)).digest()


def records(stream):
    """(offset, number, length) of each record, up to one cut short."""
    out, at = [], 0
    while at + 4 <= len(stream):
        number, length = struct.unpack_from('<HH', stream, at)
        if at + 4 + length > len(stream):
            break
        out.append((at, number, length))
        at += 4 + length
    return out


def file_pass(stream):
    """(offset, salt, verifier, hash) of the first FilePass, or None."""
    for at, number, length in records(stream):
        if number == FILEPASS:
            body = stream[at + 4:at + 4 + length]
            if length < 54 or struct.unpack_from('<HHH', body) != (1, 1, 1):
                return None
            return at, body[6:22], body[22:38], body[38:54]
        if number == 0x000A:
            return None
    return None


def check_password(stream, password):
    found = file_pass(stream)
    if not found:
        return False
    _, salt, verifier, verifier_hash = found
    plain = rc4(block_key(key_base(password, salt), 0), verifier + verifier_hash)
    return hashlib.md5(plain[:16]).digest() == plain[16:]


def encrypted_ranges(stream):
    """The [start, end) ranges of the stream the cipher covers."""
    ranges, after = [], False
    for at, number, length in records(stream):
        if not after:
            after = number == FILEPASS
            continue
        if number == BOUNDSHEET8:
            if length > 4:
                ranges.append((at + 8, at + 4 + length))
        elif number not in CLEAR:
            ranges.append((at + 4, at + 4 + length))
    return ranges


def file_pass_body(password, salt, verifier):
    """A 54-byte RC4 FilePass body for the password."""
    key = block_key(key_base(password, salt), 0)
    both = rc4(key, verifier + hashlib.md5(verifier).digest())
    return struct.pack('<HHH', 1, 1, 1) + salt + both


def crypt(stream, password):
    """The bytes after the FilePass run through the block key streams (the
    same both ways), without a password check."""
    at, salt, _, _ = file_pass(stream)
    base = key_base(password, salt)
    out = bytearray(stream)
    streams = {}
    for start, end in encrypted_ranges(stream):
        for pos in range(start, end):
            block = pos // BLOCK
            if block not in streams:
                streams[block] = rc4(block_key(base, block), bytes(BLOCK))
            out[pos] ^= streams[block][pos % BLOCK]
    return bytes(out)


def decrypt(stream, password, blank_file_pass=True):
    """The stream decrypted; the FilePass record renumbered 0 and its body
    zeroed when blank_file_pass (as a reader that keeps the offsets
    writes it). None for a wrong password."""
    if not check_password(stream, password):
        return None
    at = file_pass(stream)[0]
    out = bytearray(crypt(stream, password))
    if blank_file_pass:
        length = struct.unpack_from('<H', stream, at + 2)[0]
        out[at:at + 2] = b'\0\0'
        out[at + 4:at + 4 + length] = bytes(length)
    return bytes(out)


def decrypted_file(path, password, target):
    """A copy of the compound file at path with its Workbook stream
    decrypted in place (olefile writes a stream of the same size), at
    target; False for a wrong password."""
    import olefile
    import shutil
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream('Workbook').read()
    plain = decrypt(stream, password)
    if plain is None:
        return False
    shutil.copyfile(path, target)
    with olefile.OleFileIO(target, write_mode=True) as ole:
        ole.write_stream('Workbook', plain)
    return True
