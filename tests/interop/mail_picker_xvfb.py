"""kelmo's composer and picture picker in a real X window (Xvfb), typed
into and clicked with xdotool.

The composer: a container made by `kelmo container init` (its mail account
the Unix user's), a recipient, a subject with a non-ASCII letter and a body
typed, Send clicked: the program prints "sent", and the Outbox holds one
message, mode 600, that Python's email package (policy.default) reads with
the typed recipient, subject and body and the account as From, and that
`kelmo container outbox --json` lists (and formail, where installed,
reads with the same recipient).

The picker: two JPEGs put with `kelmo container put --pictures`, one whose
EXIF orientation (6, written here with struct) ImageMagick's identify
reads; the newest is tapped in the grid: the program prints its container
path and that orientation."""

import email
import email.policy
import json
import os
import shutil
import stat
import struct
import subprocess
import sys
import time

import xvfb

KELMO, WORK = sys.argv[1:3]
WIDTH, BAR = 480, 44


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def xdotool(*arguments, env):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], env=env, check=True, timeout=30)


def wait_window(env, process):
    deadline = time.time() + 60
    while time.time() < deadline:
        if process.poll() is not None:
            fail("kelmo view ended early: " + process.stderr.read())
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=env, capture_output=True,
                               text=True)
        if found.stdout.strip():
            time.sleep(0.5)
            return
        time.sleep(0.2)
    fail("no window")


def click(env, x, y):
    xdotool("mousemove", x, y, "click", "1", env=env)
    time.sleep(0.3)


def finish(process):
    try:
        out, err = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("kelmo view did not end after the last click")
    return out, err


def compose(root, env):
    process = subprocess.Popen([KELMO, "view", "--compose", "--container", root], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    wait_window(env, process)
    # The page's fields: To, Cc, Bcc, Subject 36 points apart under the
    # bar, then the note and the body.
    fields = {"to": BAR + 20, "subject": BAR + 4 + 3 * 36 + 16, "body": BAR + 4 + 4 * 36 + 36 + 30}
    typed = {"to": "xo@kelmo.example", "subject": "Typed in X, caf\u00e9", "body": "Body typed with xdotool"}
    for field in ("to", "subject", "body"):
        click(env, 100, fields[field])
        xdotool("type", "--delay", "15", typed[field], env=env)
        time.sleep(0.2)
    click(env, WIDTH - 30, BAR // 2)
    out, err = finish(process)
    if process.returncode != 0 or out.strip() != "sent":
        fail("compose printed %r, exit %d: %s" % (out, process.returncode, err.strip()))
    outbox = os.path.join(root, "Outbox")
    names = [n for n in os.listdir(outbox) if n.endswith(".eml")]
    if len(names) != 1:
        fail("Outbox holds %r" % names)
    path = os.path.join(outbox, names[0])
    if stat.S_IMODE(os.stat(path).st_mode) != 0o600:
        fail("message mode %o" % stat.S_IMODE(os.stat(path).st_mode))
    with open(path, "rb") as handle:
        message = email.message_from_bytes(handle.read(), policy=email.policy.default)
    if message.defects:
        fail("defects %r" % message.defects)
    if [a.addr_spec for a in message["to"].addresses] != [typed["to"]]:
        fail("To %r" % str(message["to"]))
    if str(message["subject"]) != typed["subject"]:
        fail("Subject %r, typed %r" % (str(message["subject"]), typed["subject"]))
    body = message.get_body(preferencelist=("plain",))
    if body is None or body.get_content().strip() != typed["body"]:
        fail("body %r" % (body.get_content() if body else None))
    config = json.load(open(os.path.join(root, "container.json")))
    sender = message["from"].addresses[0].addr_spec
    if sender not in config["configuration"]["mail"]["from"]:
        fail("From %r, the account is %r" % (sender, config["configuration"]["mail"]["from"]))
    # formail (procmail), where installed, finds the same recipient.
    if shutil.which("formail"):
        with open(path, "rb") as handle:
            found = subprocess.run(["formail", "-c", "-x", "To:"], stdin=handle, capture_output=True,
                                   timeout=30).stdout.decode().strip()
        if typed["to"] not in found:
            fail("formail reads To %r" % found)
    listed = json.loads(kelmo("container", "outbox", root, "--json"))["messages"]
    if [m["path"] for m in listed] != ["/Outbox/" + names[0]]:
        fail("outbox --json lists %r" % listed)
    print("composer: sent %s, read back by Python's email" % names[0])


def jpeg_with_orientation(plain, value):
    tiff = b"MM\0*" + struct.pack(">I", 8) + struct.pack(">H", 1) + struct.pack(">HHIHH", 0x0112, 3, 1, value, 0) \
        + struct.pack(">I", 0)
    payload = b"Exif\0\0" + tiff
    return plain[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + plain[2:]


def pick(root, env):
    plain_path = os.path.join(WORK, "plain.jpg")
    subprocess.run(["convert", "-size", "60x40", "xc:white", "-fill", "red", "-draw", "rectangle 0,0 20,10",
                    plain_path], check=True)
    plain = open(plain_path, "rb").read()
    turned = os.path.join(WORK, "turned.jpg")
    with open(turned, "wb") as handle:
        handle.write(jpeg_with_orientation(plain, 6))
    found = subprocess.run(["identify", "-format", "%[EXIF:Orientation]", turned], capture_output=True,
                           text=True).stdout.strip()
    if found != "6":
        fail("identify reads orientation %r in the test's own file" % found)
    kelmo("container", "put", root, "--pictures", plain_path, turned)
    now = time.time()
    os.utime(os.path.join(root, "Pictures", "plain.jpg"), (now - 60, now - 60))
    os.utime(os.path.join(root, "Pictures", "turned.jpg"), (now, now))
    process = subprocess.Popen([KELMO, "view", "--pick-picture", "--container", root], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wait_window(env, process)
    click(env, 100, BAR + 22)  # the first album: Pictures
    time.sleep(0.5)
    side = (WIDTH - 2 * 5) / 4
    click(env, int(2 + side / 2), int(BAR + 2 + side / 2))  # the newest
    out, err = finish(process)
    if process.returncode != 0 or out.strip() != "picked /Pictures/turned.jpg orientation 6":
        fail("pick printed %r, exit %d: %s" % (out, process.returncode, err.strip()))
    print("picker: " + out.strip())


server, display = xvfb.start_xvfb("800x700x24")
try:
    env = dict(os.environ, DISPLAY=display)
    root = os.path.join(WORK, "root")
    kelmo("container", "init", root)
    compose(root, env)
    pick(root, env)
finally:
    server.terminate()
    server.wait()
print("ok")
