#!/usr/bin/python3
# Rewrites corpus DOCX packages with Python's xml.etree, for the namespace
# tests: "-ns0" has every XML part serialised by ElementTree (its own "ns0",
# "ns1"... prefixes), "-default" the same with WordprocessingML elements
# unprefixed under a default namespace (their attributes keep the prefix,
# as unprefixed attributes are in no namespace).
# Usage: make_namespace_variants.py CORPUS_DIR OUT_DIR
import re, sys, zipfile, xml.etree.ElementTree as ET

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
SOURCES = ["poi/document/SampleDoc.docx", "poi/document/footnotes.docx"]


def rewrite(data, default):
    text = ET.tostring(ET.fromstring(data), encoding="UTF-8", xml_declaration=True).decode("utf-8")
    found = re.search(r'xmlns:(ns\d+)="%s"' % re.escape(W), text)
    if default and found:
        prefix = found.group(1)
        text = re.sub(r"<(/?)%s:" % prefix, r"<\1", text)
        text = text.replace(found.group(0), 'xmlns="%s" %s' % (W, found.group(0)), 1)
    return text.encode("utf-8")


for source in SOURCES:
    name = source.rsplit("/", 1)[1][:-5]
    for variant, default in (("ns0", False), ("default", True)):
        with zipfile.ZipFile(sys.argv[1] + "/" + source) as zin, \
                zipfile.ZipFile("%s/%s-%s.docx" % (sys.argv[2], name, variant), "w", zipfile.ZIP_DEFLATED) as zout:
            for info in zin.infolist():
                data = zin.read(info.filename)
                if info.filename.endswith((".xml", ".rels")):
                    data = rewrite(data, default)
                zout.writestr(info.filename, data)
