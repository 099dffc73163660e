# kelmo-check
"""The DrawingML edits, reopened: after each edit, `kelmo dump OUT dml`
equals lxml's reading of OUT's parts from the element tables
(dml_elements_lxml), and the edit shows in it and in `dump shapes`: a new
fill's colour under the shape's properties, one more or one fewer shape
property element for an added or deleted shape, the same elements in
another order after a z-order change, and a moved sheet object's new
anchor with its properties unchanged. And a save without an edit keeps
every part's bytes, for every corpus DOCX, XLSX and PPTX that kelmo opens
(a protected one saved protected again, both decrypted to compare)."""

import kelmo_check as kc
kc.need_modules('lxml', 'msoffcrypto')
import io
import os
import struct
import zipfile
import zlib

import dml_elements_lxml as dml


def tiny_png(path):
    """A 2x2 RGB picture, written here rather than taken from elsewhere."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def part_bytes(data):
    archive = zipfile.ZipFile(io.BytesIO(data))
    return {name: archive.read(name) for name in archive.namelist()}


def saves_keep_bytes(kelmo, corpus, scratch, faults):
    """Opens and saves every package without an edit; answers how many."""
    todo = []
    for row in kc.rows(corpus):
        if row["format"] not in ("docx", "xlsx", "pptx"):
            continue
        path = kc.file_path(corpus, row)
        try:
            before = part_bytes(dml.package_bytes(row, path))
        except Exception:  # noqa: BLE001 - a package the peers cannot open is not compared
            continue
        out = os.path.join(scratch, "same-%d.%s" % (len(todo), row["format"]))
        job = ["edit", path, "-o", out]
        if row["encrypted"] == "yes":
            job = ["edit", "--password-file", kc.password_file(scratch, row["password"]), path, "-o", out]
        todo.append((row, out, before, job))
    saved = 0
    for (row, out, before, job), run in zip(todo, kc.batch(kelmo, [job for _, _, _, job in todo])):
        if run.returncode != 0:
            continue  # a package kelmo refuses to open is the reader's business
        try:
            after = part_bytes(dml.package_bytes(row, out))
        except Exception as error:  # noqa: BLE001
            faults.bad("%s: the saved package does not open: %s" % (row["path"], error))
            continue
        saved += 1
        changed = sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name))
        faults.check(not changed, "%s: a save without an edit changes %s" % (row["path"], ", ".join(changed[:5])))
    return saved


def roots(lines):
    return [line for line in lines if not line.startswith(" ")]


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    scratch = kc.scratch_dir()
    picture = os.path.join(scratch, "dot.png")
    tiny_png(picture)
    deck = os.path.join(corpus, "generated/gen-pptx-lo-shapes.pptx")
    book = os.path.join(corpus, "generated/gen-xlsx-openpyxl.xlsx")
    text = os.path.join(corpus, "generated/gen-docx-pydocx-sections.docx")
    slide, drawing, body = "ppt/slides/slide1.xml", "xl/drawings/drawing1.xml", "word/document.xml"

    def fill(lines):
        return any('DML_20_1_2_3_srgbClr val="00FF00" rgba=00FF00FF' in line for line in lines)

    # (what, source, operations, part, test of (before, after) dml lines,
    #  text that dump shapes of OUT must hold)
    cases = [
        ("shape fill", deck, ["shape 1 0 fill=00FF00"], slide, lambda b, a: fill(a) and not fill(b), "fill=solid:00FF00"),
        ("shape line and opacity", deck, ["shape 1 1 fill=00FF00 opacity=0.5 line=00FF00"], slide,
         lambda b, a: fill(a) and any("DML_20_1_2_3_alpha" in line for line in a), "line=00FF00"),
        ("add shape", deck, ["add-shape 1 rect 1 1 2 1"], slide, lambda b, a: len(roots(a)) == len(roots(b)) + 1,
         "prst=rect"),
        ("delete shape", deck, ["delete-shape 1 0"], slide, lambda b, a: len(roots(a)) == len(roots(b)) - 1, ""),
        ("z-order", deck, ["z-order 1 0 front"], slide,
         lambda b, a: sorted(a) == sorted(b) and a != b, ""),
        ("floating picture", text, ["float-picture 0:0 1 1 " + picture], body,
         lambda b, a: len(roots(a)) == len(roots(b)) + 1, "picture"),
        ("floating picture deleted", text, ["float-picture 0:0 1 1 " + picture, "float-delete 0"], body,
         lambda b, a: roots(a) == roots(b), ""),
        ("sheet object moved", book, ["move-object Chart 0 B2"], drawing, lambda b, a: a == b, "from=1,0,1,0"),
    ]
    jobs = []
    for index, (what, source, operations, part, test, shown) in enumerate(cases):
        out = os.path.join(scratch, "%d%s" % (index, os.path.splitext(source)[1]))
        edit = ["edit", source, "-o", out]
        for op in operations:
            edit += ["-e", op]
        jobs += [edit, ["dump", source, "dml"], ["dump", out, "dml"], ["dump", out, "shapes"]]
    results = iter(kc.batch(kelmo, jobs))
    faults = kc.Faults()
    compared = 0
    for index, (what, source, operations, part, test, shown) in enumerate(cases):
        edited, before, after, shapes = next(results), next(results), next(results), next(results)
        out = os.path.join(scratch, "%d%s" % (index, os.path.splitext(source)[1]))
        if not faults.check(edited.returncode == 0, "%s: the edit fails: %s" % (what, edited.stderr[-300:])):
            continue
        mine = dml.parse_dump(after.stdout.decode("utf-8", "replace"))
        theirs, _ = dml.lxml_parts(open(out, "rb").read())
        compared += 1
        faults.check(mine == theirs, "%s: dump dml of the edited file differs from lxml's reading" % what)
        old = dml.parse_dump(before.stdout.decode("utf-8", "replace")).get(part, [])
        faults.check(test(old, mine.get(part, [])), "%s: the edit does not show in dump dml of %s" % (what, part))
        faults.check(shown in shapes.stdout.decode("utf-8", "replace"),
                     "%s: dump shapes of the edited file lacks %r" % (what, shown))
    saved = saves_keep_bytes(kelmo, corpus, scratch, faults)
    print("%d packages saved without an edit" % saved)
    faults.finish(compared + saved, "edited and saved files")


main()
