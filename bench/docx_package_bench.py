"""Whole-process benchmark of the DOCX round trip through the DOCX
reader/writer, run by hand:

    /usr/bin/python3 bench/docx_package_bench.py build/bench/tools/kelmo/kelmo CORPUS_DIR

Builds, from corpus content, a picture-heavy DOCX of about 20 MB (the
corpus's pictures repeated under new names) and a text-heavy one of about
5 MB (the corpus's body paragraphs repeated), then times `kelmo edit FILE
-o OUT` against python-docx's `Document(p).save(q)` and, when it is
installed, LibreOffice's `--headless --convert-to docx`, each in a process
of its own. For a protected file (the corpus's Agile SHA-512 one) it times
kelmo's open plus re-encrypting save against msoffcrypto-tool's decrypt
(the Debian msoffcrypto-tool cannot encrypt; its decrypt runs the same key
derivation once where kelmo runs it at open and again at save)."""

import glob, os, re, shutil, subprocess, sys, tempfile, time, zipfile

kelmo, corpus = sys.argv[1], sys.argv[2]
tmp = tempfile.mkdtemp(prefix="kelmo-docx-bench-")
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

plain = [p for p in glob.glob(os.path.join(corpus, "**", "*.docx"), recursive=True)
         if "password" not in p and "protected" not in p and "enc-" not in p]
pictures, paragraphs = [], []
for path in sorted(plain):
    try:
        with zipfile.ZipFile(path) as z:
            for name in z.namelist():
                if name.startswith("word/media/") and name.lower().endswith((".png", ".jpeg", ".jpg")):
                    pictures.append((name.rsplit(".", 1)[1].lower(), z.read(name)))
            body = z.read("word/document.xml").decode("utf-8", "replace")
            paragraphs += [p for p in re.findall(r"<w:p[ >].*?</w:p>", body, re.S) if "<w:drawing" not in p
                           and "<w:pict" not in p and "r:id" not in p and "w:rsid" not in p][:200]
    except Exception:
        continue

TYPES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>'
         '<Default Extension="jpeg" ContentType="image/jpeg"/><Default Extension="jpg" ContentType="image/jpeg"/>'
         '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
         '</Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
        '</Relationships>')


def build(path, megabytes, with_pictures):
    size, n, body, rels = 0, 0, [], []
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", TYPES)
        z.writestr("_rels/.rels", RELS)
        if with_pictures:
            while size < megabytes * 1000000:
                ext, data = pictures[n % len(pictures)]
                name = "media/image%d.%s" % (n + 1, ext)
                z.writestr("word/" + name, data)
                rels.append('<Relationship Id="rIdP%d" Type="%s/image" Target="%s"/>' % (n + 1, R, name))
                body.append("<w:p><w:r><w:t>Picture %d</w:t></w:r></w:p>" % (n + 1))
                size += len(data)
                n += 1
        else:
            while size < megabytes * 1000000:
                p = paragraphs[n % len(paragraphs)]
                body.append(p)
                size += len(p)
                n += 1
        z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<w:document xmlns:w="%s" xmlns:r="%s"><w:body>%s</w:body></w:document>' % (W, R, "".join(body)))
        z.writestr("word/_rels/document.xml.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s'
                   '</Relationships>' % "".join(rels))


def timed(command, env=None):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
        if result.returncode != 0:
            return None
        best = elapsed if best is None else min(best, elapsed)
    return best


def report(label, ours, peers):
    line = "%-24s kelmo %.3f s" % (label, ours)
    for name, seconds in peers:
        line += "   %s %s" % (name, "n/a" if seconds is None else "%.3f s (%.1fx)" % (seconds, seconds / ours))
    print(line)


soffice = shutil.which("soffice") or shutil.which("libreoffice")
for label, megabytes, with_pictures in (("pictures 20 MB", 20, True), ("text 5 MB", 5, False)):
    source = os.path.join(tmp, label.split()[0] + ".docx")
    build(source, megabytes, with_pictures)
    out = os.path.join(tmp, "out.docx")
    ours = timed([kelmo, "edit", source, "-o", out])
    peers = [("python-docx", timed(["/usr/bin/python3", "-c",
                                    "import docx, sys; docx.Document(sys.argv[1]).save(sys.argv[2])", source, out]))]
    if soffice:
        peers.append(("LibreOffice", timed([soffice, "--headless", "--convert-to", "docx", "--outdir",
                                            os.path.join(tmp, "lo"), source])))
    with zipfile.ZipFile(source) as z:
        unpacked = sum(i.file_size for i in z.infolist())
    report("%s (%.1f MB)" % (label, unpacked / 1e6), ours, peers)

protected = os.path.join(corpus, "generated/gen-enc-agile-officecrypto.docx")
if os.path.exists(protected):
    env = dict(os.environ, KELMO_PASSWORD="secret")
    ours = timed([kelmo, "edit", protected, "-o", os.path.join(tmp, "enc.docx")], env)
    peer = timed(["/usr/bin/python3", "-c", "import msoffcrypto, io, sys\n"
                  "f = msoffcrypto.OfficeFile(open(sys.argv[1], 'rb')); f.load_key(password='secret')\n"
                  "f.decrypt(io.BytesIO())", protected])
    report("Agile open+save", ours, [("msoffcrypto decrypt", peer)])
shutil.rmtree(tmp)
