# kelmo-check
"""Trees edited through the engine's operations write well-formed UTF-8 that
the reference reader (lxml) reads back with the values we set:
- hand-made inputs with the awkward cases (controls, lone surrogates,
  references XML does not know, quotes inside values, CDATA, line ends),
  written back plain, rebuilt through the editing operations (--edit) and
  cloned (--clone), give exactly the expected values;
- every XML part of the corpus, rebuilt through the editing operations,
  reads as its source does (C14N, without what the tree knowingly drops);
  cloned, and with elements deleted, likewise (every fourth part);
- xmllint accepts every output."""

import kelmo_check as kc
kc.need_modules('lxml')
kc.need_programs('xmllint')
import copy, os, shutil, subprocess, sys, tempfile
from lxml import etree
import xml_parts

kelmo = kc.kelmo()
tmp = tempfile.mkdtemp(prefix="kelmo-xml-edit-")
failures = []

# Hand-made inputs --------------------------------------------------------------
awkward = (b'<?xml version="1.0"?>\n'
           b'<r a=\'say "hi"\' b="x&#9;y&#10;z&#13;" c="&lt;&amp;&gt;" d="line1\r\nline2">'
           b'<t>ctl&#1;x&#x1F;y</t><u>&#99999999;&#xD800;&#x1F600;</u><v><![CDATA[a<b&c]]></v>'
           b'<w>don&apos;t &nbsp;&foo; &#65abc;</w><x xml:space="preserve">  two  </x><y>\r\nlead</y><z></z></r>')
awkward_values = {
    ("r", "a"): 'say "hi"', ("r", "b"): "x\ty\nz\r", ("r", "c"): "<&>", ("r", "d"): "line1 line2",
    "t": "ctl_x0001_x_x001F_y", "u": "\ufffd\ufffd\U0001F600", "v": "a<b&c", "w": "don't  &foo; &#65abc;",
    "x": "  two  ", "y": "\nlead", "z": None,
}
surrogate = b"\xff\xfe" + "<r>a".encode("utf-16-le") + b"\x00\xd8" + "b</r>".encode("utf-16-le")
surrogate_values = {"r": "a\ufffdb"}
for name, data, expected in (("awkward.xml", awkward, awkward_values), ("surrogate.xml", surrogate, surrogate_values)):
    path = os.path.join(tmp, name)
    with open(path, "wb") as f:
        f.write(data)
    for options in ((), ("--edit",), ("--clone",)):
        where = "%s %s" % (name, " ".join(options))
        # Not well-formed on purpose: refused as it is, read with --lenient.
        if subprocess.run([kelmo, "xml", *options, path], capture_output=True).returncode != 1:
            failures.append("%s: read without --lenient" % where)
        r = subprocess.run([kelmo, "xml", "--lenient", *options, path], capture_output=True)
        if r.returncode:
            failures.append("%s: kelmo failed: %s" % (where, r.stderr.decode(errors="replace")))
            continue
        out = os.path.join(tmp, "out-" + name)
        with open(out, "wb") as f:
            f.write(r.stdout)
        if xml_parts.xmllint_failures([out]):
            failures.append("%s: xmllint refuses %r" % (where, r.stdout))
            continue
        root = etree.fromstring(r.stdout)
        for key, value in expected.items():
            if isinstance(key, tuple):
                el = root if key[0] == root.tag else root.find(key[0])
                got = el.get(key[1])
            else:
                el = root if key == root.tag else root.find(key)
                got = el.text
            if got != value:
                failures.append("%s: %r reads %r, expected %r" % (where, key, got, value))

# The corpus --------------------------------------------------------------------
parts, _ = xml_parts.corpus_parts(os.path.dirname(kc.corpus()))
src_dir = os.path.join(tmp, "in")
os.mkdir(src_dir)
files, references = [], {}
for i, (package, name, data) in enumerate(parts):
    reference = xml_parts.reference_tree(data)
    if reference is None or b"<!DOCTYPE" in data:
        continue   # read by the round-trip check; nothing to compare values with
    path = os.path.join(src_dir, "%05d.xml" % i)
    with open(path, "wb") as f:
        f.write(data)
    files.append(path)
    references[path] = ("%s:%s" % (package, name), reference)

DELETE = ["w:r", "c", "a:rPr", "Relationship"]

def without(reference, names):
    tree = copy.deepcopy(reference)
    doomed = [el for el in tree.iter() if el is not tree and isinstance(el.tag, str)
              and ((el.prefix + ":" if el.prefix else "") + etree.QName(el).localname) in names]
    for el in doomed:
        if el.getparent() is not None:
            el.getparent().remove(el)
    return tree

source_c14n = {}
stats = {}
for label, options, subset in (("edit", ["--edit"], files), ("clone", ["--clone"], files[::4]),
                               ("delete", sum([["--delete", n] for n in DELETE], []), files[::4])):
    out_dir = os.path.join(tmp, label)
    os.mkdir(out_dir)
    refused = xml_parts.run_kelmo(kelmo, subset, out_dir, options)
    outputs = []
    compared = 0
    for path in subset:
        where, reference = references[path]
        if path in refused:
            failures.append("%s %s: refused: %s" % (label, where, refused[path]))
            continue
        out = os.path.join(out_dir, os.path.basename(path))
        outputs.append(out)
        with open(out, "rb") as f:
            ours = xml_parts.reference_tree(f.read())
        if ours is None:
            failures.append("%s %s: output not readable" % (label, where))
            continue
        if label == "delete":
            want, mixed = xml_parts.normalized_c14n(without(reference, DELETE))
        else:
            # Rebuilding through the editing operations keeps the text of
            # leaves only; a clone keeps every text run.
            key = (path, label != "edit")
            if key not in source_c14n:
                source_c14n[key] = xml_parts.normalized_c14n(reference, mixed_text=key[1])
            want, mixed = source_c14n[key]
        if label == "delete" and mixed:
            continue   # a deleted child's neighbour text is kept as the tree kept it
        if xml_parts.normalized_c14n(ours, mixed_text=label != "edit")[0] != want:
            failures.append("%s %s: values differ from the source" % (label, where))
            continue
        compared += 1
    for path in xml_parts.xmllint_failures(outputs):
        failures.append("%s: xmllint refuses %s" % (label, path))
    stats[label] = compared

print("parts compared: " + ", ".join("%s=%d" % kv for kv in stats.items()))
for f in failures[:50]:
    print("FAIL", f)
kc.compared(sum(stats.values()), "parts", len(failures))
shutil.rmtree(tmp)
