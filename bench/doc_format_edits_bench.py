"""Times formatting and review edits on a DOC saved to DOC (`kelmo edit
FILE.doc ... -o OUT.doc`, each edit mirrored into the record model) against
the same edits on the same document opened as DOCX (`kelmo convert` of the
DOC, then `kelmo edit FILE.docx ... -o OUT.docx`), in the same run:
- bold over the whole text of a 300-page DOC;
- centred alignment over every paragraph;
- shading of every cell of a 500 x 10 table;
- 1,000 comments, one on each of the first 1,000 paragraphs.
Each line also gives the open-and-save floor (no edits) of each form.

The file (300 pages of twelve paragraphs of 48 words, every other one's
second half italic, then the table) is made by `kelmo edit --new doc` once
per WORKDIR.

Usage: /usr/bin/python3 bench/doc_format_edits_bench.py KELMO WORKDIR [CASE]
(KELMO a Release build's kelmo; CASE a part of the names of the cases to
run, all without it). Prints seconds per case and form and the
DOC/DOCX ratio, edits alone (the floor taken off) and whole.
"""

import os
import subprocess
import sys
import time

# Ten columns: each row end's properties outgrow a formatting page and go
# to the Data stream.
PAGES, ROWS, COLUMNS, COMMENTS = 300, 500, 10, 1000


def make(kelmo, work):
    path = os.path.join(work, "format-bench.doc")
    if os.path.exists(path):
        return path
    words = "the quick brown fox jumps over the lazy dog while five boxing wizards jump quickly".split()
    paragraphs = []
    for page in range(PAGES):
        for line in range(12):
            paragraphs.append(" ".join(words[(page + line + k) % len(words)] for k in range(48)))
    script = os.path.join(work, "format-bench.ops")
    with open(script, "w", encoding="utf-8") as f:
        f.write('insert 0:0 "%s"\n' % "\\r".join(paragraphs))
        # Every other paragraph's second half italic: runs to walk.
        for p in range(0, len(paragraphs), 2):
            f.write("format %d:%d %d italic=1\n" % (p, len(paragraphs[p]) // 2, len(paragraphs[p]) // 2))
        f.write("table %d:0 %d %d\n" % (len(paragraphs) - 1, COLUMNS, ROWS))
    run([kelmo, "edit", "--new", "doc", "--script", script, "-o", path])
    return path


def run(command):
    start = time.monotonic()
    p = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.monotonic() - start
    if p.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(command[:4]), p.stderr.decode()[-300:]))
    return elapsed


def edit(kelmo, source, ops, out):
    """kelmo edit with the operations read from a file, one a line."""
    listing = out + ".ops"
    with open(listing, "w", encoding="utf-8") as f:
        f.write("".join(op + "\n" for op in ops))
    return run([kelmo, "edit", source, "--script", listing, "-o", out])


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    doc = make(kelmo, work)
    converted = os.path.join(work, "format-bench-kelmo.docx")
    if not os.path.exists(converted):
        run([kelmo, "convert", doc, converted])
    text = subprocess.run([kelmo, "text", doc], capture_output=True, check=True).stdout.decode()
    # The whole main text but its last paragraph mark.
    glyphs = len(text.rstrip("\n"))
    cases = [
        ("bold the whole text", ["format 0:0 %d bold=1" % glyphs]),
        ("centre every paragraph", ["paragraph 0:0 %d align=center" % glyphs]),
        ("shade every cell of the table",
         ["shade 0 %d %d 33AA55" % (r, c) for r in range(ROWS) for c in range(COLUMNS)]),
        ("%d comments" % COMMENTS, ['comment %d:0 4 "Comment %d"' % (p, p) for p in range(COMMENTS)]),
    ]
    floors = {}
    for form, source in (("DOC", doc), ("DOCX", converted)):
        floors[form] = edit(kelmo, source, [], os.path.join(work, "floor." + form.lower()))
    print("open and save, no edits: DOC %.2f s, DOCX %.2f s" % (floors["DOC"], floors["DOCX"]))
    only = sys.argv[3] if len(sys.argv) > 3 else ""
    for name, ops in cases:
        if only not in name:
            continue
        times = {}
        try:
            for form, source in (("DOC", doc), ("DOCX", converted)):
                times[form] = edit(kelmo, source, ops, os.path.join(work, "out." + form.lower()))
        except RuntimeError as e:
            print("%-32s not saved: %s" % (name, str(e).strip()[-160:]))
            continue
        alone = {form: max(times[form] - floors[form], 1e-3) for form in times}
        print("%-32s DOC %.2f s, DOCX %.2f s: edits alone %.2f times DOCX's, whole %.2f"
              % (name, times["DOC"], times["DOCX"], alone["DOC"] / alone["DOCX"], times["DOC"] / times["DOCX"]))


if __name__ == "__main__":
    main()
