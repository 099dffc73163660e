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
    # A deck of the document's round-trip records: external objects whose
    # storages (compressed, of a control's instance 3, the VBA project's)
    # are live records, views, tags of versions 9, 10 and 12 with a diff
    # tree, a broadcast and the modify password, and a summary.
    def diff(gmi, flags, children=b""):
        return rec(0xF, 0, 0x2EED, rec(0, 0, 0x2EEE, struct.pack("<BxxxiI", 0, gmi, flags)) + children)

    def tag(name, data):
        return rec(0xF, 0, 0x138A, text(0, name) + rec(0, 0, 0x138B, data))

    def ole_obj(persist_id):
        return rec(1, 0, 0x0FC3, struct.pack("<iiIiII", 1, 0, 1, 0, persist_id, 0))

    media = rec(0, 0, 0x1004, struct.pack("<IHH", 3, 1, 0))
    ex_objs = rec(0xF, 0, 0x0409, rec(0, 0, 0x040A, struct.pack("<i", 4))
                  + rec(0xF, 0, 0x0FCC, rec(0, 0, 0x0FCD, bytes(8)) + ole_obj(2) + text(2, "Word.Document.8"))
                  + rec(0xF, 0, 0x0FEE, rec(0, 0, 0x0FFB, struct.pack("<I", 256)) + ole_obj(3))
                  + rec(0xF, 0, 0x0FD7, rec(0, 0, 0x0FD3, struct.pack("<I", 2)) + text(1, "http://x/"))
                  + rec(0xF, 0, 0x1007, rec(0xF, 0, 0x1005, media + text(0, "m.mpg"))))
    zoom = rec(0, 0, 0x03FD, bytes(52))
    broadcast = rec(0xF, 0, 0x177E, b"".join(text(i, "b") for i in range(13, 20)) + rec(0, 0, 0x177F, bytes(34)))
    pp9 = tag("___PPT9", rec(0, 0, 0x177A, struct.pack("<I", 3)) + broadcast
              + rec(0xF, 0, 0x0FE4, rec(0, 0, 0x0FD3, struct.pack("<I", 2)) + rec(0, 0, 0x1018, struct.pack("<I", 1))))
    pp10 = tag("___PPT10", rec(0, 0, 0x040D, bytes(8)) + rec(0xF, 0, 0x2EE4, rec(0, 0, 0x2EE5, bytes(8)))
               + rec(0xF, 0, 0x2EF1, rec(0, 0, 0x2EEF, struct.pack("<i", 1)) + rec(0, 0, 0x2EF0, bytes(12)))
               + rec(0xF, 0, 0x2EEC, text(0, "R") + diff(1, 0x20, diff(12, 0) + diff(0, 0, diff(3, 0, diff(6, 0)))))
               + text(3, "pw") + rec(0, 0, 0x36B2, bytes(5)))
    doc_info = rec(0xF, 0, 0x07D0, rec(0xF, 1, 0x03FF, rec(2, 0, 0x0400, struct.pack("<III", 4, 1, 2)))
                   + rec(0xF, 1, 0x0414, rec(0, 0, 0x0415, bytes(20)))
                   + rec(0xF, 0, 0x03FA, rec(0, 0, 0x03FE, bytes(3)) + zoom + rec(0, 7, 0x03FB, bytes(8)))
                   + rec(0xF, 1, 0x0413, zoom) + rec(0xF, 1, 0x0407, zoom)
                   + rec(0xF, 0, 0x1388, pp9 + pp10 + tag("___PPT12", rec(0, 0, 0x0425, b"\0"))))
    summary = rec(1, 0, 0x0402, rec(0xF, 0, 0x07E3, rec(0, 2, 0x07E9, struct.pack("<I", 1))
                                     + rec(0xF, 0, 0x0FD0, rec(0, 0, 0x0FD0, bytes(68)) + text(1, "v"))))
    extras = rec(0xF, 0, 0x03E8, rec(1, 0, 0x03E9, bytes(40)) + ex_objs + rec(0xF, 0, 0x03F2, b"")
                 + rec(0xF, 0, 0x040B, b"") + rec(0xF, 1, 0x0FF0, b"") + doc_info + summary + rec(0, 0, 0x03EA, b""))
    storages = [rec(0, 1, 0x1011, struct.pack("<I", 64) + bytes(12)), rec(0, 3, 0x1011, struct.pack("<I", 8) + bytes(4)),
                rec(0, 1, 0x1011, struct.pack("<I", 8) + bytes(4))]
    extras_deck, edit5 = deck([extras] + storages)
    seed("document-extras.bin", current_user(edit5), extras_deck)


if __name__ == "__main__":
    main()
