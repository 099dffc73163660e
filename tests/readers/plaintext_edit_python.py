# kelmo-check
"""Plain-text editing against Python's string operations, over real texts:
the corpus's UTF-8 text and CSV files, Debian's licence texts and every 40th
of its copyright files (KELMO_PLAINTEXT_ALL=1: all), each also as UTF-16BE
with its mark, unmarked UTF-16LE, UTF-8 with a mark, ISO 8859-1 and
Windows-1252 where the text fits.

For every file, 20 seeded random scripts of insert (paragraph breaks among
the typed text), delete across paragraphs, backspace and overwrite at random
places run through `kelmo edit FILE -o OUT.txt`; Python applies the same
script to the file's paragraphs as lists of UTF-16 units. OUT decoded with
the file's codec is Python's text; `kelmo text --json OUT` gives Python's
paragraphs; and OUT differs from FILE only inside the byte span of the
paragraphs the script touched (every other paragraph and line end keeps its
bytes). Each script first holds a caret and a selection (hold) and last
prints them (held): every point is in the tree or names the paragraph an edit
removed (isOrphan) and no live position; the one batch process, under the
test build's sanitizers, ends with no use after free and no leak. Typed characters are ones the file's encoding holds, so that the
writer keeps it. Prints scripts passed over scripts run, with each failing
seed."""

import kelmo_check as kc
import glob
import json
import os
import random
import re

kelmo, work = kc.kelmo(), kc.scratch_dir()
every = 1 if os.environ.get("KELMO_PLAINTEXT_ALL") else 40
# The CI run edits one variant of each text, the codecs taken in turn, over
# every other licence and every 4th of the copyright texts the reading check
# takes;
# KELMO_PLAINTEXT_EDIT_FULL=1 edits every variant of all of them.
full = bool(os.environ.get("KELMO_PLAINTEXT_EDIT_FULL") or os.environ.get("KELMO_PLAINTEXT_ALL"))
SCRIPTS = 20

LINE_END = re.compile(r"\r\n|\n\r|\r|\n")
EIGHT_BIT = [chr(b) for b in range(256)]
for b in range(0x80, 0xA0):
    try:
        EIGHT_BIT[b] = bytes([b]).decode("cp1252")
    except UnicodeDecodeError:
        pass
BYTE_OF = {c: b for b, c in enumerate(EIGHT_BIT)}
# What a script types besides the file's own characters.
EXTRA_8BIT = "aZ 09,.;-é€ßÆ\t"
EXTRA_UNICODE = EXTRA_8BIT + "Ωж中😀"


def sources():
    out = []
    corpus = kc.corpus_dir()
    if corpus:
        for path in [os.path.join(corpus, "generated", "gen-text-utf8.txt")] + sorted(
                glob.glob(os.path.join(corpus, "generated", "*.csv"))):
            if os.path.isfile(path):
                out.append(("corpus_" + os.path.basename(path), open(path, "rb").read()))
    licences = sorted(p for p in glob.glob("/usr/share/common-licenses/*") if os.path.isfile(p))
    copyrights = sorted(p for p in glob.glob("/usr/share/doc/*/copyright") if os.path.isfile(p))
    for path in licences[::1 if full else 2] + copyrights[::every if full else 4 * every]:
        data = open(path, "rb").read()
        try:
            data.decode("utf-8")
        except UnicodeDecodeError:
            continue
        out.append((re.sub(r"[^A-Za-z0-9]+", "_", path)[-50:], data))
    return out


def eight_bit(data):
    return "".join(EIGHT_BIT[b] for b in data)


def variants(name, data):
    """(file name, bytes, text, codec): codec encodes a text as kelmo writes
    it back, or None for the 8-bit reading of unmarked UTF-16 (left out)."""
    marked = data.startswith(b"\xef\xbb\xbf")
    text = data.decode("utf-8-sig")
    out = []
    if marked:
        out.append((name + ".txt", data, text, "utf-8-sig"))
    elif data.isascii():
        out.append((name + ".txt", data, text, "8bit"))
    else:
        out.append((name + ".txt", data, text, "utf-8"))
        out.append((name + ".bom.txt", b"\xef\xbb\xbf" + data, text, "utf-8-sig"))
    if not text:
        return out
    out.append((name + ".u16be.txt", b"\xfe\xff" + text.encode("utf-16-be"), text, "utf-16-be-bom"))
    unmarked = text.encode("utf-16-le")
    count = len(unmarked) // 2
    small = sum(1 for i in range(1, len(unmarked), 2) if unmarked[i] == 0)
    # Read as UTF-16LE by its small units, as the reader decides.
    if count >= 100 or int(100 * small / count) >= 50:
        out.append((name + ".u16le.txt", unmarked, text, "utf-16-le"))
    if not text.isascii() and all(c in BYTE_OF for c in text):
        out.append((name + ".cp1252.txt", bytes(BYTE_OF[c] for c in text), text, "8bit"))
    return out


def encode(text, codec):
    if codec == "8bit":
        return bytes(BYTE_OF[c] for c in text)
    if codec == "utf-16-be-bom":
        return b"\xfe\xff" + text.encode("utf-16-be", "surrogatepass")
    if codec == "utf-16-le":
        return text.encode("utf-16-le", "surrogatepass")
    return text.encode(codec, "surrogatepass")


def units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [data[i] | (data[i + 1] << 8) for i in range(0, len(data), 2)]


def text_of(us):
    return b"".join(bytes([u & 0xFF, u >> 8]) for u in us).decode("utf-16-le", "surrogatepass")


def lone_surrogate(us):
    i = 0
    while i < len(us):
        if 0xD800 <= us[i] <= 0xDBFF:
            if i + 1 >= len(us) or not 0xDC00 <= us[i + 1] <= 0xDFFF:
                return True
            i += 2
        elif 0xDC00 <= us[i] <= 0xDFFF:
            return True
        else:
            i += 1
    return False


class Model:
    """The file as kelmo reads it: paragraphs of UTF-16 units, each with the
    line end after it ("" for none) and the original paragraphs it holds."""

    def __init__(self, text):
        pieces = LINE_END.split(text)
        ends = LINE_END.findall(text)
        if ends and pieces[-1] == "":
            pieces.pop()
        else:
            ends.append("")
        self.paras = [units(p) for p in pieces]
        self.ends = ends[:len(pieces)]
        self.origin = [{i} for i in range(len(pieces))]
        self.touched = set()
        if not self.paras:
            # An empty file is one empty paragraph to the editor.
            self.paras, self.ends, self.origin = [[]], [""], [set()]

    def clone(self):
        # The edits below replace a paragraph's list, never change it: a
        # clone shares them.
        m = Model.__new__(Model)
        m.paras = list(self.paras)
        m.ends = list(self.ends)
        m.origin = list(self.origin)
        m.touched = set(self.touched)
        return m

    def touch(self, p):
        self.touched |= self.origin[p]

    def text(self):
        out = []
        for k, (p, e) in enumerate(zip(self.paras, self.ends)):
            out.append(text_of(p))
            last = k + 1 == len(self.paras)
            out.append(e if e or last else "\r\n")
        return "".join(out)

    def paragraphs(self):
        return [text_of(p) for p in self.paras]

    def end_of(self, p, off, length):
        for _ in range(length):
            if off < len(self.paras[p]):
                off += 1
            elif p + 1 < len(self.paras):
                p, off = p + 1, 0
            else:
                return None
        return p, off

    def break_end(self, p):
        if self.ends[p]:
            return self.ends[p]
        return next((e for e in self.ends if e), "\r\n")

    def insert(self, p, off, typed):
        for u in typed:
            self.touch(p)
            if u == 0x0D:
                head, tail = self.paras[p][:off], self.paras[p][off:]
                old = self.ends[p]
                self.ends[p] = self.break_end(p)
                self.paras[p:p + 1] = [head, tail]
                self.ends[p + 1:p + 1] = [old]
                self.origin[p + 1:p + 1] = [self.origin[p]]
                p, off = p + 1, 0
            else:
                self.paras[p] = self.paras[p][:off] + [u] + self.paras[p][off:]
                off += 1

    def delete(self, p, off, length):
        q, qoff = self.end_of(p, off, length)
        for k in range(p, q + 1):
            self.touch(k)
        self.paras[p] = self.paras[p][:off] + self.paras[q][qoff:]
        self.ends[p] = self.ends[q]
        merged = set().union(*self.origin[p:q + 1])
        del self.paras[p + 1:q + 1], self.ends[p + 1:q + 1], self.origin[p + 1:q + 1]
        self.origin[p] = merged

    def backspace(self, p, off, times):
        for _ in range(times):
            if off > 0:
                self.touch(p)
                self.paras[p] = self.paras[p][:off - 1] + self.paras[p][off:]
                off -= 1
            elif p > 0:
                self.touch(p)
                self.touch(p - 1)
                off = len(self.paras[p - 1])
                self.paras[p - 1] = self.paras[p - 1] + self.paras[p]
                self.ends[p - 1] = self.ends[p]
                self.origin[p - 1] = self.origin[p - 1] | self.origin[p]
                del self.paras[p], self.ends[p], self.origin[p]
                p -= 1


def quoted(us):
    out = []
    for u in us:
        if u == 0x0D:
            out.append("\\r")
        elif u == ord("\\") or u == ord('"'):
            out.append("\\" + chr(u))
        elif u < 0x20 or u >= 0x7F:
            out.append("\\u%04X" % u)
        else:
            out.append(chr(u))
    return '"' + "".join(out) + '"'


def script(model, rng, alphabet):
    """Five to eight operations, each kept only when Python's result holds
    no lone surrogate (kelmo's units are the same; the file could not)."""
    ops = []
    count = rng.randint(5, 8)
    tries = 0
    while len(ops) < count and tries < 200:
        tries += 1
        p = rng.randrange(len(model.paras))
        off = rng.randint(0, len(model.paras[p]))
        kind = rng.choice(["insert", "delete", "backspace", "overwrite"])
        trial = model.clone()
        if kind in ("insert", "overwrite"):
            typed = []
            for _ in range(rng.randint(1, 12)):
                typed += [0x0D] if rng.random() < 0.15 else units(rng.choice(alphabet))
        if kind == "insert":
            trial.insert(p, off, typed)
            op = "insert %d:%d %s" % (p, off, quoted(typed))
        elif kind == "delete" or kind == "overwrite":
            length = rng.choice([1, 2, 5, rng.randint(0, 200)])
            if trial.end_of(p, off, length) is None:
                continue
            trial.delete(p, off, length)
            if kind == "overwrite":
                trial.insert(p, off, typed)
                op = "overwrite %d:%d %d %s" % (p, off, length, quoted(typed))
            else:
                op = "delete %d:%d %d" % (p, off, length)
        else:
            times = rng.choice([1, 1, 3, rng.randint(1, 40)])
            trial.backspace(p, off, times)
            op = "backspace %d:%d %d" % (p, off, times)
        before = set(map(id, model.paras))
        if any(lone_surrogate(q) for q in trial.paras if id(q) not in before):
            continue
        ops.append(op)
        model.paras, model.ends, model.origin, model.touched = trial.paras, trial.ends, trial.origin, trial.touched
    return ops


def paragraph_starts(codec, text):
    """The byte offset of each original paragraph, and the end."""
    pieces = LINE_END.split(text)
    ends = LINE_END.findall(text) + [""]
    mark = len(encode("", codec))
    starts, at = [], mark
    for piece, end in zip(pieces, ends):
        starts.append(at)
        at += len(encode(piece + end, codec)) - mark
    starts.append(at)
    return starts


def read_back(data, codec, model):
    """The paragraphs kelmo text reads from OUT: Python's, unless 8-bit
    bytes the edit made happen to be UTF-8 too, which the reader's
    detection takes first."""
    if codec == "8bit" and not data.isascii():
        try:
            pieces = LINE_END.split(data.decode("utf-8"))
            return pieces[:-1] if len(pieces) > 1 and pieces[-1] == "" else pieces
        except UnicodeDecodeError:
            pass
    return model.paragraphs()


files = []
for n, (name, data) in enumerate(sources()):
    made = variants(name, data)
    for file_name, content, text, codec in made if full else [made[n % len(made)]]:
        path = os.path.join(work, file_name)
        with open(path, "wb") as f:
            f.write(content)
        files.append((path, content, text, codec))
if not files:
    kc.skip("neither the corpus nor Debian's texts are here")

cases, jobs, starts_of = [], [], {}
for path, content, text, codec in files:
    starts_of[path] = paragraph_starts(codec, text)
    # TEXT holds no control characters but the tab.
    own = sorted(c for c in set(text) if c == "\t" or ord(c) >= 0x20 and not 0x7F <= ord(c) <= 0x9F)
    wide = codec != "8bit"
    extra = EXTRA_UNICODE if wide else "".join(c for c in EXTRA_8BIT if c in BYTE_OF)
    alphabet = list(extra) + own[:60]
    for seed in range(SCRIPTS):
        rng = random.Random("%s/%d" % (os.path.basename(path), seed))
        model = Model(text)
        # A caret and a selection held from the start across every operation.
        hp = rng.randrange(len(model.paras))
        hoff = rng.randint(0, len(model.paras[hp]))
        hlen = next(n for n in (rng.randint(0, 300), 40, 5, 0) if model.end_of(hp, hoff, n) is not None)
        ops = script(model, rng, alphabet)
        out = "%s.%d.out.txt" % (path, seed)
        cases.append((path, content, text, codec, seed, model, out))
        args = ["edit", path, "-o", out, "-e", "hold %d:%d %d" % (hp, hoff, hlen)]
        for op in ops:
            args += ["-e", op]
        args += ["-e", "held"]
        jobs.append(args)
        # kelmo text reads back every OUT of the full run, the first of each
        # file's in CI (the bytes of every OUT are compared).
        if full or seed == 0:
            jobs.append(["text", "--json", out])
results = kc.batch(kelmo, jobs)
edits, shows, at = [], [], 0
for case in cases:
    edits.append(results[at])
    shown = full or case[4] == 0
    shows.append(results[at + 1] if shown else None)
    at += 2 if shown else 1

HELD = re.compile(r"held (caret|start|end) (?:(\d+):(\d+)|orphan=(\d) offset=\d+ text=\".*\") same-as-live=(\d+)$")


def held_fault(lines, model):
    """Why the held points' report is wrong, or None: three points, each in
    the tree at a paragraph there (the live position it is, unless an edit
    shortened its block past its index) or naming its removed paragraph
    (isOrphan) and no live position."""
    if len(lines) != 3:
        return "held printed %d lines, not 3" % len(lines)
    for line in lines:
        m = HELD.match(line)
        if not m:
            return "held printed %r" % line[:120]
        if m.group(4) is not None:
            if m.group(4) != "1" or m.group(5) != "0":
                return "a removed paragraph's point: %r" % line[:120]
            orphans[0] += 1
        elif int(m.group(2)) >= len(model.paras) or int(m.group(5)) > 1:
            return "a point in the tree: %r" % line[:120]
    return None


faults = kc.Faults(limit=40)
passed = 0
orphans = [0]
for k, (path, content, text, codec, seed, model, out) in enumerate(cases):
    edit, shown = edits[k], shows[k]
    name = "%s seed %d" % (os.path.basename(path), seed)
    reason = None
    expected_text = model.text()
    if edit.returncode != 0:
        reason = "kelmo edit failed: " + edit.stderr[-300:].decode(errors="replace")
    elif held_fault(edit.stdout.decode("utf-8", "replace").splitlines(), model):
        reason = held_fault(edit.stdout.decode("utf-8", "replace").splitlines(), model)
    else:
        got = open(out, "rb").read()
        expected = encode(expected_text, codec)
        if got != expected:
            at = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
            reason = "OUT differs from Python's text at byte %d (%d against %d bytes)" % (at, len(got), len(expected))
        elif shown and (shown.returncode != 0 or json.loads(shown.stdout)["paragraphs"] != read_back(got, codec, model)):
            reason = "kelmo text OUT is not Python's paragraphs"
        else:
            # Only the touched paragraphs' bytes may change.
            starts = starts_of[path]
            span = (starts[min(model.touched)], starts[max(model.touched) + 1]) if model.touched else None
            prefix = next((i for i, (a, b) in enumerate(zip(got, content)) if a != b), min(len(got), len(content)))
            suffix = next((i for i, (a, b) in enumerate(zip(reversed(got), reversed(content))) if a != b),
                          min(len(got), len(content)))
            if span is None:
                if got != content and content:
                    reason = "nothing was touched, yet OUT differs"
            elif prefix < span[0] or suffix < len(content) - span[1]:
                reason = "bytes outside the edited paragraphs' span %d-%d changed" % span
    if reason:
        faults.bad("%s: %s" % (name, reason))
    else:
        passed += 1
print("%d of %d scripts passed over %d files; %d held points named a removed paragraph (orphan, no live "
      "position the same)" % (passed, len(cases), len(files), orphans[0]))
faults.finish(len(cases), "scripts")
