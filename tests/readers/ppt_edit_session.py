# kelmo-check
"""A session of twenty edits of every kind on PPT decks, saved once:
kelmo edit FILE.ppt -o OUT.ppt -e OP... --dump text prints the model's
text after the save; kelmo text --json of OUT must equal it, and a second
save of OUT (no operation) must give back equal text --json and dump
shapes. The session opens with a new slide at the front on the deck's
first layout (a layout read from master-list records on numbers2.ppt),
types into each of its placeholders, gives it and another slide first
notes, and goes on with text, shape, picture, stacking, hiding,
background, move and delete edits. The new slide must come back with its
layout's placeholders holding the typed text. Last, 5,000 new slides on
one deck: refused, nothing written, at the first past the drawing ids the
format has; one fewer are saved and read back."""

import kelmo_check as kc
import json
import os
import re

DECKS = ["generated/gen-pptx-lo.ppt", "poi/slideshow/42474-2.ppt", "poi/slideshow/alterman_security.ppt",
         "poi/slideshow/bug58144-headers-footers-2007.ppt", "poi/slideshow/numbers2.ppt"]

kelmo = kc.kelmo()
# Every dump and edit runs in one batch.
kc.share(kelmo)
corpus = kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-session-")
faults = kc.Faults()
picture = os.path.join(scratch, "grey.png")
with open(picture, "wb") as f:
    f.write(kc.grey_png(3, 2))


def objects_of(dump, number):
    """The top-level object lines of slide number in kelmo's dump shapes."""
    out, slide = [], 0
    for line in kc.lines(dump):
        if line.startswith("# slide "):
            slide = int(line.split()[2])
        elif line.startswith("# "):
            slide = 0
        elif slide == number and line and not line.startswith(" ") and not line.startswith("background"):
            out.append(line)
    return out


def unique_word(slides):
    every = json.dumps(slides)
    for s in slides:
        for shape in s["shapes"]:
            for paragraph in shape.get("paragraphs", []):
                for word in re.findall(r"[A-Za-z]{5,}", paragraph):
                    if every.count(word) == 1:
                        return word
    return None


checked = 0
for deck in DECKS:
    path = os.path.join(corpus, deck)
    if not os.path.exists(path):
        continue
    name = os.path.basename(deck)
    slides_dump = kc.run(kelmo, "dump", path, "slides").stdout.decode("utf-8", "replace")
    layout = re.search(r"^  layout 0 type=(\d+)", slides_dump, re.M)
    text = json.loads(kc.run(kelmo, "text", "--json", path).stdout)["slides"]
    if not layout:
        faults.check(False, "%s: no layout" % name)
        continue
    word = unique_word(text)
    shapes = kc.run(kelmo, "dump", path, "shapes").stdout
    # After the new slide at the front, the deck's slide k is slide k + 1.
    edited = next((k for k in range(1, len(text) + 1) if len(objects_of(shapes, k)) >= 2), None)
    if edited is None:
        faults.check(False, "%s: no slide with two objects" % name)
        continue
    s = edited + 1
    script = ["new-slide 1 %s" % layout.group(1)]
    # Its placeholders come first in text order: one paragraph each.
    probe = os.path.join(scratch, "%s-probe.ppt" % name)
    first = kc.run(kelmo, "edit", path, "-o", probe, "-e", script[0], "--dump", "text")
    faults.check(first.returncode == 0, "%s: %s: %s" % (name, script[0], kc.lines(first.stderr)))
    if first.returncode != 0:
        continue
    new_shapes = json.loads(first.stdout)["slides"][0]["shapes"]
    faults.check(new_shapes and all(sh.get("paragraphs") == [""] and sh.get("placeholder") for sh in new_shapes),
                 "%s: the new slide's placeholders are %s" % (name, new_shapes))
    typed = ["Typed %d" % k for k in range(len(new_shapes))]
    # From the last, so earlier paragraph numbers stay.
    script += ['insert %d:0 "%s"' % (k, typed[k]) for k in reversed(range(len(new_shapes)))]
    script += ['notes 1 "Session notes\\nof the new slide"', 'notes %d "Notes of slide %d"' % (s, s)]
    if word:
        script.append("replace %s KELMONEW" % word)
    script += ["shape %d 1 fill=FF0000 line=0000FF width=2pt rotate=30 x=1in y=1in" % s,
               "add-shape %d hexagon 1in 1in 2in 1in" % s, "add-shape %d ellipse 4in 1in 1in 1in" % s,
               "add-shape %d line 1in 5in 3in 6in" % s,
               "add-picture %d %s 3in 3in 1in 1in" % (s, picture), "z-order %d 0 front" % s,
               "delete-shape %d 0" % s, "hide-slide 2", "show-slide 2", "hide-slide %d" % s,
               "background 1 FF00FF", "background %d 00FF00" % s, "new-slide 2 19",
               "move-slide 2 %d" % (len(text) + 2), "delete-slide %d" % (len(text) + 2)]
    ops = []
    for op in script:
        ops += ["-e", op]
    out = os.path.join(scratch, "%s-session.ppt" % name)
    run = kc.run(kelmo, "edit", path, "-o", out, *ops, "--dump", "text")
    faults.check(run.returncode == 0, "%s: session: %s" % (name, kc.lines(run.stderr)))
    if run.returncode != 0:
        continue
    model = json.loads(run.stdout)
    reread = kc.run(kelmo, "text", "--json", out)
    saved = json.loads(reread.stdout)["slides"] if reread.returncode == 0 else []
    differ = [(k, a, b) for k, (a, b) in enumerate(zip(model["slides"], saved), 1) if a != b][:1]
    faults.check(len(saved) == len(model["slides"]) and not differ,
                 "%s: text --json of the saved deck is not the model's: %s" % (name, differ))
    got = model["slides"]
    faults.check(len(got) == len(text) + 1, "%s: %d slides, not %d" % (name, len(got), len(text) + 1))
    placeholders = [sh for sh in got[0]["shapes"] if sh.get("placeholder")]
    faults.check([sh.get("paragraphs") for sh in placeholders] == [[t] for t in typed],
                 "%s: the new slide holds %s" % (name, placeholders))
    faults.check(got[0]["notes"] == ["Session notes\nof the new slide"] and got[s - 1]["notes"] == [
        "Notes of slide %d" % s], "%s: notes %s, %s" % (name, got[0]["notes"], got[s - 1]["notes"]))
    # The slides hidden are those read hidden, and s.
    hidden = {k for k, slide in enumerate(got, 1) if slide["hidden"]}
    faults.check(hidden == {k + 2 for k, slide in enumerate(text) if slide["hidden"]} | {s},
                 "%s: hidden slides %s" % (name, sorted(hidden)))
    if word:
        # Its shape may have gone since (delete-shape).
        faults.check(word not in json.dumps(got), "%s: %s is still there" % (name, word))
    # Saved again with nothing changed, the deck reads the same.
    again = os.path.join(scratch, "%s-again.ppt" % name)
    resave = kc.run(kelmo, "edit", out, "-o", again)
    faults.check(resave.returncode == 0, "%s: second save: %s" % (name, kc.lines(resave.stderr)))
    for view in (("text", "--json"), ("dump", "shapes")):
        a = kc.run(kelmo, view[0], *([view[1], out] if view[0] == "text" else [out, view[1]]))
        b = kc.run(kelmo, view[0], *([view[1], again] if view[0] == "text" else [again, view[1]]))
        faults.check(a.returncode == 0 and a.stdout == b.stdout, "%s: %s differs after a second save" % (
            name, " ".join(view)))
    checked += 1
    print("%s: %d operations saved and read back" % (name, len(script)))

# 5,000 new slides: a drawing id has 12 bits, so past the 4,095th drawing
# the slide is refused with its line and nothing is written; one fewer
# saves, every slide read back.
deck = os.path.join(corpus, "poi/slideshow/numbers.ppt")
many = os.path.join(scratch, "many.ppt")
ops = []
for _ in range(5000):
    ops += ["-e", "new-slide 2 0"]
run = kc.run(kelmo, "edit", deck, "-o", many, *ops)
refused = re.match(r"kelmo edit: operation (\d+) 'new-slide 2 0': no slide records could be made",
                   kc.lines(run.stderr)[0] if kc.lines(run.stderr) else "")
faults.check(run.returncode != 0 and refused and not os.path.exists(many),
             "5,000 new slides: %s" % kc.lines(run.stderr))
if refused:
    made = int(refused.group(1)) - 1
    faults.check(made > 4000, "only %d new slides were taken" % made)
    run = kc.run(kelmo, "edit", deck, "-o", many, *ops[:2 * made])
    faults.check(run.returncode == 0, "%d new slides: %s" % (made, kc.lines(run.stderr)))
    text = kc.run(kelmo, "text", "--json", many)
    faults.check(text.returncode == 0 and len(json.loads(text.stdout)["slides"]) == made + 2,
                 "%d new slides: the saved deck does not read them" % made)
    print("%d new slides saved and read; the next one refused" % made)

faults.check(checked >= 4, "only %d decks went through the session" % checked)
kc.end_shared()
faults.finish(checked, "PPT edit sessions")
