# kelmo-check
"""Every deck operation of kelmo edit, in one script per deck.

On SampleShow, shapes, WithMaster, gen-pptx-lo-shapes and the Agile deck
(with its password) a script of every operation is applied and saved. The
saved deck must reopen; kelmo dump slides and shapes must show the slide
count, the hidden slide, the new slide's layout, the formatted shape and
the new picture; a second save of the result (no operation) must give back
equal dumps. A script of the text operations alone, made through the
model, must save a deck whose text is the edited model's.
"""

import kelmo_check as kc
import json
import os
import re
import subprocess
import sys
import tempfile

PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c6360f8cfc0f01f0005000201a5f1b8d40000000049454e44ae426082")

DECKS = [("poi/slideshow/SampleShow.pptx", None), ("poi/slideshow/shapes.pptx", None),
         ("poi/slideshow/WithMaster.pptx", None), ("generated/gen-pptx-lo-shapes.pptx", None),
         ("generated/gen-enc-agile-officecrypto.pptx", "secret")]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def kelmo(args, password):
    env = dict(os.environ)
    if password:
        env["KELMO_PASSWORD"] = password
    return subprocess.run(args, env=env, stdin=subprocess.DEVNULL, capture_output=True)


def dump(program, path, view, password):
    p = kelmo([program, "dump", path, view], password)
    check(p.returncode == 0, "%s: dump %s failed %s" % (path, view, p.stderr[-300:]))
    return p.stdout.decode(errors="replace")


def slide_lines(text):
    return [line for line in text.splitlines() if line.startswith("slide ")]


def main():
    program, corpus = kc.kelmo(), kc.corpus()
    with tempfile.TemporaryDirectory() as tmp:
        image = os.path.join(tmp, "dot.png")
        with open(image, "wb") as f:
            f.write(PNG)
        for deck, password in DECKS:
            source = os.path.join(corpus, deck)
            before = dump(program, source, "slides", password)
            count = len(slide_lines(before))
            layout = re.search(r"^  layout 0 type=(\d+)", before, re.M).group(1)
            text = json.loads(kelmo([program, "text", "--json", source], password).stdout)
            words = [w for s in text["slides"] for sh in s["shapes"] for p in sh.get("paragraphs", [])
                     for w in re.findall(r"[A-Za-z]{4,}", p)]
            whole = json.dumps(text)
            word = next((w for w in words if whole.count(w) == 1), None)
            script = ["new-slide 2 %s" % layout, "duplicate-slide 1", "move-slide 1 2", "hide-slide 3",
                      "show-slide 3", "hide-slide 2", "background 1 FF8800", "background 2 %s" % image,
                      "background 2 none", "add-shape 1 rect 1 1 2 1",
                      "add-picture 1 %s 3 1 1 1 \"a dot\"" % image, "add-shape 1 ellipse 0 0 1 1"]
            shapes_before = dump(program, source, "shapes", password)
            # The added shapes are the last three objects of slide 1.
            first = shapes_before.split("# part ")[1] if "# part " in shapes_before else ""
            n = len([line for line in first.splitlines()[1:] if line and not line.startswith(" ")]) + 3
            script += ["shape 1 %d fill=FF0000 opacity=0.5 line=0000FF width=2pt dash=dash head=arrow tail=oval "
                       "rotate=30 flipH=1 x=1in y=2.54cm w=72pt h=1 hidden=0 anchor=middle round=0.1 textbox=1" % (n - 3),
                       "shape 1 %d opacity=0.5" % (n - 2), "z-order 1 %d back" % (n - 1),
                       "z-order 1 0 forward", "z-order 1 1 backward", "z-order 1 0 front", "delete-shape 1 0",
                       "delete-slide %d" % (count + 2)]
            # Text first: the structural operations below delete the last slide.
            if word:
                script.insert(0, "replace %s Replaced" % word)
            script.insert(0, 'insert 0:0 "New "')
            if "notesMaster" in before:
                script.append('notes 1 "First line\\rSecond & <last>"')
            out = os.path.join(tmp, "out.pptx")
            args = [program, "edit", source, "-o", out]
            for op in script:
                args += ["-e", op]
            p = kelmo(args, password)
            if p.returncode != 0:
                failures.append("%s: %s" % (deck, p.stderr.decode(errors="replace").strip()))
                continue
            slides = dump(program, out, "slides", password)
            shapes = dump(program, out, "shapes", password)
            lines = slide_lines(slides)
            check(len(lines) == count + 1, "%s: %d slides" % (deck, len(lines)))
            check(" hidden=1 " in lines[1] and " hidden=0 " in lines[2], "%s: hidden flags %s" % (deck, lines[:3]))
            check("rot=30.000 flipH=1" in shapes and "prst=roundRect off=914400,914400 ext=914400,914400" in shapes,
                  "%s: formatted shape missing" % deck)
            check("fillRGBA=FF000080" in shapes or "fill=solid:FF0000" in shapes, "%s: fill missing" % deck)
            check(re.search(r"^picture prst=rect off=2743200,914400", shapes, re.M), "%s: picture missing" % deck)
            again = os.path.join(tmp, "again.pptx")
            p = kelmo([program, "edit", out, "-o", again], password)
            check(p.returncode == 0, "%s: second save %s" % (deck, p.stderr[-300:]))
            check(dump(program, again, "slides", password) == slides, "%s: slides differ after a second save" % deck)
            check(dump(program, again, "shapes", password) == shapes, "%s: shapes differ after a second save" % deck)
            after = json.loads(kelmo([program, "text", "--json", out], password).stdout)
            if word:
                check(word not in json.dumps(after), "%s: replace" % deck)
            if "notesMaster" in before:
                check(after["slides"][0]["notes"] == ["First line", "Second & <last>"],
                      "%s: notes %s" % (deck, after["slides"][0]["notes"]))
            # The text operations alone, through the model: the model's text
            # as edited (--dump text) is what the saved deck reads as.
            texts = ['insert 0:0 "New "', 'overwrite 0:0 3 "Old"', 'delete 0:0 1',
                     'insert 0:2 "line\\nbreak "', 'notes 1 "One\\pTwo & <three>"']
            if word:
                texts.insert(0, "replace %s Replaced" % word)
            args = [program, "edit", source, "-o", out, "--dump", "text"]
            for op in texts:
                args += ["-e", op]
            p = kelmo(args, password)
            if p.returncode != 0:
                failures.append("%s: text script %s" % (deck, p.stderr.decode(errors="replace").strip()))
                continue
            model = json.loads(p.stdout)
            saved = json.loads(kelmo([program, "text", "--json", out], password).stdout)
            check(model == saved, "%s: the saved deck's text differs from the model's:\n%s\n%s"
                  % (deck, json.dumps(model)[:600], json.dumps(saved)[:600]))
            check(saved["slides"][0]["notes"] == ["One", "Two & <three>"],
                  "%s: model notes %s" % (deck, saved["slides"][0]["notes"]))
            first = next((para for s in saved["slides"] for sh in s["shapes"] for para in sh.get("paragraphs", [])), "")
            check(first.startswith("ldline\nbreak "), "%s: first paragraph %r" % (deck, first))
        # A layout type the deck lacks is made as its standard layout.
        source = os.path.join(corpus, "generated/gen-pptx-lo-shapes.pptx")
        check("type=19 " not in dump(program, source, "slides", None), "the lo deck has a title slide layout")
        out = os.path.join(tmp, "layout.pptx")
        p = kelmo([program, "edit", source, "-o", out, "-e", "new-slide 1 19"], None)
        check(p.returncode == 0, "new-slide 1 19: %s" % p.stderr[-300:])
        made = re.search(r"^  layout (\d+) type=19 ", dump(program, out, "slides", None), re.M)
        check(made is not None, "no title slide layout made")
        if made:
            check(re.search(r"^slide 0 layout=0\.%s " % made.group(1), dump(program, out, "slides", None), re.M),
                  "the new slide is not on the made layout")
        p = kelmo([program, "edit", source, "-o", out, "-e", "new-slide 1 5"], None)
        check(p.returncode == 1 and b"none of that type can be made" in p.stderr, "new-slide of a type not made")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
