# kelmo-check
"""Edits beside the legacy check boxes of the corpus's Word 97-2003 files,
read back with olefile and struct from the file format.

Every plain corpus DOC whose main text holds a FORMCHECKBOX field is read
here: its text through the piece table, its fields through PlcffldMom, and
each box's form data through the data character in its code (sprmCFData,
sprmCPicLocation into the Data stream: the record's version, its kind, its
state and its name). `kelmo dump FILE tree` must show the same boxes, in
order, with the same names and shown states. Then each box is edited once
per operation on the source, at the place a reader counts: the paragraph
(kelmo text's line holding the paragraph's shown text) and the glyphs
before the box (shown text outside field code, one for each earlier box).
`kelmo edit` types "QQ" just after the box, deletes the box's glyph, and
breaks the paragraph just after it. In each saved file the main text must
be the source's with exactly that change: "QQ" or a paragraph mark right
after the box's end mark, or the box's whole field (begin mark to end
mark) gone; every field begin still has its end in PlcffldMom; the other
boxes keep their form data and names. A save without an edit keeps the
text and the boxes."""
import kelmo_check as kc
kc.need_modules("olefile")
import os
import struct

import olefile
from doc_pieces import piece_table

SIZES = [1, 1, 2, 4, 2, 2, None, 3]


class Doc:
    def __init__(self, path):
        with olefile.OleFileIO(path) as ole:
            self.word = ole.openstream("WordDocument").read()
            flags = struct.unpack_from("<H", self.word, 10)[0]
            self.table = ole.openstream("1Table" if flags & 0x200 else "0Table").read()
            self.data = ole.openstream("Data").read() if ole.exists("Data") else b""
        csw = struct.unpack_from("<H", self.word, 32)[0]
        at = 34 + 2 * csw
        cslw = struct.unpack_from("<H", self.word, at)[0]
        self.ccp_text = struct.unpack_from("<I", self.word, at + 2 + 12)[0]
        self.pairs = at + 2 + 4 * cslw + 2
        self.pieces = self._pieces()
        self.text = self._text()

    def pair(self, index):
        return struct.unpack_from("<II", self.word, self.pairs + 8 * index)

    def _pieces(self):
        return piece_table(self.word, self.table, self.pairs)

    def _text(self):
        chars = []
        for cp_min, cp_max, start, width in self.pieces:
            raw = self.word[start:start + (cp_max - cp_min) * width]
            chars.append(raw.decode("cp1252", "replace") if width == 1 else raw.decode("utf-16-le", "replace"))
        return "".join(chars)[:self.ccp_text]

    def fc_of(self, cp):
        for cp_min, cp_max, start, width in self.pieces:
            if cp_min <= cp < cp_max:
                return start + (cp - cp_min) * width
        return None

    def chpx_sprms(self, cp):
        """The modifiers of the character's CHPX, {opcode: operand bytes}."""
        fc_at = self.fc_of(cp)
        fc, lcb = self.pair(12)
        count = (lcb - 4) // 8
        entries = struct.unpack_from("<%dI" % (2 * count + 1), self.table, fc)
        for k in range(count):
            if not entries[k] <= fc_at < entries[k + 1]:
                continue
            pn = entries[count + 1 + k] & 0x3FFFFF
            page = self.word[pn * 512:pn * 512 + 512]
            crun = page[511]
            fcs = struct.unpack_from("<%dI" % (crun + 1), page, 0)
            for r in range(crun):
                if fcs[r] <= fc_at < fcs[r + 1]:
                    offset = 2 * page[4 * (crun + 1) + r]
                    if not offset:
                        return {}
                    grpprl = page[offset + 1:offset + 1 + page[offset]]
                    return parse_sprms(grpprl)
        return {}

    def fields(self):
        """(cp, mark) of PlcffldMom, marks 19, 20 and 21."""
        fc, lcb = self.pair(16)
        if lcb < 4:
            return []
        n = (lcb - 4) // 6
        cps = struct.unpack_from("<%dI" % (n + 1), self.table, fc)
        return [(cps[k], self.table[fc + 4 * (n + 1) + 2 * k] & 0x1F) for k in range(n)]

    def boxes(self):
        """(begin, end, name, shown checked) of every check box of the main
        text, from its marks and its form data."""
        out, stack = [], []
        for cp, mark in self.fields():
            if mark == 19:
                stack.append([cp, None])
            elif mark == 20 and stack:
                stack[-1][1] = cp
            elif mark == 21 and stack:
                begin, separator = stack.pop()
                code = self.text[begin + 1:separator if separator is not None else cp]
                if code.split()[:1] != ["FORMCHECKBOX"] or cp >= self.ccp_text:
                    continue
                out.append((begin, cp) + self.form_data(begin, cp))
        return sorted(out)

    def form_data(self, begin, end):
        for cp in range(begin + 1, end):
            if self.text[cp] != "\x01":
                continue
            sprms = self.chpx_sprms(cp)
            if sprms.get(0x0806, b"\0")[0] and 0x6A03 in sprms:
                at = struct.unpack("<I", sprms[0x6A03])[0]
                lcb, cb = struct.unpack_from("<iH", self.data, at)
                body = self.data[at + cb:at + lcb]
                version, bits = struct.unpack_from("<IH", body, 0)
                if version != 0xFFFFFFFF or bits & 3 != 1:
                    return (None, False)
                count = struct.unpack_from("<H", body, 10)[0]
                name = body[12:12 + 2 * count].decode("utf-16-le")
                default = struct.unpack_from("<H", body, 12 + 2 * count + 2)[0]
                state = (bits >> 2) & 0x1F
                return (name, bool(default) if state == 25 else state == 1)
        return (None, False)


def parse_sprms(data):
    out, i = {}, 0
    while i + 2 <= len(data):
        op = struct.unpack_from("<H", data, i)[0]
        size = SIZES[op >> 13]
        if size is None:
            size = data[i + 2] + 1
        out[op] = data[i + 2:i + 2 + size]
        i += 2 + size
    return out


def shown_before(doc, cp):
    """The paragraph holding cp (its shown text, code and marks left out,
    a box one unit) and the glyphs before cp in it."""
    start = max(doc.text.rfind("\r", 0, cp), doc.text.rfind("\x07", 0, cp)) + 1
    end = min([i for i in (doc.text.find("\r", cp), doc.text.find("\x07", cp)) if i >= 0] or [len(doc.text)])
    boxes = {b[0]: b[1] for b in doc.boxes()}
    shown, offset, depth_code, i = [], None, [], start
    while i < end:
        if i == cp:
            offset = len(shown)
        c = doc.text[i]
        if i in boxes and not any(depth_code):
            shown.append("\ufffc")
            i = boxes[i] + 1
            continue
        if c == "\x13":
            depth_code.append(True)
        elif c == "\x14" and depth_code:
            depth_code[-1] = False
        elif c == "\x15" and depth_code:
            depth_code.pop()
        elif not any(depth_code) and (c >= " " or c == "\t"):
            shown.append(c)
        i += 1
    return "".join(shown), offset


def balanced(doc):
    depth = 0
    for _, mark in doc.fields():
        depth += {19: 1, 21: -1}.get(mark, 0)
        if depth < 0:
            return False
    return depth == 0


def model_boxes(tree):
    """(name, checked) of each check box of kelmo dump tree, in order."""
    out = []
    for line in tree.splitlines():
        if "checkbox=" in line:
            name = line.split(" box-name=", 1)[1].split(" ")[0].strip('"') if " box-name=" in line else None
            out.append((name, "checkbox=checked" in line))
    return out


def main():
    corpus = kc.corpus()
    kelmo = kc.kelmo()
    faults = kc.Faults(limit=40)
    sources = []
    for rel, path in kc.files(corpus, "doc"):
        with open(path, "rb") as f:
            raw = f.read()
        if b"FORMCHECKBOX" in raw or "FORMCHECKBOX".encode("utf-16-le") in raw:
            sources.append(path)
    faults.check(bool(sources), "no corpus DOC file with check boxes")
    with kc.scratch() as work:
        jobs, cases = [], []
        for source in sources:
            doc = Doc(source)
            tree = kc.run(kelmo, "dump", source, "tree").stdout.decode(errors="replace")
            theirs = [(name, checked) for _, _, name, checked in doc.boxes()]
            faults.check(model_boxes(tree) == theirs, "%s: kelmo's boxes %r, the file's %r" % (
                os.path.basename(source), model_boxes(tree), theirs))
            lines = kc.run(kelmo, "text", source).stdout.decode(errors="replace").split("\n")
            kept = os.path.join(work, "kept-%d.doc" % len(cases))
            jobs.append(["edit", source, "-o", kept])
            cases.append(("kept", source, None, kept))
            for box in doc.boxes():
                shown, offset = shown_before(doc, box[0])
                index = [i for i, line in enumerate(lines) if line == shown.replace("\ufffc", "")]
                if not faults.check(len(index) == 1, "%s: box at cp %d: its paragraph %r is on %d lines" % (
                        os.path.basename(source), box[0], shown, len(index))):
                    continue
                for what, operation in (("typed", 'insert %d:%d "QQ"' % (index[0], offset + 1)),
                                        ("deleted", "delete %d:%d 1" % (index[0], offset)),
                                        ("broken", 'insert %d:%d "\\p"' % (index[0], offset + 1))):
                    out = os.path.join(work, "%s-%d.doc" % (what, len(cases)))
                    jobs.append(["edit", source, "-o", out, "-e", operation])
                    cases.append((what, source, box, out))
        results = kc.batch(kelmo, jobs)
        for (what, source, box, out), result in zip(cases, results):
            name = "%s %s box at cp %s" % (os.path.basename(source), what, box and box[0])
            if not faults.check(result.returncode == 0, "%s: edit gave %d: %s" % (
                    name, result.returncode, result.stderr.decode(errors="replace"))):
                continue
            before, after = Doc(source), Doc(out)
            faults.check(balanced(after), "%s: field marks no longer pair" % name)
            old = [(n, c) for _, _, n, c in before.boxes()]
            new = [(n, c) for _, _, n, c in after.boxes()]
            text = before.text
            if what == "kept":
                expected, boxes = text, old
            elif what == "typed":
                expected, boxes = text[:box[1] + 1] + "QQ" + text[box[1] + 1:], old
            elif what == "broken":
                expected, boxes = text[:box[1] + 1] + "\r" + text[box[1] + 1:], old
            else:
                expected = text[:box[0]] + text[box[1] + 1:]
                boxes = [b for b in old if b != (box[2], box[3])] if old.count((box[2], box[3])) == 1 else None
            if expected != after.text:
                at = next((i for i, (a, b) in enumerate(zip(expected, after.text)) if a != b),
                          min(len(expected), len(after.text)))
                faults.bad("%s: text from cp %d is %r, expected %r" % (
                    name, at, after.text[at:at + 30], expected[at:at + 30]))
            if boxes is not None:
                faults.check(new == boxes, "%s: boxes %r, expected %r" % (name, new, boxes))
        faults.finish(len(cases), "edits beside DOC check boxes")


if __name__ == "__main__":
    main()
