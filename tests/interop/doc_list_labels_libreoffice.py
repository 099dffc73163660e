"""List operations of `kelmo edit` saved to DOC files, their labels read by
LibreOffice.

On `test2.doc` and a new DOC (`--new doc` with three typed paragraphs,
saved and opened again), each case puts the first three paragraphs in a
list (and moves or removes one) and saves OUT.doc. LibreOffice's text
export of OUT gives each paragraph's label (what stands before its text);
`kelmo text --labels OUT` gives ours. For every paragraph both labels must
agree (a symbol-font bullet U+F0B7 counts as "•"), the labels must be the
ones the case asks for, and `kelmo text OUT` must equal `kelmo text FILE`.

Usage: doc_list_labels_libreoffice.py KELMO CORPUS_DIR WORKDIR
Prints one line per difference and the rate; exits 1 on any difference.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

NEW_TEXT = ("First typed paragraph", "Second typed paragraph", "Third typed paragraph")
BULLETS = {"\uf0b7": "\u2022", "\uf0a7": "\u25aa"}

# name, operations on paragraphs 0 to 2 (a tab between them), the labels
# of paragraphs 0 to 2.
CASES = [
    ("bullet", "list 0:0 1 bullet\tlist 1:0 1 bullet\tlist 2:0 1 bullet", ["\u2022", "\u2022", "\u2022"]),
    ("number", "list 0:0 1 number\tlist 1:0 1 number\tlist 2:0 1 number", ["1.", "2.", "3."]),
    ("indent", "list 0:0 1 number\tlist 1:0 1 number\tlist 2:0 1 number\tindent 1:0 1", ["1.", "a.", "2."]),
    ("outdent", "list 0:0 1 number\tlist 1:0 1 number\tlist 2:0 1 number\tindent 1:0 1\toutdent 1:0 1",
     ["1.", "2.", "3."]),
    ("none", "list 0:0 1 number\tlist 1:0 1 number\tlist 2:0 1 number\tlist 1:0 1 none", ["1.", "", "2."]),
]


def label(line, text):
    """What stands before the paragraph's text on its line, bullets as LibreOffice shows them."""
    line = line.lstrip("\ufeff").rstrip("\r")
    head = line[:len(line) - len(text)] if text and line.endswith(text) else line
    head = head.strip()
    return "".join(BULLETS.get(c, c) for c in head)


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    libreoffice.skip_unless_available(uno=False)
    made = os.path.join(work, "new.doc")
    typing = []
    for k, text in enumerate(NEW_TEXT):
        typing += ["-e", "insert %d:0 \"%s\"" % (k, text + ("\\r" if k + 1 < len(NEW_TEXT) else ""))]
    new = kc.batch(kelmo, [["edit", "--new", "doc", "-o", made] + typing])
    if new[0].returncode != 0:
        print("FAIL --new doc: not made: " + new[0].stderr.decode()[-200:])
        return 1
    sources = [os.path.join(corpus, "poi/document/test2.doc"), made]
    jobs = []
    for k, source in enumerate(sources):
        jobs.append(["text", source])
        for c, (_, ops, _) in enumerate(CASES):
            out = os.path.join(work, "out%d_%d.doc" % (k, c))
            operations = []
            for one in ops.split("\t"):
                operations += ["-e", one]
            jobs.append(["edit", source] + operations + ["-o", out])
            jobs.append(["text", "--labels", out])
            jobs.append(["text", out])
    results = kc.batch(kelmo, jobs)
    failures, outs, at = [], [], 0
    plain = {}
    for k, source in enumerate(sources):
        plain[k] = results[at].stdout.decode("utf-8", "replace").split("\n")
        at += 1
        for c, (case, _, _) in enumerate(CASES):
            saved, labelled, text = results[at], results[at + 1], results[at + 2]
            at += 3
            if saved.returncode != 0:
                failures.append((source, case, "not saved: " + saved.stderr.decode()[-200:]))
                continue
            if text.stdout.decode("utf-8", "replace").split("\n") != plain[k]:
                failures.append((source, case, "kelmo text OUT differs from kelmo text FILE"))
            outs.append((k, c, labelled.stdout.decode("utf-8", "replace").split("\n")))
    lo = libreoffice.convert([os.path.join(work, "out%d_%d.doc" % (k, c)) for k, c, _ in outs], "txt",
                             os.path.join(work, "lo"), filter_options="Text (encoded):UTF8")
    compared = 0
    for k, c, ours in outs:
        case, _, expected = CASES[c]
        path = lo.get(os.path.join(work, "out%d_%d.doc" % (k, c)))
        with open(path, encoding="utf-8", errors="replace") as f:
            theirs = f.read().split("\n")
        compared += 1
        for n in range(3):
            text = plain[k][n] if n < len(plain[k]) else ""
            mine = label(ours[n], text) if n < len(ours) else None
            other = label(theirs[n], text) if n < len(theirs) else None
            if mine != other or mine != expected[n]:
                failures.append((sources[k], case, "paragraph %d: LibreOffice labels %r, kelmo text --labels %r, "
                                 "asked %r" % (n, other, mine, expected[n])))
    for entry in failures:
        print("FAIL " + " ".join(str(e) for e in entry))
    print("list cases whose labels agree with LibreOffice's: %d of %d" % (
        compared - len({(f[0], f[1]) for f in failures}), len(sources) * len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
