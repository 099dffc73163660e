# kelmo-check
"""A floating shape copied from another (kelmo edit float-copy, the engine's
add-from-a-given-shape) is saved with the source's look: lxml reads the
saved package's copy and its source alike (kind, fill, line colour and
width, turn, flips, rounded corners, text), and python-docx opens it.

Sources: each of shape_looks.SOURCES (shapes as other programs write them,
VML and DrawingML), copied after reading; and shapes made and edited by
kelmo (fill, line colour and width, turn, flip, text), copied in the same
run and after saving and reading back. The copy goes to the start of the
first paragraph, so it is the body's first shape; the source's look is
read from the package it came from."""
import kelmo_check as kc
kc.need_modules("docx", "lxml")
import os
import subprocess
import sys

import docx
import shape_looks


def edit(binary, source, target, operations):
    arguments = [binary, "edit"] + (["--new", "docx"] if source is None else [source]) + ["-o", target]
    for operation in operations:
        arguments += ["-e", operation]
    result = subprocess.run(arguments, capture_output=True, text=True)
    return result.returncode == 0, result.stderr.strip()


# Shapes kelmo makes, with the kind lxml must find in the file made.
MADE = [
    ("a rectangle", "rect", ["float-shape 0:0 8 1 1 2 1",
                             "float-set 0 fill=3366CC border=3 line=993300 rotation=30 flipH=1 text=Hello"]),
    ("a chevron with its adjust value", "chevron",
     ["float-shape 0:0 21 1 1 2 1", "float-set 0 fill=88AA22 border=1.5 line=224466 adj=30000 text=Chevron"]),
    ("a right triangle", "rtTriangle",
     ["float-shape 0:0 rtTriangle 1 1 2 1", "float-set 0 fill=5A6B7C border=1 line=112233"]),
]


def main():
    binary, out = kc.kelmo(), kc.scratch_dir()
    faults = kc.Faults()
    cases = []
    for index, (label, run) in enumerate(shape_looks.SOURCES):
        source = shape_looks.write_source(os.path.join(out, "source-%d.docx" % index), run)
        cases.append((label, source, source, ["float-copy 0 0:0 4 1"]))
    for index, (label, kind, operations) in enumerate(MADE):
        made = os.path.join(out, "made-%d.docx" % index)
        ok, message = edit(binary, None, made, operations)
        if not faults.check(ok, "%s: kelmo edit failed: %s" % (label, message)):
            continue
        shapes = shape_looks.looks(made)
        faults.check([look["kind"] for look in shapes] == [kind],
                     "%s: the file made holds %r, wanted one %s" % (label, shapes, kind))
        cases.append((label + ", copied in the same run", None, made, operations + ["float-copy 0 0:0 4 1"]))
        cases.append((label + ", copied after reading", made, made, ["float-copy 0 0:0 4 1"]))
    compared = 0
    for index, (label, source, wanted_from, operations) in enumerate(cases):
        target = os.path.join(out, "copy-%d.docx" % index)
        ok, message = edit(binary, source, target, operations)
        if not faults.check(ok, "%s: kelmo edit failed: %s" % (label, message)):
            continue
        try:
            docx.Document(target)
        except Exception as error:  # python-docx's own errors have no common base
            faults.bad("%s: python-docx cannot open the copy: %s" % (label, error))
            continue
        wanted, got = shape_looks.looks(wanted_from), shape_looks.looks(target)
        if not faults.check(len(wanted) == 1 and len(got) == 2,
                            "%s: %d shapes in the source, %d after the copy" % (label, len(wanted), len(got))):
            continue
        compared += 1
        # The copy first, the source after it as it was.
        for what, look in (("the copy", got[0]), ("the source after the copy", got[1])):
            problems = shape_looks.differences(look, wanted[0])
            faults.check(not problems, "%s: %s: %s" % (label, what, "; ".join(problems)))
    faults.finish(compared, "copied shapes")


if __name__ == "__main__":
    sys.exit(main())
