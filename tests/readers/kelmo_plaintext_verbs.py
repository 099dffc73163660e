# kelmo-check
"""kelmo's verbs on plain text (files named *.txt), as a user meets them:
text, info, dump tree, convert and edit reach the plain-text model through
the document service; text named otherwise, and a package named *.txt,
read as what their content is; what plain text does not do yet fails with
one line and status 1."""

import kelmo_check as kc
import json
import os

work = kc.scratch_dir()
corpus = kc.corpus_dir()


def write(name, data):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


mixed = write("mixed.txt", b"one\r\ntwo\nthree\r")
empty = write("empty.txt", b"")
unmarked = write("unmarked.txt", ("ASCII stored as UTF-16LE without its mark " * 4 + "\r\n").encode("utf-16-le"))
csv_text = write("table.csv", b"a,b\r\n1,2\r\n")
docx_source = os.path.join(corpus, "generated", "gen-docx-pydocx-sections.docx")
docx_named_txt = write("package.txt", open(docx_source, "rb").read()) if os.path.isfile(docx_source) else None
new = os.path.join(work, "new.txt")

outputs = [
    ("one\ntwo\nthree", "text", mixed),
    ('{"encoding": "8-bit", "line_end": "crlf", "final_line_end": true, "paragraphs": ["one", "two", "three"], '
     '"tables": []}', "text", "--json", mixed),
    ("# plain text\nencoding\t8-bit\nline end\tcrlf\nparagraphs\t3", "info", mixed),
    ("", "text", empty),
    ('{"encoding": "8-bit", "line_end": "none", "final_line_end": false, "paragraphs": [], "tables": []}',
     "text", "--json", empty),
    ("ASCII stored as UTF-16LE without its mark " * 4, "text", unmarked),
    # Text named otherwise is a workbook of comma-separated values.
    ("# sheet Sheet1\na\tb\n1\t2", "text", csv_text),
]
faults = kc.expect_outputs(outputs, "plain-text views")

converted = os.path.join(work, "converted.txt")
statuses = [
    (0, ["convert", mixed, converted]),
    (0, ["edit", "--new", "txt", "-o", new]),
    (0, ["edit", mixed, "-e", "insert 0:0 x", "-o", os.path.join(work, "edited.txt")]),
    (1, ["edit", mixed, "-e", "undo", "-o", os.path.join(work, "undone.txt")], "no undo"),
    (1, ["convert", mixed, os.path.join(work, "out.csv")], "plain text"),
    (1, ["convert", mixed, os.path.join(work, "out.xlsx")], "plain text"),
    (2, ["convert", "--fresh", mixed, os.path.join(work, "out.csv")]),
    (1, ["convert", csv_text, os.path.join(work, "sheet.txt")], "kelmo text"),
] + ([(1, ["convert", docx_source, os.path.join(work, "doc.txt")], "kelmo text")] if docx_named_txt else [])
status_faults, _ = kc.expect_statuses(statuses)
faults += status_faults

checks = 0
# convert keeps each line end; a new document is one empty paragraph, which
# is no bytes.
checks += 1
if open(converted, "rb").read() != b"one\r\ntwo\nthree\r":
    faults += 1
    print("FAIL: convert did not keep the line ends: %r" % open(converted, "rb").read())
checks += 1
if not os.path.isfile(new) or os.path.getsize(new) != 0:
    faults += 1
    print("FAIL: edit --new txt did not write an empty file")
if docx_named_txt:
    # A package is read as what it is, whatever its name.
    checks += 1
    run = kc.run_kelmo("text", "--json", docx_named_txt)
    if run.returncode != 0 or "encoding" in json.loads(run.stdout or b"{}"):
        faults += 1
        print("FAIL: a DOCX named .txt is not read as a document: %r" % run.stdout[:200])
# dump tree names each paragraph's line end.
checks += 1
tree = kc.run_kelmo("dump", mixed, "tree").stdout.decode()
ends = [line.split("line_end=")[1] for line in tree.splitlines() if "line_end=" in line]
if ends != ["crlf", "lf", "cr"]:
    faults += 1
    print("FAIL: dump tree line ends %r" % ends)
kc.compared(len(outputs) + len(statuses) + checks, "commands", faults)
