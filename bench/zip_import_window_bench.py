#!/usr/bin/python3
"""ZIP import and other apps' requests in the running app, against unzip in
the same run. Run by hand (see bench/README.md):

    /usr/bin/python3 bench/zip_import_window_bench.py OFFICE KELMO [FILES] [MB]

Makes a container with an archive of FILES files (10,000 unless given)
holding MB megabytes (500 unless given) of text that deflates about 3:1,
written by Python's zipfile; starts kelmo-office over it under Xvfb; taps
the archive and "Yes" and times the tap to the overlay's end, with the
app's peak resident size before and after (VmHWM); then unzip -q -d of the
same archive through /usr/bin/time. Last, 1,000 edit-file requests without
attachments sent at once over the container's socket: the time until all
1,000 replies (code 2) came back, and whether they came in order. The
archive and both trees live in a temporary folder under the work folder
given by KELMO_BENCH_WORK (else /tmp), removed at the end; it needs about
2.5 times MB free."""
import json
import os
import random
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))
import xvfb  # noqa: E402

OFFICE, KELMO = sys.argv[1:3]
FILES = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
MEGABYTES = int(sys.argv[4]) if len(sys.argv) > 4 else 500
EDIT_FILE = "org.kelmo.container.edit-file"


def make_archive(path):
    random.seed(107)
    words = [("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9)))).encode()
             for _ in range(4000)]
    each = MEGABYTES * 1000000 // FILES
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        for index in range(FILES):
            parts, size = [], 0
            while size < each:
                word = random.choice(words)
                parts.append(word)
                size += len(word) + 1
            z.writestr("d%02d/f%05d.txt" % (index % 100, index), b" ".join(parts)[:each])


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def frame(message):
    data = json.dumps(message).encode()
    return struct.pack(">I", len(data)) + data


def read_frames(sock, count, deadline):
    buffer, frames = b"", []
    while len(frames) < count and time.time() < deadline:
        chunk = sock.recv(1 << 16)
        if not chunk:
            break
        buffer += chunk
        while len(buffer) >= 4:
            length = struct.unpack(">I", buffer[:4])[0]
            if len(buffer) < 4 + length:
                break
            frames.append(json.loads(buffer[4:4 + length]))
            buffer = buffer[4 + length:]
    return frames


def main():
    work = tempfile.mkdtemp(dir=os.environ.get("KELMO_BENCH_WORK", "/tmp"))
    try:
        root = os.path.join(work, "root")
        subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
        archive = os.path.join(root, "Documents", "Bench.zip")
        started = time.time()
        make_archive(archive)
        print("archive: %d files, %.0f MB stored (%.0f s to write)" %
              (FILES, os.path.getsize(archive) / 1e6, time.time() - started))
        server, display = xvfb.start_xvfb(screen="800x800x24")
        tree = os.path.join(work, "views.jsonl")
        env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
        office = subprocess.Popen([OFFICE, "--container", root], env=env, stderr=subprocess.DEVNULL)
        try:
            def click(point):
                subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], env=env,
                               check=True)
            local = xvfb.find_view(tree, text="Local Files", timeout=120)
            xvfb.wait_still(display, timeout=120)
            click(local)
            xvfb.wait_still(display, timeout=120)
            click(xvfb.find_view(tree, text="Bench", timeout=60))
            yes = xvfb.find_view(tree, text="Yes", timeout=60)
            before = peak_kb(office.pid)
            click(yes)
            started = time.time()
            xvfb.find_view(tree, text="Unzipping file ...", timeout=60)
            while any(v.get("text") == "Unzipping file ..." for v in xvfb.shown_views(tree)):
                time.sleep(0.05)
            ours = time.time() - started
            after = peak_kb(office.pid)
            written = sum(len(names) for _, _, names in os.walk(os.path.join(root, "Documents", "Bench")))
            print("kelmo-office: %.2f s, peak resident %d MB before the tap, %d MB after (+%d MB); %d files" %
                  (ours, before // 1024, after // 1024, (after - before) // 1024, written))

            timed = subprocess.run(["/usr/bin/time", "-f", "%e %M", "unzip", "-q", archive, "-d",
                                    os.path.join(work, "unzip")], capture_output=True, text=True, check=True)
            seconds, kilobytes = timed.stderr.split()[-2:]
            print("unzip -d: %.2f s, peak resident %d MB" % (float(seconds), int(kilobytes) // 1024))
            print("ratio: time %.1fx, peak resident (added by the unpacking) %.1fx" %
                  (ours / max(float(seconds), 0.001), max(after - before, 1) / max(int(kilobytes), 1)))

            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            sock.connect(os.path.join(root, "run", "bus.sock"))
            sock.sendall(frame({"type": "register", "app": "org.example.bench", "services": []}))
            read_frames(sock, 1, time.time() + 10)
            started = time.time()
            sock.sendall(b"".join(frame({"type": "request", "service": EDIT_FILE, "version": "1", "method": "editFile",
                                         "parameters": None, "attachments": [], "id": "r%04d" % i,
                                         "foreground": False}) for i in range(1000)))
            replies = read_frames(sock, 1000, time.time() + 120)
            took = time.time() - started
            in_order = [r.get("id") for r in replies] == ["r%04d" % i for i in range(1000)]
            print("1,000 requests: %d replies in %.2f s (%.0f a second), in order: %s" %
                  (len(replies), took, len(replies) / max(took, 0.001), in_order))
        finally:
            office.terminate()
            office.wait(timeout=60)
            server.kill()
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
