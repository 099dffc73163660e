"""Writes the seeds of fuzz_ppt_records into fuzz/seeds/fuzz_ppt_records/:
tiny hand-made decks (a 32-bit length, the "Current User" stream, then the
"PowerPoint Document" stream) and hostile variants of them. Run from the
repository root with /usr/bin/python3."""
import os
import struct

OUT = os.path.join("fuzz", "seeds", "fuzz_ppt_records")


def rec(ver, inst, rtype, body, length=None):
    return struct.pack("<HHI", (inst << 4) | ver, rtype, len(body) if length is None else length) + body


def current_user(edit, name=b"Kelmo", token=0xE391C05F):
    body = struct.pack("<IIIHHBBH", 20, token, edit, len(name), 0x03F4, 3, 0, 0) + name + struct.pack("<I", 8)
    return rec(0, 0, 0x0FF6, body + name.decode().encode("utf-16-le"))


def user_edit(last, directory, document, seed, session=None):
    body = struct.pack("<IHBBIIIIHH", 256, 0x0F00, 0, 3, last, directory, document, seed, 1, 0)
    return rec(0, 0, 0x0FF5, body + (b"" if session is None else struct.pack("<I", session)))


def deck(records, first_id=1, previous=b"", last_edit=0, session=None):
    """Appends one edit to previous: the records under ids from first_id."""
    stream, offsets = bytearray(previous), []
    for r in records:
        offsets.append(len(stream))
        stream += r
    directory_at = len(stream)
    stream += rec(0, 0, 0x1772, struct.pack("<I", len(records) << 20 | first_id)
                  + b"".join(struct.pack("<I", o) for o in offsets))
    edit_at = len(stream)
    stream += user_edit(last_edit, directory_at, 1, first_id + len(records) - 1, session)
    return bytes(stream), edit_at


def seed(name, user, document):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<I", len(user)) + user + document)


def main():
    os.makedirs(OUT, exist_ok=True)
    document = rec(0xF, 0, 0x03E8, rec(1, 0, 0x03E9, bytes(40)) + rec(0, 0, 0x0FA0, b"a\0b\0"))
    slide = rec(0xF, 0, 0x03EE, rec(2, 0, 0x03EF, bytes(24)))
    one, edit = deck([document, slide])
    seed("one-edit.bin", current_user(edit), one)
    two, edit2 = deck([rec(0xF, 0, 0x03EE, rec(2, 0, 0x03EF, bytes([1] * 8)))], 2, one, edit)
    seed("two-edits.bin", current_user(edit2), two)
    looped = bytearray(one)
    struct.pack_into("<I", looped, edit + 16, edit)
    seed("edit-loop.bin", current_user(edit), bytes(looped))
    huge = bytearray(one)
    struct.pack_into("<I", huge, len(document) + 4, 0xFFFFFFF0)
    seed("reclen-4gib.bin", current_user(edit), bytes(huge))
    seed("no-unicode-name.bin", current_user(edit)[:-10], one)
    session = rec(0xF, 0, 0x2F14, struct.pack("<HHII", 4, 2, 0x0C, 0x20) + bytes(32) + struct.pack("<I", 16)
                  + bytes(32) + struct.pack("<I", 20) + bytes(20))
    locked, edit3 = deck([document, session], session=2)
    seed("protected.bin", current_user(edit3, token=0xF3D1C4DF), locked)
    # A one-slide deck whose document container, lists, slide and master
    # are read through their classes.
    def text(instance, value):
        return rec(0, instance, 0x0FBA, value.encode("utf-16-le"))

    def persist(persist_id, ident):
        return rec(0, 0, 0x03F3, struct.pack("<IIIII", persist_id, 0, 0, ident, 0))

    def slide_of(rtype, more=b""):
        return rec(0xF, 0, rtype, rec(2, 0, 0x03EF, bytes(24)) + rec(0xF, 0, 0x040C, b"")
                   + rec(0, 1, 0x07F0, bytes(32)) + more)

    footers = rec(0xF, 3, 0x0FD9, rec(0, 0, 0x0FDA, struct.pack("<hH", 0, 0x21)) + text(2, "Foot"))
    slide_list = rec(0xF, 0, 0x0FF0, persist(2, 256) + rec(0, 0, 0x0F9F, bytes(4)) + rec(0, 0, 0x0FA8, b"Hi\rthere"))
    shows = rec(0xF, 0, 0x0410, rec(0xF, 0, 0x0411, text(0, "Short") + rec(0, 0, 0x0412, struct.pack("<I", 256))))
    full = rec(0xF, 0, 0x03E8, rec(1, 0, 0x03E9, bytes(40)) + rec(0xF, 0, 0x03F2, b"") + rec(0xF, 0, 0x040B, b"")
               + rec(0xF, 1, 0x0FF0, persist(3, 0x80000000)) + footers + slide_list + shows
               + rec(0, 0, 0x03EA, b""))
    one_slide, edit4 = deck([full, slide_of(0x03EE, rec(0, 0, 0x03F9, bytes(16))), slide_of(0x03F8)])
    seed("one-slide-deck.bin", current_user(edit4), one_slide)


if __name__ == "__main__":
    main()
