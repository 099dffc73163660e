# kelmo-check
"""Plain text read and saved by kelmo against Python's decoders, over real
texts: the corpus's UTF-8 text and its CSV files read as text, Debian's
licence and copyright texts on this machine, and variants of them made with
Python's codecs (UTF-16BE with its mark, UTF-16LE without one, UTF-8 with a
mark, ISO 8859-1 and Windows-1252 where the text fits).

Reading: `kelmo text --json` gives the text decoded with the codec it was
made with (a mark removed), split at CR LF, LF CR, CR and LF taken left to
right, the last empty piece dropped after a final line end; the encoding
the maker's (ASCII, ISO 8859-1 and Windows-1252 files: 8-bit, read with
Windows-1252's characters at 0x80-0x9F and its five undefined bytes as ISO
8859-1), the first line end, whether the text ends with one. Unmarked
UTF-16LE with under half its units below 256 reads as 8-bit, as the reader
decides: counted apart.

Saving: `kelmo convert F OUT.txt` reads back (8-bit, or UTF-16LE after FF
FE) as the source's text with its line ends, 8-bit exactly when every
character has a byte there (as `file -i` confirms); `--fresh` gives CR LF
between paragraphs and none after the last; `kelmo edit F -o OUT` gives F's
bytes back. `kelmo convert F OUT.docx` of the corpus text and of Debian's
texts reads in python-docx as our paragraphs (a form feed a page break,
other C0 controls but tab left out), every run 10 pt, not bold, in
Helvetica.

The CI run takes every 40th Debian text; KELMO_PLAINTEXT_ALL=1 takes all."""

import kelmo_check as kc
import glob
import json
import os
import re
import subprocess

kelmo, work = kc.kelmo(), kc.scratch_dir()
kc.need_modules("docx")
every = 1 if os.environ.get("KELMO_PLAINTEXT_ALL") else 40

LINE_END = re.compile(r"\r\n|\n\r|\r|\n")
END_NAMES = {"\r\n": "crlf", "\n\r": "lfcr", "\r": "cr", "\n": "lf"}
# Windows-1252 at 0x80-0x9F; its five undefined bytes read as ISO 8859-1.
EIGHT_BIT = [chr(b) for b in range(256)]
for b in range(0x80, 0xA0):
    try:
        EIGHT_BIT[b] = bytes([b]).decode("cp1252")
    except UnicodeDecodeError:
        pass
BYTE_OF = {c: b for b, c in enumerate(EIGHT_BIT)}


def eight_bit(data):
    return "".join(EIGHT_BIT[b] for b in data)


def split(text):
    pieces = LINE_END.split(text)
    ends = LINE_END.findall(text)
    if ends and pieces[-1] == "":
        pieces.pop()
    final = bool(ends) and text.endswith(ends[-1]) and pieces and len(pieces) == len(ends)
    return pieces, (END_NAMES[ends[0]] if ends else "none"), final


def sources():
    """(name, text, is ASCII) of the real texts, decoded as UTF-8."""
    out = []
    corpus = kc.corpus_dir()
    if corpus:
        for name in ["generated/gen-text-utf8.txt"] + sorted(
                os.path.relpath(p, corpus) for p in glob.glob(os.path.join(corpus, "generated", "*.csv"))):
            path = os.path.join(corpus, name)
            if os.path.isfile(path):
                out.append(("corpus/" + name, open(path, "rb").read()))
    debian = sorted(set(p for p in glob.glob("/usr/share/common-licenses/*") + glob.glob("/usr/share/doc/*/copyright")
                        if os.path.isfile(p)))
    texts = []
    for path in debian:
        data = open(path, "rb").read()
        try:
            data.decode("utf-8")
        except UnicodeDecodeError:
            continue
        texts.append((path, data))
    print("Debian texts on this machine: %d (%d ASCII, %d UTF-8, %d with CR); taking every %d"
          % (len(texts), sum(d.isascii() for _, d in texts), sum(not d.isascii() for _, d in texts),
             sum(b"\r" in d for _, d in texts), every))
    return out, texts[::every]


corpus_texts, debian_texts = sources()
if not corpus_texts and not debian_texts:
    kc.skip("neither the corpus nor Debian's texts are here")
for name, _ in corpus_texts + debian_texts:
    print("file: " + name)


def variants(name, data):
    """(file name, bytes, expected text, expected encoding) of a source and
    its codec variants; None as encoding: read as 8-bit, counted apart."""
    marked = data.startswith(b"\xef\xbb\xbf")
    text = data.decode("utf-8-sig")
    base = re.sub(r"[^A-Za-z0-9]+", "_", name)[-60:]
    ascii_ = data.isascii()
    out = [(base + ".txt", data, text, "utf-8-bom" if marked else "8-bit" if ascii_ else "utf-8")]
    ascii_ = text.isascii()
    if text and not ascii_ and not marked:
        out.append((base + ".bom.txt", b"\xef\xbb\xbf" + data, text, "utf-8-bom"))
    if text:
        out.append((base + ".u16be.txt", b"\xfe\xff" + text.encode("utf-16-be"), text, "utf-16be"))
        unmarked = text.encode("utf-16-le")
        units = [unmarked[i + 1] for i in range(0, len(unmarked), 2)]
        small = sum(1 for u in units if u == 0)
        apart = int(100 * small / len(units)) < 50 if len(units) < 100 else False
        out.append((base + ".u16le.txt", unmarked, text if not apart else eight_bit(unmarked),
                    "utf-16le-unmarked" if not apart else None))
    if not ascii_ and all(ord(c) < 256 for c in text):
        latin = text.encode("latin-1")
        out.append((base + ".latin1.txt", latin, eight_bit(latin), "8-bit"))
    if not ascii_:
        try:
            cp = text.encode("cp1252")
            if cp != text.encode("latin-1", "replace"):
                out.append((base + ".cp1252.txt", cp, text, "8-bit"))
        except UnicodeEncodeError:
            pass
    return out


files = []
for name, data in corpus_texts + debian_texts:
    for file_name, content, text, encoding in variants(name, data):
        path = os.path.join(work, file_name)
        with open(path, "wb") as f:
            f.write(content)
        files.append((path, content, text, encoding))

# One batch for every kelmo run.
jobs = []
for path, _, _, _ in files:
    jobs += [["text", "--json", path], ["convert", path, path + ".out.txt"],
             ["convert", "--fresh", path, path + ".fresh.txt"], ["edit", path, "-o", path + ".edit.txt"]]
docx_sources = [f for f in files if not re.search(r"\.(bom|u16be|u16le|latin1|cp1252)\.txt$", f[0])]
for path, _, _, _ in docx_sources:
    jobs.append(["convert", path, path + ".docx"])
results = kc.batch(kelmo, jobs)

faults = kc.Faults(limit=40)
apart = 0
reading = {}
checks = 0
chosen_paths = []
for i, (path, content, text, encoding) in enumerate(files):
    text_run, convert_run, fresh_run, edit_run = results[4 * i:4 * i + 4]
    shown = os.path.basename(path)
    if encoding is None:
        apart += 1
    checks += 1
    if not faults.check(text_run.returncode == 0, "%s: kelmo text failed: %s" % (shown, text_run.stderr[-300:])):
        continue
    got = json.loads(text_run.stdout)
    paragraphs, first_end, final = split(text)
    reason = None
    if got["paragraphs"] != paragraphs:
        at = next((k for k, (a, b) in enumerate(zip(got["paragraphs"], paragraphs)) if a != b),
                  min(len(got["paragraphs"]), len(paragraphs)))
        reason = "paragraph %d differs (%d against %d paragraphs)" % (at, len(got["paragraphs"]), len(paragraphs))
    elif encoding is not None and got["encoding"] != encoding:
        reason = "encoding %s, not %s" % (got["encoding"], encoding)
    elif got["line_end"] != first_end or got["final_line_end"] != final:
        reason = "line end %s/%s, not %s/%s" % (got["line_end"], got["final_line_end"], first_end, final)
    kind = "apart" if encoding is None else encoding
    total, good = reading.get(kind, (0, 0))
    reading[kind] = (total + 1, good + (reason is None))
    if reason:
        faults.bad("%s: reading: %s" % (shown, reason))

    # Saving: what convert wrote reads back as the source's text.
    if faults.check(convert_run.returncode == 0, "%s: convert to .txt failed" % shown):
        out = open(path + ".out.txt", "rb").read()
        fits = all(c in BYTE_OF for c in text)
        back = out[2:].decode("utf-16-le", "surrogatepass") if out[:2] == b"\xff\xfe" else eight_bit(out)
        faults.check(back == text, "%s: convert to .txt does not read back as the source" % shown)
        faults.check((out[:2] != b"\xff\xfe") == fits or not text,
                     "%s: convert wrote %s, the text %s 8-bit" % (shown, "UTF-16LE" if out[:2] == b"\xff\xfe"
                                                                    else "8-bit", "fits" if fits else "does not fit"))
        chosen_paths.append((path + ".out.txt", fits and bool(text)))
        if faults.check(fresh_run.returncode == 0, "%s: convert --fresh failed" % shown):
            joined = "\r\n".join(paragraphs)
            fits_fresh = all(c in BYTE_OF for c in joined)
            expected = bytes(BYTE_OF[c] for c in joined) if fits_fresh else b"\xff\xfe" + joined.encode(
                "utf-16-le", "surrogatepass")
            if not paragraphs:
                expected = b""
            faults.check(open(path + ".fresh.txt", "rb").read() == expected, "%s: --fresh form differs" % shown)
    if faults.check(edit_run.returncode == 0, "%s: edit -o failed" % shown):
        faults.check(open(path + ".edit.txt", "rb").read() == content, "%s: edit -o changed the bytes" % shown)

# file -i on what convert wrote: UTF-16LE marked as such, 8-bit as none.
listing = os.path.join(work, "outputs.list")
with open(listing, "w") as f:
    f.write("\n".join(p for p, _ in chosen_paths) + "\n")
mimes = subprocess.run(["file", "-i", "-b", "-f", listing], capture_output=True, text=True).stdout.splitlines()
for (p, eight), mime in zip(chosen_paths, mimes):
    charset = mime.split("charset=")[-1]
    checks += 1
    if eight:
        faults.check(charset in ("us-ascii", "iso-8859-1", "unknown-8bit"), "%s: file -i says %s for 8-bit output"
                     % (os.path.basename(p), charset))
    else:
        faults.check(charset in ("utf-16le", "binary") or "empty" in mime,
                     "%s: file -i says %s for UTF-16LE output" % (os.path.basename(p), charset))

import docx  # noqa: E402

base = 4 * len(files)
for k, (path, content, text, encoding) in enumerate(docx_sources):
    run = results[base + k]
    shown = os.path.basename(path)
    checks += 1
    if not faults.check(run.returncode == 0, "%s: convert to .docx failed: %s" % (shown, run.stderr[-300:])):
        continue
    paragraphs, _, _ = split(text)
    expected = ["".join("\n" if c == "\f" else c for c in p if c == "\t" or c == "\f" or ord(c) >= 0x20)
                for p in paragraphs]
    document = docx.Document(path + ".docx")
    got = [p.text for p in document.paragraphs]
    if not paragraphs:
        expected = [""]
    faults.check(got == expected, "%s: python-docx reads other paragraphs" % shown)
    runs = [r for p in document.paragraphs for r in p.runs]
    faults.check(all(r.font.size is not None and r.font.size.pt == 10 and not r.bold and r.font.name == "Helvetica"
                     for r in runs), "%s: a run is not 10 pt plain Helvetica" % shown)
    controls = sum(1 for c in text if ord(c) < 0x20 and c not in "\t\f\r\n")
    faults.check((b"control" in run.stderr) == (controls > 0), "%s: left-out controls not said (%d)" % (shown,
                                                                                                      controls))

# The corpus text against the lines its maker lists.
corpus = kc.corpus_dir()
expected_json = os.path.join(corpus, "generated", "gen-text-utf8.txt.expected.json")
if os.path.isfile(expected_json):
    expected = json.load(open(expected_json, encoding="utf-8"))
    run = kc.run_kelmo("text", "--json", os.path.join(corpus, "generated", "gen-text-utf8.txt"))
    got = json.loads(run.stdout)
    checks += 1
    faults.check(got["paragraphs"] == expected["lines"] and got["line_end"] == "crlf"
                 and got["final_line_end"] == expected["ends_with_newline"] and got["encoding"] == "utf-8",
                 "gen-text-utf8.txt: not the lines its expected.json lists")

for kind, (total, good) in sorted(reading.items()):
    print("reading %s: %d of %d as Python decodes them" % (kind, good, total))
print("read as 8-bit, counted apart: %d" % apart)
faults.finish(checks, "files and outputs")
