"""Writes the seeds of fuzz_ppt_open into fuzz/seeds/fuzz_ppt_open/: a tiny
hand-made deck (a master, a slide whose drawing holds a group, shapes with
outline and client text, a placeholder and a nil shape, a notes page) as a
compound file, hostile variants of it, and a small protected deck of the
corpus (password "hello"). Run from the repository root with
/usr/bin/python3; the corpus files come from $KELMO_SHARED_DIR/corpus
(../shared/corpus by default)."""
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.join("tests", "readers"))
from cfb_build import build_cfb  # noqa: E402

OUT = os.path.join("fuzz", "seeds", "fuzz_ppt_open")


def rec(ver, inst, rtype, body, length=None):
    return struct.pack("<HHI", (inst << 4) | ver, rtype, len(body) if length is None else length) + body


def current_user(edit, token=0xE391C05F):
    name = b"Kelmo"
    body = struct.pack("<IIIHHBBH", 20, token, edit, len(name), 0x03F4, 3, 0, 0) + name + struct.pack("<I", 8)
    return rec(0, 0, 0x0FF6, body)


def persist(persist_id, ident):
    return rec(0, 0, 0x03F3, struct.pack("<IIIII", persist_id, 0, 0, ident, 0))


def shape(spid, shape_type=1, rect=(0, 0, 576, 576), placement=None, text=None, outline=None, flags=0x0A00):
    top, left, right, bottom = rect[1], rect[0], rect[2], rect[3]
    parts = rec(2, shape_type, 0xF00A, struct.pack("<II", spid, flags))
    parts += rec(0, 0, 0xF010, struct.pack("<hhhh", top, left, right, bottom))
    if placement is not None:
        parts += rec(0, 0, 0xF011, rec(0, 0, 0x0BC3, struct.pack("<iBBH", 0, placement, 0, 0)))
    if outline is not None:
        parts += rec(0, 0, 0xF00D, rec(0, 0, 0x0F9E, struct.pack("<I", outline)))
    elif text is not None:
        parts += rec(0, 0, 0xF00D, rec(0, 0, 0x0F9F, struct.pack("<I", 4)) + rec(0, 0, 0x0FA0, text.encode("utf-16-le")))
    return rec(0xF, 0, 0xF004, parts)


def group(members, top=False):
    own = rec(0xF, 0, 0xF004, rec(1, 0, 0xF009, struct.pack("<iiii", 0, 0, 576, 576))
              + rec(2, 0, 0xF00A, struct.pack("<II", 1024, 0x5 if top else 0x201))
              + (b"" if top else rec(0, 0, 0xF00F, struct.pack("<iiii", 0, 0, 576, 576))))
    return rec(0xF, 0, 0xF003, own + b"".join(members))


def drawing(members):
    return rec(0xF, 0, 0x040C, rec(0xF, 0, 0xF002, rec(0, 1, 0xF008, struct.pack("<II", 4, 1030)) + group(members, True)))


def page(rtype, atom, members):
    return rec(0xF, 0, rtype, atom + drawing(members) + rec(0, 1, 0x07F0, bytes(32)))


def slide_atom(master, notes=0):
    return rec(2, 0, 0x03EF, struct.pack("<i8sIIHH", 0, bytes(8), master, notes, 0, 0))


def deck(slide_members, notes_slide=256, user_token=0xE391C05F, session=None):
    masters = rec(0xF, 1, 0x0FF0, persist(2, 0x80000000))
    slides = rec(0xF, 0, 0x0FF0, persist(3, 256) + rec(0, 0, 0x0F9F, struct.pack("<I", 0))
                 + rec(0, 0, 0x0FA0, "Title\rSecond".encode("utf-16-le")))
    notes = rec(0xF, 2, 0x0FF0, persist(4, 1))
    size = struct.pack("<ii", 5760, 4320) + bytes(32)
    document = rec(0xF, 0, 0x03E8, rec(1, 0, 0x03E9, size) + rec(0xF, 0, 0x03F2, b"") + rec(0xF, 0, 0x040B, b"")
                   + masters + slides + notes + rec(0, 0, 0x03EA, b""))
    records = [document, page(0x03F8, slide_atom(0), []), page(0x03EE, slide_atom(0x80000000, 1), slide_members),
               page(0x03F0, rec(1, 0, 0x03F1, struct.pack("<IHH", notes_slide, 0, 0)),
                    [shape(1030, placement=12, text="Notes")])]
    stream, offsets = bytearray(), []
    for r in records:
        offsets.append(len(stream))
        stream += r
    directory_at = len(stream)
    stream += rec(0, 0, 0x1772, struct.pack("<I", len(records) << 20 | 1) + b"".join(struct.pack("<I", o) for o in offsets))
    edit_at = len(stream)
    body = struct.pack("<IHBBIIIIHH", 256, 0x0F00, 0, 3, 0, directory_at, 1, len(records), 1, 0)
    if session is not None:
        body += struct.pack("<I", session)
    stream += rec(0, 0, 0x0FF5, body)
    return build_cfb([("Current User", current_user(edit_at, user_token)), ("PowerPoint Document", bytes(stream))])


def seed(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    members = [shape(1025, placement=15, outline=0), shape(1026, 202, text="Box\vline"),
               group([shape(1027, 1, text="In a group")]), shape(1028, 0x0FFF, text="nil")]
    seed("tiny.ppt", deck(members))
    seed("outline-past-blocks.ppt", deck([shape(1025, outline=0x7FFFFFFF)]))
    seed("placement-255.ppt", deck([shape(1025, placement=255, text="x")]))
    seed("notes-naming-no-slide.ppt", deck(members, notes_slide=999))
    seed("token-0.ppt", deck(members, user_token=0))
    seed("session-on-plain.ppt", deck(members, session=4))
    nested = shape(1029, text="deep")
    for _ in range(140):
        nested = group([nested])
    seed("groups-past-cap.ppt", deck([nested]))
    seed("zero-size-child.ppt", deck([group([shape(1027, rect=(0, 0, 0, 0), text="z")])]))
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join("..", "shared")), "corpus")
    for path, name in (("poi/slideshow/Password_Protected-hello.ppt", "corpus-protected-hello.ppt"),):
        source = os.path.join(corpus, path)
        if os.path.exists(source):
            shutil.copyfile(source, os.path.join(OUT, name))


main()
