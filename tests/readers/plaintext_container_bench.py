# kelmo-check
"""The control bench's colour pane over a container's plain text, headless:
`kelmo view --container ROOT /Documents/F.txt --panel colours` opens the
text as the app does, editable and saved through its entry. A double tap
through the pane selects the first word, a tap on the text grid's pure
red cell and one on the "Highlight" segment report the colour (a step,
not a refusal), the pane's switch back and forth without a pick says
nothing more, the render shows that word's glyphs red and the next
line's not, and Control+S saves through the entry: the old content kept
as version 1, the file's bytes the same (plain text holds no colour)."""

import os

import kelmo_check as kc

kc.need_modules("PIL", "numpy")
import numpy
from PIL import Image

# The pane (320 x 424 on the pad: the segments' bar, then the grid's
# screen): the grid 315 x 320 at (5, 86), ten rows of eight cells; the
# segments 166 wide at (77, 8). The pane's left edge is at x = 570 of the
# window, its top at 57: the first word of the text lies at x 10 to 36,
# y 52 to 68.
FIRST_WORD = (-548, 3)
RED_CELL = (5 + 315 / 16, 86 + 5.5 * 32)
HIGHLIGHT_SEGMENT = (77 + 166 * 0.75, 22)
TEXT_SEGMENT = (77 + 166 * 0.25, 22)
TEXT = b"Red words on the first line\nblack words on the second\n"

with kc.scratch() as work:
    root = os.path.join(work, "root")
    made = kc.run_kelmo("container", "init", root)
    if made.returncode != 0:
        kc.fail("kelmo container init: %s" % made.stderr[-300:])
    saved = os.path.join(root, "Documents", "t.txt")
    with open(saved, "wb") as f:
        f.write(TEXT)
    render = os.path.join(work, "screen.png")
    steps = "\n".join([
        "tap-pane %d %d" % FIRST_WORD,
        "tap-pane %d %d" % FIRST_WORD,
        "wait 1",
        "tap-pane %d %d" % RED_CELL,
        "tap-pane %d %d" % HIGHLIGHT_SEGMENT,
        "tap-pane %d %d" % TEXT_SEGMENT,
        "tap-pane %d %d" % HIGHLIGHT_SEGMENT,
        # A tap below the text ends the selection: the word shows its own
        # colour.
        "tap-pane -300 400",
        "wait 1",
        "render " + render,
        "key Control+s",
        "wait 1",
    ]) + "\n"
    run = kc.run_kelmo("view", "--container", root, "/Documents/t.txt", "--panel", "colours",
                       stdin=steps.encode(), env={"DISPLAY": ""}, text=False)
    problems = []
    lines = run.stdout.decode(errors="replace").split("\n")
    said = [line for line in lines if line]
    if run.returncode != 0:
        kc.fail("kelmo view ended %d: %s" % (run.returncode, run.stderr[-400:]))
    if said != ["colour FF0000FF"]:
        problems.append("the bench said %r, not one red step" % said)
    with open(saved, "rb") as f:
        data = f.read()
    version = os.path.join(root, "Documents", "._1_t.txt")
    if data != TEXT or not os.path.exists(version):
        problems.append("Control+S kept no version 1 or changed the text: %r, %s" % (
            data[:80], sorted(os.listdir(os.path.join(root, "Documents")))))
    picture = numpy.asarray(Image.open(render).convert("RGB")).astype(int)
    # The text column, left of the pane.
    left = picture[:, :500, :]
    red = (left[:, :, 0] > 150) & (left[:, :, 1] < 90) & (left[:, :, 2] < 90)
    # The first line's band (y 52 to 68): red on the first word only.
    first, second = red[50:70], red[70:90]
    if numpy.count_nonzero(first[:, :40]) < 20 or first[:, 45:].any() or second.any():
        problems.append("red pixels: %d on the first word, %d after it, %d on the second line" % (
            numpy.count_nonzero(first[:, :40]), numpy.count_nonzero(first[:, 45:]), numpy.count_nonzero(second)))
    for problem in problems:
        print(problem)
    kc.compared(3, "bench results", len(problems))
