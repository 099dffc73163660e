# kelmo-check
"""The plain-text clipboard's object list read by a reader written here from
its record tables (little-endian: the list's version, count, entries and
background; paragraph and table records after a 21-byte object part; text
and picture blocks after a 24-byte style record).

`kelmo edit` formats a text, puts in a PNG made by PIL, and copies from the
middle of one paragraph to the middle of another to FILE (and to FILE.txt):
the reader finds the counts, texts, style records and paragraph fields of
the copied blocks as `dump tree` shows them, and PIL decodes the picture to
the pixels put in; FILE.txt is the selection's text (the end of the first
paragraph, the middle ones whole, the start of the last, each followed by a
line feed). Pasting FILE into a new document gives the blocks, their styles
(10.5 points arriving as 10) and the paragraph fields; a list holding one
table record made here from the tables pastes as that table."""

import kelmo_check as kc
import os
import re
import struct

kelmo, work = kc.kelmo(), kc.scratch_dir()
kc.need_modules("PIL")
from PIL import Image  # noqa: E402


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("short at %d" % self.at)
        out = self.data[self.at:self.at + n]
        self.at += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]


def read_style(r):
    mask, flags, color, back, size, font = r.i32(), r.u32(), r.u32(), r.u32(), r.u32(), r.i32()
    return {"mask": mask, "bold": bool(flags & 1), "italic": bool(flags & 2), "underline": bool(flags & 4),
            "color": color, "back": back, "size": size, "font": font}


def read_part(r):
    return {"width": r.i32(), "left": r.i32(), "bulleted": r.u8() != 0, "number": r.i32(), "level": r.i32(),
            "alignment": r.i32()}


def read_list(r, cell=False):
    version = r.u32()
    if cell and version == 0:
        r.take(4)
    objects = []
    for _ in range(r.u32()):
        kind = r.u32()
        part = read_part(r)
        if kind == 0:
            blocks = []
            for _ in range(r.u32()):
                block_kind = r.u32()
                style = read_style(r)
                if block_kind == 0:
                    n = r.u32()
                    text = r.take(2 * n).decode("utf-16-le", "surrogatepass")
                    blocks.append(("text", style, text))
                else:
                    png = r.take(r.u32())
                    sizes = (r.u32(), r.u32(), r.u16(), r.u16())
                    blocks.append(("image", style, png, sizes))
            objects.append(("paragraph", part, blocks))
        else:
            rows = []
            for _ in range(r.u32()):
                rows.append([read_list(r, True) for _ in range(r.u32())])
            objects.append(("table", part, rows))
    return {"version": version, "objects": objects, "background": r.u32()}


def write_table_list(cells, background=0xFFFFFF00):
    """An object list of one table whose cells each hold one paragraph."""
    def part():
        return struct.pack("<iiBiii", 0, 0, 0, 0, 0, 0)

    def paragraph(text):
        units = text.encode("utf-16-le")
        style = struct.pack("<iIIIIi", 0, 1, 0x000000FF, 0xFFFFFF00, 12, 0)
        return (struct.pack("<I", 0) + part() + struct.pack("<I", 1) + struct.pack("<I", 0) + style
                + struct.pack("<I", len(units) // 2) + units)

    out = struct.pack("<II", 1, 1) + struct.pack("<I", 1) + part() + struct.pack("<I", len(cells))
    for row in cells:
        out += struct.pack("<I", len(row))
        for text in row:
            out += struct.pack("<II", 1, 1) + paragraph(text) + struct.pack("<I", 0xFFFFFF00)
    return out + struct.pack("<I", background)


TEXT_LINE = re.compile(r'^ *text style=(?:\(default\) )?([b-])([i-])([u-]) (\S+)pt font=(-?\d+) family="[^"]*" face="[^"]*" color=([0-9A-F]{8}) '
                       r'back=([0-9A-F]{8}) mask=(-?\d+) "(.*)"$')
PARA_LINE = re.compile(r"^ *paragraph margins=(-?\d+),\d+,\d+,\d+ width=(-?\d+) alignment=(\d+) bullet=(\d) "
                       r"number=(-?\d+) level=(\d+)")


def tree(dump):
    out = []
    for line in dump.splitlines():
        m = PARA_LINE.match(line)
        if m:
            out.append(({"left": int(m.group(1)), "alignment": int(m.group(3)), "bulleted": m.group(4) == "1",
                         "level": int(m.group(6))}, []))
        elif out and (m := TEXT_LINE.match(line)):
            out[-1][1].append(("text", {"bold": m.group(1) == "b", "italic": m.group(2) == "i",
                                        "underline": m.group(3) == "u", "size": float(m.group(4)),
                                        "color": int(m.group(6), 16), "back": int(m.group(7), 16),
                                        "mask": int(m.group(8))}, m.group(9)))
        elif out and line.strip().startswith("image "):
            out[-1][1].append(("image", None, None))
    return out


faults = kc.Faults()
source = os.path.join(work, "source.txt")
with open(source, "wb") as f:
    f.write(b"First paragraph here\r\nMiddle one\r\nThird with a picture\r\nlast\r\n")
png = os.path.join(work, "dots.png")
picture = Image.new("RGB", (3, 2))
picture.putdata([(255, 0, 0), (0, 255, 0), (0, 0, 255), (10, 20, 30), (200, 100, 50), (255, 255, 255)])
picture.save(png)
clip, clip_text = os.path.join(work, "clip.bin"), os.path.join(work, "clip.txt")
ops = ["format 0:6 9 bold=1 size=10.5 color=336699", "format 1:0 6 italic=1 underline=1 highlight=FFFF00",
       "paragraph 1:0 0 align=right", "list 1:0 0 bullet", "picture 2:5 %s ratio=500" % png,
       "copy 0:6 50 %s" % clip, "copy 0:6 50 %s" % clip_text]
args = ["edit", source, "--dump", "tree"]
for op in ops:
    args += ["-e", op]
table_clip = os.path.join(work, "table.bin")
with open(table_clip, "wb") as f:
    f.write(write_table_list([["a1", "b1"], ["a2", "b2"]]))
results = kc.batch(kelmo, [args])
edited = results[0]
if not faults.check(edited.returncode == 0, "kelmo edit failed: %s" % edited.stderr[-300:].decode(errors="replace")):
    kc.fail("no clipboard to read")
source_tree = tree(edited.stdout.decode())
item = read_list(Reader(open(clip, "rb").read()))
objects = item["objects"]
checks = 0

# Counts: the three paragraphs the selection touches, whole in the middle.
checks += 1
if faults.check([o[0] for o in objects] == ["paragraph"] * 4,
                "the item holds %s" % [o[0] for o in objects]):
    first_text = "".join(b[2] for b in objects[0][2] if b[0] == "text")
    checks += 1
    faults.check(first_text == "paragraph here", "the first copied paragraph holds %r" % first_text)
    last_text = "".join(b[2] for b in objects[3][2] if b[0] == "text")
    checks += 1
    faults.check(last_text == "la", "the last copied paragraph holds %r" % last_text)
    # Each copied block's style record and text are the dump's block's.
    shown = {b[2]: b[1] for _, blocks in source_tree for b in blocks if b[0] == "text"}
    for _, part, blocks in objects:
        for block in blocks:
            if block[0] != "text" or block[2] not in shown:
                continue
            style, want = block[1], shown[block[2]]
            checks += 1
            faults.check((style["bold"], style["italic"], style["underline"], style["color"], style["back"],
                          style["size"]) == (want["bold"], want["italic"], want["underline"], want["color"],
                                             want["back"], int(want["size"])),
                         "block %r: record %s, tree %s" % (block[2], style, want))
    checks += 1
    faults.check(objects[1][1]["alignment"] == 2 and objects[1][1]["bulleted"], "the middle paragraph's fields: %s"
                 % objects[1][1])
    images = [b for _, _, blocks in objects for b in blocks if b[0] == "image"]
    checks += 1
    if faults.check(len(images) == 1, "%d pictures in the item" % len(images)):
        with open(os.path.join(work, "back.png"), "wb") as f:
            f.write(images[0][2])
        back = Image.open(os.path.join(work, "back.png")).convert("RGB")
        checks += 1
        faults.check(back.size == picture.size and list(back.getdata()) == list(picture.getdata()),
                     "the picture decodes to %s %s" % (back.size, list(back.getdata())[:6]))
        checks += 1
        faults.check(images[0][3][2:] == (500, 500), "the picture's ratios: %s" % (images[0][3],))
# The picture reads as one space.
plain = open(clip_text, "rb").read().decode()
checks += 1
faults.check(plain == "paragraph here\nMiddle one\nThird  with a picture\nla\n", "the plain-text item is %r" % plain)

# Pasted into a new document: the blocks and their styles arrive.
pasted = kc.batch(kelmo, [["edit", "--new", "txt", "--dump", "tree", "-e", "paste 0:0 " + clip],
                          ["edit", "--new", "txt", "--dump", "tree", "-e", "paste 0:0 " + table_clip]])
checks += 1
if faults.check(pasted[0].returncode == 0, "paste failed: %s" % pasted[0].stderr[-300:].decode(errors="replace")):
    got = tree(pasted[0].stdout.decode())
    texts = ["".join(b[2] for b in blocks if b[0] == "text") for _, blocks in got]
    checks += 1
    faults.check(texts[:3] == ["paragraph here", "Middle one", "Third with a picture"],
                 "pasted paragraphs: %s" % texts)
    bold = [b for _, blocks in got for b in blocks if b[0] == "text" and b[1]["bold"]]
    checks += 1
    faults.check(bold and all(b[1]["size"] == 10 and b[1]["color"] == 0x336699FF for b in bold),
                 "the bold 10.5-point text arrives as %s" % [b[1] for b in bold])
    checks += 1
    faults.check(len(got) > 1 and got[1][0]["alignment"] == 2 and got[1][0]["bulleted"],
                 "the middle paragraph arrives with %s" % (got[1][0] if len(got) > 1 else None))
checks += 1
if faults.check(pasted[1].returncode == 0, "the table paste failed: %s" % pasted[1].stderr[-300:].decode(errors="replace")):
    dump = pasted[1].stdout.decode()
    rows = dump.count("\n    row ")
    cells = re.findall(r'text style=\S+ \S+ \S+ family="[^"]*" face="[^"]*" \S+ \S+ mask=\d+ "(\w+)"', dump)
    checks += 1
    faults.check(" table " in dump and rows == 2 and cells == ["a1", "b1", "a2", "b2"],
                 "the table pastes as %d rows holding %s" % (rows, cells))
faults.finish(checks, "clipboard checks")
