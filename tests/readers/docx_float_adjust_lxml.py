# kelmo-check
"""kelmo edit's float-set adj=... sets a floating shape's adjust values
through the model: lxml finds them on the saved v:shape in the preset's
order, an empty entry keeping the shape type's value; more values than
the preset has, or one that is not a whole number, fail the run."""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import subprocess
import sys
import zipfile

from lxml import etree

V = "urn:schemas-microsoft-com:vml"


def edit(kelmo, target, *operations):
    command = [kelmo, "edit", "--new", "docx", "-o", target] + [a for op in operations for a in ("-e", op)]
    return subprocess.run(command, capture_output=True, text=True)


def shapes(path):
    """Each floating v:shape's adj entries, with its shape type's."""
    root = etree.fromstring(zipfile.ZipFile(path).read("word/document.xml"))
    types = {t.get("id"): t for t in root.iter("{%s}shapetype" % V)}
    found = []
    for shape in root.iter("{%s}shape" % V):
        shapetype = types.get((shape.get("type") or "").lstrip("#"))
        inherited = (shapetype.get("adj") or "").split(",") if shapetype is not None else []
        found.append(((shape.get("adj") or "").split(","), inherited))
    return found


def main():
    kelmo, out = (kc.kelmo(), kc.scratch_dir())
    failures = []
    # A left arrow (two adjust values): the second set, the first kept.
    target = os.path.join(out, "arrow.docx")
    result = edit(kelmo, target, "float-shape 0:0 30 1 1 2 1", "float-set 0 adj=,20000")
    if result.returncode != 0:
        print("kelmo edit failed:", result.stderr.strip())
        return 1
    found = shapes(target)
    if len(found) != 1:
        failures.append("%d shapes, wanted 1" % len(found))
    else:
        own, inherited = found[0]
        if len(inherited) != 2 or own != [inherited[0], "20000"]:
            failures.append("adj %r with the type's %r, wanted the type's first and 20000" % (own, inherited))
    # Both values, then one more than the preset takes, or a fraction.
    target = os.path.join(out, "both.docx")
    result = edit(kelmo, target, "float-shape 0:0 30 1 1 2 1", "float-set 0 adj=-5,70000")
    if result.returncode != 0 or [s[0] for s in shapes(target)] != [["-5", "70000"]]:
        failures.append("adj=-5,70000: %s %r" % (result.stderr.strip(), shapes(target) if result.returncode == 0 else None))
    for bad in ("adj=1,2,3", "adj=1.5", "adj=,", "adj=x"):
        result = edit(kelmo, os.path.join(out, "bad.docx"), "float-shape 0:0 30 1 1 2 1", "float-set 0 " + bad)
        if result.returncode == 0:
            failures.append(bad + " was taken")
    # A rectangle has no adjust values.
    result = edit(kelmo, os.path.join(out, "rect.docx"), "float-shape 0:0 1 1 1 2 1", "float-set 0 adj=5")
    if result.returncode == 0:
        failures.append("adj on a rectangle was taken")
    for failure in failures:
        print(failure)
    print("adjust edits checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
