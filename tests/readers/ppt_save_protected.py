# kelmo-check
"""Protected PPT decks saved, decrypted and encrypted by kelmo, checked with
this test's own decryption (ppt_walk: olefile, python3-cryptography's ARC4)
and msoffcrypto-tool.

- kelmo edit FILE -o OUT for the corpus's RC4 CryptoAPI decks: OUT
  decrypts to FILE's persist objects byte for byte (the session aside),
  every user edit names the session, "Pictures" and the encrypted summary
  decrypt to FILE's, every other stream is copied, the salt differs from
  FILE's and from a second save's, and msoffcrypto-tool accepts the
  password and refuses a wrong one (where it reads the key size).
- kelmo decrypt FILE OUT: OUT is plain (token, no session, no edit naming
  one), its records, "Pictures" and property streams are FILE's decrypted.
- kelmo encrypt PROTECTED PLAIN OUT for three plain decks: OUT decrypts
  with PROTECTED's password to PLAIN's records and pictures, every edit
  names the session, the key size is PROTECTED's, msoffcrypto-tool accepts.
- A full disk: status 1, one line."""

import kelmo_check as kc
kc.need_modules("olefile", "cryptography")
import io
import os
import struct

import olefile

from ppt_walk import ENCRYPTED, PLAIN, block_key, decrypt_pictures, decrypt_summary, session, walk

try:
    import msoffcrypto
except ImportError:
    msoffcrypto = None

kelmo = kc.kelmo()
corpus = kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-protected-")
faults = kc.Faults()


def verdict(path, password):
    """msoffcrypto-tool: True, False (wrong password) or None (not read)."""
    try:
        with open(path, "rb") as f:
            office = msoffcrypto.OfficeFile(f)
            office.load_key(password=password)
            office.decrypt(io.BytesIO())
        return True
    except msoffcrypto.exceptions.InvalidKeyError:
        return False
    except Exception:
        return None


def records(path, password):
    """Persist id to record bytes, decrypted, the session left out; the
    walk's details."""
    details = {}
    walk(path, password, details)
    document = details["document"]
    session_id = next((s for _, _, s, _, _ in details["edits"] if s), None)
    out = {}
    for persist, offset in details["directory"].items():
        if persist != session_id:
            out[persist] = document[offset:offset + 8 + struct.unpack_from("<I", document, offset + 4)[0]]
    return out, details, session_id


def streams(path):
    ole = olefile.OleFileIO(path)
    return {"/".join(e): ole.openstream(e).read() for e in ole.listdir(streams=True, storages=False)}


def clear_streams(path, password):
    """The streams with "Pictures" and the encrypted summary decrypted."""
    all_streams = streams(path)
    found = session(path, password)
    if found:
        salt, key_bits, _ = found
        if "Pictures" in all_streams:
            all_streams["Pictures"] = decrypt_pictures(all_streams["Pictures"], block_key(password, salt, 0, key_bits))
        if "EncryptedSummary" in all_streams:
            all_streams.update(decrypt_summary(all_streams.pop("EncryptedSummary"), password, salt, key_bits))
    return all_streams


def pw(password):
    return ["--password-file", kc.password_file(scratch, password)]


protected = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["scheme"] == "RC4 CryptoAPI"]
faults.check(len(protected) == 5, "the corpus should hold 5 RC4 CryptoAPI decks, found %d" % len(protected))
plain_decks = ["generated/gen-pptx-lo.ppt", "poi/slideshow/ppt_with_png.ppt", "poi/slideshow/45537_Footer.ppt"]
key = next(r for r in protected if r["path"].endswith("/Password_Protected-hello.ppt"))

jobs, cases = [], []
for r in protected:
    path = kc.file_path(corpus, r)
    for kind in ("edit", "edit2", "decrypt"):
        out = os.path.join(scratch, "%s-%s" % (kind, os.path.basename(path)))
        jobs.append(pw(r["password"]) + ([path, "-o", out] if kind != "decrypt" else [path, out]))
        jobs[-1].insert(0, "edit" if kind != "decrypt" else "decrypt")
        cases.append((kind, r, out))
for rel in plain_decks:
    out = os.path.join(scratch, "encrypt-" + os.path.basename(rel))
    jobs.append(["encrypt"] + pw(key["password"]) + [kc.file_path(corpus, key), os.path.join(corpus, rel), out])
    cases.append(("encrypt", {"path": rel, "password": ""}, out))
results = kc.batch(kelmo, jobs)

outputs = {}
for (kind, r, out), result in zip(cases, results):
    faults.check(result.returncode == 0 and os.path.exists(out), "%s %s: status %d %s" % (
        kind, r["path"], result.returncode, kc.lines(result.stderr)))
    outputs[(kind, r["path"])] = out

checked = 0
for r in protected:
    path, password, rel = kc.file_path(corpus, r), r["password"], r["path"]
    out, out2, plain = (outputs[(k, rel)] for k in ("edit", "edit2", "decrypt"))
    if not all(os.path.exists(p) for p in (out, out2, plain)):
        continue
    theirs, their_details, _ = records(path, password)
    ours, our_details, session_id = records(out, password)
    faults.check(ours == theirs, "%s: OUT does not decrypt to FILE's persist objects" % rel)
    faults.check(session_id is not None and all(s == session_id for _, _, s, _, _ in our_details["edits"]),
                 "%s: an edit of OUT does not name the session" % rel)
    token = struct.unpack_from("<I", our_details["user"], 12)[0]
    faults.check(token == ENCRYPTED, "%s: OUT's header token is 0x%08X" % (rel, token))
    (salt, bits, flags), (salt2, _, _), (read_salt, read_bits, read_flags) = (
        session(p, password) for p in (out, out2, path))
    faults.check(salt != read_salt and salt != salt2, "%s: the salt is reused" % rel)
    faults.check(bits == read_bits and flags == read_flags,
                 "%s: key size %d flags 0x%X, read %d 0x%X" % (rel, bits, flags, read_bits, read_flags))
    mine, original = clear_streams(out, password), clear_streams(path, password)
    for name in set(mine) | set(original):
        if name in ("PowerPoint Document", "Current User"):
            continue
        faults.check(mine.get(name) == original.get(name), "%s: stream %r differs once decrypted" % (rel, name))
    raw_ours, raw_theirs = streams(out), streams(path)
    for name in ("Pictures", "EncryptedSummary"):
        if name in raw_theirs:
            faults.check(raw_ours.get(name) != raw_theirs[name], "%s: %r is not encrypted again" % (rel, name))
    if "\x05SummaryInformation" in raw_theirs:
        faults.check(raw_ours.get("\x05SummaryInformation") == raw_theirs["\x05SummaryInformation"],
                     "%s: the clear SummaryInformation is not kept" % rel)
    if msoffcrypto and read_bits != 40:
        faults.check(verdict(out, password) is True and verdict(out, password + "x") is False,
                     "%s: msoffcrypto-tool's verdicts on OUT" % rel)

    # The decrypted deck.
    plain_records, plain_details, plain_session = records(plain, "")
    faults.check(plain_records == theirs and plain_session is None,
                 "%s: kelmo decrypt does not give FILE's records, or keeps a session" % rel)
    faults.check(struct.unpack_from("<I", plain_details["user"], 12)[0] == PLAIN
                 and all(rec_len == 28 for _, _, _, _, rec_len in plain_details["edits"]),
                 "%s: the decrypted deck is still marked encrypted" % rel)
    decrypted = streams(plain)
    faults.check("EncryptedSummary" not in decrypted, "%s: the decrypted deck keeps EncryptedSummary" % rel)
    for name, data in original.items():
        if name not in ("PowerPoint Document", "Current User"):
            faults.check(decrypted.get(name) == data, "%s: the decrypted deck's %r is not FILE's" % (rel, name))
    if "\x05SummaryInformation" in decrypted:
        props = olefile.OleFileIO(plain).get_metadata()
        faults.check(props.codepage is not None, "%s: olefile reads no property of the decrypted deck" % rel)
        print("%s decrypted: title %r, author %r" % (rel, props.title, props.author))
    checked += 1

for rel in plain_decks:
    out = outputs[("encrypt", rel)]
    if not os.path.exists(out):
        continue
    source = os.path.join(corpus, rel)
    theirs, their_details, _ = records(source, "")
    ours, our_details, session_id = records(out, key["password"])
    faults.check(ours == theirs, "encrypt %s: OUT does not decrypt to PLAIN's records" % rel)
    faults.check(session_id == max(theirs) + 1 and len(our_details["edits"]) == len(their_details["edits"])
                 and all(s == session_id for _, _, s, _, _ in our_details["edits"]),
                 "encrypt %s: session %s, edits %r" % (rel, session_id, [e[2] for e in our_details["edits"]]))
    salt, bits, flags = session(out, key["password"])
    faults.check(bits == session(kc.file_path(corpus, key), key["password"])[1] and flags & 0x08,
                 "encrypt %s: key size %d, flags 0x%X" % (rel, bits, flags))
    mine, original = clear_streams(out, key["password"]), streams(source)
    for name in original:
        if name not in ("PowerPoint Document", "Current User"):
            faults.check(mine.get(name) == original[name], "encrypt %s: stream %r differs" % (rel, name))
    if msoffcrypto:
        faults.check(verdict(out, key["password"]) is True, "encrypt %s: msoffcrypto-tool refuses OUT" % rel)
    checked += 1

# A full disk: one line, status 1, and nothing left behind.
if os.access("/dev/full", os.W_OK):
    result = kc.run_kelmo("edit", *pw(key["password"]), kc.file_path(corpus, key), "-o", "/dev/full")
    faults.check(result.returncode == 1 and len(kc.lines(result.stderr)) == 1,
                 "/dev/full: %d %s" % (result.returncode, kc.lines(result.stderr)))
print("msoffcrypto-tool %s" % ("checked" if msoffcrypto else "not installed: its verdicts were not asked"))
faults.finish(checked, "protected PPT saves, decryptions and encryptions")
