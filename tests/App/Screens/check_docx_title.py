"""Reads a saved DOCX's title twice, from docProps/core.xml with lxml and
through python-docx's core properties: both are TITLE (the words after
the path), and the body's text is still there."""
import sys
import zipfile

import docx
from lxml import etree

path, want = sys.argv[1], " ".join(sys.argv[2:])
DC = "{http://purl.org/dc/elements/1.1/}"
with zipfile.ZipFile(path) as package:
    found = etree.fromstring(package.read("docProps/core.xml")).find(DC + "title")
read = {"lxml": found.text if found is not None else None,
        "python-docx": docx.Document(path).core_properties.title}
wrong = {reader: title for reader, title in read.items() if title != want}
if wrong:
    print("%s: the title reads %r, wanted %r" % (path, wrong, want))
    sys.exit(1)
text = "\n".join(paragraph.text for paragraph in docx.Document(path).paragraphs)
if "Section One" not in text:
    print("%s: the body's text is lost" % path)
    sys.exit(1)
