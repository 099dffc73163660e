# Shared by the xml_*.sh checks: the XML parts of the corpus packages, the
# reference reader's view of a part, and running kelmo xml over many files.
import copy
import os
import re
import subprocess
import zipfile

from lxml import etree

import kelmo_check as kc

XML_TYPE = re.compile(r"(\+|/)xml$")


def corpus_parts(shared):
    """(package, part, bytes) for every XML part of every DOCX, XLSX and PPTX
    in the manifest that Python's zipfile can open; and the packages and
    parts it could not read."""
    corpus = os.path.join(shared, "corpus")
    unreadable = []
    parts = []
    for row in kc.rows(corpus):
        if row["format"] not in ("docx", "xlsx", "pptx"):
            continue
        path = os.path.join(corpus, row["path"])
        try:
            package = zipfile.ZipFile(path)
            names = package.namelist()
        except Exception:
            unreadable.append(row["path"])
            continue
        xml_names = set(n for n in names if n.endswith((".xml", ".rels", ".vml")))
        try:
            types = etree.fromstring(package.read("[Content_Types].xml"))
            ns = "{http://schemas.openxmlformats.org/package/2006/content-types}"
            extensions = set(d.get("Extension", "").lower() for d in types.iter(ns + "Default") if XML_TYPE.search(d.get("ContentType", "")))
            for o in types.iter(ns + "Override"):
                if XML_TYPE.search(o.get("ContentType", "")):
                    xml_names.add(o.get("PartName", "").lstrip("/"))
            for n in names:
                if n.rsplit(".", 1)[-1].lower() in extensions:
                    xml_names.add(n)
        except Exception:
            pass
        for name in sorted(xml_names):
            if name not in names:
                continue
            try:
                data = package.read(name)
            except Exception:
                unreadable.append(row["path"] + ":" + name)
                continue
            parts.append((row["path"], name, data))
    return parts, unreadable


SAFE_PARSER = etree.XMLParser(resolve_entities=False, no_network=True, load_dtd=False, huge_tree=True, remove_blank_text=False)


def reference_tree(data):
    """The reference reader's tree of a part, or None when it refuses it."""
    try:
        return etree.fromstring(data, SAFE_PARSER)
    except etree.XMLSyntaxError:
        return None


XML_SPACE = "{http://www.w3.org/XML/1998/namespace}space"


def normalized_c14n(root, mixed_text=True):
    """C14N of a tree without what the engine's tree knowingly drops:
    comments and processing instructions inside the root, and text that is
    only white space, except between the children of an element where
    xml:space="preserve" holds. Without mixed_text, also the text between the
    children of an element that has children (a tree rebuilt through the
    editing operations keeps element content only there). Also says whether
    the tree has text other than white space among children."""
    root = copy.deepcopy(root)
    etree.strip_elements(root, etree.Comment, etree.ProcessingInstruction, with_tail=False)
    mixed = False
    # Where no element with children says xml:space, white space between
    # children is dropped everywhere; the scopes are followed only where one
    # does (most parts have none, and the corpus holds millions of elements).
    scoped = bool(root.xpath("descendant-or-self::*[@xml:space][*]"))
    preserve = {root: root.get(XML_SPACE) == "preserve"}
    for el in root.iter():
        if scoped:
            keep = preserve[el]
            for c in el:
                space = c.get(XML_SPACE)
                preserve[c] = keep if space not in ("preserve", "default") else space == "preserve"
        text = el.text
        if len(el):
            keep = scoped and preserve[el]
            if (text and text.strip()) or any(c.tail and c.tail.strip() for c in el):
                mixed = True
            if not mixed_text:
                if text is not None:
                    el.text = None
                for c in el:
                    if c.tail is not None:
                        c.tail = None
            elif not keep:
                if text is not None and not text.strip():
                    el.text = None
                for c in el:
                    tail = c.tail
                    if tail is not None and not tail.strip():
                        c.tail = None
        elif text is not None and not text.strip():
            el.text = None
    root.tail = None
    try:
        # libxml2's exclusive C14N 1.0 writes what C14N 2.0 writes here
        # (namespaces declared where used, prefixes kept), twenty times faster.
        return etree.tostring(root, method="c14n", exclusive=True), mixed
    except etree.C14NError:
        # It refuses relative namespace URIs, which some parts use.
        return etree.tostring(root, method="c14n2"), mixed


def run_kelmo(kelmo, files, out_dir, options=()):
    """Runs kelmo xml over the files in batches; the set of files it
    refused, with its messages."""
    refused = {}
    for start in range(0, len(files), 500):
        batch = files[start:start + 500]
        r = subprocess.run([kelmo, "xml", *options, "--out-dir", out_dir, *batch], capture_output=True, text=True)
        if r.returncode not in (0, 1):
            raise SystemExit("kelmo xml crashed or misused (status %d): %s" % (r.returncode, r.stderr[-2000:]))
        for line in r.stderr.splitlines():
            m = re.match(r"kelmo xml: (.*?):\d+:\d+: (.*)", line)
            if m:
                refused[m.group(1)] = m.group(2)
            elif line.strip():
                raise SystemExit("unexpected kelmo output: " + line)
    return refused


def xmllint_failures(paths):
    """The files xmllint --noout does not accept."""
    bad = set()
    for start in range(0, len(paths), 500):
        batch = paths[start:start + 500]
        r = subprocess.run(["xmllint", "--noout", "--nonet", *batch], capture_output=True, text=True)
        if r.returncode:
            for p in batch:
                if p in r.stderr:
                    bad.add(p)
            if not bad:
                bad.add("xmllint: " + r.stderr[:500])
    return bad
