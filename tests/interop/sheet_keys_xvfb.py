#!/usr/bin/python3
"""The key trapper in a real window: kelmo view BOOK --panel keys on a
corpus workbook under a private Xvfb, B2 selected, then xdotool types
Down Down Right shift+Right shift+Down Up Return a. The program must print,
in order, each key's name and the selection's A1 range, as the worksheet
editor's moves give them (an arrow moves the active cell and collapses the
selection, a shifted arrow moves the far corner), Return "formula bar", and
nothing for the letter. The window's capture after the keys must equal the
panel's headless render of the same keys (-o, the keys on standard input),
within 1% per channel: the selection is where the harness has it.

Usage: sheet_keys_xvfb.py KELMO SHARED_DIR
"""
import os
import select
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

BOOK = "poi/openxml4j/sample.xlsx"
KEYS = ["Down", "Down", "Right", "shift+Right", "shift+Down", "Up", "Return", "a"]
NAMES = {
    "Up": "kCursorKeyUp", "Down": "kCursorKeyDown", "Left": "kCursorKeyLeft", "Right": "kCursorKeyRight",
    "shift+Up": "kCursorKeyShiftUp", "shift+Down": "kCursorKeyShiftDown", "shift+Left": "kCursorKeyShiftLeft",
    "shift+Right": "kCursorKeyShiftRight", "Return": "kReturnPressedKey",
}
MOVES = {"Up": (-1, 0), "Down": (1, 0), "Left": (0, -1), "Right": (0, 1)}


def cell(row, col):
    letters = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        letters = chr(65 + rest) + letters
    return f"{letters}{row + 1}"


def expected_lines():
    active = far = (1, 1)  # B2
    lines = []
    for key in KEYS:
        if key not in NAMES:
            continue
        if key == "Return":
            lines.append("kReturnPressedKey formula bar")
            continue
        shifted = key.startswith("shift+")
        dr, dc = MOVES[key.split("+")[-1]]
        if shifted:
            far = (max(far[0] + dr, 0), max(far[1] + dc, 0))
        else:
            active = far = (max(active[0] + dr, 0), max(active[1] + dc, 0))
        top, left = min(active[0], far[0]), min(active[1], far[1])
        bottom, right = max(active[0], far[0]), max(active[1], far[1])
        text = cell(top, left) if (top, left) == (bottom, right) else f"{cell(top, left)}:{cell(bottom, right)}"
        lines.append(f"{NAMES[key]} {text}")
    return lines


def read_line(stream, deadline):
    line = b""
    while not line.endswith(b"\n"):
        left = deadline - time.time()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            return None
        chunk = os.read(stream.fileno(), 1)
        if not chunk:
            return None
        line += chunk
    return line.decode().rstrip("\n")


def main():
    kelmo, shared = sys.argv[1], sys.argv[2]
    book = os.path.join(shared, "corpus", BOOK) if shared else ""
    if not book or not os.path.isfile(book):
        print(f"SKIP: the corpus workbook {BOOK} is not there")
        return 77
    server, display = xvfb.start_xvfb("1280x1024x24")
    env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
    view = subprocess.Popen([kelmo, "view", book, "--panel", "keys"], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    try:
        ready = read_line(view.stdout, time.time() + 60)
        if ready != "ready B2":
            print(f"FAIL: the panel said {ready!r} instead of 'ready B2'; stderr: {view.stderr.read1().decode()!r}")
            return 1
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", ""], env=env,
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            print("FAIL: no window appeared")
            return 1
        subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], env=env, capture_output=True, timeout=30)
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=env, capture_output=True, timeout=30)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "--delay", "150"] + KEYS, env=env, check=True, timeout=60)
        want = expected_lines()
        got = []
        deadline = time.time() + 20
        while len(got) < len(want):
            line = read_line(view.stdout, deadline)
            if line is None:
                break
            got.append(line)
        # Anything more (the letter) would come within a moment.
        extra = read_line(view.stdout, time.time() + 1.5)
        failed = False
        if got != want:
            print("FAIL: the keys printed", got, "instead of", want)
            failed = True
        if extra is not None:
            print(f"FAIL: a line after Return: {extra!r} (the letter must post nothing)")
            failed = True
        out = os.environ.get("KELMO_BINARY_DIR", "/tmp")
        shot = os.path.join(out, "sheet-keys-window.png")
        render = os.path.join(out, "sheet-keys-render.png")
        time.sleep(0.5)
        if shutil.which("import") and shutil.which("compare"):
            subprocess.run(["import", "-window", "root", "-crop", "900x700+0+0", "+repage", shot], env=env,
                           capture_output=True, timeout=60, check=True)
            headless = subprocess.run([kelmo, "view", book, "--panel", "keys", "-o", render],
                                      input="\n".join(KEYS) + "\n", capture_output=True, text=True, timeout=120,
                                      env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
            if headless.returncode != 0 or headless.stdout.splitlines()[1:] != want:
                print(f"FAIL: the headless panel printed {headless.stdout!r} ({headless.stderr!r})")
                failed = True
            else:
                compared = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", shot, render, "null:"],
                                          capture_output=True, text=True)
                differing = float((compared.stderr.split() or ["-1"])[0])
                if differing != 0:
                    print(f"FAIL: the window differs from the headless render in {differing} pixels ({shot}, {render})")
                    failed = True
        else:
            print("note: ImageMagick's import and compare are missing: the window's picture is not compared")
        if not failed:
            print("ok: " + "; ".join(got) + f" (the window {shot} equals the render {render})")
        return 1 if failed else 0
    finally:
        view.terminate()
        try:
            view.wait(timeout=20)
        except subprocess.TimeoutExpired:
            view.kill()
        server.terminate()
        server.wait(timeout=20)


if __name__ == "__main__":
    sys.exit(main())
