"""A person writes and saves in kelmo-office's plain-text screen under
Xvfb. Six files made here (UTF-8 with LF; UTF-8 with a BOM and CR LF;
UTF-16LE and UTF-16BE with their marks; ISO 8859-1 with CR; Windows-1252
with CR LF), five lines each and no final line end. Each is opened from
"Local Files"; a click right of line 2 puts the caret at its end; xdotool
types "Hello, wörld", Return, "second line", three BackSpaces, Control+Z
(the last backspace back), Control+Shift+Z (gone again), Home, "> ",
Control+S and Control+W. The saved bytes decode with the file's codec into
exactly the expected lines, each with the file's line end and none after
the last; file -i names the charset it named before; iconv reads it; a
version of the container holds the original bytes."""

import hashlib
import json
import os
import subprocess
import sys
import time

from PIL import Image

import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]
PHONE = (375, 667)
PAD = (1280, 1024)
# Under the pad's bar and format bar, left of the screen's black.
PAD_TEXT_TOP = 92
PAD_WINDOW_WIDTH = 768

LINES = ["Premier: café", "Second: naïve text", "Third line", "Fourth: über", "Fifth and last"]
FILES = [
    # title, codec, mark, line end
    ("u8lf", "utf-8", b"", "\n"),
    ("u8bom", "utf-8", b"\xef\xbb\xbf", "\r\n"),
    ("u16le", "utf-16-le", b"\xff\xfe", "\r\n"),
    ("u16be", "utf-16-be", b"\xfe\xff", "\n"),
    ("latin1", "iso-8859-1", b"", "\r"),
    ("cp1252", "cp1252", b"", "\r\n"),
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(data):
    return hashlib.sha256(data).hexdigest()


def kelmo(*arguments):
    result = subprocess.run([KELMO, "container"] + list(arguments), capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def browse(root, steps):
    out = kelmo("browse", root, *steps, "--json")
    return json.loads(out) if out.strip() else None


def row_centre(result, title):
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in %s" % (title, result))


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True, timeout=120)


def screenshot(display, path, size):
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+0+0" % size, "+repage", path],
                   env=dict(os.environ, DISPLAY=display), check=True, timeout=60)


def text_bands(path, top, bottom, width):
    """The runs of rows between top and bottom holding a dark pixel left of
    width."""
    image = Image.open(path).convert("L")
    width = min(width, image.size[0])
    pixels = image.load()
    bands, start = [], None
    for y in range(top, min(bottom, image.size[1])):
        dark = any(pixels[x, y] < 100 for x in range(width))
        if dark and start is None:
            start = y
        elif not dark and start is not None:
            bands.append((start, y))
            start = None
    return bands


def file_charset(path):
    out = subprocess.run(["file", "-b", "--mime-encoding", path], capture_output=True, text=True).stdout.strip()
    return out


def make_file(documents, title, codec, mark, end):
    data = mark + end.join(LINES).encode(codec)
    path = os.path.join(documents, title + ".txt")
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, 0o600)
    return path, data


def expected_lines():
    lines = list(LINES)
    lines[1] += "Hello, wörld"
    lines.insert(2, "> second l")
    return lines


def launch(root, idiom, display):
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom],
                              env=dict(os.environ, DISPLAY=display), stderr=subprocess.PIPE, text=True,
                              errors="replace")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                   env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
    time.sleep(1.0)
    return office


def finish(office):
    office.terminate()
    try:
        _, errors = office.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        office.kill()
        fail("the program did not end")
    return errors


def session(display, idiom, root, title, codec, mark, end, path, original, top, listing):
    charset = file_charset(path)
    office = launch(root, idiom, display)
    size, area_top, right = (PHONE, 64, 365) if idiom == "phone" else (PAD, PAD_TEXT_TOP, PAD_WINDOW_WIDTH - 20)
    try:
        if idiom == "pad":
            xdo(display, "mousemove", *map(str, xvfb.PAD_OPEN_BUTTON), "click", "1")
            time.sleep(1.0)
        xdo(display, "mousemove", "150", str(xvfb.browser_point(idiom, row_centre(top, "Local Files"))[1]), "click",
            "1")
        time.sleep(1.0)
        xdo(display, "mousemove", "150", str(xvfb.browser_point(idiom, row_centre(listing, title))[1]), "click", "1")
        time.sleep(2.5)
        shot = os.path.join(WORK, "%s-%s-open.png" % (idiom, title))
        screenshot(display, shot, size)
        bands = text_bands(shot, area_top, size[1] - 44, right)
        if len(bands) < 5:
            fail("%s %s: %d text lines shown, not 5 (%s)" % (idiom, title, len(bands), shot))
        line2 = (bands[1][0] + bands[1][1]) // 2
        xdo(display, "mousemove", str(right), str(line2), "click", "1")
        time.sleep(0.8)
        # xdotool remaps a spare key for a character the keymap lacks: the
        # character alone, with time for the mapping to reach the program.
        xdo(display, "type", "--delay", "60", "Hello, w")
        time.sleep(0.3)
        xdo(display, "type", "--delay", "200", "ö")
        time.sleep(0.3)
        xdo(display, "type", "--delay", "60", "rld")
        xdo(display, "key", "Return")
        xdo(display, "type", "--delay", "60", "second line")
        for _ in range(3):
            xdo(display, "key", "BackSpace")
        xdo(display, "key", "ctrl+z")
        xdo(display, "key", "ctrl+shift+z")
        xdo(display, "key", "Home")
        xdo(display, "type", "--delay", "60", "> ")
        time.sleep(0.5)
        typed = os.path.join(WORK, "%s-%s-typed.png" % (idiom, title))
        screenshot(display, typed, size)
        xdo(display, "key", "ctrl+s")
        time.sleep(2.0)
        xdo(display, "key", "ctrl+w")
        time.sleep(1.5)
    finally:
        errors = finish(office)
    with open(path, "rb") as f:
        saved = f.read()
    if not saved.startswith(mark):
        fail("%s %s: the mark %r is gone: %r (stderr %s)" % (idiom, title, mark, saved[:8], errors))
    text = saved[len(mark):].decode(codec)
    want = end.join(expected_lines())
    if text != want:
        fail("%s %s: saved %r, expected %r (%s; stderr %s)" % (idiom, title, text, want, typed, errors))
    if file_charset(path) != charset:
        fail("%s %s: file -i says %s, was %s" % (idiom, title, file_charset(path), charset))
    iconv = subprocess.run(["iconv", "-f", codec.upper().replace("-LE", "LE").replace("-BE", "BE"), "-t", "UTF-8"],
                           input=saved[len(mark):], capture_output=True)
    if iconv.returncode != 0:
        fail("%s %s: iconv cannot read the saved file: %s" % (idiom, title, iconv.stderr))
    versions = []
    for folder, _, names in os.walk(root):
        for name in names:
            full = os.path.join(folder, name)
            if full != path:
                with open(full, "rb") as f:
                    versions.append(digest(f.read()))
    if digest(original) not in versions:
        fail("%s %s: no version holds the original bytes" % (idiom, title))
    print("%s %s: ok" % (idiom, title))


def main():
    server, display = xvfb.start_xvfb("1280x1024x24")
    try:
        for idiom in ("phone", "pad"):
            root = os.path.join(WORK, idiom)
            kelmo("init", root)
            documents = os.path.join(root, "Documents")
            made = {}
            for title, codec, mark, end in FILES:
                made[title] = make_file(documents, title, codec, mark, end)
            top = browse(root, [])
            for title, codec, mark, end in FILES:
                path, original = made[title]
                # A saved file moves in the list: its rows are read again.
                listing = browse(root, ["Local Files"])
                session(display, idiom, root, title, codec, mark, end, path, original, top, listing)
    finally:
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
