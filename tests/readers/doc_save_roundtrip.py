# kelmo-check
"""`kelmo edit FILE.doc -o OUT.doc` over every Word 97-2003 file of the
corpus (the protected ones with their passwords), in one `kelmo batch`:

- a file whose drawing does not read while its picture store points into
  its WordDocument stream is refused with the one line about floating
  pictures (no corpus file now); Word 6.0/95 files, the workbook
  named .doc and damaged files fail with one line; every other file saves;
- `kelmo dump OUT glyphs` equals `kelmo dump FILE glyphs`, and the sections
  (cp ranges and modifiers) and raw blocks of `dump records` are the same;
- every raw block and every structure read into its class (fonts, DOP,
  lists with the levels after them, overrides, comment authors and extras,
  string tables) of a plain file is byte-identical at its new offset (the
  FIB's pairs and the list levels read here with struct), and every
  stream other than
  WordDocument, the table stream and Data is in OUT with its bytes (olefile);
- the structures a save leaves out (caches, undo state, the save history:
  CLEARED) have lcb 0 in OUT and are the only blocks of FILE not in OUT;
- antiword's, catdoc's and wvText's words of OUT equal theirs of FILE (as
  multisets) wherever the program reads FILE;
- a protected file saves protected: msoffcrypto-tool decrypts OUT with the
  password, its salt is new, and `kelmo decrypt` opens it; `kelmo encrypt`
  puts three plain files under an RC4 and an RC4 CryptoAPI file's password
  with the same checks, and two saves never share a salt."""

import kelmo_check as kc
kc.need_programs("antiword", "catdoc", package="antiword catdoc")
kc.need_programs("wvText", package="wv")
kc.need_modules("olefile", "msoffcrypto")
import collections
import io
import os
import re
import struct

import msoffcrypto
import olefile

kelmo = kc.kelmo()
corpus = kc.corpus()
work = kc.scratch_dir()

# Where a peer itself falls short on the saved file, by file and program.
SHORTFALLS = {
    ("poi/document/Bug33519.doc", "antiword"): "antiword misreads the words of this fast-saved source",
    ("poi/document/Bug33519.doc", "wvText"): "wvWare breaks words at the 421 pieces of this fast-saved source",
    ("poi/document/ob_is.doc", "wvText"): "wvWare breaks words at the 112 pieces of the source",
    ("poi/document/Bug48075.doc", "antiword"): "antiword drops a letter of this source, whose formatting pages "
                                               "cover half of its text",
    ("poi/document/Bug44292.doc", "antiword"): "antiword reads the source's table otherwise (its first paragraph "
                                               "run starts 512 bytes before the text); the saved one it reads whole",
    ("poi/document/Bug48075.doc", "wvText"): "wvWare does not finish on the saved file (its FKPs cover half of the "
                                             "source's text; the save lays them over all of it)",
}
DRAWING_REFUSAL = "the drawing of floating pictures could not be read"
DOCUMENT_STREAMS = {"WordDocument", "0Table", "1Table", "Data"}
# Pairs a save writes with lcb 0: layout and view caches, undo state, old
# drawing and macro tables, the save history.
CLEARED = set("""Plcpad Plcfphe Plcfsea PlcffldMcr Plcmcr Sttbfmcr PlcfpgdFtn AutosaveSource PlcdoaMom PlcdoaHdr
FormFldSttbs PlcfpgdEdn PgdMotherOldOld BkdMotherOldOld PgdFtnOldOld BkdFtnOldOld PgdEdnOldOld BkdEdnOldOld
SttbfIntlFld SttbSavedBy DocUndoWord9 Rgbuse Usp Uskf PlcupcRgbuse PlcupcUsp PlcfbteLvc PlcflvcPre10 SttbfUssr Mid
PgdMotherOld BkdMotherOld PgdFtnOld BkdFtnOld PgdEdnOld BkdEdnOld Unused DocUndo PlcfpmiOldXP PlcfpmiNewXP
PlcfpmiMixedXP EncryptedProps PlcflvcOldXP PlcflvcNewXP PlcflvcMixedXP Plcftpc PlcfpmiOld PlcfpmiOldInline
PlcfpmiNew PlcfpmiNewInline PlcflvcOld PlcflvcOldInline PlcflvcNew PlcflvcNewInline PgdMother BkdMother AfdMother
PgdFtn BkdFtn AfdFtn PgdEdn BkdEdn AfdEdn Afd""".split())

# A workbook named .doc is saved as the workbook it is.
rows = [r for r in kc.rows(corpus) if r["format"] == "doc" and (r["encrypted"] != "yes" or r["password"])
        and not kc.holds_workbook(kc.file_path(corpus, r))]
jobs, cases = [], []
for index, row in enumerate(rows):
    rel = row["path"]
    path = kc.file_path(corpus, row)
    out = os.path.join(work, "%03d.doc" % index)
    pw = ["--password-file", kc.password_file(work, row["password"])] if row["password"] else []
    first = len(jobs)
    jobs += [["edit", path, "-o", out] + pw, ["dump", path, "glyphs"] + pw, ["dump", out, "glyphs"] + pw,
             ["dump", path, "records"] + pw, ["dump", out, "records"] + pw]
    cases.append((rel, path, out, row, first))
results = kc.batch(kelmo, jobs)

bad = []
saved, refused, failed = [], [], []


def records_view(text):
    """The sections (fcSepx only as present or not) and the raw blocks."""
    keep = []
    for line in kc.lines(text):
        if line.startswith("section "):
            keep.append(re.sub(r"fcSepx=(\d+)", lambda m: "sepx=" + ("no" if m.group(1) == "4294967295" else "yes"),
                               line))
        elif line.startswith("raw ") or line.startswith("dropped ") or line.startswith("typed "):
            if line.split()[1] not in CLEARED:
                keep.append(line)
    return keep


def streams(path):
    """Every stream by path; the document streams also by their plain name,
    whatever case the file gives them."""
    with olefile.OleFileIO(path) as ole:
        found = {"/".join(e): ole.openstream(e).read() for e in ole.listdir(streams=True, storages=False)}
    for name in list(found):
        for plain in DOCUMENT_STREAMS:
            if name.lower() == plain.lower():
                found.setdefault(plain, found[name])
    return found


def fib_pairs(word):
    csw = struct.unpack_from("<H", word, 32)[0]
    at = 34 + 2 * csw
    cslw = struct.unpack_from("<H", word, at)[0]
    at += 2 + 4 * cslw
    count = struct.unpack_from("<H", word, at)[0]
    at += 2
    return [struct.unpack_from("<II", word, at + 8 * i) for i in range(count)], \
        ("1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table")



def list_levels_length(table, fc, lcb):
    """The bytes of the LVLs after a PlfLst whose lcb counts its LSTFs only:
    one level per simple list, nine per other, each a 28-byte LVLF, its two
    modifier lists and its counted number text."""
    count = struct.unpack_from("<h", table, fc)[0]
    if count <= 0 or lcb != 2 + 28 * count:
        return 0
    levels = sum(1 if table[fc + 2 + 28 * i + 26] & 1 else 9 for i in range(count))
    at = fc + lcb
    for _ in range(levels):
        chpx, papx = table[at + 24], table[at + 25]
        at += 28 + chpx + papx
        at += 2 + 2 * struct.unpack_from("<H", table, at)[0]
    return at - fc - lcb


def words_of(program, path):
    if program == "wvText":
        target = path + ".wv.txt"
        try:
            r = kc.run("wvText", path, target, timeout=30)
        except Exception:  # noqa: BLE001 - a hang is reported as no reading
            return None
        data = open(target, "rb").read() if os.path.exists(target) else b""
        ok = r.returncode == 0 and data.strip()
    else:
        args = ["-w", "0", "-m", "UTF-8.txt", path] if program == "antiword" else ["-d", "utf-8", path]
        r = kc.run(program, *args)
        data, ok = r.stdout, r.returncode == 0 and r.stdout.strip()
    if not ok:
        return None
    return collections.Counter(data.decode("utf-8", "replace").split())


def salt_of(path):
    """The table stream's encryption header's salt."""
    s = streams(path)
    word = s["WordDocument"]
    table = s["1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table"]
    major = struct.unpack_from("<H", table, 0)[0]
    if major == 1:
        return table[4:20]
    header_size = struct.unpack_from("<I", table, 8)[0]
    return table[12 + header_size + 4:12 + header_size + 20]


def decrypt(path, password):
    f = msoffcrypto.OfficeFile(open(path, "rb"))
    f.load_key(password=password)
    o = io.BytesIO()
    f.decrypt(o)
    return o.getvalue()


peer_compared = collections.Counter()
typed_checked = [0]
cleared_checked = [0]
salts = {}
for rel, path, out, row, first in cases:
    edit, g0, g1, r0, r1 = results[first:first + 5]
    err = edit.stderr.decode("utf-8", "replace").strip()
    if edit.returncode != 0:
        if len(err.splitlines()) != 1:
            bad.append("%s: the save failed without one line: %r" % (rel, err))
        elif DRAWING_REFUSAL in err:
            refused.append(rel)
        else:
            failed.append("%s: %s" % (rel, err))
            # What reads must save, but for a file with a damaged stream.
            if g0.returncode == 0 and "is damaged and cannot be copied" not in err:
                bad.append("%s: reads but does not save: %s" % (rel, err))
        continue
    saved.append(rel)
    if g0.stdout != g1.stdout or g1.returncode != 0:
        bad.append("%s: the glyphs of the saved file differ" % rel)
    if records_view(r0.stdout) != records_view(r1.stdout):
        bad.append("%s: the sections or raw blocks of the saved file differ" % rel)
    a, b = streams(path), streams(out)
    for name, data in a.items():
        if "/" not in name and name.lower() in {n.lower() for n in DOCUMENT_STREAMS}:
            continue
        if b.get(name) != data:
            bad.append("%s: the stream %s is not carried over with its bytes" % (rel, name))
    if "Data" in a and "Data" not in b:
        bad.append("%s: the Data stream is lost" % rel)
    if row["encrypted"] == "yes":
        try:
            plain_in, plain_out = decrypt(path, row["password"]), decrypt(out, row["password"])
        except Exception as e:  # noqa: BLE001 - any refusal is the fault reported
            bad.append("%s: msoffcrypto-tool does not decrypt the saved file: %s" % (rel, e))
            continue
        if salt_of(path) == salt_of(out):
            bad.append("%s: the save kept the old salt" % rel)
        salts.setdefault(salt_of(out), []).append(rel)
        pin, pout = os.path.join(work, os.path.basename(out) + ".in.doc"), out + ".plain.doc"
        open(pin, "wb").write(plain_in)
        open(pout, "wb").write(plain_out)
        peer_in, peer_out = pin, pout
    else:
        peer_in, peer_out = path, out
        old, new = streams(path), streams(out)
        if "WordDocument" not in old:
            bad.append("%s: no WordDocument stream as olefile reads it: %s" % (rel, sorted(old)))
            continue
        pairs0, t0 = fib_pairs(old["WordDocument"])
        pairs1, t1 = fib_pairs(new["WordDocument"])
        # The pairs by index: dump records lists them by name in file order.
        index_of = {}
        for i, (fc, lcb) in enumerate(pairs0):
            index_of.setdefault((fc, lcb), i)
        raw = [re.match(r"(?:raw|typed) (\S+) ", l).group(1) for l in kc.lines(r0.stdout)
               if l.startswith("raw ") or l.startswith("typed ")]
        typed_checked[0] += sum(1 for l in kc.lines(r0.stdout) if l.startswith("typed "))
        named = [(l.split()[1], int(l.split("fc=")[1].split()[0]), int(l.split("lcb=")[1]))
                 for l in kc.lines(r0.stdout) if l.startswith("pair ")]
        for name in raw:
            entry = next(((fc, lcb) for n, fc, lcb in named if n == name), None)
            if entry is None or entry not in index_of:
                continue
            i = index_of[entry]
            fc0, lcb0 = pairs0[i]
            fc1, lcb1 = pairs1[i] if i < len(pairs1) else (0, 0)
            if name in CLEARED:
                cleared_checked[0] += 1
                if lcb1:
                    bad.append("%s: the save kept %s (%d bytes)" % (rel, name, lcb1))
                continue
            if lcb1 != lcb0 or old[t0][fc0:fc0 + lcb0] != new[t1][fc1:fc1 + lcb1]:
                bad.append("%s: the block %s is not byte-identical at its new offset" % (rel, name))
            elif name == "PlfLst":
                n0, n1 = list_levels_length(old[t0], fc0, lcb0), list_levels_length(new[t1], fc1, lcb1)
                if n0 != n1 or old[t0][fc0 + lcb0:fc0 + lcb0 + n0] != new[t1][fc1 + lcb1:fc1 + lcb1 + n1]:
                    bad.append("%s: the list levels are not byte-identical at their new offset" % rel)
    pieces = sum(1 for line in kc.lines(r0.stdout) if line.startswith("piece "))
    for program in ("antiword", "catdoc", "wvText"):
        if program == "catdoc" and pieces > 1:
            # catdoc reads the bytes between a file's pieces as text; the
            # save writes one piece, so only single-piece files compare.
            peer_compared["catdoc skipped (pieces)"] += 1
            continue
        if (rel, program) in SHORTFALLS:
            print("%s's shortfall (not compared): %s: %s" % (program, rel, SHORTFALLS[(rel, program)]))
            continue
        theirs_in = words_of(program, peer_in)
        if theirs_in is None:
            continue
        theirs_out = words_of(program, peer_out)
        peer_compared[program] += 1
        if theirs_out != theirs_in:
            diff = (theirs_in - (theirs_out or collections.Counter())) + ((theirs_out or collections.Counter()) - theirs_in)
            bad.append("%s: %s reads the saved file otherwise: %s" % (rel, program, ", ".join(sorted(diff)[:6])))

# kelmo encrypt: three plain files under an RC4 and an RC4 CryptoAPI password.
protected = [("generated/gen-enc-rc4-lo.doc", "secret"), ("poi/document/password_password_cryptoapi.doc", "password")]
plain = [rel for rel in saved if not any(r["path"] == rel and r["encrypted"] == "yes" for r in rows)][:3]
encrypt_jobs, encrypt_cases = [], []
for p_rel, password in protected:
    pw = kc.password_file(work, password)
    for rel in plain:
        out = os.path.join(work, "enc-%d-%s" % (len(encrypt_cases), os.path.basename(rel)))
        encrypt_jobs += [["encrypt", "--password-file", pw, os.path.join(corpus, p_rel), os.path.join(corpus, rel), out],
                         ["dump", out, "glyphs", "--password-file", pw], ["dump", os.path.join(corpus, rel), "glyphs"],
                         ["decrypt", "--password-file", pw, out, out + ".plain.doc"]]
        encrypt_cases.append((rel, p_rel, password, out))
encrypted = kc.batch(kelmo, encrypt_jobs)
for n, (rel, p_rel, password, out) in enumerate(encrypt_cases):
    made, ours, theirs, plain_file = encrypted[4 * n:4 * n + 4]
    if made.returncode != 0:
        bad.append("encrypt %s under %s: %s" % (rel, p_rel, made.stderr.decode().strip()))
        continue
    if ours.returncode != 0 or ours.stdout != theirs.stdout:
        bad.append("encrypt %s under %s: the glyphs differ" % (rel, p_rel))
    if plain_file.returncode != 0:
        bad.append("encrypt %s under %s: kelmo decrypt fails: %s" % (rel, p_rel, plain_file.stderr.decode().strip()))
    try:
        words_in = words_of("antiword", os.path.join(corpus, rel))
        open(out + ".msoff.doc", "wb").write(decrypt(out, password))
        if words_of("antiword", out + ".msoff.doc") != words_in:
            bad.append("encrypt %s under %s: antiword reads the decrypted file otherwise" % (rel, p_rel))
    except Exception as e:  # noqa: BLE001
        bad.append("encrypt %s under %s: msoffcrypto-tool does not decrypt it: %s" % (rel, p_rel, e))
        continue
    if salt_of(out) == salt_of(os.path.join(corpus, p_rel)):
        bad.append("encrypt %s under %s: the protected file's salt is reused" % (rel, p_rel))
    salts.setdefault(salt_of(out), []).append(out)
for salt, users in salts.items():
    if len(users) > 1:
        bad.append("saves share a salt: %s" % ", ".join(users))

print("%d saved, %d refused for floating pictures (%s), %d failing with one line"
      % (len(saved), len(refused), ", ".join(os.path.basename(r) for r in refused), len(failed)))
for line in failed:
    print("fails: " + line)
print("peers compared: %s" % ", ".join("%s %d" % kv for kv in sorted(peer_compared.items())))
print("structures read into their classes and byte-identical at their new offsets (plain files): %d" % typed_checked[0])
print("blocks a save leaves out, found with lcb 0 in the saved file: %d" % cleared_checked[0])
for line in bad:
    print("FAIL " + line)
kc.compared(len(saved) + len(encrypt_cases), "saved DOC files", len(bad))
