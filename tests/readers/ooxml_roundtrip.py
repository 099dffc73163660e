# kelmo-check
"""kelmo edit with no operation on every corpus DOCX, XLSX and PPTX, walked
once: zipfile.testzip passes on the output; "[Content_Types].xml" and
"_rels/.rels" come first, then the parts written from trees, then every
other entry once, in source order; each entry keeps its uncompressed
bytes, or (written from a tree) is identical after the declaration, or
C14N-equal in lxml; python-docx paragraph texts, openpyxl sheet names and
values, and the slides' a:t texts (lxml) are the same in source and
output; kelmo dump FILE parts agrees with zipfile and lxml. Broken and
fuzzed packages fail with status 1, nothing written. Every protected file
with a password: none gives status 3 (a workbook protected with the
default password opens, and is saved under it), a wrong one 5 (nothing written),
the right one a file whose package equals kelmo edit of the decrypted
source (decrypt_reencrypt.sh checks the encryption itself)."""

import kelmo_check as kc
kc.need_modules('lxml')
import io, os, posixpath, re, subprocess, sys, tempfile, zipfile
from lxml import etree

kelmo = kc.kelmo()
corpus = kc.corpus()
tmp = tempfile.mkdtemp(prefix="kelmo-ooxml-")
failures = []
counts = {"plain": 0, "identical": 0, "c14n": 0, "copied": 0, "refused": 0, "protected": 0, "dumped": 0, "doctype": 0}

CT_NS = "{http://schemas.openxmlformats.org/package/2006/content-types}"
REL_NS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
A_NS = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
DECL = re.compile(rb"^(\xef\xbb\xbf)?\s*<\?xml[^>]*\?>\s*")

try:
    import docx
except ImportError:
    docx = None
try:
    import openpyxl
except ImportError:
    openpyxl = None


try:
    import msoffcrypto, olefile
except ImportError:
    msoffcrypto = None


def decrypts(path, password):
    try:
        office = msoffcrypto.OfficeFile(open(path, "rb"))
        office.load_key(password=password, verify_password=False)
        plain = io.BytesIO()
        office.decrypt(plain)
        return plain.getvalue()
    except Exception:
        return None


def encryption_parameters(path):
    """Scheme, cipher, key bits, hash, salt size and spin count, as the
    EncryptionInfo stream gives them (Standard: its header and verifier
    sizes; Agile: the key data and password key attributes)."""
    if not msoffcrypto:
        return None
    info = olefile.OleFileIO(path).openstream("EncryptionInfo").read()
    if info[:4] == b"\x04\x00\x04\x00":
        root = etree.fromstring(info[8:])
        ns = "{http://schemas.microsoft.com/office/2006/encryption}"
        keys = ("saltSize", "blockSize", "keyBits", "hashSize", "cipherAlgorithm", "cipherChaining", "hashAlgorithm", "spinCount")
        found = [root.find(ns + "keyData")] + list(root.iter("{http://schemas.microsoft.com/office/2006/keyEncryptor/password}encryptedKey"))
        return ("Agile", [tuple(e.get(k) for k in keys) for e in found if e is not None])
    header_size = int.from_bytes(info[8:12], "little")
    return ("Standard", info[:12 + header_size][:36], int.from_bytes(info[12 + header_size:16 + header_size], "little"))


def fail(path, why):
    failures.append("%s: %s" % (path, why))


def parse(data):
    try:
        if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
            data = data.decode("utf-16").encode("utf-8")
            data = re.sub(rb'encoding="[^"]*"', b'encoding="UTF-8"', data, count=1)
        return etree.fromstring(data, etree.XMLParser(resolve_entities=False, huge_tree=True))
    except Exception:
        return None


def c14n(root):
    try:
        return etree.tostring(root, method="c14n", with_comments=False)
    except etree.C14NError:
        pass
    try:
        # C14N 1.0 refuses relative namespace URIs; C14N 2.0 takes them.
        return etree.canonicalize(etree.tostring(root).decode(), with_comments=False).encode()
    except Exception:
        # Entities a document type declares and the tree still refers to.
        return etree.tostring(root)


def in_archive_order(z):
    """Entries as they stand in the archive (the central directory may list
    them in another order)."""
    return sorted(z.infolist(), key=lambda info: info.header_offset)


WORD_TYPES = {
    "styles": "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml",
    "app": "application/vnd.openxmlformats-officedocument.extended-properties+xml",
    "core": "application/vnd.openxmlformats-package.core-properties+xml",
    "theme": "application/vnd.openxmlformats-officedocument.theme+xml",
}
OFFICE_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def docx_parts(z):
    """The main part, its related WordprocessingML parts and the save order
    of a DOCX package, from zipfile and lxml."""
    names = {n.lower(): n for n in z.namelist()}
    def entry(name):
        return names.get(name.lstrip("/").lower()) if name is not None else None
    def rels_of(source):
        folder, _, file = source.rpartition("/")
        rels = entry((folder + "/" if folder else "") + "_rels/" + file + ".rels")
        root = parse(z.read(rels)) if rels else None
        return [] if root is None else [r for r in root if r.tag == REL_NS + "Relationship" and r.get("TargetMode") != "External"]
    def resolve(source, target):
        if target is None:
            return None
        if target.startswith("/"):
            return entry(target)
        return entry(posixpath.normpath(posixpath.join(posixpath.dirname(source), target)))
    types = parse(z.read("[Content_Types].xml"))
    overrides = [(c.get("PartName"), (c.get("ContentType") or "").lower()) for c in types if c.tag == CT_NS + "Override"]
    def by_type(kind):
        return [entry(n) for n, t in overrides if t == kind.lower() and entry(n)]
    main = None
    for r in rels_of(""):
        if r.get("Type") in (OFFICE_REL + "officeDocument", "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument"):
            main = resolve("", r.get("Target"))
            if main:
                break
    styles = [n for n in by_type(WORD_TYPES["styles"])[:1] if parse(z.read(n)) is not None]
    held = [main] + styles if main else []
    for kind in ("numbering", "footnotes", "endnotes", "settings", "comments"):
        for r in rels_of(main) if main else []:
            target = resolve(main, r.get("Target")) if r.get("Type") == OFFICE_REL + kind else None
            if target and target not in held and parse(z.read(target)) is not None:
                held.append(target)
                break
    order = ["[Content_Types].xml", "_rels/.rels"] + by_type(WORD_TYPES["app"])[-1:] + by_type(WORD_TYPES["core"])[-1:] + styles
    for theme in by_type(WORD_TYPES["theme"]):
        order.append(theme)
        folder, _, file = theme.rpartition("/")
        order.append(entry(folder + "/_rels/" + file + ".rels"))
    order += [main, entry(posixpath.dirname(main) + "/_rels/" + posixpath.basename(main) + ".rels") if main else None] + held[1 + len(styles):]
    seen, result = set(), []
    for name in order + [i.filename for i in in_archive_order(z)]:
        if name and name in names.values() and name not in seen:
            seen.add(name)
            result.append(name)
    return main, held, result


P_NS = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
R_NS = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def pptx_tree(z):
    """The presentation tree lines of "kelmo dump FILE parts", from lxml."""
    entries = {n.lower(): n for n in z.namelist()}

    def read(name):
        real = entries.get(name.lower())
        return parse(z.read(real)) if real else None

    def rels_of(part):
        folder, leaf = posixpath.split(part)
        root = read(posixpath.join(folder, "_rels", leaf + ".rels"))
        if root is None or root.tag != REL_NS + "Relationships":
            return []
        return [r for r in root if r.tag == REL_NS + "Relationship"]

    def resolve(source, rel):
        target = rel.get("Target")
        if not target or rel.get("TargetMode") == "External" or re.match(r"^[A-Za-z][A-Za-z0-9+.-]*:", target):
            return None
        path = target.lstrip("/") if target.startswith("/") else posixpath.join(posixpath.dirname(source), target)
        path = posixpath.normpath(path)
        return None if path.startswith("..") or path == "." else path

    def related(source, kind):
        return [p for p in (resolve(source, r) for r in rels_of(source) if r.get("Type") == REL_TYPE + kind) if p]

    def number(text, top):
        return int(text) if text and text.isdigit() and len(text) <= 10 and int(text) <= top else 0

    package = [r for r in rels_of("") if r.get("Type") == REL_TYPE + "officeDocument"]
    main = resolve("", package[0]) if package else None
    root = read(main) if main else None
    if root is None or root.tag != P_NS + "presentation":
        return []
    rels = {}
    for r in rels_of(main):
        rels.setdefault(r.get("Id"), r)
    seen = {main.lower()}
    lists = {"sldMasterIdLst": ("slideMaster", []), "notesMasterIdLst": ("notesMaster", []), "sldIdLst": ("slide", [])}
    for child in root:
        if not isinstance(child.tag, str) or not child.tag.startswith(P_NS) or child.tag[len(P_NS):] not in lists:
            continue
        kind, parts = lists[child.tag[len(P_NS):]]
        for entry in child:
            if not isinstance(entry.tag, str):
                continue
            rel = rels.get(entry.get(R_NS + "id"))
            if rel is None or rel.get("Type") != REL_TYPE + kind:
                continue
            path = resolve(main, rel)
            if not path or path.lower() in seen:
                continue
            seen.add(path.lower())
            parts.append((path, number(entry.get("id"), 0xFFFFFFFF), entry.get(R_NS + "id")))
    lines = []
    for path, ident, rid in lists["sldMasterIdLst"][1]:
        lines.append("master\t%s\t%d\t%s" % (path, ident, rid))
        layouts, done = [], set()
        master = read(path)
        master_rels = {}
        for r in rels_of(path):
            master_rels.setdefault(r.get("Id"), r)
        if master is not None:
            ns = "{%s}" % etree.QName(master).namespace if etree.QName(master).namespace else ""
            listed = master.find(ns + "sldLayoutIdLst")
            for entry in (listed if listed is not None else []):
                if not isinstance(entry.tag, str):
                    continue
                rel = master_rels.get(entry.get(R_NS + "id"))
                if rel is None or rel.get("Type") != REL_TYPE + "slideLayout":
                    continue
                layout = resolve(path, rel)
                if layout and layout.lower() not in done:
                    done.add(layout.lower())
                    layouts.append((layout, number(entry.get("id"), 0xFFFFFFFF)))
        for layout in related(path, "slideLayout"):
            if layout.lower() not in done:
                done.add(layout.lower())
                layouts.append((layout, 0))
        for layout, ident in layouts:
            tree = read(layout)
            kind = tree.get("type") if tree is not None and tree.get("type") is not None else "-"
            lines.append("layout\t%s\t%d\t%s" % (layout, ident, kind))
    for path, ident, rid in lists["notesMasterIdLst"][1]:
        lines.append("notesMaster\t%s\t%d\t%s" % (path, ident, rid))
    for path, ident, rid in lists["sldIdLst"][1]:
        layout, notes = related(path, "slideLayout"), related(path, "notesSlide")
        lines.append("slide\t%s\t%d\t%s\t%s\t%s" % (path, ident, rid, layout[0] if layout else "-", notes[0] if notes else "-"))
    return lines


def expected_dump(path):
    """What "kelmo dump FILE parts" must print, from zipfile and lxml."""
    z = zipfile.ZipFile(path)
    names = [i.filename for i in in_archive_order(z)]
    types = parse(z.read("[Content_Types].xml"))
    overrides, defaults = {}, {}
    for child in types:
        if child.tag == CT_NS + "Override" and child.get("PartName") is not None:
            overrides.setdefault(child.get("PartName").lstrip("/").lower(), child.get("ContentType"))
        elif child.tag == CT_NS + "Default" and child.get("Extension") is not None:
            defaults.setdefault(child.get("Extension").lower(), child.get("ContentType"))
    lines = []
    for info in in_archive_order(z):
        name = info.filename
        file = name.rsplit("/", 1)[-1]
        ext = file.rsplit(".", 1)[1].lower() if "." in file else ""
        ctype = overrides.get(name.lower(), defaults.get(ext) if ext else None)
        lines.append("part\t%s\t%s\t%d" % (name, ctype if ctype is not None else "-", info.file_size))
    for name in names:
        m = re.fullmatch(r"(.*?)_rels/([^/]*)\.rels", name)
        if not m:
            continue
        source = (m.group(1) + m.group(2)) or "/"
        root = parse(z.read(name))
        if root is None or root.tag != REL_NS + "Relationships":
            lines.append("rel\t%s\t!unreadable" % source)
            continue
        for rel in root:
            if rel.tag != REL_NS + "Relationship":
                continue
            line = "rel\t%s\t%s\t%s\t%s" % tuple([source] + [rel.get(a) if rel.get(a) is not None else "-" for a in ("Id", "Type", "Target")])
            if rel.get("TargetMode") == "External":
                line += "\tExternal"
            lines.append(line)
    if path.lower().endswith((".pptx", ".pptm")):
        lines += pptx_tree(z)
    if path.lower().endswith((".docx", ".docm", ".dotx", ".dotm")):
        main, held, _ = docx_parts(z)
        for name in held:
            lines.append("held\t%s\t%s" % (name, "main" if name == main else "tree"))
    return lines


def texts(path, kind):
    """What an independent reader sees: None when it cannot read the file."""
    try:
        if kind == "docx" and docx:
            return [p.text for p in docx.Document(path).paragraphs]
        if kind == "xlsx" and openpyxl:
            book = openpyxl.load_workbook(path, read_only=True)
            result = [(sheet.title, [tuple(c.value for c in row) for row in sheet.iter_rows()]) if hasattr(sheet, "iter_rows") else (sheet.title,)
                      for sheet in book.worksheets]
            book.close()
            return result
        if kind == "pptx":
            z = zipfile.ZipFile(path)
            slides = sorted(n for n in z.namelist() if re.fullmatch(r"ppt/slides/slide\d+\.xml", n))
            return [[t.text for t in parse(z.read(n)).iter(A_NS + "t")] for n in slides]
    except Exception:
        return None
    return None


def check_round_trip(rel, source, out, kind):
    try:
        zin, zout = zipfile.ZipFile(source), zipfile.ZipFile(out)
        bad = zout.testzip()
    except Exception as e:
        return fail(rel, "zipfile refuses the output: %s" % e)
    if bad is not None:
        return fail(rel, "zipfile.testzip fails on %s" % bad)
    src = [i.filename for i in in_archive_order(zin)]
    dst = [i.filename for i in in_archive_order(zout)]
    if sorted(src) != sorted(dst):
        return fail(rel, "entries differ: %s" % sorted(set(src) ^ set(dst)))
    if dst[0] != "[Content_Types].xml" or ("_rels/.rels" in src and dst[1] != "_rels/.rels"):
        fail(rel, "content types and package relationships are not first: %s" % dst[:2])
    if kind == "pptx":
        # No edit: every entry keeps its bytes.
        for name in src:
            if zin.read(name) != zout.read(name):
                fail(rel, "%s changed without an edit" % name)
    if kind == "docx":
        # No edit: every entry keeps its bytes, in the package's save order.
        expected = docx_parts(zin)[2]
        if dst != expected:
            fail(rel, "entries not in the save order: %s, expected %s" % (dst, expected))
        for name in src:
            if zin.read(name) != zout.read(name):
                fail(rel, "%s changed without an edit" % name)
    # Written trees come first; the entries copied after them keep source order.
    order = [src.index(n) for n in dst]
    k = len(order)
    while k > 0 and (k == len(order) or order[k - 1] < order[k]):
        k -= 1
    if any(not re.search(r"\.(xml|rels)$", n) for n in dst[:k]):
        fail(rel, "entries out of source order: %s" % dst)
    for name in src:
        a, b = zin.read(name), zout.read(name)
        if a == b:
            counts["copied" if name not in dst[:k] else "identical"] += 1
            continue
        ra, rb = parse(a), parse(b)
        if b"<!DOCTYPE" in a[:4096] and rb is not None:
            # The reader drops document type declarations (and the entities
            # they define), so only well-formedness can be asked.
            counts["doctype"] += 1
        elif ra is None or rb is None:
            fail(rel, "%s changed and is not XML on both sides" % name)
        elif DECL.sub(b"", a) == DECL.sub(b"", b):
            counts["identical"] += 1
        elif c14n(ra) == c14n(rb):
            counts["c14n"] += 1
        else:
            fail(rel, "%s is not C14N-equal" % name)
    # The reader drops document type declarations, so an entity one defines
    # cannot mean the same after a save.
    if any(b"<!DOCTYPE" in zin.read(n) for n in src if n.endswith(".xml")):
        return
    before = texts(source, kind)
    if before is not None and texts(out, kind) != before:
        fail(rel, "an independent reader sees other content")


def crashed(p):
    return p.returncode >= 128 or p.returncode < 0 or b"Sanitizer" in p.stderr


# Every kelmo run goes through a few batches (one process each); the checks
# between them read the outputs.
entries = []
for row in kc.rows(corpus):
    kind = row["format"]
    if kind in ("docx", "xlsx", "pptx"):
        entries.append((row, kind, row["path"], os.path.join(corpus, row["path"])))


def out_path(i, kind, what="out"):
    return os.path.join(tmp, "%d-%s.%s" % (i, what, kind))


passwords = {}


def password_args(password):
    if password not in passwords:
        passwords[password] = kc.password_file(tmp, password)
    return ["--password-file", passwords[password]]


jobs, plans = [], []
for i, (row, kind, rel, path) in enumerate(entries):
    out = out_path(i, kind)
    first = len(jobs)
    if row["encrypted"] == "yes":
        if not row["password"]:
            jobs.append(["edit"] + password_args("x") + [path, "-o", out])
        else:
            jobs.append(["edit", path, "-o", out_path(i, kind, "none")])
            jobs.append(["edit"] + password_args(row["password"] + "x") + [path, "-o", out_path(i, kind, "wrong")])
            jobs.append(["edit"] + password_args(row["password"]) + [path, "-o", out])
    else:
        jobs.append(["edit", path, "-o", out])
        jobs.append(["dump", path, "parts"])
    plans.append(first)
results = kc.batch(kelmo, jobs)

second = []
for i, (row, kind, rel, path) in enumerate(entries):
    out, at = out_path(i, kind), plans[i]
    fuzzed = "fuzz" in row["notes"] or "clusterfuzz" in rel
    if row["encrypted"] == "yes":
        if not row["password"]:
            p = results[at]
            if p.returncode not in (1, 4, 5):
                fail(rel, "status %d for a package no password opens" % p.returncode)
            continue
        none, wrong, right = results[at:at + 3]
        # A workbook protected with the default password opens without one.
        default = kind == "xlsx" and row["password"] == "VelvetSweatshop"
        if none.returncode != (0 if default else 3):
            fail(rel, "no password: status %d, not %d" % (none.returncode, 0 if default else 3))
        if default and os.path.exists(out_path(i, kind, "none")):
            if not msoffcrypto or decrypts(out_path(i, kind, "none"), row["password"]) is None:
                fail(rel, "saved without a password, the output does not decrypt with the default one")
        # A workbook that opens with the default password is never asked for
        # one, so no password it is given can be wrong.
        if default:
            if wrong.returncode != 0:
                fail(rel, "a given password: status %d, not 0" % wrong.returncode)
        elif wrong.returncode != 5 or os.path.exists(out_path(i, kind, "wrong")):
            fail(rel, "wrong password: status %d, not 5" % wrong.returncode)
        if right.returncode != 0:
            fail(rel, "right password: status %d (%s)" % (right.returncode, right.stderr.decode(errors="replace").strip()))
            continue
        # The output's package is the round trip of the decrypted source.
        plain, again, inner = (out_path(i, kind, w) for w in ("plain", "again", "inner"))
        pw = password_args(row["password"])
        second.append((i, [["decrypt"] + pw + [path, plain], ["edit"] + pw + [plain, "-o", again],
                           ["decrypt"] + pw + [out, inner]]))
        continue
    p, d = results[at], results[at + 1]
    if crashed(p):
        fail(rel, "crashed (%d)" % p.returncode)
        continue
    if p.returncode != 0:
        # Broken packages must fail with status 1 and write nothing.
        if p.returncode != 1 or os.path.exists(out):
            fail(rel, "status %d on a package that cannot be read" % p.returncode)
        elif not fuzzed:
            print("note: %s refused: %s" % (rel, p.stderr.decode(errors="replace").strip()))
        counts["refused"] += 1
        continue
    check_round_trip(rel, path, out, kind)
    counts["plain"] += 1
    if d.returncode != 0:
        fail(rel, "kelmo dump parts: status %d" % d.returncode)
    elif d.stdout.decode("utf-8", errors="replace").splitlines() != expected_dump(path):
        fail(rel, "kelmo dump parts disagrees with zipfile and lxml")
    else:
        counts["dumped"] += 1

# The decrypted sources are made before they are edited: one batch for each
# step of the chain.
chains = [(i, steps) for i, steps in second]
for step in range(3):
    batch = [steps[step] for _, steps in chains]
    done = kc.batch(kelmo, batch)
    left = []
    for (i, steps), q in zip(chains, done):
        if q.returncode != 0:
            fail(entries[i][2], "kelmo %s: status %d" % (steps[step][0], q.returncode))
        else:
            left.append((i, steps))
    chains = left
for i, steps in chains:
    row, kind, rel, path = entries[i]
    out = out_path(i, kind)
    plain, again, inner = (out_path(i, kind, w) for w in ("plain", "again", "inner"))
    if open(inner, "rb").read() != open(again, "rb").read():
        fail(rel, "the re-encrypted package differs from the round trip of the decrypted source")
    if encryption_parameters(path) != encryption_parameters(out):
        fail(rel, "the encryption parameters changed")
    if msoffcrypto and decrypts(path, row["password"]) is not None and decrypts(out, row["password"]) != open(inner, "rb").read():
        fail(rel, "msoffcrypto-tool does not decrypt the output to its package")
    counts["protected"] += 1

for line in failures:
    print("FAIL " + line)
print(" ".join("%s=%d" % item for item in counts.items()), "failures=%d" % len(failures))
sys.exit(1 if failures or counts["plain"] < 100 or counts["protected"] < 18 else 0)
