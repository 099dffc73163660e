"""The picture registry of each plain corpus PPT (the "Pictures" stream
read through the drawing group's store, as `kelmo dump FILE officeart`
lists it) against the media parts of LibreOffice's PPTX export of the deck,
by SHA-1 as sets (LibreOffice writes a picture used twice once, and its
copy of a JPEG may run on into the next record: a JPEG of kelmo's size
that starts LibreOffice's copy is the same picture). Prints the rate and every
difference; a fault is a deck whose officeart view kelmo cannot give.
Called by ppt_officeart_libreoffice.py with its conversions."""

import hashlib
import os
import zipfile

import kelmo_check as kc


def libreoffice_media(pptx, jpeg_sizes):
    """SHA-1s of each media part, and of a JPEG also of its first bytes
    at each size kelmo gives a JPEG."""
    found = []
    with zipfile.ZipFile(pptx) as package:
        for name in package.namelist():
            if not name.startswith("ppt/media/"):
                continue
            data = package.read(name)
            keys = {hashlib.sha1(data).hexdigest()}
            if data.startswith(b"\xff\xd8"):
                keys |= {hashlib.sha1(data[:n]).hexdigest() for n in jpeg_sizes if n < len(data)}
            found.append((name, keys))
    return found


def registry(text):
    """{sha1: (kind, size)} of the pictures the dump lists."""
    pictures = {}
    for line in kc.lines(text):
        if line.startswith("picture ") and " sha1=" in line:
            fields = dict(f.split("=", 1) for f in line.split()[2:])
            pictures[fields["sha1"]] = (fields["kind"], int(fields["bytes"]))
    return pictures


def check(kelmo, files, converted):
    faults = 0
    decks = [path for path in files if os.path.abspath(path) in converted]
    results = kc.batch(kelmo, [["dump", path, "officeart"] for path in decks])
    agree = compared = 0
    differences = []
    for path, result in zip(decks, results):
        error = result.stderr.decode("utf-8", "replace").strip()
        if result.returncode != 0 and not result.stdout:
            # A deck of an older edition has no OfficeArt to show; anything
            # but one line is a fault.
            if result.returncode != 1 or len(error.splitlines()) != 1:
                faults += 1
                print("FAIL: %s: no officeart view: %r" % (os.path.basename(path), error))
            else:
                print("not compared %s: %s" % (os.path.basename(path), error))
            continue
        ours = registry(result.stdout)
        theirs = libreoffice_media(converted[os.path.abspath(path)],
                                   {size for kind, size in ours.values() if kind == "jpeg"})
        if not ours and not theirs:
            continue
        compared += 1
        matched = {sha for _, keys in theirs for sha in keys if sha in ours}
        only_theirs = [name for name, keys in theirs if not keys & set(ours)]
        only_ours = sorted("%s:%s" % (ours[sha][0], sha[:12]) for sha in ours if sha not in matched)
        if not only_theirs and not only_ours:
            agree += 1
        else:
            differences.append("%s: only kelmo %s; only LibreOffice %s"
                               % (os.path.basename(path), only_ours, [os.path.basename(n) for n in only_theirs]))
    for line in differences:
        print("pictures differ " + line)
    print("the pictures of %d of %d decks with pictures agree with LibreOffice's media" % (agree, compared))
    return faults + (0 if compared else 1)
