#!/usr/bin/python3
"""kelmo view --idiom pad|phone in a real window: the window's size as the
X server reports it (xwininfo) is the idiom's, and a word that is no idiom
ends with status 2 before any window opens.

Usage: view_idiom_xvfb.py KELMO SHARED_DIR
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

DOCUMENT = "poi/document/52288.docx"
SIZES = {"pad": (900, 1000), "phone": (375, 667)}


def window_size(kelmo, document, idiom, env):
    view = subprocess.Popen([kelmo, "view", document, "--idiom", idiom], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            return None
        info = subprocess.run(["xwininfo", "-id", found[0]], env=env, capture_output=True, text=True,
                              timeout=30).stdout
        width = re.search(r"Width: (\d+)", info)
        height = re.search(r"Height: (\d+)", info)
        return (int(width.group(1)), int(height.group(1))) if width and height else None
    finally:
        view.terminate()
        try:
            view.wait(timeout=20)
        except subprocess.TimeoutExpired:
            view.kill()


def main():
    kelmo, shared = sys.argv[1], sys.argv[2]
    document = os.path.join(shared, "corpus", DOCUMENT) if shared else ""
    if not document or not os.path.isfile(document):
        print(f"SKIP: the corpus document {DOCUMENT} is not there")
        return 77
    failed = False
    bad = subprocess.run([kelmo, "view", document, "--idiom", "watch"], capture_output=True, text=True,
                         timeout=60, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    if bad.returncode != 2 or "pad or phone" not in bad.stderr:
        print(f"FAIL: --idiom watch ended {bad.returncode} ({bad.stderr!r}) instead of a usage error")
        failed = True
    server, display = xvfb.start_xvfb("1280x1024x24")
    env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
    try:
        for idiom, want in SIZES.items():
            got = window_size(kelmo, document, idiom, env)
            if got != want:
                print(f"FAIL: --idiom {idiom} made a window of {got} instead of {want}")
                failed = True
    finally:
        server.terminate()
        server.wait(timeout=20)
    if not failed:
        print("ok: " + ", ".join(f"{idiom} {w}x{h}" for idiom, (w, h) in SIZES.items()))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
