"""Plain text between kelmo and LibreOffice, run by plaintext_libreoffice.sh.

1. LibreOffice exports corpus DOC and DOCX files as text three ways
   (UTF8,LF: UTF-8 after its mark; UNICODE,CRLF: UTF-16LE after FF FE;
   MS_1252,CR); `kelmo text --json` of each gives Python's decoding split
   at CR LF, LF CR, CR and LF, the last empty piece dropped after a final
   line end, and the encoding it was written in. The CI run takes every
   8th file; KELMO_PLAINTEXT_ALL=1 takes all. The UTF-8 exports are then
   measured in every style of the font list against fontconfig and
   HarfBuzz (tests/readers/plaintext_styles_harfbuzz.py over them).
2. What kelmo writes of a few texts (convert: 8-bit or UTF-16LE; edit: the
   UTF-8 read) reads in LibreOffice, with the matching import filter, as
   the same lines.
3. LibreOffice's text of `kelmo convert TEXT OUT.docx` is the text's
   paragraphs, for the corpus's text, the texts above and Debian's licence
   and copyright texts (every 32nd in CI).

Usage: plaintext_libreoffice.py KELMO CORPUS_DIR WORK_DIR
"""

import glob
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

LINE_END = re.compile(r"\r\n|\n\r|\r|\n")
EIGHT_BIT = [chr(b) for b in range(256)]
for b in range(0x80, 0xA0):
    try:
        EIGHT_BIT[b] = bytes([b]).decode("cp1252")
    except UnicodeDecodeError:
        pass


def split(text):
    pieces = LINE_END.split(text)
    if len(pieces) > 1 and pieces[-1] == "":
        pieces.pop()
    return pieces if text else []


def decoded(data, how):
    if how == "utf-8-bom":
        return data.decode("utf-8-sig")
    if how == "utf-16le":
        return data[2:].decode("utf-16-le", "surrogatepass")
    return "".join(EIGHT_BIT[b] for b in data)


def main():
    kelmo, corpus, work = sys.argv[1:4]
    every = 1 if os.environ.get("KELMO_PLAINTEXT_ALL") else 8
    faults = kc.Faults(limit=40)
    checks = 0

    # 1. LibreOffice's text exports read by kelmo.
    sources = [corpus_manifest.file_path(corpus, r) for r in corpus_manifest.rows(corpus)
               if r["format"] in ("doc", "docx") and r["encrypted"] == "no"]
    names = {}
    for path in sources:
        names.setdefault(os.path.splitext(os.path.basename(path))[0], path)
    sources = sorted(names.values())[::every]
    exports = [("UTF8,LF", "utf-8-bom"), ("UNICODE,CRLF", "utf-16le"), ("MS_1252,CR", "8-bit")]
    read = {}
    for options, encoding in exports:
        outdir = os.path.join(work, encoding)
        try:
            outputs = libreoffice.convert(sources, "txt", outdir, filter_options="Text (encoded):" + options,
                                          missing_ok=True, timeout=900)
        except libreoffice.PeerFailure as failure:
            kc.fail("LibreOffice's %s export: %s" % (options, failure))
        files = sorted(outputs.values())
        results = kc.batch(kelmo, [["text", "--json", f] for f in files])
        good = 0
        for f, result in zip(files, results):
            data = open(f, "rb").read()
            checks += 1
            if not faults.check(result.returncode == 0, "%s (%s): kelmo text failed" % (os.path.basename(f),
                                                                                        options)):
                continue
            got = json.loads(result.stdout)
            expected = split(decoded(data, encoding))
            wanted_encoding = encoding if data or encoding != "8-bit" else "8-bit"
            ok = got["paragraphs"] == expected and (got["encoding"] == wanted_encoding
                                                    or (encoding == "8-bit" and data.isascii()))
            good += ok
            faults.check(ok, "%s (%s): %s paragraphs, encoding %s" % (
                os.path.basename(f), options, len(got["paragraphs"]), got["encoding"]))
        read[options] = (good, len(files))
    for options, (good, total) in read.items():
        print("LibreOffice %s exports read as Python decodes them: %d of %d" % (options, good, total))

    # 1b. The same UTF-8 exports measured in every style of the font list
    # against fontconfig and HarfBuzz (tests/readers/plaintext_styles_harfbuzz.py
    # over these texts, under the project's font configuration).
    readers = os.path.join(HERE, "..", "readers")
    env = dict(os.environ, KELMO_PLAINTEXT_STYLE_TEXTS=os.path.join(work, "utf-8-bom"),
               FONTCONFIG_FILE=os.path.join(HERE, "..", "..", "resources", "fonts", "fonts.conf"))
    styles = subprocess.run([os.path.join(readers, "run_check.sh"), "plaintext_styles_harfbuzz.py"], env=env,
                            capture_output=True, text=True, timeout=900)
    summary = [line for line in styles.stdout.splitlines() if not line.startswith("FAIL")]
    print("LibreOffice's exports in the font list's styles: " + " / ".join(summary[-2:]))
    checks += 1
    faults.check(styles.returncode in (0, 77), "the styles check over LibreOffice's exports: %s"
                 % (styles.stdout + styles.stderr)[-1500:])

    # 2. What kelmo writes, read by LibreOffice.
    texts = {
        "latin": "caf\u00e9 na\u00efve\r\nsecond line\nthird \u00a0\r\n",
        "wide": "Greek \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\r\n\u65e5\u672c\u8a9e \U0001F600\r\nend",
        "utf8": "UTF-8 kept \u20ac \u2014 \u00fc\nline two\n",
    }
    plain = os.path.join(work, "plain")
    os.makedirs(plain)
    by_filter = {"ISO_8859_1": [], "UNICODE": [], "UTF8": []}
    expected_lines = {}
    for name, text in texts.items():
        source = os.path.join(plain, name + ".src.txt")
        with open(source, "wb") as f:
            f.write(text.encode("utf-8"))
        out = os.path.join(plain, name + ".txt")
        if name == "utf8":
            kc.run(kelmo, "edit", source, "-o", out)
            by_filter["UTF8"].append(out)
        else:
            kc.run(kelmo, "convert", source, out)
            data = open(out, "rb").read()
            by_filter["UNICODE" if data[:2] == b"\xff\xfe" else "ISO_8859_1"].append(out)
        expected_lines[out] = split(text)
    for infilter, files in by_filter.items():
        if not files:
            continue
        outdir = os.path.join(work, "lo-" + infilter)
        outputs = libreoffice.convert(files, "txt", outdir, filter_options="Text (encoded):UTF8,LF",
                                      infilter="Text (encoded):" + infilter)
        for f in files:
            lines = split(open(outputs[os.path.abspath(f)], encoding="utf-8-sig").read())
            checks += 1
            faults.check(lines == expected_lines[f], "%s read with %s: %r, not %r"
                         % (os.path.basename(f), infilter, lines[:3], expected_lines[f][:3]))

    # 3. kelmo's DOCX of a text, as LibreOffice's text shows it.
    # Debian's licence and copyright texts (every 32nd in CI), copied under a
    # name kelmo reads as plain text.
    debian = sorted(set(p for p in glob.glob("/usr/share/common-licenses/*")
                        + glob.glob("/usr/share/doc/*/copyright") if os.path.isfile(p)))[::every * 4]
    docx_sources = [os.path.join(corpus, "generated", "gen-text-utf8.txt")] + [
        os.path.join(plain, n + ".src.txt") for n in texts]
    for i, path in enumerate(debian):
        data = open(path, "rb").read()
        try:
            data.decode("utf-8")
        except UnicodeDecodeError:
            continue
        copy = os.path.join(plain, "debian%d.txt" % i)
        with open(copy, "wb") as f:
            f.write(data)
        docx_sources.append(copy)
    docx_files = []
    os.makedirs(os.path.join(work, "docx"), exist_ok=True)
    jobs = []
    for i, source in enumerate(docx_sources):
        out = os.path.join(work, "docx", "t%d.docx" % i)
        jobs.append(["convert", source, out])
        text = open(source, "rb").read().decode("utf-8-sig")
        # A form feed is a page break; other C0 controls but tab are left out.
        paragraphs = ["".join(c for c in p if c == "\t" or ord(c) >= 0x20) for p in split(text)]
        docx_files.append((out, paragraphs or [""]))
    for job, result in zip(jobs, kc.batch(kelmo, jobs)):
        if result.returncode != 0:
            kc.fail("kelmo %s: %s" % (" ".join(job), result.stderr.decode(errors="replace")[-300:]))
    # Batches of 50: one soffice given some 250 of these files skips one it
    # converts alone.
    outputs = {}
    names = [f for f, _ in docx_files]
    for start in range(0, len(names), 50):
        outputs.update(libreoffice.convert(names[start:start + 50], "txt", os.path.join(work, "docx-txt"),
                                           filter_options="Text (encoded):UTF8,LF", timeout=900))
    good = 0
    for (f, paragraphs), source in zip(docx_files, docx_sources):
        lines = split(open(outputs[os.path.abspath(f)], encoding="utf-8-sig").read())
        # LibreOffice's export ends a page break's paragraph there.
        wanted = [piece for p in paragraphs for piece in p.split("\f")]
        checks += 1
        good += faults.check(lines == wanted or (lines == [] and wanted == [""]),
                             "%s (%s): LibreOffice reads %d lines, not %d" % (
                                 os.path.basename(f), source, len(lines), len(wanted)))
    print("LibreOffice's text of kelmo's DOCX equals the paragraphs: %d of %d" % (good, len(docx_files)))
    faults.finish(checks, "files")


if __name__ == "__main__":
    main()
