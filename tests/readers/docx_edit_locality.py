# kelmo-check
"""A one-word kelmo edit of every corpus DOCX changes only the edited w:p of
the main part.

For every DOCX of the manifest that opens (a protected one with its password,
compared after kelmo decrypt), a word that occurs once in the document's text
and stands inside one w:t of a body paragraph is replaced through
`kelmo edit FILE -o OUT -e 'replace OLD NEW'`. Then:
- every entry but the main part has the source's uncompressed bytes;
- the main part's bytes before and after the edited w:p are the source's (the
  declaration may only gain encoding="UTF-8");
- python-docx reads NEW in place of OLD in that paragraph and every other
  body and table text unchanged;
- with tracking on ('track on' first), the paragraph holds a w:del of OLD and a
  w:ins of NEW, and the rest of the part is the source's as above.
Prints "edited N/M" (M the files that open and hold such a word).

kelmo runs in four `kelmo batch` processes (decrypt, text, edit, decrypt
the saved files), not a few per file: the sanitizer build pays its start-up
four times instead of some three hundred.
"""
import kelmo_check as kc
kc.need_modules("lxml", "docx")
import os
import re
import subprocess
import sys
import zipfile

import docx
from lxml import etree


W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
NEW = "Qxzedit"
WORD = re.compile(r"(?<!\w)[A-Za-z]{4,}(?!\w)")


def main_part_name(z):
    rels = etree.fromstring(z.read("_rels/.rels"))
    for r in rels:
        if r.get("Type", "").endswith("/officeDocument"):
            return r.get("Target").lstrip("/")
    return "word/document.xml"


def p_spans(data):
    """Byte spans of every element whose local name is p, in start-tag order."""
    spans = []
    stack = []
    for m in re.finditer(rb"<(/?)((?:[A-Za-z_][\w.-]*:)?p)(?=[\s/>])([^>]*)>", data):
        closing, _, rest = m.group(1), m.group(2), m.group(3)
        if closing:
            if stack:
                i = stack.pop()
                spans[i] = (spans[i][0], m.end())
        elif rest.endswith(b"/"):
            spans.append((m.start(), m.end()))
        else:
            stack.append(len(spans))
            spans.append((m.start(), None))
    return spans


def all_p(root):
    return [e for e in root.iter() if isinstance(e.tag, str) and etree.QName(e).localname == "p"]


def holds_all(src, out):
    """Every child element of the source's root is in the output's, as C14N."""
    try:
        a = etree.fromstring(src)
        b = etree.fromstring(out)
    except etree.XMLSyntaxError:
        return False
    have = {kc.c14n(c) for c in b}
    return all(kc.c14n(c) in have for c in a)


def body_texts(path):
    d = docx.Document(path)
    out = [p.text for p in d.paragraphs]
    for t in d.tables:
        for row in t.rows:
            for cell in row.cells:
                out.append(cell.text)
    return out


def choose(text, main):
    """(OLD, index of its w:p among all p elements) or None, given the
    result of `kelmo text`."""
    if text.returncode != 0:
        return None
    whole = text.stdout.decode("utf-8", "replace").lower()
    root = etree.fromstring(main)
    ps = all_p(root)
    index_of = {id(p): i for i, p in enumerate(ps)}
    body = root.find("{%s}body" % W)
    if body is None:
        return None
    for p in body.findall("{%s}p" % W):
        # Runs directly in the paragraph, outside complex fields: no field,
        # hyperlink or revision wraps the word.
        depth = 0
        plain = set()
        for r in p.findall("{%s}r" % W):
            for c in r.iter("{%s}fldChar" % W):
                kind = c.get("{%s}fldCharType" % W)
                depth += 1 if kind == "begin" else -1 if kind == "end" else 0
            if depth == 0 and r.find("{%s}fldChar" % W) is None:
                plain.add(r)
        for t in p.iter("{%s}t" % W):
            r = t.getparent()
            if r is None or r not in plain:
                continue
            for m in WORD.finditer(t.text or ""):
                word = m.group(0)
                if len(re.findall(r"(?<!\w)%s(?!\w)" % word.lower(), whole)) != 1:
                    continue
                if whole.count(word.lower()) != 1:
                    continue
                # Once in the part's own text as well (find may see more).
                if main.decode("utf-8", "replace").lower().count(word.lower()) != 1:
                    continue
                return word, index_of[id(p)]
    return None


def declaration_fields(decl):
    return dict((m.group(1), m.group(3)) for m in re.finditer(rb"""(\w+)\s*=\s*(['"])(.*?)\2""", decl))


def same_declaration(src, out):
    """The source's bytes with the declaration the output wrote, when it says
    the same (quotes aside) or only gained encoding="UTF-8"; white space after
    it lies outside the document element, where C14N drops it too."""
    ds = re.match(rb"<\?xml[^>]*\?>\s*", src)
    do = re.match(rb"<\?xml[^>]*\?>\s*", out)
    if ds and do and ds.group(0) != do.group(0):
        fs = declaration_fields(ds.group(0))
        fo = declaration_fields(do.group(0))
        if "encoding" not in fs and fo.get(b"encoding") == b"UTF-8":
            fs[b"encoding"] = b"UTF-8"
        if fs == fo:
            return do.group(0) + src[ds.end():]
    return src


def c14n_without(data, index):
    """The part under C14N with the paragraph at the index emptied."""
    root = etree.fromstring(data)
    p = all_p(root)[index]
    for c in list(p):
        p.remove(c)
    p.text = None
    p.attrib.clear()
    return kc.c14n(root)


def check_main(src, out, index, where, failures):
    src = same_declaration(src, out)
    # White space after the document element is outside it as well.
    src = src.rstrip()
    out = out.rstrip()
    spans = p_spans(src)
    if index >= len(spans) or spans[index][1] is None:
        failures.append("%s: the edited paragraph is not found in the source bytes" % where)
        return
    start, end = spans[index]
    prefix = 0
    limit = min(len(src), len(out))
    while prefix < limit and src[prefix] == out[prefix]:
        prefix += 1
    suffix = 0
    while suffix < limit - prefix and src[-1 - suffix] == out[-1 - suffix]:
        suffix += 1
    if (prefix < start or len(src) - suffix > end) and c14n_without(src, index) != c14n_without(out, index):
        failures.append("%s: bytes outside the edited paragraph changed (diff %d..%d, paragraph %d..%d)"
                        % (where, prefix, len(src) - suffix, start, end))


def main():
    kelmo, corpus, work = kc.kelmo(), kc.corpus(), kc.scratch_dir()
    failures = []
    eligible = 0
    edited = 0

    # Every DOCX that opens, with its password file and its plain package.
    files = []
    for row in kc.rows(corpus):
        if not row["path"].endswith(".docx"):
            continue
        if row["encrypted"] == "yes" and not row["password"]:
            continue
        path = kc.file_path(corpus, row)
        name = re.sub(r"[^\w.-]", "_", row["path"])
        secret = []
        plain = path
        if row["encrypted"] == "yes":
            secret = ["--password-file", kc.password_file(work, row["password"])]
            plain = os.path.join(work, name + ".plain")
        files.append((row, path, name, secret, plain))
    encrypted = [f for f in files if f[3]]
    decrypted = kc.batch(kelmo, [["decrypt"] + secret + [path, plain] for _, path, _, secret, plain in encrypted])
    refused = {f[1] for f, r in zip(encrypted, decrypted) if r.returncode != 0}
    files = [f for f in files if f[1] not in refused]
    texts = kc.batch(kelmo, [["text"] + secret + [path] for _, path, _, secret, _ in files])

    # One word each, edited plain (unless the file tracks already) and tracked.
    cases = []
    for (row, path, name, secret, plain), text in zip(files, texts):
        try:
            z = zipfile.ZipFile(plain)
            main_name = main_part_name(z)
            main = z.read(main_name)
            before = body_texts(plain)
            chosen = choose(text, main)
        except Exception:
            continue
        if not chosen:
            continue
        eligible += 1
        settings = z.read("word/settings.xml") if "word/settings.xml" in z.namelist() else b""
        tracks = b"trackRevisions" in settings
        for tracked in ((True,) if tracks else (False, True)):
            out = os.path.join(work, name + (".tracked" if tracked else "") + ".docx")
            cases.append((row, path, secret, z, main_name, main, before, chosen, tracks, tracked, out))
    edits = kc.batch(kelmo, [["edit"] + secret + [path, "-o", out]
                             + (["-e", "track on"] if tracked and not tracks else [])
                             + ["-e", 'replace "%s" "%s"' % (chosen[0], NEW)]
                             for row, path, secret, z, main_name, main, before, chosen, tracks, tracked, out in cases])
    saved_encrypted = [(c[10], c[2]) for c, r in zip(cases, edits) if r.returncode == 0 and c[2]]
    redecrypted = kc.batch(kelmo, [["decrypt"] + secret + [out, out + ".plain"] for out, secret in saved_encrypted])
    opened = {out: r.returncode == 0 for (out, _), r in zip(saved_encrypted, redecrypted)}

    failed_files, broken = set(), set()
    for case, r in zip(cases, edits):
        row, path, secret, z, main_name, main, before, (old, index), tracks, tracked, out = case
        if row["path"] in broken:
            continue  # a plain edit that failed or does not decrypt skips its tracked one
        failed = len(failures)
        where = row["path"] + (" (tracked)" if tracked else "")
        if r.returncode != 0:
            failed_files.add(row["path"])
            failures.append("%s: kelmo edit failed: %s" % (where, r.stderr.decode(errors="replace").strip()))
            broken.add(row["path"])
            continue
        saved = out
        if secret:
            saved = out + ".plain"
            if not opened[out]:
                failed_files.add(row["path"])
                failures.append("%s: the saved file does not decrypt" % where)
                broken.add(row["path"])
                continue
        zo = zipfile.ZipFile(saved)
        names = set(zo.namelist())
        for entry in z.namelist():
            if entry == main_name or (tracked and entry == "word/settings.xml"):
                continue
            if tracked and "word/settings.xml" not in z.namelist() and entry in (
                    "[Content_Types].xml", kc.rels_name(main_name)):
                # The settings part made for the switch joins these two.
                if not holds_all(z.read(entry), zo.read(entry) if entry in names else b""):
                    failures.append("%s: %s lost entries" % (where, entry))
                continue
            if entry not in names:
                failures.append("%s: %s is missing" % (where, entry))
            elif zo.read(entry) != z.read(entry):
                failures.append("%s: %s changed" % (where, entry))
        out_main = zo.read(main_name)
        check_main(main, out_main, index, where, failures)
        p = all_p(etree.fromstring(out_main))[index]
        if not tracked:
            after = body_texts(saved)
            want = [t.replace(old, NEW) for t in before]
            if after != want:
                failures.append("%s: python-docx reads %r, expected %r" % (where, after[:8], want[:8]))
        else:
            dels = "".join(t.text or "" for d in p.iter("{%s}del" % W) for t in d.iter("{%s}delText" % W))
            ins = "".join(t.text or "" for i in p.iter("{%s}ins" % W) for t in i.iter("{%s}t" % W))
            if old not in dels or NEW not in ins:
                failures.append("%s: no w:del of %r and w:ins of %r (del %r, ins %r)" % (where, old, NEW, dels, ins))
        if len(failures) != failed:
            failed_files.add(row["path"])
    edited = eligible - len(failed_files)
    for f in failures:
        print("FAIL:", f)
    print("edited %d/%d" % (edited, eligible))
    if eligible == 0:
        print("FAIL: no corpus DOCX held a word to replace")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
