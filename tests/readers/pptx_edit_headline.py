# kelmo-check
"""One-word replacement in every corpus deck that opens, checked for locality.

For each PPTX of the corpus (protected ones with their password, not the
fuzzed ones) a word of letters that occurs exactly once in the deck's text,
in a slide's shape, is replaced with kelmo edit. Then:
- every entry of the output but one slide part has the input's bytes (both
  decrypted by msoffcrypto-tool when protected, and the output re-encrypted
  with the same scheme);
- in that part, lxml C14N differs only inside the paragraph that held the
  word;
- kelmo text --json of the output is the input's with the word replaced.
Prints edited/eligible; fails unless every eligible deck was edited.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'msoffcrypto')
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import msoffcrypto
from lxml import etree

sys.path.insert(0, os.path.dirname(__file__))

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WORD = re.compile(r"[A-Za-z]{4,}")


# kelmo's runs without a password go to one batch.
SESSION = None


def run(args, password=None):
    global SESSION
    if not password and "KELMO_PASSWORD" not in os.environ:
        if SESSION is None:
            SESSION = kc.Session(args[0])
        return SESSION.run(*args[1:])
    env = dict(os.environ)
    if password:
        env["KELMO_PASSWORD"] = password
    return subprocess.run(args, env=env, stdin=subprocess.DEVNULL, capture_output=True)


def plain_bytes(path, password):
    with open(path, "rb") as f:
        data = f.read()
    if not password:
        return data
    office = msoffcrypto.OfficeFile(io.BytesIO(data))
    office.load_key(password=password)
    out = io.BytesIO()
    office.decrypt(out)
    return out.getvalue()


def all_texts(deck):
    for slide in deck["slides"]:
        for shape in slide["shapes"]:
            for p in shape.get("paragraphs", []):
                yield "shape", p
            for row in shape.get("table", []):
                for cell in row:
                    yield "table", cell
        for p in slide["notes"]:
            yield "notes", p


def replaced(deck, word, new):
    """The deck's texts with word replaced; the placeholder kinds are names,
    not text, and stay."""
    for slide in deck["slides"]:
        for shape in slide["shapes"]:
            if "paragraphs" in shape:
                shape["paragraphs"] = [p.replace(word, new) for p in shape["paragraphs"]]
            if "table" in shape:
                shape["table"] = [[c.replace(word, new) for c in row] for row in shape["table"]]
        slide["notes"] = [p.replace(word, new) for p in slide["notes"]]
    return deck


def pick_word(deck):
    texts = list(all_texts(deck))
    whole = "\n".join(t for _, t in texts)
    for kind, text in texts:
        if kind != "shape":
            continue
        for word in WORD.findall(text):
            if whole.count(word) == 1:
                return word
    return None


def c14n(element):
    return etree.tostring(element, method="c14n")


def check_part(before, after, word):
    """The two trees differ only inside one a:p, the one that held word."""
    a = etree.fromstring(before)
    b = etree.fromstring(after)
    pa = list(a.iter("{%s}p" % A))
    pb = list(b.iter("{%s}p" % A))
    if len(pa) != len(pb):
        return "paragraph count changed"
    changed = [i for i in range(len(pa)) if c14n(pa[i]) != c14n(pb[i])]
    if len(changed) != 1:
        return "%d paragraphs changed" % len(changed)
    i = changed[0]
    if word not in "".join(pa[i].itertext()):
        return "the changed paragraph did not hold the word"
    # Outside that paragraph the trees are the same.
    for tree, paragraphs in ((a, pa), (b, pb)):
        p = paragraphs[i]
        for c in list(p):
            p.remove(c)
        p.attrib.clear()
    if c14n(a) != c14n(b):
        return "the part differs outside the paragraph"
    return None


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    eligible = edited = protected = 0
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for row in kc.rows(corpus):
            if row["format"] != "pptx" or "fuzzed" in row["notes"]:
                continue
            password = row["password"] if row["encrypted"] == "yes" else None
            if row["encrypted"] == "yes" and not password:
                continue
            path = kc.file_path(corpus, row)
            text = run([kelmo, "text", "--json", path], password)
            if text.returncode != 0:
                continue
            deck = json.loads(text.stdout)
            word = pick_word(deck)
            if not word:
                continue
            eligible += 1
            new = "Qx" + word[::-1] + "Zq"
            out = os.path.join(tmp, "out.pptx")
            p = run([kelmo, "edit", path, "-o", out, "-e", "replace %s %s" % (word, new)], password)
            if p.returncode != 0:
                failures.append("%s: edit failed: %s" % (row["path"], p.stderr.decode(errors="replace").strip()))
                continue
            zin = zipfile.ZipFile(io.BytesIO(plain_bytes(path, password)))
            zout = zipfile.ZipFile(io.BytesIO(plain_bytes(out, password)))
            problem = None
            if sorted(zin.namelist()) != sorted(zout.namelist()):
                problem = "the entries differ"
            else:
                differing = [n for n in zin.namelist() if zin.read(n) != zout.read(n)]
                if len(differing) != 1 or not re.match(r"ppt/slides/slide\d+\.xml$", differing[0]):
                    problem = "entries changed: %s" % differing
                else:
                    problem = check_part(zin.read(differing[0]), zout.read(differing[0]), word)
            if not problem:
                after = run([kelmo, "text", "--json", out], password)
                expected = replaced(json.loads(text.stdout), word, new)
                if after.returncode != 0 or json.loads(after.stdout) != expected:
                    problem = "kelmo text of the output is not the input's with the word replaced"
            if problem:
                failures.append("%s (%s): %s" % (row["path"], word, problem))
                continue
            edited += 1
            protected += 1 if password else 0
    print("edited/eligible: %d/%d (%d protected)" % (edited, eligible, protected))
    for failure in failures:
        print("FAIL", failure)
    if SESSION is not None:
        SESSION.close()
    return 1 if failures or not eligible else 0


if __name__ == "__main__":
    sys.exit(main())
