#!/usr/bin/python3
"""kelmo decrypt FILE OUT for every RC4 CryptoAPI deck of the corpus, then:
LibreOffice converts OUT to PPTX and reads the slide texts this test's own
plain copy of FILE (ppt_open_checks.plain_copy: ppt_walk's decryption)
gives it, slide for slide; kelmo text --json reads of OUT what it reads of
FILE with its password, and ppt_open_checks finds it equal to LibreOffice's
reading of OUT; catppt -d utf-8 prints OUT's text, every line of it found
in OUT's live records, the texts the manifest names among them; olefile
reads the author from OUT's clear property streams.

Usage: ppt_decrypt_libreoffice.py KELMO CORPUS_DIR
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import libreoffice  # noqa: E402
import olefile  # noqa: E402
import kelmo_check as kc  # noqa: E402
import ppt_open_checks  # noqa: E402
import ppt_text_checks as tc  # noqa: E402
from ppt_walk import walk  # noqa: E402

# Texts the manifest says each deck shows.
NAMED = {"Password_Protected-hello.ppt": "This is a protected document",
         "Password_Protected-56-hello.ppt": "This is a protected document",
         "Password_Protected-np-hello.ppt": "This is a protected document"}
# Authors its property streams name, kept encrypted in all but np-hello.
AUTHORS = {"Password_Protected-hello.ppt": b"Hogwarts", "Password_Protected-56-hello.ppt": b"Hogwarts",
           "Password_Protected-np-hello.ppt": b"Hogwarts", "cryptoapi-proc2356.ppt": b"Dominic Salemno"}


def main():
    kelmo, corpus = sys.argv[1], sys.argv[2]
    scratch = kc.scratch_dir("kelmo-ppt-decrypt-lo-")
    decks = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["scheme"] == "RC4 CryptoAPI"]
    faults = kc.Faults()
    out_dir, copies_dir = os.path.join(scratch, "decrypted"), os.path.join(scratch, "copies")
    os.makedirs(out_dir)
    os.makedirs(copies_dir)
    jobs, outs = [], []
    for r in decks:
        path = kc.file_path(corpus, r)
        outs.append(os.path.join(out_dir, os.path.basename(path)))
        password_file = kc.password_file(scratch, r["password"])
        jobs += [["decrypt", "--password-file", password_file, path, outs[-1]],
                 ["text", "--json", "--password-file", password_file, path]]
    results = kc.batch(kelmo, jobs)
    decrypted = []
    for i, (r, out) in enumerate(zip(decks, outs)):
        result = results[2 * i]
        faults.check(result.returncode == 0 and os.path.exists(out), "%s: kelmo decrypt: %d %s" % (
            r["path"], result.returncode, kc.lines(result.stderr)))
        if os.path.exists(out):
            decrypted.append((r, out, results[2 * i + 1]))
    copies = {out: ppt_open_checks.plain_copy(kc.file_path(corpus, r), r["password"], copies_dir)
              for r, out, _ in decrypted}
    try:
        converted = libreoffice.convert([out for _, out, _ in decrypted], "pptx", os.path.join(scratch, "converted"))
        converted.update(libreoffice.convert(list(copies.values()), "pptx", os.path.join(scratch, "copies-converted")))
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    texts = kc.batch(kelmo, [["text", "--json", out] for _, out, _ in decrypted])
    for (r, out, protected_text), plain_text in zip(decrypted, texts):
        name = os.path.basename(out)
        ours, theirs = converted.get(os.path.abspath(out)), converted.get(os.path.abspath(copies[out]))
        faults.check(ours is not None and theirs is not None, "%s: LibreOffice wrote nothing" % name)
        if ours is None or theirs is None:
            continue
        faults.check(tc.lo_slides(ours) == tc.lo_slides(theirs),
                     "%s: LibreOffice reads other slides from kelmo's decryption than from the test's" % name)
        faults.check(plain_text.returncode == 0 and plain_text.stdout == protected_text.stdout,
                     "%s: kelmo text of OUT is not that of FILE with its password" % name)
        details = {}
        walk(out, "", details)
        document = details["document"]
        live = b"".join(document[o:o + 8 + int.from_bytes(document[o + 4:o + 8], "little")]
                        for o in details["directory"].values())
        run = subprocess.run(["catppt", "-d", "utf-8", out], capture_output=True)
        lines = [line.strip("\f") for line in run.stdout.decode("utf-8", "replace").split("\n") if line.strip("\f")]
        faults.check(run.returncode == 0 and lines and all(
            line.encode("utf-16-le") in live or line.encode("cp1252", "replace") in live for line in lines),
            "%s: catppt prints %r" % (name, lines[:4]))
        if name in NAMED:
            faults.check(any(NAMED[name] in line for line in lines), "%s: catppt does not print %r" % (
                name, NAMED[name]))
        if name in AUTHORS:
            author = olefile.OleFileIO(out).get_metadata().author
            faults.check(author == AUTHORS[name], "%s: olefile reads the author %r" % (name, author))
        print("%s: %d slides, catppt %d lines" % (name, len(tc.lo_slides(ours)), len(lines)))
    faults.count += ppt_open_checks.check(kelmo, [(out, None) for _, out, _ in decrypted], converted)
    faults.finish(len(decrypted), "decrypted decks")


main()
