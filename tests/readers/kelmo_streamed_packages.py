# kelmo-check
"""extract and a no-op edit read a package where it lies and write it piece
by piece:
- every entry of a package zipfile made (deflated at two levels, stored, one
  of several read pieces, an empty one) extracts as zipfile reads it, to a
  file and to standard output;
- an entry whose bytes do not check (CRC-32, a deflate stream cut short)
  fails with status 1 and leaves an existing OUT as it was;
- a no-op edit of a deck keeps the stored bytes of every entry whose content
  it did not change, and refuses (status 1, OUT untouched) a deck holding an
  entry whose bytes do not check."""
import os
import random
import zipfile

import kelmo_check as kc

kelmo = kc.kelmo()
corpus = kc.corpus("poi/slideshow/60810.pptx")
work = kc.scratch_dir()
faults = kc.Faults()


def raw(path, name):
    """The stored bytes of the entry, as they lie in the file."""
    with zipfile.ZipFile(path) as z, open(path, "rb") as f:
        info = z.getinfo(name)
        f.seek(info.header_offset)
        head = f.read(30)
        skip = int.from_bytes(head[26:28], "little") + int.from_bytes(head[28:30], "little")
        f.seek(info.header_offset + 30 + skip)
        return f.read(info.compress_size)


def damaged(path, name, out, cut=False):
    """A copy of the package with the entry's stored bytes changed in the
    middle (a byte flipped) or cut short (the sizes left as they were)."""
    with zipfile.ZipFile(path) as z:
        info = z.getinfo(name)
    data = bytearray(open(path, "rb").read())
    with open(path, "rb") as f:
        f.seek(info.header_offset)
        head = f.read(30)
    start = info.header_offset + 30 + int.from_bytes(head[26:28], "little") + int.from_bytes(head[28:30], "little")
    if cut:
        data[start + info.compress_size // 2:start + info.compress_size] = bytes(info.compress_size
                                                                                - info.compress_size // 2)
    else:
        data[start + info.compress_size // 2] ^= 0x55
    with open(out, "wb") as f:
        f.write(data)


random.seed(3)
package = os.path.join(work, "p.zip")
text = "".join("<row r=\"%d\"><c><v>%d</v></c></row>" % (i, random.randint(0, 10**6)) for i in range(40000)).encode()
entries = [("fast.xml", text, zipfile.ZIP_DEFLATED, 1), ("best.xml", text[:5000], zipfile.ZIP_DEFLATED, 9),
           ("stored.bin", random.randbytes(300000), zipfile.ZIP_STORED, None),
           ("empty.txt", b"", zipfile.ZIP_DEFLATED, 6), ("folder/", b"", zipfile.ZIP_STORED, None)]
with zipfile.ZipFile(package, "w") as z:
    for name, content, method, level in entries:
        z.writestr(name, content, compress_type=method, compresslevel=level)
out = os.path.join(work, "entry.out")
for name, content, _, _ in entries:
    p = kc.run(kelmo, "extract", package, name, out)
    faults.check(p.returncode == 0 and open(out, "rb").read() == content, "extract %s to a file" % name)
    p = kc.run(kelmo, "extract", package, name)
    faults.check(p.returncode == 0 and p.stdout == content, "extract %s to standard output" % name)

for name, cut in (("stored.bin", False), ("fast.xml", False), ("fast.xml", True)):
    bad = os.path.join(work, "bad.zip")
    damaged(package, name, bad, cut)
    with open(out, "wb") as f:
        f.write(b"kept")
    p = kc.run(kelmo, "extract", bad, name, out)
    what = "%s %s" % (name, "cut short" if cut else "with a byte changed")
    faults.check(p.returncode == 1 and b"cannot extract" in p.stderr, "extract of %s fails" % what)
    faults.check(open(out, "rb").read() == b"kept", "extract of %s leaves OUT" % what)

# The corpus deck with every entry deflated afresh at level 1, which our
# writer never produces: a copy is told from bytes deflated again.
deck = os.path.join(work, "deck.pptx")
with zipfile.ZipFile(os.path.join(corpus, "poi/slideshow/60810.pptx")) as src, zipfile.ZipFile(deck, "w") as z:
    for info in src.infolist():
        z.writestr(info.filename, src.read(info), compress_type=zipfile.ZIP_DEFLATED, compresslevel=1)
saved = os.path.join(work, "saved.pptx")
p = kc.run(kelmo, "edit", deck, "-o", saved)
faults.check(p.returncode == 0, "no-op edit of the deck: %s" % p.stderr.decode(errors="replace"))
if p.returncode == 0:
    with zipfile.ZipFile(deck) as a, zipfile.ZipFile(saved) as b:
        faults.check(sorted(a.namelist()) == sorted(b.namelist()), "the saved deck holds the same entries")
        for name in b.namelist():
            if name in a.namelist() and a.read(name) == b.read(name):
                faults.check(raw(saved, name) == raw(deck, name), "%s keeps its stored bytes" % name)
media = [n for n in zipfile.ZipFile(deck).namelist() if n.startswith("ppt/media/")]
for name in media[:1] + ["ppt/slides/slide1.xml"]:
    bad = os.path.join(work, "bad.pptx")
    damaged(deck, name, bad)
    with open(saved, "wb") as f:
        f.write(b"kept")
    p = kc.run(kelmo, "edit", bad, "-o", saved)
    faults.check(p.returncode == 1, "no-op edit of a deck whose %s does not check fails" % name)
    faults.check(open(saved, "rb").read() == b"kept", "that edit leaves OUT")
faults.finish(faults.checked, "checks")
