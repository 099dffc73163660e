"""`kelmo edit FILE.doc -o OUT.doc -e ...` with text operations, against the
edited model and LibreOffice's reading of OUT.

For every plain DOC file (nFib 0x00C1 or later) of the corpus that kelmo saves with no
operation, a script made from the file's own paragraphs (inserts at the
start and middle of the first paragraph and at the end of the last, a
paragraph break inside the first, a delete across the first paragraph
mark, an overwrite, a replace of a word, then an insert and undo) is
saved to OUT. Text is also typed at the start of the first section's
default header and footer and of the first footnote and endnote of every
file that has them (a script each): OUT's tree equals the edited model's
and LibreOffice reads that story of OUT as NOOP's with the word typed.
`kelmo dump OUT tree` must equal the edited model's tree (`kelmo edit FILE
--dump tree` with the same script; neighbouring text runs of equal
properties joined on both sides): the records put each character in the
run and paragraph the model did. LibreOffice converts every OUT to DOCX in
one soffice call; its body paragraphs must equal OUT's main story (the
rules of doc_text_libreoffice.py). Three protected files are edited and
saved under their own password: msoffcrypto-tool decrypts them with it and
antiword shows the edit. Locality: python-docx's paragraphs of
LibreOffice's DOCX exports of OUT and NOOP (text, style name, each run's
bold, italic, underline, size and font), aligned with difflib, differ only
at the paragraphs the script touched (reported with the rate).

Usage: doc_edit_libreoffice.py KELMO CORPUS_DIR WORKDIR
Prints one line per failure and the rates. A save that refuses because
its records do not hold an edit yet is reported with its reason. The trees of OUT and of the
edited model are not equal on every file yet (each difference is printed
with the rate); a file LibreOffice cannot convert, or reads otherwise than
kelmo reads OUT, fails the check.
"""

import difflib
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import kelmo_check as kc  # noqa: E402
import doc_text_libreoffice as dt  # noqa: E402
import docx  # noqa: E402
import libreoffice  # noqa: E402
import msoffcrypto  # noqa: E402

# Where LibreOffice's reading of OUT differs from OUT's text, by file.
KNOWN = {
    "poi/document/53446.doc": "LibreOffice drops insertions whose revision mark has the operand 0x81",
    "poi/document/test.doc": "LibreOffice joins a drop-cap paragraph to the next one",
    "poi/hpsf/TestSectionDictionary.doc": "LibreOffice recomputes a FILENAME field's result",
}
# Stories whose typed run OUT's tree shows with other properties than the
# edited model's, by file and story, with the reason (none now).
STORY_TREE_KNOWN = {}
# The protected files edited under their own password.
PROTECTED = ("password_tika_binaryrc4.doc", "password_password_cryptoapi.doc", "gen-enc-rc4-lo.doc")
# Files above this size cost the suite more than they add.
MAX_BYTES = 100000


RUN = re.compile(r'^(\s*)TextRun (\d+) (\d+) (\d+) "((?:[^"\\]|\\.)*)"(.*)$')


def joined_runs(tree):
    """The tree with neighbouring text runs of equal properties joined: the
    records keep runs apart that differ only in what the tree does not
    show (revision-save ids), the model may have joined them."""
    out = []
    for line in tree.split("\n"):
        m = RUN.match(line)
        last = RUN.match(out[-1]) if out and m else None
        if m and last and last.group(1) == m.group(1) and last.group(6) == m.group(6) \
                and int(last.group(2)) + int(last.group(3)) == int(m.group(2)):
            n = int(last.group(3)) + int(m.group(3))
            out[-1] = '%sTextRun %s %d %d "%s%s"%s' % (m.group(1), last.group(2), n, n, last.group(5), m.group(5),
                                                       m.group(6))
            continue
        out.append(line)
    return "\n".join(out)


def docx_paragraphs(docx_path):
    """Each body paragraph of a DOCX as python-docx reads it: text, style
    name, and each run's bold, italic, underline, size and font."""
    document = docx.Document(docx_path)
    out = []
    for p in document.paragraphs:
        runs = tuple((r.bold, r.italic, r.underline, r.font.size, r.font.name) for r in p.runs if r.text)
        out.append((p.text, p.style.name if p.style is not None else None, runs))
    return out


def touched_paragraphs(noop_docx, word):
    """The paragraphs of NOOP the script edits: the first two, the last, and
    every one holding the replaced word."""
    if not noop_docx:
        return None
    paragraphs = docx_paragraphs(noop_docx)
    touched = {0, 1, len(paragraphs) - 1}
    if word:
        touched |= {i for i, p in enumerate(paragraphs) if word.lower() in p[0].lower()}
    return touched


def outside(noop_docx, out_docx, touched):
    """What differs between the readings of NOOP and OUT away from the
    paragraphs the script touched (aligned with difflib), or nothing."""
    before, after = docx_paragraphs(noop_docx), docx_paragraphs(out_docx)
    matcher = difflib.SequenceMatcher(None, before, after, autojunk=False)
    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        if tag == "equal":
            continue
        # A neighbour of a touched paragraph may take its place in the
        # alignment (a break makes one more; equal paragraphs align either
        # way).
        span = set(range(i1, i2)) or {max(i1 - 1, 0), i1}
        near = touched | {i + 1 for i in touched} | {i - 1 for i in touched}
        if not span & touched or span - near:
            return "paragraphs %d-%d of NOOP read otherwise: %r" % (i1, i2, before[i1:i2][:1])
    return ""


TREE_NODE = re.compile(r'^(\s*)(\S+) \d+ (\d+) \d+')


def cell_paragraph(tree):
    """The index (in text order) of the first paragraph inside a table cell
    holding two glyphs or more, or None: paragraphs of fields, notes and
    headers are not counted, as places do not count them."""
    index, hidden, cells = 0, None, []
    for line in tree.split("\n"):
        m = TREE_NODE.match(line)
        if not m:
            continue
        depth, kind = len(m.group(1)) // 2, m.group(2)
        if hidden is not None and depth <= hidden:
            hidden = None
        if hidden is not None:
            continue
        if kind in ("Quv_Field", "FootEndNote", "HeaderFooter1", "CommentText", "ObjectAnchor", "InlineItem"):
            hidden = depth
            continue
        if kind == "Paragraph1":
            inside = cells and cells[-1] < depth
            if inside and int(m.group(3)) >= 3:
                return index
            index += 1
        if kind == "TableCell1":
            cells.append(depth)
        while cells and cells[-1] >= depth and kind != "TableCell1":
            cells.pop()
    return None


def script(paragraphs, cell=None):
    """The operations for a file of these paragraphs (kelmo text lines),
    with an overwrite in the table cell paragraph given first."""
    first = paragraphs[0]
    last = len(paragraphs) - 1
    ops = ["overwrite %d:0 1 W" % cell] if cell is not None else []
    ops.append("insert 0:0 \"Ab \"")
    ops.append("insert 0:%d Q" % ((len(first) + 3) // 2))
    ops.append("insert %d:%d \" end\"" % (last, len(paragraphs[last]) + (4 if last == 0 else 0)))
    if len(first) >= 2:
        ops.append("insert 0:2 \"\\r\"")
    if len(paragraphs) >= 2:
        ops.append("delete 0:2 3")
    if len(first) >= 4:
        ops.append("overwrite 0:1 2 XY")
    words = re.findall(r"[A-Za-z]{4,}", " ".join(paragraphs))
    if words:
        ops.append("replace %s Zz" % words[0])
    ops += ["insert 0:1 undone", "undo"]
    return ops


# Text typed at the start of a story other than the main one: the place's
# prefix, the word, the DOCX parts LibreOffice writes that story into.
STORY_EDITS = (("default-header", "Hdrword ", re.compile(r"word/header\d*\.xml$")),
               ("default-footer", "Ftrword ", re.compile(r"word/footer\d*\.xml$")),
               ("footnote", "Ftnword ", re.compile(r"word/footnotes\.xml$")),
               ("endnote", "Ednword ", re.compile(r"word/endnotes\.xml$")))
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def part_paragraphs(docx_path, part):
    """The texts of the paragraphs of every part of the DOCX the pattern
    names (headers repeated per section count each time). A text box's
    paragraphs count as their own, not as text of the paragraph anchoring
    it; the file's own name (a FILENAME field LibreOffice recomputes) reads
    as FILE."""
    import zipfile
    from lxml import etree
    stem = os.path.splitext(os.path.basename(docx_path))[0]
    out = []
    with zipfile.ZipFile(docx_path) as z:
        for name in sorted(n for n in z.namelist() if part.search(n)):
            root = etree.fromstring(z.read(name))
            for p in root.iter(W + "p"):
                own = [t for t in p.iter(W + "t") if next(t.iterancestors(W + "p"), None) is p]
                out.append("".join(t.text or "" for t in own).replace(stem, "FILE"))
    return out


def story_change(noop_docx, out_docx, part, word):
    """Why LibreOffice's reading of the story in OUT is not NOOP's with the
    word typed before one of its paragraphs (each copy of it), or nothing."""
    from collections import Counter
    before, after = Counter(part_paragraphs(noop_docx, part)), Counter(part_paragraphs(out_docx, part))
    added, removed = after - before, before - after
    if not added:
        return "the typed word is not in LibreOffice's reading"
    # Each changed paragraph is one of NOOP's with the word before it; an
    # empty one LibreOffice may repeat for each section it shows in.
    if any(not a.startswith(word) or a[len(word):] not in before for a in added) \
            or any(r not in {a[len(word):] for a in added} for r in removed):
        return "LibreOffice reads otherwise: %r for %r" % (list(added)[:1], list(removed)[:1])
    return ""


def story_edits(kelmo, paths, rows, indexes, work):
    """Text typed at the start of a header, a footer, a footnote and an
    endnote through `kelmo edit` of every file that has one: OUT's tree
    equals the edited model's, and LibreOffice reads the story of OUT as
    NOOP's with the word typed (the files of INDEXES, whose NOOP saved).
    Returns the failures."""
    jobs, placed = [], []
    for i in indexes:
        path = paths[i]
        for k, (prefix, word, part) in enumerate(STORY_EDITS):
            op = ["-e", "insert %s:0:0 \"%s\"" % (prefix, word)]
            out = os.path.join(work, "story%d_%d.doc" % (i, k))
            jobs += [["edit", path, "--dump", "tree"] + op, ["edit", path, "-o", out] + op]
            placed.append((i, k, out))
    results = kc.batch(kelmo, jobs)
    failures, saved, refused = [], [], []
    for n, (i, k, out) in enumerate(placed):
        model, edit = results[2 * n], results[2 * n + 1]
        err = model.stderr.decode("utf-8", "replace")
        if model.returncode != 0:
            # The file has no such story.
            if "has no" in err or "there is no" in err or "not a word-processing" in err:
                continue
            failures.append((rows[i]["path"], "%s: the model refused: %s" % (STORY_EDITS[k][0], err.strip()[-200:])))
            continue
        if edit.returncode != 0:
            why = edit.stderr.decode("utf-8", "replace").strip()[-200:]
            (refused if "not in the DOC records" in why else failures).append(
                (rows[i]["path"], "%s: not saved: %s" % (STORY_EDITS[k][0], why)))
            continue
        saved.append((i, k, out, model.stdout))
    trees = kc.batch(kelmo, [["dump", out, "tree"] for _, _, out, _ in saved])
    for (i, k, out, model), tree in zip(saved, trees):
        if tree.returncode != 0 or joined_runs(tree.stdout.decode("utf-8", "replace")) != joined_runs(
                model.decode("utf-8", "replace")):
            known = STORY_TREE_KNOWN.get((rows[i]["path"], STORY_EDITS[k][0]))
            if known:
                print("known %s: %s: %s" % (rows[i]["path"], STORY_EDITS[k][0], known))
            else:
                failures.append((rows[i]["path"], "%s: OUT's tree differs from the edited model's" % STORY_EDITS[k][0]))
    noops = {i: os.path.join(work, "noop%d.doc" % i) for i, _, _, _ in saved}
    converted = libreoffice.convert([out for _, _, out, _ in saved] + sorted(set(noops.values())), "docx",
                                    os.path.join(work, "lo-story"), missing_ok=True) if saved else {}
    read = 0
    for i, k, out, _ in saved:
        prefix, word, part = STORY_EDITS[k]
        a, b = converted.get(os.path.abspath(noops[i])), converted.get(os.path.abspath(out))
        if not a or not b or not os.path.exists(a) or not os.path.exists(b):
            failures.append((rows[i]["path"], "%s: LibreOffice did not convert OUT" % prefix))
            continue
        why = story_change(a, b, part, word)
        if why:
            failures.append((rows[i]["path"], "%s: %s" % (prefix, why)))
        else:
            read += 1
    for name, why in refused:
        print("story refused %s: %s" % (name, why))
    by_kind = {}
    for _, k, _, _ in saved:
        by_kind[STORY_EDITS[k][0]] = by_kind.get(STORY_EDITS[k][0], 0) + 1
    print("story edits saved: %s; LibreOffice reads the typed word where kelmo put it: %d of %d; refused %d"
          % (", ".join("%s %d" % kv for kv in sorted(by_kind.items())), read, len(saved), len(refused)))
    return failures


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(work, exist_ok=True)
    rows = [r for r in corpus_manifest.rows(corpus) if r["format"] == "doc" and r["encrypted"] != "yes"
            and os.path.getsize(os.path.join(corpus, r["path"])) <= MAX_BYTES]
    failures, trees, refused, known, outs, replaced = [], [], [], [], {}, {}
    in_cells = set()
    paths = [os.path.join(corpus, r["path"]) for r in rows]
    # Three batches: the saves with no operation and the texts; the edited
    # model's trees and the edited saves; the saved files' trees and glyphs.
    first = kc.batch(kelmo, [job for i, path in enumerate(paths)
                             for job in (["edit", path, "-o", os.path.join(work, "noop%d.doc" % i)],
                                         ["text", path], ["dump", path, "tree"])])
    chosen = []
    for i, row in enumerate(rows):
        noop, text, tree = first[3 * i], first[3 * i + 1], first[3 * i + 2]
        if noop.returncode != 0:
            continue
        paragraphs = text.stdout.decode("utf-8", "replace").split("\n")[:-1] if text.returncode == 0 else []
        cell = cell_paragraph(tree.stdout.decode("utf-8", "replace")) if tree.returncode == 0 else None
        if cell is not None:
            in_cells.add(row["path"])
        args = []
        for op in script(paragraphs or [""], cell):
            args += ["-e", op]
            if op.startswith("replace "):
                replaced[row["path"]] = op.split(" ")[1]
        chosen.append((i, row, args))
    saved = len(chosen)
    second = kc.batch(kelmo, [job for i, row, args in chosen
                              for job in (["edit", paths[i], "--dump", "tree"] + args,
                                          ["edit", paths[i], "-o", os.path.join(work, "out%d.doc" % i)] + args)])
    written = []
    for k, (i, row, args) in enumerate(chosen):
        model, edit = second[2 * k], second[2 * k + 1]
        if model.returncode != 0 and b"not a word-processing document" in model.stderr:
            # A workbook named .doc: no DOC to edit.
            saved -= 1
            continue
        if model.returncode != 0:
            trees.append((row["path"], "the model refused the script: " + model.stderr.decode("utf-8", "replace").strip()[-200:]))
            continue
        if edit.returncode != 0:
            err = edit.stderr.decode("utf-8", "replace").strip()
            # A save that refuses names what its records do not hold yet.
            if "not in the DOC records" in err:
                refused.append((row["path"], err[-200:]))
            else:
                failures.append((row["path"], "not saved: " + err[-200:]))
            continue
        written.append((i, row, model.stdout))
    third = kc.batch(kelmo, [job for i, row, _ in written
                             for job in (["dump", os.path.join(work, "out%d.doc" % i), "tree"],
                                         ["dump", os.path.join(work, "out%d.doc" % i), "glyphs"])])
    glyphs = {}
    for k, (i, row, model) in enumerate(written):
        tree = joined_runs(third[2 * k].stdout.decode("utf-8", "replace"))
        model = joined_runs(model.decode("utf-8", "replace"))
        if third[2 * k].returncode != 0 or tree != model:
            a_lines, b_lines = model.split("\n"), tree.split("\n")
            line = next((x + " | " + y for x, y in zip(a_lines, b_lines) if x != y), "")
            trees.append((row["path"], "OUT's tree differs from the edited model's: " + line[:200]))
        out = os.path.join(work, "out%d.doc" % i)
        outs[row["path"]] = out
        glyphs[row["path"]] = third[2 * k + 1].stdout.decode("utf-8", "replace")
    converted = {}
    noops = {name: os.path.join(work, "noop%d.doc" % int(os.path.basename(out)[3:-4])) for name, out in outs.items()}
    if outs:
        converted = libreoffice.convert(list(outs.values()) + list(noops.values()), "docx", os.path.join(work, "lo"),
                                        missing_ok=True)
    local = []
    for name, out in outs.items():
        touched = touched_paragraphs(converted.get(noops[name]), replaced.get(name))
        if touched is None or not converted.get(out):
            continue
        spread = outside(converted[noops[name]], converted[out], touched)
        if spread:
            local.append((name, spread))
    for name, out in outs.items():
        docx = converted.get(out)
        if not docx or not os.path.exists(docx):
            failures.append((name, "LibreOffice did not convert OUT"))
            continue
        ours = dt.normalise(dt.main_story(glyphs[name]))
        theirs = dt.normalise(dt.libreoffice_paragraphs(docx))
        if ours != theirs:
            line = next((a + " | " + b for a, b in zip(ours, theirs) if a != b), "lengths %d/%d" % (len(ours), len(theirs)))
            failures.append((name, "LibreOffice reads OUT otherwise: " + line[:200]))
    # Headers, footers and notes: text typed at their start.
    saved_noops = [i for i in range(len(paths)) if first[3 * i].returncode == 0]
    failures += story_edits(kelmo, paths, rows, saved_noops, work)
    # Protected files: edited, saved under their own password, which
    # msoffcrypto-tool takes to decrypt them; antiword shows the edit.
    protected_rows = [r for r in corpus_manifest.rows(corpus) if r["format"] == "doc" and r["password"]
                      and os.path.basename(r["path"]) in PROTECTED]
    jobs = []
    for i, row in enumerate(protected_rows):
        pw = kc.password_file(work, row["password"])
        jobs.append(["edit", os.path.join(corpus, row["path"]), "--password-file", pw,
                     "-o", os.path.join(work, "protected%d.doc" % i), "-e", "insert 0:0 \"Zebraword \""])
    for i, (row, result) in enumerate(zip(protected_rows, kc.batch(kelmo, jobs))):
        out = os.path.join(work, "protected%d.doc" % i)
        if result.returncode != 0:
            failures.append((row["path"], "protected edit not saved: " + result.stderr.decode("utf-8", "replace")[-200:]))
            continue
        plain = out + ".plain.doc"
        with open(out, "rb") as f, open(plain, "wb") as g:
            office = msoffcrypto.OfficeFile(f)
            office.load_key(password=row["password"])
            office.decrypt(g)
        if shutil.which("antiword"):
            shown = subprocess.run(["antiword", plain], capture_output=True, timeout=60).stdout.decode("utf-8", "replace")
            if "Zebraword" not in shown:
                failures.append((row["path"], "antiword does not show the edit of the protected save"))
        print("protected %s: saved under its password, decrypted%s" % (row["path"], ", antiword shows the edit"
                                                                       if shutil.which("antiword") else ""))
    # antiword's words of OUT against NOOP's: they differ only by the
    # words the script edited (each operation changes a few).
    words_off, words_read = [], 0
    for name, out in outs.items():
        said = [subprocess.run(["antiword", path], capture_output=True, timeout=60) for path in (noops[name], out)]
        if any(r.returncode != 0 for r in said):
            words_off.append((name, "antiword does not read NOOP or OUT"))
            continue
        words_read += 1
        before, after = (re.findall(r"\w+", r.stdout.decode("utf-8", "replace")) for r in said)
        matcher = difflib.SequenceMatcher(None, before, after, autojunk=False)
        changed = sum(max(i2 - i1, j2 - j1) for tag, i1, i2, j1, j2 in matcher.get_opcodes() if tag != "equal")
        # Eleven operations at most; a replace may touch every occurrence
        # of its word.
        allowed = 24 + 2 * sum(1 for w in before if replaced.get(name) and w.lower() == replaced[name].lower())
        if changed > allowed:
            words_off.append((name, "%d words differ from NOOP's, more than the script edits" % changed))
    for name, why in words_off:
        print("antiword %s: %s" % (name, why))
    print("antiword's words of OUT differ from NOOP's by the edited words: %d of %d files"
          % (words_read - sum(1 for _, w in words_off if "differ" in w), len(outs)))
    print("an overwrite inside a table cell in the script: %d of %d saved files" % (len(in_cells & set(outs)), len(outs)))
    for name, why in local:
        print("locality %s: %s" % (name, why))
    print("edits local in python-docx's reading: %d of %d files" % (len(outs) - len(local), len(outs)))
    unexpected = []
    for name, why in failures:
        if name in KNOWN:
            known.append(name)
            print("known %s: %s (%s)" % (name, KNOWN[name], why))
        else:
            unexpected.append(name)
            print("FAIL %s: %s" % (name, why))
    for name, why in trees:
        print("tree %s: %s" % (name, why))
    for name, why in refused:
        print("refused %s: %s" % (name, why))
    print("saves refused with their reason: %d of %d saved files" % (len(refused), saved))
    print("OUT's tree equal to the edited model's: %d of %d saved files" % (saved - len(trees), saved))
    print("LibreOffice reads OUT as kelmo does: %d of %d saved files (%d known)"
          % (len(outs) - len(failures), len(outs), len(known)))
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
