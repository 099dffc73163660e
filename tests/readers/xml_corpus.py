# kelmo-check
"""Every XML part of every corpus DOCX, XLSX and PPTX goes through kelmo xml
(read into the engine's tree, written back unedited in mode -1):
- every part the reference reader (lxml) reads, we read;
- a compact part (no comments, no white space between or inside tags, as
  office programs write them) comes back byte for byte after the
  declaration, which only gains encoding="UTF-8";
- any other part is equal to its source under C14N, apart from what the
  tree knowingly drops (comments, processing instructions inside the root,
  white-space-only text, text between the children of an element);
- xmllint accepts every output."""

import kelmo_check as kc
kc.need_modules('lxml')
kc.need_programs('xmllint')
import os, re, sys, tempfile
from lxml import etree
import xml_parts

kelmo = kc.kelmo()
parts, unreadable = xml_parts.corpus_parts(os.path.dirname(kc.corpus()))
tmp = tempfile.mkdtemp(prefix="kelmo-xml-")
src_dir, out_dir = os.path.join(tmp, "in"), os.path.join(tmp, "out")
os.mkdir(src_dir); os.mkdir(out_dir)
files = []
for i, (_, _, data) in enumerate(parts):
    path = os.path.join(src_dir, "%05d.xml" % i)
    with open(path, "wb") as f:
        f.write(data)
    files.append(path)
refused = xml_parts.run_kelmo(kelmo, files, out_dir)

DECL = re.compile(rb"<\?xml\s[^>]*?\?>")
ATTR = re.compile(rb"""([^\s=]+)\s*=\s*("[^"]*"|'[^']*')""")
TAG = rb"""(?:<[^\s<>/?!][^\s<>/]*(?: [^\s=<>/]+=(?:"[^"<]*"|'[^'<]*'))*/?>|</[^\s<>]+>|<!\[CDATA\[.*?\]\]>)"""
TOKEN = re.compile(rb"<\?[^\s?>]+(?: [^\s=<>]+=(?:\"[^\"]*\"|'[^']*'))*\?>|" + TAG + rb"|[^<]+", re.S)

def canonical(body):
    """Whether every piece of markup is in the form the writer gives it."""
    position = 0
    while position < len(body):
        m = TOKEN.match(body, position)
        if not m or m.end() == position:
            return False
        position = m.end()
    return True

def split_declaration(data):
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    m = DECL.match(data)
    if not m:
        return None, data
    return m.group(0), data[m.end():]

def expected_declaration(decl):
    attrs = [(k, v) for k, v in ATTR.findall(decl[5:-2])]
    names = [k for k, _ in attrs]
    if b"encoding" in names:
        attrs[names.index(b"encoding")] = (b"encoding", b'"UTF-8"')
    else:
        at = names.index(b"version") + 1 if b"version" in names else len(attrs)
        attrs.insert(at, (b"encoding", b'"UTF-8"'))
    return b"<?xml" + b"".join(b" " + k + b"=" + v for k, v in attrs) + b"?>"

failures, stats = [], dict(parts=len(parts), byte_identical=0, c14n_equal=0, mixed_content=0, doctype=0, refused_by_both=0, lenient_only=0)
outputs = []
for i, (package, name, data) in enumerate(parts):
    where = "%s:%s" % (package, name)
    ours_path = os.path.join(out_dir, "%05d.xml" % i)
    reference = xml_parts.reference_tree(data)
    if files[i] in refused:
        if reference is not None:
            failures.append("%s: refused (%s) although the reference reader reads it" % (where, refused[files[i]]))
        else:
            stats["refused_by_both"] += 1
        continue
    outputs.append(ours_path)
    with open(ours_path, "rb") as f:
        ours = f.read()
    if reference is None:
        stats["lenient_only"] += 1   # written back; xmllint below must accept it
        continue
    if b"<!DOCTYPE" in data:
        stats["doctype"] += 1        # not expanded and dropped; xmllint below
        continue
    decl, body = split_declaration(data)
    stripped = body.lstrip(b" \t\r\n")
    # The white space between the declaration and the root is kept as it
    # stood (up to 16 characters), so that a part written again is its bytes.
    lead = body[:len(body) - len(stripped)]
    lead = lead if decl is not None and len(lead) <= 16 else b""
    body = stripped
    our_decl, our_body = split_declaration(ours)
    if decl is not None and our_decl != expected_declaration(decl):
        failures.append("%s: declaration %r written as %r" % (where, decl, our_decl))
        continue
    compact = b"<!--" not in body and not re.search(rb">\s+<", body) and canonical(body.rstrip(b" \t\r\n"))
    if compact:
        if our_body != lead + body.rstrip(b" \t\r\n"):
            body = lead + body
            k = next((j for j in range(min(len(body), len(our_body))) if body[j] != our_body[j]), min(len(body), len(our_body)))
            failures.append("%s: compact part not byte-identical at %d: %r / %r" % (where, k, body[k-40:k+40], our_body[k-40:k+40]))
        else:
            stats["byte_identical"] += 1
        continue
    # Only a part that is not compact is compared under C14N.
    source_c14n, mixed = xml_parts.normalized_c14n(reference)
    ours_tree = xml_parts.reference_tree(ours)
    if ours_tree is None:
        failures.append("%s: output not readable" % where)
        continue
    if xml_parts.normalized_c14n(ours_tree)[0] != source_c14n:
        failures.append("%s: C14N differs" % where)
        continue
    stats["c14n_equal"] += 1
    stats["mixed_content"] += mixed

for path in xml_parts.xmllint_failures(outputs):
    failures.append("xmllint refuses the output %s" % path)

print("packages or members zipfile cannot read (skipped): %d" % len(unreadable))
print(", ".join("%s=%d" % kv for kv in stats.items()))
for f in failures[:50]:
    print("FAIL", f)
kc.compared(len(parts), "parts", len(failures))
import shutil; shutil.rmtree(tmp)
