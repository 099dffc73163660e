# kelmo-check
"""Mixed content and white space under xml:space="preserve" survive kelmo xml:
each fixture, written back plain and cloned (--clone), is equal to its
source under C14N (lxml) apart from comments and white-space-only text
outside xml:space="preserve", and the plain output of a compact fixture is
byte for byte its source."""
import kelmo_check as kc
kc.need_modules("lxml")
import os, shutil, subprocess, sys, tempfile
from lxml import etree
import xml_parts

kelmo = kc.kelmo()
fixtures = {
    # A query kept in a workbook's custom XML part: text between line-break elements.
    "query.xml": (b'<?xml version="1.0" encoding="utf-8"?><d><s key="queryString">SELECT "Year",'
                  b'<ch cod="0a"></ch>   "Month",<ch cod="0a"></ch>   "Total"<ch cod="0a"></ch>FROM "Sales"</s></d>', True),
    "inline.xml": (b'<p xmlns:w="urn:w">Some <w:b>bold</w:b> and <w:i>italic</w:i> text, '
                   b'<![CDATA[<raw>]]> &amp; an entity<w:br/></p>', True),
    "comment.xml": (b'<a>one<!-- between -->two<b/>three<?pi x?>four</a>', False),
    "workbook.xml": (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
                     b'<workbook xmlns="urn:x" xml:space="preserve">\r\n  <fileVersion appName="x"/>\r\n'
                     b'  <sheets>\r\n    <sheet name="A"/>\r\n  </sheets>\r\n</workbook>\r\n', False),
    "scoped.xml": (b'<r>\n <a xml:space="preserve">\n  <b> <c/> </b>\n  <d xml:space="default"> <e/> </d>\n </a>\n'
                   b' <f> <g/> </f>\n</r>', False),
}
tmp = kc.scratch_dir()
failures = []
for name, (data, compact) in fixtures.items():
    path = os.path.join(tmp, name)
    with open(path, "wb") as f:
        f.write(data)
    source = etree.fromstring(data)
    want = xml_parts.normalized_c14n(source)[0]
    for options in ((), ("--clone",)):
        where = "%s %s" % (name, " ".join(options))
        r = subprocess.run([kelmo, "xml", *options, path], capture_output=True)
        if r.returncode:
            failures.append("%s: kelmo failed: %s" % (where, r.stderr.decode(errors="replace")))
            continue
        try:
            ours = etree.fromstring(r.stdout)
        except etree.XMLSyntaxError as e:
            failures.append("%s: output not readable: %s" % (where, e))
            continue
        if xml_parts.normalized_c14n(ours)[0] != want:
            failures.append("%s: C14N differs:\n  %r\n  %r" % (where, xml_parts.normalized_c14n(ours)[0], want))
        if compact and not options:
            body = data.split(b"?>", 1)[1] if data.startswith(b"<?xml") else data
            if not r.stdout.endswith(body):
                failures.append("%s: compact fixture not written back byte for byte: %r" % (where, r.stdout))

for f in failures:
    print("FAIL", f)
kc.compared(len(fixtures), "fixtures", len(failures))
