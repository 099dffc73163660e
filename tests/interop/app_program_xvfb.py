"""kelmo-office's exit statuses, and a FILE handed over under Xvfb, three
times: taken through the Inbox into Documents byte for byte as Report.docx,
then Report-Copy1.docx and Report-Copy2.docx (0600 in 0700 folders, the
Inbox and tmp left empty),
the given file unchanged and still there, a FIFO refused with one line
while the rest go on; SIGTERM ends the program with status 0. The first
authorisation writes "User guide.pdf" into Documents (pdftotext reads its
title) and the list shows the folder first, then "User guide" and "Report";
the window's screenshot equals the harness's render of the same screen
(`kelmo container browse --png`); a click on the folder pushes its listing
and Back returns. The later starts write the guide no more."""

import hashlib
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import time

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "poi", "document", "52288.docx")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def screen_differs(display, root, steps, name):
    """Pixels where the window's screenshot and the harness's render of the
    same browser screen differ (beyond ImageMagick's 1 % fuzz)."""
    shot = os.path.join(WORK, name + "-window.png")
    render = os.path.join(WORK, name + "-harness.png")
    subprocess.run(["import", "-window", "root", "-crop", "375x667+0+0", "+repage", shot],
                   env=dict(os.environ, DISPLAY=display), check=True, timeout=60)
    subprocess.run([KELMO, "container", "browse", root] + steps + ["--json", "--png", render], check=True,
                   capture_output=True, timeout=120)
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", shot, render, "null:"], capture_output=True,
                            text=True, timeout=60)
    try:
        return float(result.stderr.split()[0])
    except (ValueError, IndexError):
        fail("compare: %s" % result.stderr)


def click(env, tree, text):
    try:
        x, y = xvfb.find_view(tree, text, timeout=60)
        xvfb.wait_still(env["DISPLAY"], timeout=120)
    except RuntimeError as error:
        fail(str(error))
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True, timeout=60)


def run(arguments, env=None):
    return subprocess.run([OFFICE] + arguments, env=env, capture_output=True, text=True, timeout=60)


# Exit statuses without a display.
no_display = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
for arguments, status in ((["--help"], 0), (["--version"], 0), (["--idiom", "desk"], 2), (["--bogus"], 2),
                          (["--container"], 2), (["--container", os.path.join(WORK, "c0")], 1)):
    result = run(arguments, no_display)
    if result.returncode != status:
        fail("%s: status %d, not %d" % (arguments, result.returncode, status))
    if status != 0 and len(result.stderr.strip().splitlines()) != 1:
        fail("%s: stderr is not one line: %r" % (arguments, result.stderr))
if "--idiom pad|phone" not in run(["--help"]).stdout:
    fail("--help names no --idiom")

if not os.path.exists(SAMPLE):
    print("SKIP: %s is missing" % SAMPLE)
    sys.exit(77)
given = os.path.join(WORK, "Report.docx")
shutil.copyfile(SAMPLE, given)
os.chmod(given, 0o444)
before = os.stat(given)
expected = digest(given)
fifo = os.path.join(WORK, "pipe")
os.mkfifo(fifo)
root = os.path.join(WORK, "root")

server, display = xvfb.start_xvfb()
office = None
try:
    tree = os.path.join(WORK, "views.jsonl")
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    # A container that is a symbolic link is refused: status 1.
    os.symlink(WORK, os.path.join(WORK, "linked"))
    refused = run(["--container", os.path.join(WORK, "linked")], env)
    if refused.returncode != 1 or len(refused.stderr.strip().splitlines()) != 1:
        fail("a linked container: status %d, %r" % (refused.returncode, refused.stderr))
    errors = ""
    # A folder of Documents, listed first.
    os.makedirs(os.path.join(root, "Documents", "Projects", "Inside"), mode=0o700)
    os.chmod(os.path.join(root, "Documents", "Projects"), 0o700)
    os.chmod(os.path.join(root, "Documents"), 0o700)
    os.chmod(root, 0o700)
    for run_number in range(3):
        office = subprocess.Popen([OFFICE, "--container", root, fifo, given], env=env, stderr=subprocess.PIPE,
                                  text=True)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       capture_output=True, timeout=60)
        arrived = os.path.join(root, "Documents",
                               ("Report.docx", "Report-Copy1.docx", "Report-Copy2.docx")[run_number])
        for _ in range(300):
            if os.path.exists(arrived):
                break
            time.sleep(0.05)
        listed, shown = False, []
        if run_number == 0:
            # The top level, then Local Files: the Documents listing.
            try:
                x, y = xvfb.find_view(tree, "Local Files", timeout=60)
                xvfb.wait_still(display, timeout=120)
                subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True, timeout=60)
            except RuntimeError as error:
                fail(str(error))
            deadline = time.time() + 60
            order = []
            while time.time() < deadline and not listed:
                rows = [v for v in xvfb.shown_views(tree) if v.get("text") in ("Projects", "User guide", "Report")]
                order = [v["text"] for v in sorted(rows, key=lambda v: v["y"])]
                listed = order == ["Projects", "User guide", "Report"] or order == ["Projects", "Report", "User guide"]
                shown = order
                time.sleep(0.2)
            if listed:
                xvfb.wait_still(display, timeout=120)
                differing = screen_differs(display, root, ["Local Files"], "documents")
                if differing > 0:
                    fail("the Documents listing differs from the harness's render in %d pixels" % differing)
                # The folder's own listing, then Back.
                click(env, tree, "Projects")
                if not xvfb.wait_until(lambda: "Inside" in {v.get("text") for v in xvfb.shown_views(tree)}, 60):
                    fail("a click on Projects did not push its listing")
                click(env, tree, "Local Files")  # the back button, titled by the screen below
                if not xvfb.wait_until(lambda: "Report" in {v.get("text") for v in xvfb.shown_views(tree)}
                                       and "Inside" not in {v.get("text") for v in xvfb.shown_views(tree)}, 60):
                    fail("Back did not return to Documents")
        office.send_signal(signal.SIGTERM)
        try:
            _, more = office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            fail("SIGTERM did not end the program")
        errors += more
        if office.returncode != 0:
            fail("status %d after SIGTERM: %s" % (office.returncode, more))
        if not os.path.exists(arrived):
            fail("%s did not arrive: %s" % (arrived, more))
        guide = os.path.join(root, "Documents", "User guide.pdf")
        if run_number == 0:
            if not listed:
                fail("the list does not show the user guide and the report: %s" % shown)
            first_guide = os.stat(guide)
        elif os.stat(guide).st_mtime_ns != first_guide.st_mtime_ns or os.stat(guide).st_ino != first_guide.st_ino:
            fail("the second start wrote the user guide again")
    # With "copyPasteOn" 1 the policy refuses the queued FILE after the
    # authorisation: its Inbox copy goes, nothing reaches Documents.
    locked = os.path.join(WORK, "locked")
    office = subprocess.Popen([OFFICE, "--container", locked], env=env, stderr=subprocess.PIPE, text=True)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   capture_output=True, timeout=60)
    office.send_signal(signal.SIGTERM)
    office.communicate(timeout=30)
    with open(os.path.join(locked, "container.json")) as f:
        document = json.load(f)
    document["configuration"]["copyPasteOn"] = 1
    with open(os.path.join(locked, "container.json"), "w") as f:
        json.dump(document, f)
    office = subprocess.Popen([OFFICE, "--container", locked, given], env=env, stderr=subprocess.PIPE, text=True)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   capture_output=True, timeout=60)
    for _ in range(300):
        if not os.listdir(os.path.join(locked, "Inbox")):
            break
        time.sleep(0.05)
    office.send_signal(signal.SIGTERM)
    _, more = office.communicate(timeout=30)
    # Documents holds only the user guide of the authorisation.
    if os.listdir(os.path.join(locked, "Inbox")) or os.listdir(os.path.join(locked, "Documents")) != [
            "User guide.pdf"]:
        fail("with copyPasteOn 1 the FILE was kept: %r %r" % (os.listdir(os.path.join(locked, "Inbox")),
                                                             os.listdir(os.path.join(locked, "Documents"))))
    if "Open In Denied" in more:
        fail("a replayed refusal was not silent: %r" % more)
finally:
    if office and office.poll() is None:
        office.kill()
    server.terminate()
    server.wait()

if "pipe" not in errors or "not a regular file" not in errors:
    fail("the FIFO was not named as refused: %r" % errors)
after = os.stat(given)
if digest(given) != expected or after.st_mtime_ns != before.st_mtime_ns or after.st_ino != before.st_ino:
    fail("the given file changed")
if os.listdir(os.path.join(root, "Inbox")) or os.listdir(os.path.join(root, "tmp")):
    fail("the Inbox or tmp is not empty")
documents = sorted(os.listdir(os.path.join(root, "Documents")))
if documents != ["Projects", "Report-Copy1.docx", "Report-Copy2.docx", "Report.docx", "User guide.pdf"]:
    fail("Documents holds %r" % documents)
title = subprocess.run(["pdftotext", os.path.join(root, "Documents", "User guide.pdf"), "-"], capture_output=True,
                       text=True, timeout=60).stdout
if "Kelmo Office - User Guide" not in title:
    fail("pdftotext reads no title from the user guide: %r" % title[:200])
for name in documents[1:4]:
    if digest(os.path.join(root, "Documents", name)) != expected:
        fail("%s differs from the given file" % name)
for folder, names, files in os.walk(root):
    mode = stat.S_IMODE(os.lstat(folder).st_mode)
    if mode != 0o700:
        fail("%s is %o" % (folder, mode))
    for name in files:
        path = os.path.join(folder, name)
        info = os.lstat(path)
        if stat.S_ISLNK(info.st_mode) or stat.S_IMODE(info.st_mode) != 0o600:
            fail("%s is %o" % (path, stat.S_IMODE(info.st_mode)))
print("ok")
