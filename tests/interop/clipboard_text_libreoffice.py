"""The page view's pasteboard against independent readers.

1. Copied text: for corpus DOCX files whose body is paragraphs only and
   whose paragraphs python-docx and kelmo read alike, every run of 1 and of
   3 whole body paragraphs (none numbered, none holding fields, tabs,
   breaks or drawings) is copied through the page view
   (kelmo_clipboard_probe copy); its "public.utf8-plain-text" must equal
   LibreOffice's text export (--convert-to 'txt:Text (encoded):UTF8') of
   the same paragraphs, lines joined by "\\n", each ended by one (but the
   document's last, whose final mark no selection holds).
2. Pictures: PNG, JPEG, GIF and BMP files written by python3-pil, pasted
   (kelmo_clipboard_probe picture), arrive as a PNG that PIL decodes to
   the source's pixels (as PIL decodes the source; JPEG within 3 a
   channel, decoders differing in rounding).

Usage: clipboard_text_libreoffice.py PROBE KELMO WORKDIR [FILES]
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_typing_libreoffice as typing  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

W = typing.W


def numbered(path):
    import docx
    return [bool(p._p.xpath("./w:pPr/w:numPr")) or bool(p.style is not None and p.style.element.xpath(".//w:numPr"))
            for p in docx.Document(path).paragraphs]


def copied(probe, path, count):
    run = subprocess.run([probe, "copy", path, str(count)], capture_output=True, timeout=600)
    if run.returncode != 0:
        return None
    out = {}
    for line in run.stdout.decode().split("\n"):
        if "\t" in line:
            k, hexed = line.split("\t")
            out[int(k)] = bytes.fromhex(hexed).decode("utf-8")
    return out


def check_text(probe, kelmo, work, wanted, failures):
    candidates = []
    paths = [path for _, path in sorted(kelmo_check.files(kelmo_check.corpus(), "docx"))]
    texts = kelmo_check.batch(kelmo, [["text", p] for p in paths])
    for path, run in zip(paths, texts):
        if run.returncode != 0:
            continue
        try:
            model = typing.blocks(path, run.stdout.decode("utf-8", "replace").split("\n")[:-1])
        except Exception:  # noqa: BLE001 - python-docx refuses some files kelmo opens
            continue
        if not model or any(b[0] != "p" for b in model) or len(model) < 3:
            continue
        candidates.append((path, model))
        if len(candidates) >= wanted:
            break
    outs = libreoffice.convert([p for p, _ in candidates], "txt", os.path.join(work, "txt"),
                               filter_options="Text (encoded):UTF8", missing_ok=True, timeout=600)
    files = ranges = 0
    for path, model in candidates:
        name = os.path.relpath(path, kelmo_check.corpus())
        txt = outs.get(os.path.abspath(path))
        if not txt or not os.path.exists(txt):
            failures.append("%s: LibreOffice wrote no text" % name)
            continue
        with open(txt, encoding="utf-8-sig") as f:
            lines = f.read().replace("\r\n", "\n").split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if len(lines) != len(model):
            print("skipped %s: LibreOffice's %d lines for %d paragraphs" % (name, len(lines), len(model)))
            continue
        files += 1
        plain = numbered(path)
        for count in (1, 3):
            got = copied(probe, path, count)
            if got is None:
                failures.append("%s: the probe failed" % name)
                break
            for k in range(len(model) - count + 1):
                if not all(model[i][2] and not plain[i] and lines[i] == model[i][1] for i in range(k, k + count)):
                    continue
                ranges += 1
                want = "".join(line + "\n" for line in lines[k:k + count])
                # A selection cannot take the document's final mark.
                if k + count == len(model):
                    want = want[:-1]
                if got.get(k) != want:
                    failures.append("%s: paragraphs %d-%d copied as %r, LibreOffice %r" % (
                        name, k, k + count - 1, got.get(k), want))
    print("%d files, %d paragraph ranges copied" % (files, ranges))
    if not ranges:
        failures.append("no paragraph range could be compared")


def check_pictures(probe, work, failures):
    from PIL import Image
    source = Image.new("RGB", (64, 48))
    for y in range(48):
        for x in range(64):
            source.putpixel((x, y), ((x * 37) % 256, (y * 53) % 256, ((x ^ y) * 29) % 256))
    small = source.quantize(colors=200).convert("RGB")
    for ext, image, options, tolerance in (("png", source, {}, 0), ("bmp", source, {}, 0),
                                           ("gif", small, {}, 0),
                                           ("jpg", source, {"quality": 95, "subsampling": 0}, 3)):
        path = os.path.join(work, "source." + ext)
        image.save(path, **options)
        out = os.path.join(work, "pasted-%s.png" % ext)
        run = subprocess.run([probe, "picture", path, out], capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            failures.append("%s: not pasted (%s)" % (ext, run.stderr.strip()))
            continue
        pasted = Image.open(out)
        if pasted.format != "PNG":
            failures.append("%s: pasted as %s, not PNG" % (ext, pasted.format))
        want = Image.open(path).convert("RGB")
        got = pasted.convert("RGB")
        if got.size != want.size:
            failures.append("%s: %s pixels, expected %s" % (ext, got.size, want.size))
            continue
        worst = max(max(abs(a - b) for a, b in zip(p, q)) for p, q in zip(got.getdata(), want.getdata()))
        if worst > tolerance:
            failures.append("%s: pixels differ by %d" % (ext, worst))
    print("pictures: png, bmp, gif, jpg checked")


def main():
    probe, kelmo, work = sys.argv[1], sys.argv[2], sys.argv[3]
    wanted = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    failures = []
    check_pictures(probe, work, failures)
    check_text(probe, kelmo, work, wanted, failures)
    for f in failures:
        print("FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
