"""crash_report_xvfb.py OFFICE KELMO WORK: see crash_report_xvfb.sh."""
import email
import email.policy
import hashlib
import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import docx  # noqa: E402
from PIL import Image, ImageChops  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
# The phone window: 375 by 667 at the screen's top left, one pixel a
# point; the offer's box is 300 by 270, centred.
WIDTH, HEIGHT, BOX_W, BOX_H = 375, 667, 300, 270
CHECK_BOX_TAG, NO_TAG, YES_TAG = 13304, 13306, 13307
DOCX_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
FEEDBACK = "feedback-phone@kelmo.example"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(data):
    return hashlib.sha256(data).hexdigest()


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
plan = os.path.join(documents, "Plan.docx")
made = docx.Document()
made.add_paragraph("The plan for the quarter.")
made.save(plan)
os.chmod(plan, 0o600)
plan_bytes = open(plan, "rb").read()
outbox = os.path.join(root, "Outbox")
crash_file = os.path.join(root, "run", "crash-record")
version = subprocess.run([OFFICE, "--version"], capture_output=True, text=True, check=True).stdout
name = re.search(r"\((.*)\)", version).group(1)


def messages():
    return sorted(n for n in os.listdir(outbox) if n.endswith(".eml")) if os.path.isdir(outbox) else []


class Window:
    def __init__(self, label, display):
        self.tree = os.path.join(WORK, label + ".jsonl")
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree)
        self.office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env,
                       check=True, capture_output=True, timeout=60)

    def errors(self):
        errors = self.office.communicate(timeout=30)[1].decode(errors="replace")
        if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
            fail("the app reported a memory error:\n" + errors[-3000:])
        return errors

    def still(self):
        xvfb.wait_still(self.display, interval=0.25)

    def click(self, point):
        subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], env=self.env,
                       check=True, timeout=30)

    def tap(self, text=None, kind=None, tag=None):
        self.still()
        self.click(xvfb.find_view(self.tree, text, kind, tag))

    def texts(self):
        return [v.get("text", "") for v in xvfb.shown_views(self.tree)]

    def crash(self):
        """SIGSEGV: the process must die by it (139 in a shell)."""
        self.office.send_signal(signal.SIGSEGV)
        try:
            self.office.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.office.kill()
            fail("the program did not die of SIGSEGV")
        errors = self.errors()
        if self.office.returncode != -signal.SIGSEGV:
            fail("the program ended with %r, not by SIGSEGV: %s" % (self.office.returncode, errors[-2000:]))
        if not os.path.isfile(crash_file):
            fail("the crash left no record at %s" % crash_file)

    def quit(self):
        self.office.send_signal(signal.SIGTERM)
        try:
            self.office.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.office.kill()
        self.errors()


def box_matches_golden(shot):
    """The offer's box in the window against the harness golden of the same
    offer (tests/App/EditorBase/golden/crash-report-offer.png), inside the
    box's opaque area: within 24 a channel but for a few pixels."""
    left, top = (WIDTH - BOX_W) // 2 + 1, (HEIGHT - BOX_H) // 2 + 1
    box = (left, top, left + BOX_W - 2, top + BOX_H - 2)
    golden = Image.open(os.path.join(HERE, "..", "App", "EditorBase", "golden", "crash-report-offer.png"))
    difference = ImageChops.difference(Image.open(shot).convert("RGB").crop(box), golden.convert("RGB").crop(box))
    off = sum(1 for p in difference.getdata() if max(p) > 24)
    if off > 40:
        difference.save(os.path.join(WORK, "offer-diff.png"))
        fail("the offer's box differs from the harness golden in %d pixels (box %r)" % (off, difference.getbbox()))


server, display = xvfb.start_xvfb()
try:
    # Plan.docx open in the editor, then SIGSEGV.
    w = Window("first", display)
    try:
        w.tap("Local Files", "UILabel")
        w.tap("Plan", "UILabel")
        time.sleep(1.0)
        w.still()
        w.crash()
    finally:
        if w.office.poll() is None:
            w.office.kill()

    # Started again: the offer with the check box naming Plan.docx.
    w = Window("second", display)
    try:
        xvfb.find_view(w.tree, "Send Crash Report", "UILabel")
        if os.path.exists(crash_file):
            fail("the crash record was not moved into the settings")
        label = "Also send the file that caused the crash\n(Plan.docx)"
        xvfb.find_view(w.tree, label, "UILabel")
        if not any(("%s quit unexpectedly" % name) in t for t in w.texts()):
            fail("the message does not name %s: %r" % (name, w.texts()))
        w.still()
        shot = os.path.join(WORK, "offer.png")
        subprocess.run(["import", "-display", display, "-window", "root", "-crop", "%dx%d+0+0" % (WIDTH, HEIGHT),
                        shot], check=True, timeout=60)
        box_matches_golden(shot)
        w.tap(tag=CHECK_BOX_TAG)
        w.tap(tag=YES_TAG)
        w.tap("Send", None)
        deadline = time.time() + 30
        while not messages() and time.time() < deadline:
            time.sleep(0.2)
        time.sleep(0.5)
    finally:
        w.quit()
    names = messages()
    if len(names) != 1:
        fail("the Outbox holds %r" % names)
    with open(os.path.join(outbox, names[0]), "rb") as handle:
        message = email.message_from_bytes(handle.read(), policy=email.policy.default)
    if message.defects:
        fail("defects %r" % message.defects)
    if [a.addr_spec for a in message["to"].addresses] != [FEEDBACK]:
        fail("To %r" % str(message["to"]))
    subject = str(message["subject"])
    if not subject.startswith("Error Report for %s %s" % (name, version.split()[-1])):
        fail("Subject %r" % subject)
    body = message.get_body(preferencelist=("plain",))
    text = body.get_content() if body is not None else ""
    if body is None or body.get_content_type() != "text/plain":
        fail("no plain-text body")
    for needed in ("Opened file Plan.docx", "Signal 11 (SIGSEGV) was raised.", "signal 11"):
        if needed not in text:
            fail("the body lacks %r: %r" % (needed, text))
    if not re.search(r"SessionID: [0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\n", text):
        fail("the body has no session UUID: %r" % text)
    attachments = list(message.iter_attachments())
    if len(attachments) != 1:
        fail("%d attachments" % len(attachments))
    attached = attachments[0]
    if attached.get_content_type() != DOCX_TYPE or attached.get_filename() != "Plan.docx":
        fail("attachment %s %r" % (attached.get_content_type(), attached.get_filename()))
    if digest(attached.get_content()) != digest(plan_bytes):
        fail("the attachment's bytes differ from Plan.docx's")

    # A crash with no document open: no check box; "No, thanks" empties it.
    w = Window("third", display)
    try:
        xvfb.find_view(w.tree, "Local Files", "UILabel")
        w.still()
        w.crash()
    finally:
        if w.office.poll() is None:
            w.office.kill()
    w = Window("fourth", display)
    try:
        xvfb.find_view(w.tree, "Send Crash Report", "UILabel")
        w.still()
        if any(t.startswith("Also send the file") for t in w.texts()):
            fail("a crash with no document open offers the file")
        if any(v["tag"] == CHECK_BOX_TAG for v in xvfb.shown_views(w.tree)):
            fail("a crash with no document open shows the check box")
        w.tap(tag=NO_TAG)
        time.sleep(0.5)
        w.still()
    finally:
        w.quit()
    if len(messages()) != 1:
        fail("No, thanks wrote a message: %r" % messages())
    # Started once more: nothing is offered.
    w = Window("fifth", display)
    try:
        xvfb.find_view(w.tree, "Local Files", "UILabel")
        w.still()
        time.sleep(1.0)
        if "Send Crash Report" in w.texts():
            fail("the emptied record was offered again")
    finally:
        w.quit()
finally:
    server.kill()
print("SIGSEGV killed the program; the next start offered the report naming Plan.docx (box as the harness "
      "golden); the Outbox message Python's email reads has the report and Plan.docx's bytes; a crash with no "
      "file open offers no check box and No, thanks empties the record")
