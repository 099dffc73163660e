# kelmo-check
"""kelmo xml exits 1 with FILE:LINE:COLUMN and a reason on each text that is
not well-formed XML (with namespaces), where the reference reader (lxml)
refuses it too, and reads the well-formed neighbours of those cases (exit 0)
that lxml reads."""
import os

import kelmo_check as kc
kc.need_modules("lxml")
from lxml import etree  # noqa: E402

# expected status, expected LINE:COLUMN (for refusals), text
CASES = [
    (1, "1:16", b'<a x="1" y="2" x="3"/>'),
    (1, "1:4", b"<a>&#0;</a>"),
    (1, "1:4", b"<a>&#xD800;</a>"),
    (1, "1:4", b"<a>&#x110000;</a>"),
    (1, "2:3", b"<a>\n x&nbsp;</a>"),
    (1, "1:2", b"<p:a/>"),
    (1, "1:4", b'<a p:x="1"/>'),
    (1, "1:8", b'<a v="x<y"/>'),
    (1, "1:5", b"<a>x]]>y</a>"),
    (1, "1:2", b"<1a/>"),
    (1, "1:5", b"<a>x\x01y</a>"),
    (1, "2:1", b"<a>\n"),
    (0, "", b'<a xmlns:p="u" p:x="1"><p:b>&amp;&#65;&#x1F600;]]</p:b></a>'),
    (0, "", b'<!DOCTYPE a [<!ENTITY e "x">]><a>&e;</a>'),
    (0, "", b'<a v="x>y">x > y</a>'),
]
work = kc.scratch_dir()
paths = []
for i, (_, _, text) in enumerate(CASES):
    paths.append(os.path.join(work, "case%d.xml" % i))
    with open(paths[-1], "wb") as f:
        f.write(text)
faults = kc.Faults()
for (want, place, text), path, result in zip(CASES, paths, kc.batch(kc.kelmo(), [["xml", p] for p in paths])):
    try:
        etree.parse(path, etree.XMLParser(resolve_entities=False, no_network=True))
        lint = 0
    except etree.XMLSyntaxError:
        lint = 1
    err = result.stderr.decode("utf-8", "replace")
    if result.returncode != want:
        faults.bad("%r: status %d, expected %d: %s" % (text, result.returncode, want, err))
    elif want == 0 and lint != 0:
        faults.bad("%r: lxml refuses a case we read" % text)
    elif want == 1 and lint == 0:
        faults.bad("%r: lxml reads a case we refuse" % text)
    elif want == 1 and not any(line.startswith("kelmo xml: %s:%s: not well-formed XML: " % (path, place))
                               for line in kc.lines(err)):
        faults.bad("%r: message %s, expected at %s" % (text, err, place))
faults.finish(len(CASES), "texts")
