# kelmo-check
"""Every table python-docx reads in the corpus DOCX files, nested ones where
their cell holds them, rebuilt in a new plain-text document by one
`kelmo edit --new txt --script` written here from python-docx's reading: a
`table` of its columns and rows, each grid cell's text (a spanned cell's
repeated, paragraphs joined) typed at tT.rR.cC:0:0, and `shade` for every
w:tc whose w:shd/@w:fill is a colour. Then
(a) `--dump tree` holds the same texts and fills;
(b) -o OUT.txt decodes (latin-1, or UTF-16 after FF FE; `file -i` agreeing)
    to the grid: a cell's paragraphs joined by CR LF, U+0007 after each cell,
    CR LF after each row;
(c) -o OUT.docx reads back in python-docx to the same texts and in lxml to
    the same fills;
(d) a copy from the first cell to past the table, read by a reader of the
    object list's records written here, holds the same rows, texts and
    colours, and pasted into another new document dumps the same table.
Tables are counted per check; each failure names its file, table and why."""

import kelmo_check as kc
import json
import os
import subprocess
import sys

kc.need_modules("docx", "lxml")
from plaintext_tables import (MAX_COLUMNS, MAX_ROWS, Reader, Source, docx_tables, expected_rows,  # noqa: E402
                              in_order, paragraphs_of, read_list, record_rows, script_of, steps_through, text_of,
                              tree_tables)
import docx  # noqa: E402

kelmo, work = kc.kelmo(), kc.scratch_dir()
# Every edit and dump runs in one batch.
kc.share(kelmo)
# With DIR [KEEP]: the DOCX files in DIR (LibreOffice's conversions, from
# tests/interop) instead of the corpus's; KEEP gets each OUT.docx and a
# listing of its cells' paragraphs and fills for the peer's reading.
SOURCE_DIR = sys.argv[1] if len(sys.argv) > 1 else None
KEEP = sys.argv[2] if len(sys.argv) > 2 else None
def edit(*args):
    return kc.run_kelmo("edit", *args, timeout=600)


def reading_paragraphs(sources):
    """Every cell paragraph in reading order, a nested table's where its
    cell holds it (before the cell's own)."""
    out = []
    for s in sources:
        nested_at = {}
        for r, c, inner in s.nested:
            nested_at.setdefault((r, c), []).append(inner)
        for r, row in enumerate(s.grid()):
            for c, text in enumerate(row):
                out += reading_paragraphs(nested_at.get((r, c), []))
                out += text.split("\n")
    return out


def source_files(folder):
    if folder is None:
        return kc.files(kc.corpus(), "docx")
    return [(n, os.path.join(folder, n)) for n in sorted(os.listdir(folder)) if n.endswith(".docx")]


faults = kc.Faults(limit=40)
counts = {"a": 0, "b": 0, "c": 0, "d": 0}
sources_seen = nested_seen = files_seen = 0
kept = {}
for name, path in source_files(SOURCE_DIR):
    try:
        sources = [Source(t) for t in docx.Document(path).tables]
    except Exception as e:  # noqa: BLE001 - python-docx cannot read its tables: none to rebuild
        print("note: python-docx reads no tables of %s (%s: %s)" % (name, type(e).__name__, e))
        continue
    if not sources:
        continue
    order = in_order(sources)
    too_big = [k for k, s in enumerate(order) if s.columns > MAX_COLUMNS or len(s.rows) > MAX_ROWS]
    if too_big:
        for k in too_big:
            faults.bad("%s table %d: %d columns, %d rows is past the table limits"
                       % (name, k, order[k].columns, len(order[k].rows)))
        continue
    files_seen += 1
    sources_seen += len(sources)
    nested_seen += len(order) - len(sources)
    base = os.path.join(work, "f%d" % files_seen)
    script = base + ".ops"
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(script_of(sources)) + "\n")
    # (a), (b) and the copies of (d) in one run: each top-level table copied
    # from its first cell to the start of the paragraph after it.
    clips = []
    copies = []
    for k, s in enumerate(sources):
        clip = "%s.clip%d" % (base, k)
        steps = steps_through(s)
        copies.append("copy t%d.r0.c0:0:0 %d %s" % (order.index(s), steps, clip))
        clips.append(clip)
    with open(script + ".copies", "w", encoding="utf-8") as f:
        f.write("\n".join(copies) + "\n")
    out_txt = base + ".txt"
    res = edit("--new", "txt", "--script", script, "--script", script + ".copies", "-o", out_txt, "--dump", "tree")
    if res.returncode != 0:
        faults.bad("%s: the script failed: %s" % (name, res.stderr.decode("utf-8", "replace").strip()))
        continue
    dumped = tree_tables(res.stdout.decode("utf-8", "replace"))
    for k, s in enumerate(order):
        counts["a"] += 1
        got = dumped[k] if k < len(dumped) else None
        faults.check(got == expected_rows(s), "%s table %d (a): the tree holds %r, not %r"
                     % (name, k, got and got[:2], expected_rows(s)[:2]))
    data = open(out_txt, "rb").read()
    # One byte a character is ISO 8859-1 with Windows-1252's characters for
    # 0x80-0x9F, as the plain-text writer writes it.
    text = (data[2:].decode("utf-16-le") if data[:2] == b"\xff\xfe"
            else "".join(bytes([b]).decode("cp1252", "ignore") or chr(b) for b in data))
    charset = subprocess.run(["file", "-bi", out_txt], capture_output=True, text=True).stdout
    at = 2  # the first paragraph's line end
    faults.check(text[:2] == "\r\n", "%s (b): OUT.txt starts %r" % (name, text[:2]))
    for k, s in enumerate(sources):
        counts["b"] += 1
        want = text_of(s)
        got = text[at:at + len(want)]
        faults.check(got == want, "%s table %d (b): OUT.txt reads %r, not %r" % (name, order.index(s), got, want))
        at += len(want) + 2
    faults.check(("utf-16" in charset) == (data[:2] == b"\xff\xfe")
                 and ("utf-16" in charset or "iso-8859-1" in charset or "us-ascii" in charset
                      or ("unknown-8bit" in charset and any(0x80 <= b <= 0x9F for b in data))),
                 "%s (b): file -i says %s" % (name, charset))
    # (c)
    out_docx = base + ".docx"
    res = edit("--new", "txt", "--script", script, "-o", out_docx)
    if not faults.check(res.returncode == 0, "%s (c): -o OUT.docx failed: %s" % (name, res.stderr[-200:])):
        continue
    back = docx_tables(out_docx)
    if KEEP:
        kept_name = os.path.join(KEEP, "t%d.docx" % files_seen)
        os.makedirs(KEEP, exist_ok=True)
        with open(out_docx, "rb") as f_in, open(kept_name, "wb") as f_out:
            f_out.write(f_in.read())
        kept[os.path.basename(kept_name)] = {"name": name, "tables": [expected_rows(s) for s in order],
                                             "top": [order.index(s) for s in sources],
                                             "paragraphs": reading_paragraphs(sources)}
    for k, s in enumerate(order):
        counts["c"] += 1
        got = expected_rows(back[k]) if k < len(back) else None
        faults.check(got == expected_rows(s), "%s table %d (c): OUT.docx holds %r, not %r"
                     % (name, k, got and got[:2], expected_rows(s)[:2]))
    # (d): the records read here, then every copy pasted in turn before the
    # last paragraph of one new document.
    pastes, paragraphs = [], 0
    for k, s in enumerate(sources):
        t = order.index(s)
        counts["d"] += 1
        try:
            listed = read_list(Reader(open(clips[k], "rb").read()))
        except (OSError, ValueError) as e:
            faults.bad("%s table %d (d): the copied records do not read: %s" % (name, t, e))
            continue
        tables = [o[1] for o in listed["objects"] if o[0] == "table"]
        faults.check(len(tables) == 1 and record_rows(tables[0]) == expected_rows(s),
                     "%s table %d (d): the copy holds %r" % (name, t, [record_rows(x)[:2] for x in tables]))
        pastes.append("paste %d:0 %s" % (paragraphs, clips[k]))
        paragraphs += paragraphs_of(s)
    with open(script + ".pastes", "w", encoding="utf-8") as f:
        f.write("\n".join(pastes) + "\n")
    res = edit("--new", "txt", "--script", script + ".pastes", "--dump", "tree")
    pasted = tree_tables(res.stdout.decode("utf-8", "replace")) if res.returncode == 0 else []
    top_level = [k for k, s in enumerate(order) if s in sources]
    for k, s in enumerate(order):
        got = pasted[k] if k < len(pasted) else None
        faults.check(got == expected_rows(s), "%s table %d (d): the pasted document dumps %r (%s)"
                     % (name, k, got and got[:2], res.stderr.decode("utf-8", "replace").strip()))
if KEEP:
    with open(os.path.join(KEEP, "expected.json"), "w", encoding="utf-8") as f:
        json.dump(kept, f)
print("%d body tables and %d nested in %d files" % (sources_seen, nested_seen, files_seen))
for key, n in sorted(counts.items()):
    print("check %s: %d tables" % (key, n))
kc.end_shared()
faults.finish(sum(counts.values()), "table checks")
