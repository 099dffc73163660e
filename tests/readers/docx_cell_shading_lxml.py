# kelmo-check
"""The new-package writer keeps cell shading: `kelmo convert X.docx OUT.docx
--fresh` of every corpus DOCX whose cells carry a w:shd fill gives, per
w:tc in document order, the fills lxml reads in X; `kelmo edit --new docx`
with a table and a `shade` writes that cell's w:shd as clear over an
automatic colour with the fill, and no other cell's."""

import kelmo_check as kc
import os
import re
import zipfile

kc.need_modules("lxml")
from lxml import etree  # noqa: E402

kelmo, corpus, work = kc.kelmo(), kc.corpus(), kc.scratch_dir()
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
HEX = re.compile(r"^[0-9A-Fa-f]{6}$")


def w(local):
    return "{%s}%s" % (W, local)


def cell_fills(path):
    """(fill or None) of each w:tc of the main part, in document order; the
    shading element itself for the first shaded one."""
    with zipfile.ZipFile(path) as z:
        names = [n for n in z.namelist() if n == "word/document.xml"]
        if not names:
            return [], None
        root = etree.fromstring(z.read(names[0]))
    fills, first = [], None
    for tc in root.iter(w("tc")):
        shd = tc.find("%s/%s" % (w("tcPr"), w("shd")))
        value = shd.get(w("fill")) if shd is not None else None
        shaded = bool(value and HEX.match(value))
        fills.append(value.upper() if shaded else None)
        if shaded and first is None:
            first = shd
    return fills, first


faults = kc.Faults()
compared = 0
for name, path in kc.files(corpus, "docx"):
    try:
        source, _ = cell_fills(path)
    except (zipfile.BadZipFile, etree.XMLSyntaxError, KeyError):
        continue
    if not any(source):
        continue
    out = os.path.join(work, "fresh%d.docx" % compared)
    res = kc.run_kelmo("convert", path, out, "--fresh", timeout=600)
    if not faults.check(res.returncode == 0, "%s: convert --fresh failed: %s" % (name, res.stderr[-200:])):
        continue
    got, _ = cell_fills(out)
    shaded = sum(1 for f in source if f)
    compared += shaded
    faults.check(got == source, "%s: the fresh package's fills %r, not %r" % (name, got[:12], source[:12]))
    print("%s: %d shaded cells" % (name, shaded))

out = os.path.join(work, "new.docx")
res = kc.run_kelmo("edit", "--new", "docx", "-o", out, "-e", "table 0:0 2 2", "-e", "shade 0 0 1 FF0000")
if faults.check(res.returncode == 0, "edit --new docx failed: %s" % res.stderr[-200:]):
    got, shd = cell_fills(out)
    compared += 1
    faults.check(got == [None, "FF0000", None, None], "the new table's fills are %r" % got)
    faults.check(shd is not None and shd.get(w("val")) == "clear" and shd.get(w("color")) == "auto",
                 "the new cell's shading is %r" % (shd is not None and dict(shd.attrib)))
faults.finish(compared, "shaded cells")
