"""A document's "mailto" link followed in kelmo view's document editor over a
container, in a real X window (Xvfb) driven with xdotool.

A DOCX made here with python-docx whose first paragraph is a link to
  mailto:a@b.example,c@d.example?subject=Q3%20plan&cc=e@f.example&body=%3Cb%3EHi%3C%2Fb%3E
is opened with `kelmo view --container ROOT /Documents/Links.docx`; a click
on the link's word (where `kelmo dump layout --words` puts it), the right
button, and the menu's only row ("Go to") open the mail composer, whose
Send leaves one message in ROOT/Outbox that Python's email package
(policy.default) reads with To a and c, Cc e, the subject "Q3 plan" and an
HTML body part "<b>Hi</b>". Before it, the same link with two "?" opens
neither the composer nor an alert and writes nothing; after it, with the
container's mail account taken out of container.json, the link brings an
alert over the dimmed page instead of the composer and the Outbox keeps
only the one message. Captures (`import -window`) are read with PIL.

Usage: mail_link_view_xvfb.py KELMO WORKDIR"""

import email
import email.policy
import json
import os
import re
import shutil
import subprocess
import sys
import time

import docx
import docx.opc.constants
import docx.oxml.shared
import PIL.Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

KELMO, WORK = sys.argv[1:3]
LINK = "mailto:a@b.example,c@d.example?subject=Q3%20plan&cc=e@f.example&body=%3Cb%3EHi%3C%2Fb%3E"
PX = 96 / 72
WORD = re.compile(r'^  word (\d+):(\d+) page (\d+) x (\S+) baseline (\S+) "?(.*?)"?$')
PAPER = re.compile(r"^  paper (\S+) (\S+)")
SHOTS = os.environ.get("KELMO_MAIL_LINK_SHOTS")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(*arguments):
    result = subprocess.run(list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("%s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def make_document(path, target):
    document = docx.Document()
    paragraph = document.add_paragraph()
    rel = paragraph.part.relate_to(target, docx.opc.constants.RELATIONSHIP_TYPE.HYPERLINK, is_external=True)
    link = docx.oxml.shared.OxmlElement("w:hyperlink")
    link.set(docx.oxml.shared.qn("r:id"), rel)
    run_element = docx.oxml.shared.OxmlElement("w:r")
    text = docx.oxml.shared.OxmlElement("w:t")
    text.text = "Mailplan"
    run_element.append(text)
    link.append(run_element)
    paragraph._p.append(link)
    document.add_paragraph("A second paragraph that is not a link.")
    document.save(path)


def link_point(path):
    """The window point in the middle of the link's word on page 1."""
    dump = run(KELMO, "dump", path, "layout", "--page", "1", "--words")
    paper = None
    for line in dump.split("\n"):
        m = PAPER.match(line)
        if m and paper is None:
            paper = (float(m.group(1)), float(m.group(2)))
        m = WORD.match(line)
        if m and m.group(3) == "1" and m.group(6) == "Mailplan" and paper:
            return paper, float(m.group(4)), float(m.group(5))
    fail("kelmo dump layout has no word Mailplan:\n" + dump)


def capture(env, window, name):
    path = os.path.join(WORK, name + ".png")
    subprocess.run(["import", "-window", window, path], env=env, check=True, timeout=30)
    if SHOTS:
        shutil.copy(path, os.path.join(SHOTS, name + ".png"))
    return PIL.Image.open(path).convert("RGB")


def composer_shown(image):
    """The composer fills the window: its bar's blue Send at the right."""
    width = image.size[0]
    for y in range(8, 36):
        for x in range(width - 60, width - 4):
            r, g, b = image.getpixel((x, y))
            if b > 180 and r < 90 and b - g > 40:
                return True
    return False


def alert_shown(image):
    """An alert up: the page dimmed behind a light box in the middle."""
    width, height = image.size
    dimmed = max(image.getpixel((width // 2, height - 60))) < 200
    middle = [image.getpixel((x, y)) for x in range(width // 2 - 100, width // 2 + 100, 4)
              for y in range(height // 2 - 40, height // 2 + 40, 4)]
    box = sum(1 for pixel in middle if min(pixel) > 235) > len(middle) // 2
    return dimmed and box


class View:
    """kelmo view over the container on DOCUMENT (a link to LINK), with the
    link clicked, the right button, and the menu's "Go to"."""

    def __init__(self, env, root, name, link):
        self.env = env
        path = os.path.join(root, "Documents", name)
        make_document(path, link)
        paper, x, base = link_point(path)
        self.process = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/" + name], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=60)
        if not found.stdout.split():
            fail("no window: " + found.stderr)
        self.window = found.stdout.split()[0]
        time.sleep(1.0)
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window], env=env,
                                  capture_output=True, text=True, timeout=30).stdout
        self.width = int(dict(line.split("=", 1) for line in geometry.split())["WIDTH"])
        page_x = (self.width - paper[0] * PX) // 2
        wx, wy = int(page_x + (x + 20) * PX), int((base - 3) * PX)
        self.xdo("mousemove", "--window", self.window, wx, wy)
        self.xdo("click", "1")
        time.sleep(0.6)
        self.xdo("click", "3")
        time.sleep(0.6)
        # The menu opens at the pointer; on a link its one row is "Go to".
        self.xdo("mousemove", "--window", self.window, wx + 30, wy + 12)
        self.xdo("click", "1")
        time.sleep(1.5)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True, timeout=30)

    def close(self):
        alive = self.process.poll() is None
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if not alive:
            fail("kelmo view ended early: " + self.process.stderr.read())


def outbox_names(root):
    outbox = os.path.join(root, "Outbox")
    return sorted(n for n in os.listdir(outbox) if n.endswith(".eml")) if os.path.isdir(outbox) else []


server, display = xvfb.start_xvfb("1280x1024x24")
names = []
try:
    env = dict(os.environ, DISPLAY=display)
    root = os.path.join(WORK, "root")
    run(KELMO, "container", "init", root)
    outbox = os.path.join(root, "Outbox")

    # A link with two "?" opens nothing.
    view = View(env, root, "Twice.docx", LINK.replace("&cc=", "?cc=", 1))
    image = capture(env, view.window, "twice")
    if composer_shown(image) or alert_shown(image):
        fail("a link with two \"?\" opened the composer or an alert")
    view.close()
    if outbox_names(root):
        fail("a link with two \"?\" wrote %r" % outbox_names(root))

    # The headline link: the composer with the link's fields, then Send.
    view = View(env, root, "Links.docx", LINK)
    if not composer_shown(capture(env, view.window, "composer")):
        fail("the link did not open the composer")
    if outbox_names(root):
        fail("the Outbox holds %r before Send" % outbox_names(root))
    # Send ends the composer's bar (44 high).
    view.xdo("mousemove", "--window", view.window, view.width - 30, 22)
    view.xdo("click", "1")
    for _ in range(100):
        names = outbox_names(root)
        if names:
            break
        time.sleep(0.1)
    view.close()

    # With no mail account in the container the composer cannot send:
    # the alert ("COMPOSE_FAILED") instead, and nothing is written.
    config_path = os.path.join(root, "container.json")
    with open(config_path) as handle:
        config = json.load(handle)
    del config["configuration"]["mail"]
    with open(config_path, "w") as handle:
        json.dump(config, handle)
    view = View(env, root, "NoAccount.docx", LINK)
    image = capture(env, view.window, "no-account")
    if composer_shown(image):
        fail("the composer opened with no mail account")
    if not alert_shown(image):
        fail("no alert with no mail account")
    view.close()
    if outbox_names(root) != names:
        fail("with no mail account the Outbox became %r" % outbox_names(root))
finally:
    server.terminate()
    server.wait()

if len(names) != 1:
    fail("the Outbox holds %r after Send (the link's composer did not open or send)" % names)
with open(os.path.join(outbox, names[0]), "rb") as handle:
    message = email.message_from_bytes(handle.read(), policy=email.policy.default)
if message.defects:
    fail("defects %r" % message.defects)
to = [a.addr_spec for a in message["to"].addresses]
cc = [a.addr_spec for a in message["cc"].addresses] if message["cc"] else []
if to != ["a@b.example", "c@d.example"]:
    fail("To %r" % to)
if cc != ["e@f.example"]:
    fail("Cc %r" % cc)
if message["bcc"]:
    fail("Bcc %r" % str(message["bcc"]))
if str(message["subject"]) != "Q3 plan":
    fail("Subject %r" % str(message["subject"]))
body = message.get_body(preferencelist=("html",))
if body is None or body.get_content_type() != "text/html" or "<b>Hi</b>" not in body.get_content():
    fail("HTML body %r" % (body.get_content() if body else None))
print("ok: the link followed in kelmo view's editor sent %s: To %s, Cc %s, \"Q3 plan\", <b>Hi</b>"
      % (names[0], ", ".join(to), ", ".join(cc)))
