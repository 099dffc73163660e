"""The paired watch's channel read and spoken by other programs: the store
the app publishes read by Python's json (the record under "state", the file
0600), notice datagrams sent by socat as this user reaching the watch, and
refused for another user (the folder is the user's alone); datagrams of 0
bytes, 64 KB and invalid UTF-8 from Python's socket dropped and counted.
Run by watch_channel_socat.sh."""

import glob
import json
import os
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time

DEMO = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "watch_demo")
GROUP = "org.kelmo.office.presentation"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def socat_send(name, sock, user=None):
    command = ["socat", "-u", "STDIN", "UNIX-SENDTO:" + sock]
    if user is not None:
        command = ["setpriv", "--reuid", str(user), "--regid", str(user), "--clear-groups"] + command
    return subprocess.run(command, input=name.encode(), capture_output=True).returncode


def main():
    if not os.path.exists(DEMO):
        fail(DEMO + " is not built")
    root = tempfile.mkdtemp(prefix="kelmo-watch-")
    os.chmod(root, 0o755)
    try:
        watch = subprocess.Popen([DEMO, "watch", root, "--count", "3", "--timeout", "60"],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.time() + 30
        socks = []
        while not socks and time.time() < deadline:
            socks = glob.glob(os.path.join(root, "run", "notify", "*.sock"))
            time.sleep(0.02)
        if not socks:
            fail("the watch made no socket")
        sock = socks[0]
        if stat.S_IMODE(os.stat(os.path.join(root, "run", "notify")).st_mode) != 0o700:
            fail("the notice folder is not 0700")
        record = {"currentSlide": 2, "totalSlides": 9, "totalAnimations": 1, "currentAnimation": 0,
                  "externalDisplayPresent": True, "elapsedTime": 12.25,
                  "timerDisplayThreshold": "timerDisplayRunning \u00e9"}
        record_path = os.path.join(root, "record.json")
        with open(record_path, "w", encoding="utf-8") as out:
            json.dump(record, out)
        published = subprocess.run([DEMO, "publish", root, record_path])
        if published.returncode != 0:
            fail(f"publish answered {published.returncode}")
        store = os.path.join(root, "Group", GROUP + ".json")
        if stat.S_IMODE(os.stat(store).st_mode) != 0o600:
            fail("the store is not 0600")
        with open(store, encoding="utf-8") as stored:
            if json.load(stored)["state"] != record:
                fail("Python's json reads another state than the record")
        # Hostile datagrams from another program of this user.
        raw = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        raw.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)
        for payload in (b"", b"n" * 65536, b"\xff\xfe\x80"):
            raw.sendto(payload, sock)
        raw.close()
        refused = None
        if os.geteuid() == 0 and shutil.which("setpriv"):
            refused = socat_send("org.kelmo.wearable.shouldExit", sock, user=65534)
            if refused == 0:
                fail("socat as another user reached the watch's socket")
        if socat_send("org.kelmo.wearable.start", sock) != 0:
            fail("socat as this user could not send")
        if socat_send("org.kelmo.wearable.exit", sock) != 0:
            fail("socat as this user could not send")
        out, err = watch.communicate(timeout=60)
        if watch.returncode != 0:
            fail(f"the watch ended with {watch.returncode}: {err.strip()}")
        lines = out.splitlines()
        if len(lines) != 4 or lines[0] != "org.kelmo.wearable.update" or json.loads(lines[1]) != record \
                or lines[2:] != ["org.kelmo.wearable.start", "org.kelmo.wearable.exit"]:
            fail("the watch printed " + repr(lines))
        if "3 malformed" not in err:
            fail("the dropped datagrams were not counted: " + err.strip())
        print("store read by json, notices by socat, hostile datagrams dropped: ok"
              + ("" if refused is None else "; another user refused"))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
