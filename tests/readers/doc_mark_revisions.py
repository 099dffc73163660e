# kelmo-check
"""Tracked insertions and deletions of DOC paragraph marks (the mark
character's own properties: its insertion or deletion flag, author and
date), in a file doc_build writes from the file format: the original view
(`kelmo text --original`) joins a paragraph whose mark was inserted to the
next one, and the printed final view (`kelmo convert` to PDF, read with
pdftotext) one whose mark was deleted, as for the same marks in DOCX. A
mark flag of 0 marks nothing, and the file's text is not changed.
`kelmo edit accept-all` saves the printed final view's paragraphs and
`reject-all` the original's, in a file that tracks no mark any more (its
original view is its text)."""

import kelmo_check as kc
kc.need_programs("pdftotext", package="poppler-utils")
import os
import struct
import subprocess

import doc_build

MARK_DEL, MARK_INS, AUTHOR_INS, DATE_INS, AUTHOR_DEL, DATE_DEL = 0x0800, 0x0801, 0x4804, 0x6805, 0x4863, 0x6864
# 1 March 2024, 10:00.
DTTM = 0 | 10 << 6 | 1 << 11 | 3 << 16 | (2024 - 1900) << 20


def flag(opcode, value=1):
    return struct.pack("<HB", opcode, value)


def deleted(value=1):
    return flag(MARK_DEL, value) + struct.pack("<HH", AUTHOR_DEL, 0) + struct.pack("<HI", DATE_DEL, DTTM)


def inserted(value=1):
    return flag(MARK_INS, value) + struct.pack("<HH", AUTHOR_INS, 0) + struct.pack("<HI", DATE_INS, DTTM)


def build(path, words, marks):
    """Paragraphs of words; marks: {paragraph index: grpprl of its mark}."""
    paragraphs = [w + "\r" for w in words]
    sprms, at = {}, 0
    for i, p in enumerate(paragraphs):
        at += len(p)
        if i in marks:
            sprms[at - 1] = marks[i]
    _, data = doc_build.build_doc(paragraphs, character_sprms=sprms)
    with open(path, "wb") as f:
        f.write(data)


def printed_lines(kelmo_pdf):
    out = subprocess.run(["pdftotext", "-layout", kelmo_pdf, "-"], capture_output=True, text=True).stdout
    return [line.strip() for line in out.splitlines() if line.strip()]


def main():
    work = kc.scratch_dir()
    words = ["one", "two", "three", "four", "five"]
    cases = [
        ("a deleted mark joins in print, an inserted one in the original", {0: deleted(), 2: inserted()},
         ["onetwo", "three", "four", "five"], ["one", "two", "threefour", "five"]),
        ("a run of inserted marks joins into the one after the last", {1: inserted(), 2: inserted()},
         words, ["one", "twothreefour", "five"]),
        ("flags of 0 mark nothing", {0: deleted(0), 2: inserted(0)}, words, words),
        ("no mark tracked", {}, words, words),
    ]
    faults = kc.Faults()
    for name, marks, final, original in cases:
        path = os.path.join(work, "marks.doc")
        build(path, words, marks)
        text = kc.run_kelmo("text", path, text=True)
        faults.check(text.returncode == 0 and text.stdout.split("\n")[:-1] == words,
                     "%s: kelmo text %r (status %d)" % (name, text.stdout, text.returncode))
        before = kc.run_kelmo("text", "--original", path, text=True)
        faults.check(before.returncode == 0 and before.stdout.split("\n")[:-1] == original,
                     "%s: kelmo text --original %r, expected %r" % (name, before.stdout, original))
        for verb, want in (("accept-all", final), ("reject-all", original)):
            out = os.path.join(work, "resolved.doc")
            done = kc.run_kelmo("edit", path, "-e", verb, "-o", out, text=True)
            if not faults.check(done.returncode == 0, "%s: %s: %s" % (name, verb, done.stderr.strip())):
                continue
            for options in ((), ("--original",)):
                got = kc.run_kelmo("text", *options, out, text=True).stdout.split("\n")[:-1]
                faults.check(got == want, "%s: %s, then kelmo text %s: %r, expected %r"
                             % (name, verb, " ".join(options), got, want))
        pdf = os.path.join(work, "marks.pdf")
        made = kc.run_kelmo("convert", path, pdf, text=True)
        if faults.check(made.returncode == 0, "%s: kelmo convert: %s" % (name, made.stderr.strip())):
            faults.check(printed_lines(pdf) == final,
                         "%s: printed %r, expected %r" % (name, printed_lines(pdf), final))
    faults.finish(len(cases), "documents")


main()
