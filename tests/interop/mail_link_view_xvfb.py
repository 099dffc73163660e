"""A document's "mailto" link followed in kelmo view's document editor over a
container, in a real X window (Xvfb) driven with xdotool.

A DOCX made here with python-docx whose first paragraph is a link to
  mailto:a@b.example,c@d.example?subject=Q3%20plan&cc=e@f.example&body=%3Cb%3EHi%3C%2Fb%3E
is opened with `kelmo view --container ROOT /Documents/Links.docx`; a click
on the link's word (where `kelmo dump layout --words` puts it), the right
button, and the menu's only row ("Go to") open the mail composer, whose
Send leaves one message in ROOT/Outbox that Python's email package
(policy.default) reads with To a and c, Cc e, the subject "Q3 plan" and an
HTML body part "<b>Hi</b>".

Usage: mail_link_view_xvfb.py KELMO WORKDIR"""

import email
import email.policy
import os
import re
import subprocess
import sys
import time

import docx
import docx.opc.constants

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


def make_document(path):
    document = docx.Document()
    paragraph = document.add_paragraph()
    rel = paragraph.part.relate_to(LINK, docx.opc.constants.RELATIONSHIP_TYPE.HYPERLINK, is_external=True)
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


def shot(env, name):
    if SHOTS:
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], env=env, timeout=30)


server, display = xvfb.start_xvfb("1280x1024x24")
view = None
names = []
try:
    env = dict(os.environ, DISPLAY=display)
    root = os.path.join(WORK, "root")
    run(KELMO, "container", "init", root)
    path = os.path.join(root, "Documents", "Links.docx")
    make_document(path)
    paper, x, base = link_point(path)
    view = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/Links.docx"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                           capture_output=True, text=True, timeout=60)
    if not found.stdout.split():
        fail("no window: " + found.stderr)
    window = found.stdout.split()[0]
    time.sleep(1.0)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, capture_output=True,
                              text=True, timeout=30).stdout
    size = dict(line.split("=", 1) for line in geometry.split())
    width = int(size["WIDTH"])
    page_x = (width - paper[0] * PX) // 2
    wx, wy = int(page_x + (x + 20) * PX), int((base - 3) * PX)

    def xdo(*arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=env, check=True, timeout=30)

    shot(env, "1-open")
    xdo("mousemove", "--window", window, wx, wy)
    xdo("click", "1")
    time.sleep(0.6)
    xdo("click", "3")
    time.sleep(0.6)
    shot(env, "2-menu")
    xdo("mousemove", "--window", window, wx + 30, wy + 12)
    xdo("click", "1")
    time.sleep(1.5)
    shot(env, "3-composer")
    outbox = os.path.join(root, "Outbox")
    if os.path.isdir(outbox) and os.listdir(outbox):
        fail("the Outbox holds %r before Send" % os.listdir(outbox))
    # The composer fills the window; Send ends its bar (44 high).
    xdo("mousemove", "--window", window, width - 30, 22)
    xdo("click", "1")
    names = []
    for _ in range(100):
        names = [n for n in os.listdir(outbox) if n.endswith(".eml")] if os.path.isdir(outbox) else []
        if names:
            break
        time.sleep(0.1)
    shot(env, "4-sent")
    if view.poll() is not None:
        fail("kelmo view ended: " + view.stderr.read())
finally:
    if view:
        view.terminate()
        try:
            view.wait(timeout=20)
        except subprocess.TimeoutExpired:
            view.kill()
            view.wait()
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
