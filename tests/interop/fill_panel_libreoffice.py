"""fill_panel_libreoffice.py KELMO WORK: see fill_panel_libreoffice.sh."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import fill_fixture as fx  # noqa: E402
import libreoffice  # noqa: E402
from odf_fills import shape_fills  # noqa: E402

KELMO, WORK = sys.argv[1:3]
# (shape, swatch, shade): a bar shade, a grey, "No Fill".
PICKS = [(0, 3, 2), (1, 13, 0), (0, fx.NO_FILL, 0)]


source = os.path.join(WORK, "shapes.docx")
fx.write_docx(source)
saved = []
problems = []
for n, (shape, index, shade) in enumerate(PICKS):
    page, x, y = fx.pane_point(index, shade)
    out = os.path.join(WORK, "pick%d.docx" % n)
    steps = "drag-pane 280 200 40 200\n" * page + "tap-pane %d %d\nkey Control+s\n" % (x, y)
    run = subprocess.run([KELMO, "view", source, "-o", out, "--panel", "fill", "--object", str(shape)], input=steps,
                         capture_output=True, text=True, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    if run.returncode != 0:
        problems.append("pick %d: kelmo view ended %d (%s)" % (n, run.returncode, run.stderr[-200:]))
    saved.append(out)
outputs = libreoffice.convert([source] + saved, "odt", os.path.join(WORK, "odt"))
before = shape_fills(outputs[os.path.abspath(source)])
if len(before) != 3:
    problems.append("LibreOffice shows %d shapes of the source, not 3: %s" % (len(before), before))
for n, (shape, index, shade) in enumerate(PICKS):
    odt = outputs.get(os.path.abspath(saved[n]))
    if not odt:
        problems.append("pick %d: no ODT" % n)
        continue
    fills = shape_fills(odt)
    if len(fills) != len(before):
        problems.append("pick %d: %d shapes" % (n, len(fills)))
        continue
    if index == fx.NO_FILL:
        want = ("none",)
        got = (fills[shape][0],)
    else:
        want = ("solid", "#%06x" % (fx.shade(index, shade) >> 8))
        got = (fills[shape][0], (fills[shape][1] or "").lower())
    if got != want:
        problems.append("pick %d: LibreOffice reads shape %d as %s, want %s" % (n, shape, got, want))
    for other in range(len(fills)):
        if other != shape and fills[other] != before[other]:
            problems.append("pick %d: shape %d changed to %s" % (n, other, fills[other]))
for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("fill panel: %d picks read back by LibreOffice's ODT conversion" % len(PICKS))
