# kelmo-check
"""Fields and new address links after a text rewrite, read with zipfile and lxml.

Every plain corpus deck whose slides hold "a:fld" goes through TOOL, which
centres each paragraph holding a field (so it is written again from the
model), makes the field runs bold and links one run of slide 1 to an
address. Each slide keeps its fields (id and type, in order); the fields of
rewritten paragraphs carry the new bold; the link's relationship is
external, names the address exactly and is what the run's "a:hlinkClick"
names.
"""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import posixpath
import re
import subprocess
import sys
import tempfile
import zipfile

from lxml import etree

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
HYPERLINK = R + "/hyperlink"
URL = "https://example.com/?q=1&r=\"2\"<3>"
NS = {"p": P, "a": A, "r": R, "pr": PR}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def slide_parts(z):
    names = [n for n in z.namelist() if re.match(r"ppt/slides/slide\d+\.xml$", n)]
    return sorted(names, key=lambda n: int(re.findall(r"\d+", n)[-1]))


def fields(root):
    return [(f.get("id"), f.get("type")) for f in root.iter("{%s}fld" % A)]


def decks(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8") as manifest:
        for line in manifest:
            cols = line.rstrip("\n").split("\t")
            if len(cols) < 4 or cols[1] != "pptx" or cols[3] != "no":
                continue
            path = os.path.join(corpus, cols[0])
            try:
                with zipfile.ZipFile(path) as z:
                    if any(b"<a:fld " in z.read(n) for n in slide_parts(z)):
                        yield cols[0], path
            except (zipfile.BadZipFile, OSError, KeyError):
                continue


def first_slide_part(z):
    rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels.iter("{%s}Relationship" % PR)}
    pres = etree.fromstring(z.read("ppt/presentation.xml"))
    first = pres.find("p:sldIdLst/p:sldId", NS)
    return posixpath.normpath(posixpath.join("ppt", targets[first.get("{%s}id" % R)]))


def main():
    tool, corpus = kc.test_program('kelmo_pptx_text_edits'), kc.corpus()
    checked = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, path in decks(corpus):
            out = os.path.join(tmp, os.path.basename(path))
            run = subprocess.run([tool, path, out, URL], capture_output=True, text=True)
            if not check(run.returncode == 0, "%s: tool status %d %s" % (name, run.returncode, run.stderr.strip())):
                continue
            rewritten = int(re.search(r"rewritten (\d+)", run.stdout).group(1))
            linked = " linked 1" in run.stdout
            with zipfile.ZipFile(path) as before, zipfile.ZipFile(out) as after:
                bold = 0
                for part in slide_parts(before):
                    old = etree.fromstring(before.read(part))
                    new = etree.fromstring(after.read(part))
                    check(fields(old) == fields(new), "%s %s: fields %s became %s" % (name, part, fields(old), fields(new)))
                    for p in new.iter("{%s}p" % A):
                        ppr = p.find("a:pPr", NS)
                        for f in p.findall("a:fld", NS):
                            rpr = f.find("a:rPr", NS)
                            if ppr is not None and ppr.get("algn") == "ctr" and rpr is not None and rpr.get("b") == "1":
                                bold += 1
                                check(f.find("a:t", NS) is not None, "%s %s: a field without text" % (name, part))
                check(bold >= rewritten, "%s: %d rewritten paragraphs, %d bold fields" % (name, rewritten, bold))
                check(rewritten > 0, "%s: no paragraph holding a field was rewritten" % name)
                if linked:
                    part = first_slide_part(after)
                    rels_name = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
                    rels = etree.fromstring(after.read(rels_name))
                    made = [r for r in rels.iter("{%s}Relationship" % PR)
                            if r.get("Type") == HYPERLINK and r.get("Target") == URL]
                    if check(len(made) == 1, "%s: %d relationships to the address" % (name, len(made))):
                        check(made[0].get("TargetMode") == "External", "%s: the link is not external" % name)
                        slide = etree.fromstring(after.read(part))
                        ids = [c.get("{%s}id" % R) for c in slide.iter("{%s}hlinkClick" % A)]
                        check(made[0].get("Id") in ids, "%s: no hlinkClick names %s" % (name, made[0].get("Id")))
                    old_rels = etree.fromstring(before.read(rels_name))
                    check(len(rels) == len(old_rels) + 1, "%s: relationships %d -> %d" % (name, len(old_rels), len(rels)))
            checked += 1
    if checked == 0:
        print("FAIL: no corpus deck holds a field")
        return 1
    for failure in failures:
        print("FAIL:", failure)
    print("%d decks checked" % checked)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
