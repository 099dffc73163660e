"""kelmo-office's start under a locked container and its lifecycle, under
Xvfb with a minimal window manager (twm).

The container's script answers the first authorisation with (1, -300): while
locked, nothing of the FILE handed over reaches Documents and strace shows no
open under Documents or of settings.xml until the test sends the code-0 event
(`kelmo container config DIR auth 0 0`); then the file arrives once, and a
second authorisation after an idle lock-out copies nothing twice. Minimised
(`xdotool windowminimize`) the app goes to the background, mapped again it
comes to the foreground and is active, in that order, and the Documents
listing shows a file added meanwhile; closing the window runs
applicationWillTerminate, then the container's finish, once each. Ended by
SIGTERM with a text file open, the app leaves a clean file's bytes and time
alone and saves one with typed changes."""

import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import time

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "poi", "document", "52288.docx")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


if not os.path.exists(SAMPLE):
    print("SKIP: %s is missing" % SAMPLE)
    sys.exit(77)
given = os.path.join(WORK, "Report.docx")
shutil.copyfile(SAMPLE, given)
root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True, timeout=60)
with open(os.path.join(root, "container.json")) as f:
    document = json.load(f)
document["authorisations"] = [[1, -300]]
with open(os.path.join(root, "container.json"), "w") as f:
    json.dump(document, f)
documents = os.path.join(root, "Documents")
settings = os.path.join(root, "settings.xml")
trace = os.path.join(WORK, "trace")
record = os.path.join(WORK, "lifecycle")
tree = os.path.join(WORK, "views.jsonl")


def recorded():
    try:
        with open(record) as f:
            return f.read().split()
    except FileNotFoundError:
        return []


def wait_for(condition, what, timeout=60):
    if not xvfb.wait_until(condition, timeout):
        fail("timed out waiting for " + what)


def traced_before(moment):
    """The calls of the trace stamped before moment (seconds since the
    epoch) that reach into Documents (a path below it, or a call relative
    to its descriptor: strace -y names a descriptor's path) or name the
    settings file."""
    found = []
    with open(trace, errors="replace") as f:
        for line in f:
            parts = line.split(None, 2)
            if len(parts) < 3:
                continue
            try:
                stamp = float(parts[1])
            except ValueError:
                continue
            # The call without its result; the container's own making of
            # the folder (its name from the root, its stat by an empty
            # name) reads nothing in it.
            call = parts[2].split(" = ")[0]
            below = documents + "/" in call or (documents + ">" in call and ', "",' not in call)
            if stamp < moment and (below or '"settings.xml"' in call or settings in call):
                found.append(call.strip())
    return found


def xdo(*arguments):
    """One xdotool command (its warnings under the window manager dropped)."""
    subprocess.run(["xdotool"] + list(arguments), env=env, check=True, timeout=60, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def send(type_, code):
    result = subprocess.run([KELMO, "container", "config", root, "auth", str(type_), str(code)], capture_output=True,
                            text=True, timeout=60)
    if result.returncode != 0:
        fail("auth %d %d: %s" % (type_, code, result.stderr))


server, display = xvfb.start_xvfb()
office = wm = None
try:
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree, KELMO_LIFECYCLE_RECORD=record)
    rc = os.path.join(WORK, "twmrc")
    with open(rc, "w") as f:
        # Xvfb's one built-in font.
        f.write("RandomPlacement\nNoTitle\n" + "".join('%sFont "fixed"\n' % kind
                                                   for kind in ("Title", "Resize", "Menu", "Icon", "IconManager")))
    wm = subprocess.Popen(["twm", "-f", rc], env=dict(env, LC_ALL="C"), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    if wm.poll() is not None:
        fail("twm did not start")
    # Leak reports would need the tracer's ptrace beside strace's.
    office_env = dict(env, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
    office = subprocess.Popen(["strace", "-f", "-y", "-ttt", "-e", "trace=%file", "-o", trace, OFFICE, "--container", root,
                               given], env=office_env, stderr=subprocess.PIPE, text=True)
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                           capture_output=True, text=True, timeout=120)
    window = found.stdout.split()[0] if found.stdout.split() else fail("no window")
    xvfb.wait_still(display, timeout=120)
    wait_for(lambda: "applicationDidBecomeActive" in recorded(), "the first activation")
    # Locked: the scripted (1, -300) came; the FILE waits in the Inbox.
    time.sleep(1)
    if os.path.exists(os.path.join(documents, "Report.docx")):
        fail("the FILE reached Documents while locked")
    unlocked = time.time()
    send(0, 0)
    arrived = os.path.join(documents, "Report.docx")
    wait_for(lambda: os.path.exists(arrived), "the FILE after the authorisation")
    early = traced_before(unlocked)
    if early:
        fail("opened before the authorisation: %s" % early[:5])
    if not traced_before(time.time() + 1):
        fail("the trace shows no open of Documents at all (the check would show nothing)")
    # An idle lock-out and a second authorisation copy nothing again.
    send(1, -300)
    send(0, 0)
    time.sleep(1)
    xvfb.wait_still(display, timeout=60)
    names = sorted(os.listdir(documents))
    if names != ["Report.docx", "User guide.pdf"]:
        fail("after the second authorisation Documents holds %r" % names)
    # The Documents listing, then the lifecycle.
    try:
        x, y = xvfb.find_view(tree, "Local Files", timeout=60)
    except RuntimeError as error:
        fail(str(error))
    xdo("mousemove", "--window", window, str(x), str(y), "click", "1")
    wait_for(lambda: "Report" in {v.get("text") for v in xvfb.shown_views(tree)}, "the Documents listing")
    before = len(recorded())
    xdo("windowminimize", "--sync", window)
    wait_for(lambda: recorded()[before:] == ["applicationDidEnterBackground"], "the background")
    with open(os.path.join(documents, "Later.txt"), "w") as f:
        f.write("added while minimised\n")
    stamp = (datetime.datetime.now() + datetime.timedelta(minutes=5)).timestamp()
    os.utime(os.path.join(documents, "Later.txt"), (stamp, stamp))
    xdo("windowmap", "--sync", window)
    wait_for(lambda: len(recorded()) >= before + 3, "the foreground")
    if recorded()[before:] != ["applicationDidEnterBackground", "applicationWillEnterForeground",
                               "applicationDidBecomeActive"]:
        fail("the lifecycle ran %r" % recorded()[before:])
    wait_for(lambda: "Later" in {v.get("text") for v in xvfb.shown_views(tree)}, "the file added while minimised")
    xvfb.close_window(display, window)
    try:
        _, errors = office.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        fail("the closed window did not end the program")
    if office.returncode != 0:
        fail("status %d: %s" % (office.returncode, errors[-2000:]))
    tail = recorded()[before + 3:]
    if tail != ["applicationWillTerminate", "containerFinished"]:
        fail("the end ran %r" % tail)
    if "a second time" in errors:
        fail("the container was finished twice: %s" % errors[-500:])
    # Ended with a text file open: a clean one keeps its bytes and time, a
    # changed one is saved.
    # Without the script: each start is authorised at once.
    del document["authorisations"]
    with open(os.path.join(root, "container.json"), "w") as f:
        json.dump(document, f)
    notes = os.path.join(documents, "Notes.txt")
    with open(notes, "w") as f:
        f.write("no changes\n")
    stamp = time.time() - 7200
    os.utime(notes, (stamp, stamp))
    for typed in (None, " typed"):
        office = subprocess.Popen([OFFICE, "--container", root], env=env, stderr=subprocess.PIPE, text=True)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=120)
        window = found.stdout.split()[0] if found.stdout.split() else fail("no window")
        for row in ("Local Files", "Notes"):
            try:
                x, y = xvfb.find_view(tree, row, timeout=60)
            except RuntimeError as error:
                fail(str(error))
            xvfb.wait_still(display, timeout=60)
            xdo("mousemove", "--window", window, str(x), str(y), "click", "1")
        wait_for(lambda: "no changes" in {v.get("text") for v in xvfb.shown_views(tree)}
                 or "Notes" in [v.get("text") for v in xvfb.shown_views(tree)][-3:], "the text editor", timeout=60)
        xvfb.wait_still(display, timeout=60)
        before_bytes = open(notes, "rb").read()
        before_time = os.stat(notes).st_mtime_ns
        if typed:
            xdo("mousemove", "--window", window, "160", "300", "click", "1")
            xdo("key", "--window", window, "ctrl+End")
            xdo("type", "--window", window, "--delay", "30", typed)
            xvfb.wait_still(display, timeout=60)
        office.send_signal(signal.SIGTERM)
        try:
            _, errors = office.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            fail("SIGTERM did not end the program")
        if office.returncode != 0:
            fail("status %d after SIGTERM: %s" % (office.returncode, errors[-2000:]))
        text = open(notes, encoding="utf-8", errors="replace").read()
        if typed is None and (open(notes, "rb").read() != before_bytes or os.stat(notes).st_mtime_ns != before_time):
            fail("a clean document was written at the end: %r" % text)
        if typed and typed.strip() not in text:
            fail("the typed change was not saved at the end: %r" % text)
finally:
    for process in (office, wm):
        if process and process.poll() is None:
            process.kill()
            process.wait()
    server.terminate()
    server.wait()
print("ok")
