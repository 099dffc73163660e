"""info_files_xvfb.py OFFICE KELMO WORK: see info_files_xvfb.sh."""
import hashlib
import json
import os
import subprocess
import sys
import time
from email import policy
from email.parser import BytesParser

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
failures = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(data):
    return hashlib.sha256(data).hexdigest()


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
BUDGET = b"PK\x03\x04 the budget's bytes " + bytes(range(256))
with open(os.path.join(documents, "Budget.xlsx"), "wb") as f:
    f.write(BUDGET)
with open(os.path.join(documents, "._1_Budget.xlsx"), "wb") as f:
    f.write(b"an older budget")
with open(os.path.join(documents, "Other.xlsx"), "wb") as f:
    f.write(b"other")
drop = os.path.join(WORK, "outside-app")
config_path = os.path.join(root, "container.json")


def configure(change):
    with open(config_path) as f:
        document = json.load(f)
    change(document)
    with open(config_path, "w") as f:
        json.dump(document, f)


def files():
    out = subprocess.run(["find", documents, "-type", "f"], capture_output=True, text=True).stdout.splitlines()
    return sorted(os.path.relpath(p, documents) for p in out)


def outbox():
    folder = os.path.join(root, "Outbox")
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n)))


tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb("1280x1100x24")
env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)


def xdo(*arguments):
    subprocess.run(["xdotool"] + list(arguments), env=env, check=True, timeout=30)


def still():
    xvfb.wait_still(display, interval=0.25)


def click(x, y):
    xdo("mousemove", str(x), str(y), "click", "1")


def tap(text, kind=None):
    still()
    click(*xvfb.find_view(tree, text, kind))


def shows(text, timeout=30):
    xvfb.find_view(tree, text, timeout=timeout)
    still()


def titled(title, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if any(v.get("text") == title and v["type"] == "UILabel" and v["y"] < 60 for v in xvfb.shown_views(tree)):
            still()
            return
        time.sleep(0.1)
    fail("no screen titled %r" % title)


def detail_button(name):
    still()
    x, y = xvfb.find_view(tree, name, "UILabel")
    rows = [v for v in xvfb.shown_views(tree) if v["type"].endswith("Cell") and v["y"] <= y <= v["y"] + v["h"]]
    cell = rows[-1]
    click(int(cell["x"] + cell["w"] - 25), y)
    titled("Info")


def rename(name):
    tap("Rename File", "UIButton")
    shows("Enter a new filename")
    xdo("key", "ctrl+a")
    xdo("key", "BackSpace")
    if name:
        xdo("type", "--delay", "30", name)
    xdo("key", "Return")


try:
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   capture_output=True, timeout=60)
    tap("Local Files")
    titled("Local Files")
    detail_button("Budget")
    before = files()
    for name in ("a/b", "?"):
        rename(name)
        shows("Invalid filename")
        xdo("key", "Return")
        still()
        if files() != before:
            failures.append("the refused name %r changed the folder: %s" % (name, files()))
    # The same name: nothing moves, no warning.
    rename("Budget")
    still()
    time.sleep(0.5)
    if any(v.get("text") == "Warning" for v in xvfb.shown_views(tree)) or files() != before:
        failures.append("a rename to the same name warned or moved: %s" % files())
    rename("Q1")
    titled("Local Files")
    after = files()
    # With the user guide the first authorisation wrote.
    if after != sorted(["._1_Q1.xlsx", "Other.xlsx", "Q1.xlsx", "User guide.pdf"]):
        failures.append("after the rename to Q1 the folder holds %s" % after)
    with open(os.path.join(documents, "Q1.xlsx"), "rb") as f:
        if f.read() != BUDGET:
            failures.append("Q1.xlsx does not hold the budget's bytes")

    # E-mail with the container's one mail provider: one message.
    detail_button("Q1")
    tap("E-mail", "UIButton")
    deadline = time.time() + 60
    while time.time() < deadline and not outbox():
        time.sleep(0.1)
    messages = outbox()
    if len(messages) != 1:
        failures.append("E-mail left %d messages in the Outbox" % len(messages))
    else:
        with open(messages[0], "rb") as f:
            message = BytesParser(policy=policy.default).parse(f)
        attachments = list(message.iter_attachments())
        if len(attachments) != 1 or attachments[0].get_filename() != "Q1.xlsx" or \
                digest(attachments[0].get_content()) != digest(BUDGET):
            failures.append("the message's attachments are %r" % [(a.get_filename(), len(a.get_content()))
                                                                   for a in attachments])
        else:
            print("E-mail: one message in the Outbox, its one attachment Q1.xlsx byte for byte")

    # No provider: the alert, nothing sent.
    configure(lambda d: d.update(apps=[a for a in d.get("apps", []) if "mail" not in a.get("id", "")]))
    tap("E-mail", "UIButton")
    shows("Unable to send to Vesk email service")
    xdo("key", "Return")
    if len(outbox()) != 1:
        failures.append("E-mail without a provider wrote a message")

    # Open In to an app outside the container with copyPasteOn 1.
    def outside(d):
        d.setdefault("configuration", {})["copyPasteOn"] = 1
        d["copyPasteOn"] = 1
        d.setdefault("apps", []).append({"id": "org.example.sheets", "name": "Outside Sheets", "inside": False,
                                         "extensions": ["xlsx"], "dropFolder": drop})
    configure(outside)
    tap("Open In...")
    tap("Outside Sheets")
    shows("Feature disabled")
    xdo("key", "Return")
    if os.path.exists(drop) and os.listdir(drop):
        failures.append("Open In with copyPasteOn 1 left %s in the app's folder" % os.listdir(drop))
finally:
    office.kill()
    errors = office.communicate()[1].decode(errors="replace")
    server.kill()
if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
    fail("the app reported a memory error:\n" + errors[-3000:])

# The pad idiom: the browser in its popover pushes the same panel, laid
# out in the popover's width.
server, display = xvfb.start_xvfb("1280x1100x24")
env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
try:
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   capture_output=True, timeout=60)
    still()
    click(*xvfb.PAD_OPEN_BUTTON)
    tap("Local Files")
    detail_button("Q1")
    still()
    views = xvfb.shown_views(tree)
    table = [v for v in views if v["type"] == "UITableView"][-1]
    for text in ("Q1.xlsx", "Rename File", "E-mail"):
        found = [v for v in views if v.get("text") == text]
        if not found or not (table["x"] <= found[-1]["x"] and found[-1]["x"] + found[-1]["w"] <= table["x"] + table["w"]):
            failures.append("in the pad's popover %r is not inside the panel %r: %r" % (text, table, found[-1:]))
finally:
    office.kill()
    errors = office.communicate()[1].decode(errors="replace")
    server.kill()
if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
    fail("the app reported a memory error:\n" + errors[-3000:])
if failures:
    fail("; ".join(failures))
print("Info panel files: refused names, same name and Q1 with its version (find), secure mail to the Outbox "
      "(Python's email), the no-provider alert, Open In refused under copyPasteOn 1; the panel in the pad's popover")
