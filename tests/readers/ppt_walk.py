"""A walk of a PPT file's record streams written from the published format
with olefile and struct, shared by the PPT reader checks: the "Current
User" atom, the user edit chain from offsetToCurrentEdit, the persist
directories applied oldest first (the newest edit wins) and each persist
object's record header at its offset, in stream order. Protected decks
(RC4 CryptoAPI) are decrypted with python3-cryptography's ARC4: per
persist object a key from SHA-1 of the salt and the UTF-16LE password,
then SHA-1 with the persist id, cut to the key size (KeySize 0: 40 bits,
zero-padded to 16 bytes)."""

import hashlib
import struct
import warnings

import olefile

with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    try:
        from cryptography.hazmat.decrepit.ciphers.algorithms import ARC4
    except ImportError:
        from cryptography.hazmat.primitives.ciphers.algorithms import ARC4
    from cryptography.hazmat.primitives.ciphers import Cipher

PLAIN, ENCRYPTED = 0xE391C05F, 0xF3D1C4DF


class Unwalkable(Exception):
    pass


def quoted(text):
    out = []
    for c in text:
        code = ord(c)
        named = {"\\": "\\\\", '"': '\\"', "\t": "\\t", "\n": "\\n", "\r": "\\r", "\v": "\\v"}
        if c in named:
            out.append(named[c])
        elif code < 0x20 or 0x7F <= code < 0xA0 or 0xD800 <= code < 0xE000:
            out.append("\\u%04X" % code)
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def header(data, at):
    if at + 8 > len(data):
        raise Unwalkable("header past the stream at %d" % at)
    word, rec_type, rec_len = struct.unpack_from("<HHI", data, at)
    return word & 0xF, word >> 4, rec_type, rec_len


def rc4(key, data):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return Cipher(ARC4(key), mode=None).decryptor().update(data)


def block_key(password, salt, block, key_bits):
    h0 = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    key = hashlib.sha1(h0 + struct.pack("<I", block)).digest()[:key_bits // 8]
    return key + b"\0" * (16 - len(key)) if key_bits == 40 else key


TAG_EXTENSIONS = ("___PPT9", "___PPT10", "___PPT11", "___PPT12")


def tree(doc, at, depth, out):
    """The record at at and, for a container (recVer 0xF, but not the
    round-trip table styles atom 0x0428, which carries that version as
    data), its children, as (depth, offset, recVer, recInstance, recType,
    recLen) in stream order. Inside a binary tag (0x138A) the data record
    after a version extension's name is a container too. A child that
    runs past its parent ends that parent's walk."""
    ver, instance, rec_type, rec_len = header(doc, at)
    out.append((depth, at, ver, instance, rec_type, rec_len))
    if ver != 0xF or rec_type == 0x0428:
        return
    p, end, extension = at + 8, at + 8 + rec_len, False
    while p + 8 <= end:
        c_ver, c_instance, c_type, c_len = header(doc, p)
        if c_len > end - p - 8:
            break
        if rec_type == 0x138A and c_type == 0x138B and extension:
            out.append((depth + 1, p, c_ver, c_instance, c_type, c_len))
            q, c_end = p + 8, p + 8 + c_len
            while q + 8 <= c_end:
                g_len = header(doc, q)[3]
                if g_len > c_end - q - 8:
                    break
                tree(doc, q, depth + 2, out)
                q += 8 + g_len
        else:
            tree(doc, p, depth + 1, out)
        extension = (rec_type == 0x138A and c_type == 0x0FBA
                     and bytes(doc[p + 8:p + 8 + c_len]).decode("utf-16-le", "replace") in TAG_EXTENSIONS)
        p += 8 + c_len


def walk(path, password, details=None, with_trees=False):
    """The record lines kelmo dump FILE records prints; details, when
    given, gets the edits (offset, fields, session, entries, atom length),
    the directory (id to offset), the decrypted document stream and, with
    with_trees, each live record's tree (persist id to tree lines)."""
    ole = olefile.OleFileIO(path)
    user = ole.openstream("Current User").read()
    doc = bytearray(ole.openstream("PowerPoint Document").read())
    _, _, rec_type, rec_len = header(user, 0)
    if rec_type != 0x0FF6 or rec_len < 24 or rec_len > len(user) - 8:
        raise Unwalkable("no current user atom")
    size, token, current, name_len, version, major, minor = struct.unpack_from("<IIIHHBB", user, 8)
    if name_len > rec_len - 24:
        raise Unwalkable("user name past the atom")
    ansi = user[28:28 + name_len].decode("latin-1")
    rel = struct.unpack_from("<I", user, 28 + name_len)[0]
    line = "current-user\ttoken=0x%08X\tedit=%d\tversion=0x%04X\tmajor=%d\tminor=%d\trel=%d\tansi=%s" % (
        token, current, version, major, minor, rel, quoted(ansi))
    left = rec_len - 24 - name_len
    if left > 0 and left // 2 >= name_len:
        at = 32 + name_len
        line += "\tunicode=" + quoted(user[at:at + 2 * name_len].decode("utf-16-le", "surrogatepass"))
    out = [line]
    if token not in (PLAIN, ENCRYPTED):
        raise Unwalkable("unknown header token")
    edits, seen, at = [], set(), current
    while True:
        if at in seen:
            break
        seen.add(at)
        _, _, rec_type, rec_len = header(doc, at)
        if rec_type != 0x0FF5 or rec_len < 28:
            break
        fields = struct.unpack_from("<IHBBIIII", doc, at + 8)
        session = struct.unpack_from("<I", doc, at + 36)[0] if rec_len >= 32 else None
        directory_at = fields[5]
        _, _, d_type, d_len = header(doc, directory_at)
        if d_type != 0x1772:
            break
        entries, p, end = [], directory_at + 8, directory_at + 8 + d_len
        while p < end:
            word = struct.unpack_from("<I", doc, p)[0]
            count = word >> 20
            if p + 4 + 4 * count > end:
                raise Unwalkable("directory entry past its atom")
            entries.append((word & 0xFFFFF, struct.unpack_from("<%dI" % count, doc, p + 4)))
            p += 4 + 4 * count
        edits.append((at, fields, session, entries, rec_len))
        if fields[4] == 0:
            break
        at = fields[4]
    for at, fields, session, _, _ in edits:
        line = "edit\toffset=%d\tlast=%d\tdirectory=%d\tdocument=%d\tseed=%d" % (
            at, fields[4], fields[5], fields[6], fields[7])
        if session is not None:
            line += "\tsession=%d" % session
        out.append(line)
    directory, order = {}, []
    for _, _, _, entries, _ in reversed(edits):
        for first, offsets in entries:
            for k, offset in enumerate(offsets):
                if first + k not in directory:
                    order.append(first + k)
                directory[first + k] = offset
    out += ["persist\t%d\t%d" % (i, directory[i]) for i in order]
    session_id = next((s for _, _, s, _, _ in edits if s is not None), None)
    if token == ENCRYPTED or session_id:
        s_at = directory[session_id]
        body = bytes(doc[s_at + 8:s_at + 8 + header(doc, s_at)[3]])
        header_size = struct.unpack_from("<I", body, 8)[0]
        key_bits = struct.unpack_from("<I", body, 12 + 16)[0] or 40
        salt = body[12 + header_size + 4:12 + header_size + 20]
        for persist, offset in directory.items():
            if persist == session_id or offset + 8 > len(doc):
                continue
            key = block_key(password, salt, persist, key_bits)
            length = min(8 + struct.unpack_from("<I", rc4(key, bytes(doc[offset:offset + 8])), 4)[0],
                         len(doc) - offset)
            doc[offset:offset + length] = rc4(key, bytes(doc[offset:offset + length]))
    live = sorted(((directory[i], i) for i in order), key=lambda pair: pair[0])
    trees = {}
    for offset, persist in live:
        if offset + 8 > len(doc):
            continue
        ver, instance, rec_type, rec_len = header(doc, offset)
        if rec_len > len(doc) - offset - 8:
            continue
        kind = "CryptSession10Container" if persist == session_id else "opaque"
        out.append("live\t%d" % persist)
        out.append("  %d\t%X\t%d\t0x%04X\t%d\t%s" % (offset, ver, instance, rec_type, rec_len, kind))
        if with_trees and details is not None and persist != session_id:
            trees[persist] = []
            tree(doc, offset, 1, trees[persist])
    if details is not None:
        details.update(edits=edits, directory=directory, document=bytes(doc), user=user, trees=trees)
    return out




def session(path, password):
    """The salt, key size in bits (KeySize 0 read as 40) and header flags of
    a protected deck's encryption session, read from the stream as stored;
    None for a plain deck."""
    details = {}
    walk(path, password, details)
    session_id = next((s for _, _, s, _, _ in details["edits"] if s), None)
    if not session_id:
        return None
    raw = olefile.OleFileIO(path).openstream("PowerPoint Document").read()
    at = details["directory"][session_id]
    body = raw[at + 8:at + 8 + header(raw, at)[3]]
    flags, header_size = struct.unpack_from("<II", body, 4)
    key_bits = struct.unpack_from("<I", body, 12 + 16)[0] or 40
    return body[12 + header_size + 4:12 + header_size + 20], key_bits, flags


PREFIXES = {(0xF01A, 0x3D40): 50, (0xF01A, 0x3D50): 66, (0xF01B, 0x2160): 50, (0xF01B, 0x2170): 66,
            (0xF01C, 0x5420): 50, (0xF01C, 0x5430): 66, (0xF01E, 0x6E00): 17, (0xF01E, 0x6E10): 33,
            (0xF01F, 0x7A80): 17, (0xF01F, 0x7A90): 33, (0xF029, 0x6E40): 17, (0xF029, 0x6E50): 33}
for _kind in (0xF01D, 0xF02A):
    PREFIXES.update({(_kind, 0x46A0): 17, (_kind, 0x6E20): 17, (_kind, 0x46B0): 33, (_kind, 0x6E30): 33})


def decrypt_pictures(data, key):
    """A "Pictures" stream decrypted record by record with the block-0 key:
    the header, then the UIDs less their last byte, that byte and the rest,
    each its own RC4 run (a record of unknown kind: header and body)."""
    out, pos = bytearray(data), 0
    while pos + 8 <= len(out):
        out[pos:pos + 8] = rc4(key, bytes(out[pos:pos + 8]))
        word, rec_type, rec_len = struct.unpack_from("<HHI", out, pos)
        prefix = 36 if rec_type == 0xF007 else PREFIXES.get((rec_type, word), 0)
        body = min(rec_len, len(out) - pos - 8)
        start = pos + 8
        runs = [(start, body)] if prefix == 0 else [(start, min(body, prefix - 1)),
                                                   (start + prefix - 1, min(max(body - prefix + 1, 0), 1)),
                                                   (start + prefix, max(body - prefix, 0))]
        for at, length in runs:
            if length > 0:
                out[at:at + length] = rc4(key, bytes(out[at:at + length]))
        pos += 8 + rec_len
    if pos < len(out):
        out[pos:] = rc4(key, bytes(out[pos:]))
    return bytes(out)


def decrypt_summary(data, password, salt, key_bits):
    """An "EncryptedSummary" stream's property streams, name to clear
    bytes: the array's place (8 bytes), the array (count, then per stream
    offset, size, block, name size, flags, 4 reserved bytes, the name and
    its zero unit) and each stream each one RC4 run, the first two under
    the block-0 key, a stream under its block's."""
    key0 = block_key(password, salt, 0, key_bits)
    offset, size = struct.unpack("<II", rc4(key0, data[:8]))
    array = rc4(key0, data[offset:offset + size])
    count, p, streams = struct.unpack_from("<I", array)[0], 4, {}
    for _ in range(count):
        at, length, block, name_size, _flags, _reserved = struct.unpack_from("<IIHBBI", array, p)
        p += 16
        name = array[p:p + 2 * name_size].decode("utf-16-le")
        p += 2 * name_size + 2
        streams[name] = rc4(block_key(password, salt, block, key_bits), data[at:at + length])
    return streams
