"""recovery_notice_xvfb.py OFFICE KELMO CORPUS WORK: see recovery_notice_xvfb.sh."""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import docx  # noqa: E402
from PIL import Image  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def shot(display, name):
    path = os.path.join(WORK, name)
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True)
    keep = os.environ.get("KELMO_SCREENSHOT_DIR")
    if keep:
        shutil.copyfile(path, os.path.join(keep, name))
    return Image.open(path).convert("RGB")


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
shutil.copyfile(SAMPLE, os.path.join(documents, ".autosaved.Q3.docx"))
shutil.copyfile(SAMPLE, os.path.join(documents, ".autosaved.Plan.docx"))
expected = [p.text for p in docx.Document(SAMPLE).paragraphs]
server, display = xvfb.start_xvfb()
office = None
errors = ""
try:
    env = dict(os.environ, DISPLAY=display)
    office = subprocess.Popen([OFFICE, "--container", root], env=env, stderr=subprocess.PIPE, text=True)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    geometry = dict(line.split("=", 1) for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", window], env=env, check=True, capture_output=True,
        text=True).stdout.split())
    left, top = int(geometry["X"]), int(geometry["Y"])
    w, h = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    for _ in range(100):
        names = sorted(os.listdir(documents))
        if "Q3 (Recovered).docx" in names and "Plan (Recovered).docx" in names:
            break
        time.sleep(0.1)
    time.sleep(1.0)
    xvfb.wait_still(display, timeout=120)
    with_notice = shot(display, "recovery-notice.png")
    # OK: the card's blue button text, found in the screenshot below the
    # browser's bar and first rows (whose blue lies dimmed under the card).
    blue = [(x, y) for y in range(top + 150, top + h - 100) for x in range(left, left + w)
            if (lambda p: p[2] > 150 and p[0] < 80 and p[1] < 140)(with_notice.getpixel((x, y)))]
    if not blue:
        fail("no button on the notice")
    x = sum(p[0] for p in blue) // len(blue)
    y = sum(p[1] for p in blue) // len(blue)
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=env, check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "click", "1"], env=env, check=True)
    time.sleep(1.0)
    time.sleep(1.0)
    xvfb.wait_still(display, timeout=120)
    after = shot(display, "recovery-dismissed.png")
    if office.poll() is not None:
        fail("kelmo-office ended after the notice")
finally:
    if office:
        office.terminate()
        try:
            _, errors = office.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            office.kill()
            _, errors = office.communicate()
    sys.stdout.write(errors)
    server.kill()

names = sorted(os.listdir(documents))
for recovered in ("Q3 (Recovered).docx", "Plan (Recovered).docx"):
    if recovered not in names:
        fail("%s was not recovered: %r" % (recovered, names))
    if [p.text for p in docx.Document(os.path.join(documents, recovered)).paragraphs] != expected:
        fail("%s does not hold the copy's text" % recovered)
if any(name.startswith(".autosaved.") for name in names):
    fail("a copy is left under its autosave name: %r" % names)
# The notice's card: the dimmed browser around a light card in the middle
# while it shows, and gone after OK.
centre = with_notice.getpixel((left + w // 2, top + h // 2))
corner = with_notice.getpixel((left + 5, top + h - 5))
if not (sum(centre) > 600 and sum(corner) < sum(after.getpixel((left + 5, top + h - 5)))):
    fail("no notice card over a dimmed browser (centre %r, corner %r)" % (centre, corner))
if list(with_notice.getdata()) == list(after.getdata()):
    fail("OK did not dismiss the notice")
print("recovered %s; one notice shown and dismissed" % ", ".join(n for n in names if "Recovered" in n))
