# kelmo-check
"""Every picture in the media folders (word/media, xl/media, ppt/media) of the
corpus's DOCX, XLSX and PPTX packages, read with zipfile, goes through the
graphics layer's decoders: each decodes or fails with a reason naming the
check that refused it. Prints decoded/total per format. Formats the layer
does not decode (metafiles, SVG) are counted apart; their refusal must say
the format was not recognised."""
import collections
import os
import subprocess
import tempfile
import zipfile

import kelmo_check as kc

MEDIA = ("word/media/", "xl/media/", "ppt/media/")
# What the decoders take, by the first bytes.
KNOWN = {"png", "jpeg", "gif", "bmp", "tiff"}


def main():
    corpus = kc.corpus()
    tool = kc.test_program("kelmo_image_decode")
    faults = kc.Faults(limit=30)
    totals, decoded, reasons = collections.Counter(), collections.Counter(), collections.Counter()
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for _, path in kc.files(corpus, ("docx", "xlsx", "pptx")):
            try:
                package = zipfile.ZipFile(path)
            except (zipfile.BadZipFile, OSError):
                continue
            with package:
                for info in package.infolist():
                    if not info.filename.startswith(MEDIA) or info.is_dir() or info.file_size > 64 << 20:
                        continue
                    try:
                        data = package.read(info)
                    except Exception:  # a damaged entry is the ZIP reader's business
                        continue
                    out = os.path.join(folder, "%d" % len(paths))
                    with open(out, "wb") as f:
                        f.write(data)
                    paths.append((os.path.relpath(path, corpus) + ":" + info.filename, out))
        if not paths:
            kc.skip("no pictures in the corpus packages")
        out = os.path.join(folder, "out")
        os.mkdir(out)
        lines = []
        # Batches keep the command line short; decoded pixels are removed
        # after each batch.
        for start in range(0, len(paths), 200):
            batch = paths[start:start + 200]
            run = subprocess.run([tool, out] + [p for _, p in batch], capture_output=True, text=True)
            if run.returncode != 0:
                kc.fail("%s exited %d: %s" % (tool, run.returncode, run.stderr.strip()))
            lines += run.stdout.splitlines()
            for name in os.listdir(out):
                os.remove(os.path.join(out, name))
        for (name, _), line in zip(paths, lines):
            fields = line.split("\t")
            status, fmt = fields[1], fields[2]
            kind = fmt if fmt in KNOWN else "other"
            totals[kind] += 1
            if status == "ok":
                decoded[kind] += 1
                continue
            reason = fields[3] if len(fields) > 3 else ""
            reasons[reason] += 1
            if kind == "other":
                faults.check(reason == "format not recognised", "%s: refused with %r" % (name, reason))
            else:
                # A refusal names the check, prefixed by the decoder's name.
                faults.check(reason.startswith(kind + ": ") and len(reason) > len(kind) + 4,
                             "%s: refused without a reason (%r)" % (name, reason))
                print("refused %s: %s" % (name, reason))
        faults.check(len(lines) == len(paths), "%d answers for %d pictures" % (len(lines), len(paths)))
    for kind in sorted(totals):
        print("%-6s decoded %d/%d" % (kind, decoded[kind], totals[kind]))
    faults.finish(sum(totals.values()), "pictures")


main()
