# kelmo-check
"""The slide text that tests/readers/ppt_slide_text.py composes from
`kelmo dump FILE records`, for the decks LibreOffice cannot open: the three
password-protected decks say "This is a protected document" on their one
slide and the CryptoAPI deck's text (in a client text box) holds "Dominic
Salemno". And gen-pptx-lo.ppt's client anchors against its expected JSON:
the "Green box" shape and the picture at the JSON's centimetres in master
units (576 to the inch), each edge rounded. One kelmo batch."""

import kelmo_check as kc
import json

import ppt_slide_text as st

PROTECTED = ("Password_Protected-56-hello.ppt", "Password_Protected-hello.ppt", "Password_Protected-np-hello.ppt")
CRYPTOAPI = "cryptoapi-proc2356.ppt"
GENERATED = "generated/gen-pptx-lo.ppt"
PICTURE_FRAME = 75


def master_units(position_cm, size_cm):
    """(left, top, width, height), each edge rounded to master units."""
    def unit(cm):
        return round(cm * 576 / 2.54)
    left, top = unit(position_cm[0]), unit(position_cm[1])
    right, bottom = unit(position_cm[0] + size_cm[0]), unit(position_cm[1] + size_cm[1])
    return left, top, right - left, bottom - top


def box(anchor):
    left, top, right, bottom = anchor
    return left, top, right - left, bottom - top


kelmo, corpus = kc.kelmo(), kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-drawing-")
rows = [r for r in kc.rows(corpus) if r["format"] == "ppt"
        and (r["path"].rsplit("/", 1)[-1] in PROTECTED + (CRYPTOAPI,) or r["path"] == GENERATED)]
jobs = []
for r in rows:
    job = ["dump", kc.file_path(corpus, r), "records"]
    if r["password"]:
        job[1:1] = ["--password-file", kc.password_file(scratch, r["password"])]
    jobs.append(job)
results = kc.batch(kelmo, jobs)

faults = kc.Faults()
for r, result in zip(rows, results):
    name = r["path"].rsplit("/", 1)[-1]
    if not faults.check(result.returncode == 0, "%s: kelmo refused it: %r" % (name, result.stderr[:200])):
        continue
    slides = st.compose(kc.lines(result.stdout))
    texts = [st.normal(s["paragraphs"]) for s in slides]
    if name in PROTECTED:
        faults.check(len(texts) == 1 and "This is a protected document" in texts[0],
                     "%s: the slide's text %r" % (name, texts))
    elif name == CRYPTOAPI:
        faults.check(any("Dominic Salemno" in t for t in texts), "%s: no slide says Dominic Salemno: %r" % (
            name, [t[:3] for t in texts]))
    else:
        with open(kc.file_path(corpus, r) + ".expected.json", encoding="utf-8") as f:
            expected = json.load(f)
        live = st.parse(kc.lines(result.stdout))
        entries, _ = st.document_lists(live)
        for n, slide in enumerate(expected["slides"]):
            if n >= len(entries):
                faults.bad("%s: slide %d missing" % (name, n + 1))
                break
            shapes = st.shapes(live.get(entries[n][0], []))
            if "shape" in slide:
                want = master_units(slide["shape"]["position_cm"], slide["shape"]["size_cm"])
                found = [s for s in shapes if st.normal(st.paragraphs(s["block"])) == [slide["shape"]["text"]]]
                faults.check(len(found) == 1 and found[0]["anchor"] and box(found[0]["anchor"]) == want,
                             "%s slide %d: the %r shape's anchor %r, expected %r" % (
                                 name, n + 1, slide["shape"]["text"], [s["anchor"] for s in found], want))
            if "picture" in slide:
                want = master_units(slide["picture"]["position_cm"], slide["picture"]["size_cm"])
                found = [s for s in shapes if s["type"] == PICTURE_FRAME]
                faults.check(len(found) == 1 and found[0]["anchor"] and box(found[0]["anchor"]) == want,
                             "%s slide %d: the picture's anchor %r, expected %r" % (
                                 name, n + 1, [s["anchor"] for s in found], want))
faults.check(len(rows) == 5, "decks found: %d of 5" % len(rows))
faults.finish(len(rows), "decks' drawing text and anchors")
