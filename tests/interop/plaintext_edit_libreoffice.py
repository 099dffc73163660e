"""Edited plain text read by LibreOffice: a few texts (8-bit, UTF-16LE after
its mark, UTF-8) take a script of typing with breaks, deletes across
paragraphs, backspaces and formatting in `kelmo edit`, saved once as text
and once as DOCX. LibreOffice's UTF-8 text export of each output has the
lines `kelmo text --json` reads from the edited text (C0 controls but the
tab left out of the DOCX)."""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

LINE_END = re.compile(r"\r\n|\n\r|\r|\n")
BULLET = re.compile("^ *\u2022 ")


def split(text):
    pieces = LINE_END.split(text)
    if len(pieces) > 1 and pieces[-1] == "":
        pieces.pop()
    return pieces if text else []


TEXTS = {
    # name: (bytes, LibreOffice's import filter)
    "latin": ("caf\u00e9 na\u00efve\r\nsecond line\r\nthird \u00a0 line\r\nfourth\r\n".encode("cp1252"), "ISO_8859_1"),
    "wide": (b"\xff\xfe" + "Greek \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\r\n\u65e5\u672c\u8a9e \U0001F600 wide"
             "\r\nthird\r\nend".encode("utf-16-le"), "UNICODE"),
    "utf8": ("UTF-8 kept \u20ac \u2014 \u00fc\nline two\nline three\n".encode("utf-8"), "UTF8"),
}
SCRIPT = ["insert 0:3 \"AB\\rCD\"", "delete 1:1 12", "backspace 2:0 2", "overwrite 0:0 1 \"Z\"",
          "format 0:0 6 bold=1 size=14", "paragraph 0:0 0 align=center", "list 1:0 0 bullet", "insert 1:0 \"\\r\""]


def main():
    kelmo, work = sys.argv[1:3]
    faults = kc.Faults()
    checks = 0
    jobs, outs = [], []
    for name, (data, infilter) in TEXTS.items():
        source = os.path.join(work, name + ".txt")
        with open(source, "wb") as f:
            f.write(data)
        for kind in ("txt", "docx"):
            out = os.path.join(work, "%s.edited.%s" % (name, kind))
            args = ["edit", source, "-o", out]
            for op in SCRIPT:
                args += ["-e", op]
            jobs.append(args)
            outs.append((name, kind, out, infilter))
        jobs.append(["text", "--json", os.path.join(work, "%s.edited.txt" % name)])
    results = kc.batch(kelmo, jobs)
    for job, result in zip(jobs, results):
        if result.returncode != 0:
            kc.fail("kelmo %s: %s" % (" ".join(job), result.stderr.decode(errors="replace")[-300:]))
    expected = {}
    for k, name in enumerate(TEXTS):
        expected[name] = json.loads(results[3 * k + 2].stdout)["paragraphs"]
    # One office for the DOCX files, one for each text encoding.
    converted = libreoffice.convert([o[2] for o in outs if o[1] == "docx"], "txt", os.path.join(work, "lo-docx"),
                                    filter_options="Text (encoded):UTF8,LF")
    for name, kind, out, infilter in outs:
        if kind == "txt":
            converted.update(libreoffice.convert([out], "txt", os.path.join(work, "lo-" + name),
                                                 filter_options="Text (encoded):UTF8,LF",
                                                 infilter="Text (encoded):" + infilter))
    for name, kind, out, infilter in outs:
        lines = split(open(converted[os.path.abspath(out)], encoding="utf-8-sig").read())
        wanted = expected[name]
        if kind == "docx":
            wanted = ["".join(c for c in p if c == "\t" or ord(c) >= 0x20) for p in wanted]
            # The export writes a list item's bullet before its text.
            lines = [BULLET.sub("", line) for line in lines]
        checks += 1
        faults.check(lines == wanted, "%s.%s: LibreOffice reads %r, not %r" % (name, kind, lines[:4], wanted[:4]))
    faults.finish(checks, "edited files")


if __name__ == "__main__":
    main()
