"""Copies, cuts and pastes of the page view read back by python-docx and
LibreOffice.

For corpus DOCX files of one section whose body is paragraphs only and
whose paragraphs python-docx and kelmo read alike, kelmo_clipboard_probe
script runs seeded steps (copy or cut of 1 to 3 whole paragraphs, paste at
a paragraph's start in the same document or in a new second one) and saves
both documents with the engine's DOCX writer. The steps are replayed here
on python-docx's paragraph texts of the source; python-docx's reading of
each saved file must equal the replay (where the source paragraph was one
kelmo reads alike), and LibreOffice must convert every saved file to PDF
whose text holds each pasted paragraph.

Usage: clipboard_scripts_libreoffice.py PROBE KELMO WORKDIR FILES SEEDS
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


def candidates(kelmo, wanted):
    out = []
    paths = [path for _, path in sorted(kelmo_check.files(kelmo_check.corpus(), "docx"))]
    texts = kelmo_check.batch(kelmo, [["text", p] for p in paths])
    for path, run in zip(paths, texts):
        if run.returncode != 0:
            continue
        try:
            model = typing.blocks(path, run.stdout.decode("utf-8", "replace").split("\n")[:-1])
        except Exception:  # noqa: BLE001 - python-docx refuses some files kelmo opens
            continue
        if not model or len(model) < 4 or any(b[0] != "p" or b[3] for b in model):
            continue
        # Enough paragraphs to compare: most of them read alike.
        if sum(1 for b in model if b[2] and b[1].strip()) * 2 < len(model):
            continue
        out.append((path, model))
        if len(out) >= wanted:
            break
    return out


def replay(model, steps):
    """The paragraphs of both documents after the steps: (text, comparable,
    pasted) each."""
    first = [(b[1], b[2], False) for b in model]
    second = [("", True, False)]
    held = []
    for step in steps:
        op = step[0]
        if op in ("copy", "cut"):
            i, n = int(step[1]), int(step[2])
            held = [(t, c, True) for (t, c, _) in first[i:i + n]]
            if op == "cut":
                del first[i:i + n]
        else:
            j = int(step[1])
            target = first if op == "paste" else second
            target[j:j] = held
    return first, second


def squeeze(text):
    return "".join(text.split())


def main():
    probe, kelmo, work = sys.argv[1], sys.argv[2], sys.argv[3]
    wanted, seeds = int(sys.argv[4]), int(sys.argv[5])
    import docx
    failures = []
    files = candidates(kelmo, wanted)
    if len(files) < wanted:
        failures.append("only %d corpus files fit" % len(files))
    saved = []
    scripts = 0
    for k, (path, model) in enumerate(files):
        name = os.path.relpath(path, kelmo_check.corpus())
        out = os.path.join(work, "f%d" % k)
        os.makedirs(out)
        run = subprocess.run([probe, "script", path, str(seeds), out], capture_output=True, timeout=1200)
        if run.returncode != 0:
            failures.append("%s: the probe failed: %s" % (name, run.stderr.decode(errors="replace")[-300:]))
            continue
        steps = {}
        for line in run.stdout.decode().split("\n"):
            if line:
                fields = line.split("\t")
                steps.setdefault(int(fields[0]), []).append(fields[1:])
        for seed in range(1, seeds + 1):
            scripts += 1
            want = replay(model, steps.get(seed, []))
            for which, expected in zip(("", "-second"), want):
                file = os.path.join(out, "%d%s.docx" % (seed, which))
                got = [p.text for p in docx.Document(file).paragraphs]
                where = "%s seed %d%s" % (name, seed, " (second)" if which else "")
                if len(got) != len(expected):
                    failures.append("%s: %d paragraphs, expected %d (steps %s)" % (
                        where, len(got), len(expected), steps.get(seed)))
                    continue
                for at, (text, comparable, _) in enumerate(expected):
                    if comparable and got[at] != text:
                        failures.append("%s: paragraph %d is %r, expected %r (steps %s)" % (
                            where, at, got[at], text, steps.get(seed)))
                        break
                saved.append((k, where, file, [t for (t, c, p) in expected if p and c and squeeze(t)]))
    print("%d files, %d scripts, %d saved documents" % (len(files), scripts, len(saved)))
    # One conversion a corpus file: its saved files share their names with
    # the next file's.
    for k in sorted({k for k, _, _, _ in saved}):
        batch = [(where, file, pasted) for j, where, file, pasted in saved if j == k]
        try:
            pdfs = libreoffice.convert([f for _, f, _ in batch], "pdf", os.path.join(work, "pdf%d" % k),
                                       timeout=1800)
        except libreoffice.PeerFailure as error:
            failures.append("LibreOffice: %s" % error)
            continue
        for where, file, pasted in batch:
            text = squeeze(subprocess.run(["pdftotext", "-enc", "UTF-8", pdfs[os.path.abspath(file)], "-"],
                                          capture_output=True, timeout=120).stdout.decode("utf-8", "replace"))
            for paragraph in pasted:
                if squeeze(paragraph) not in text:
                    failures.append("%s: LibreOffice's text lacks the pasted %r" % (where, paragraph[:60]))
                    break
    if not scripts:
        failures.append("no script ran")
    for f in failures:
        print("FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
