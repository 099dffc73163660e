"""shell_list_settings_xvfb.py OFFICE KELMO WORK: see shell_list_settings_xvfb.sh."""
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
ZONE = "Europe/Berlin"
# Fixed times two and three weeks back: the rows' dates read the same in
# the window and in the harness's render whenever each is made.
NOW = time.time()
FILES = {"report.doc": (3000, 14), "Budget.xlsx": (2 * 1024 * 1024, 15), "notes.txt": (10, 16),
         ".hidden.txt": (200, 17)}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def env():
    return dict(os.environ, LC_ALL="en_US.UTF-8", LANG="en_US.UTF-8", TZ=ZONE)


def kelmo(*arguments):
    result = subprocess.run([KELMO, "container"] + list(arguments), env=env(), capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


root = os.path.join(WORK, "root")
kelmo("init", root)
documents = os.path.join(root, "Documents")
for name, (size, days) in FILES.items():
    path = os.path.join(documents, name)
    with open(path, "wb") as f:
        f.write(b"x" * size)
    stamp = NOW - days * 86400
    os.utime(path, (stamp, stamp))
os.mkdir(os.path.join(documents, "Projects"))
stamp = NOW - 20 * 86400
os.utime(os.path.join(documents, "Projects"), (stamp, stamp))
settings_file = os.path.join(root, "settings.xml")
for key in ("app_show_hidden_files", "app_show_file_extensions", "app_show_sizes", "app_show_recent_files"):
    kelmo("set", root, key, "i", "1")
kelmo("set", root, "app_sort_files_type", "i", "3")
kelmo("recent", root, "add", "/Documents/report.doc", "/Documents/notes.txt")


def xpath(expression):
    result = subprocess.run(["xmllint", "--xpath", expression, settings_file], capture_output=True, text=True,
                            timeout=60)
    return result.stdout.strip() if result.returncode == 0 else None


def stored(key):
    """The value text and the type letter of KEY, as xmllint reads them."""
    return xpath("string(/settings/%s/@val)" % key), xpath("string(/settings/%s/@t)" % key)


def titles(listing):
    return [[row["title"] for row in section["rows"]] for section in listing["sections"]]


class Window:
    def __init__(self):
        self.tree = os.path.join(WORK, "views.jsonl")
        self.server, self.display = xvfb.start_xvfb()
        self.env = dict(env(), DISPLAY=self.display, KELMO_VIEW_TREE=self.tree)
        self.office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env,
                       check=True, capture_output=True, timeout=60)

    def close(self):
        self.office.kill()
        errors = self.office.communicate()[1].decode(errors="replace")
        self.server.kill()
        if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
            fail("the app reported a memory error:\n" + errors[-3000:])

    def views(self):
        return xvfb.shown_views(self.tree)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True, timeout=30)

    def centre(self, v):
        return int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2)

    def tap(self, text, kind=None):
        xvfb.wait_still(self.display, interval=0.25)
        self.click(*xvfb.find_view(self.tree, text, kind))

    def titled(self, title, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if any(v.get("text") == title and v["type"] == "UILabel" and v["y"] < 10 for v in self.views()):
                xvfb.wait_still(self.display, interval=0.25)
                return
            time.sleep(0.1)
        fail("no screen titled %r" % title)

    def gear(self):
        xvfb.wait_still(self.display, interval=0.25)
        items = [v for v in self.views() if v["type"] == "UIBarItemView" and v["y"] > 667 - 60]
        self.click(*self.centre(min(items, key=lambda v: v["x"])))
        self.titled("Settings")

    def back(self):
        xvfb.wait_still(self.display, interval=0.25)
        self.click(*self.centre([v for v in self.views() if v["type"] == "BackButton"][-1]))

    def flip(self, title):
        xvfb.wait_still(self.display, interval=0.25)
        x, y = xvfb.find_view(self.tree, title, "UILabel")
        found = [v for v in self.views() if v["type"] == "UISwitch" and v["y"] <= y <= v["y"] + v["h"]]
        if not found:
            fail("no switch on the row %r" % title)
        self.click(*self.centre(found[-1]))

    def against_harness(self, name, steps=("Local Files",), below_bar=False):
        """The window's screen equals the harness's render of the screen the
        steps reach under the settings the container holds now. below_bar:
        the screens below the navigation bar only (the top level's Edit is
        disabled by each update of the buttons, which a fresh render has not
        had)."""
        xvfb.wait_still(self.display, interval=0.25)
        shot = os.path.join(WORK, name + "-window.png")
        render = os.path.join(WORK, name + "-harness.png")
        subprocess.run(["import", "-window", "root", "-crop", "375x667+0+0", "+repage", shot], env=self.env,
                       check=True, timeout=60)
        listing = json.loads(kelmo("browse", root, *steps, "--json", "--png", render))
        keep = os.environ.get("KELMO_SCREENSHOT_DIR")
        if keep:
            for path in (shot, render):
                subprocess.run(["cp", path, keep], check=True)
        if below_bar:
            for path in (shot, render):
                subprocess.run(["convert", path, "-crop", "375x623+0+44", "+repage", path], check=True, timeout=60)
        result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", shot, render, "null:"],
                                capture_output=True, text=True)
        try:
            differing = float(result.stderr.split()[0])
        except (ValueError, IndexError):
            fail("compare: %s" % result.stderr)
        if differing > 0:
            fail("%s: the window differs from the harness's render in %d pixels (%s, %s)"
                 % (name, differing, shot, render))
        return listing


w = Window()
try:
    # The top level lists the recent files, newest first.
    top = w.against_harness("top", ())
    if [s["title"] for s in top["sections"]][:1] != ["Recent files"] or titles(top)[0] != ["notes.txt", "report.doc"]:
        fail("the top level under the stored settings: %s" % top["sections"])
    w.tap("Local Files")
    w.titled("Local Files")
    listing = w.against_harness("stored")
    # Folders first, then the size groups (the 2 MiB file in a group of its
    # own), each name with its extension, the hidden file among them.
    sections = titles(listing)
    rows = [title for section in sections for title in section]
    if sections[0] != ["Projects"] or ["Budget.xlsx"] not in sections \
            or ".hidden.txt" not in rows or "notes.txt" not in rows or "report.doc" not in rows:
        fail("the listing under the stored settings: %s" % titles(listing))
    for name in ("Budget.xlsx", "report.doc", ".hidden.txt", "Projects"):
        xvfb.find_view(w.tree, name, "UILabel", timeout=20)

    # The screen's switches: each rewrites the file at once.
    w.back()
    w.gear()
    for title, key in (("Show file extensions", "app_show_file_extensions"),
                       ("Show hidden files", "app_show_hidden_files"), ("Show file sizes", "app_show_sizes"),
                       ("Show recent files", "app_show_recent_files")):
        w.flip(title)
        deadline = time.time() + 30
        while stored(key) != ("0", "i") and time.time() < deadline:
            time.sleep(0.1)
        if stored(key) != ("0", "i"):
            fail("after %r settings.xml holds %s=%r, not ('0', 'i')" % (title, key, stored(key)))
    if stored("app_sort_files_type") != ("3", "i"):
        fail("the sort type is now %r" % (stored("app_sort_files_type"),))
    w.back()
    top = w.against_harness("top-switched", (), below_bar=True)
    if any(s["title"] == "Recent files" for s in top["sections"]):
        fail("the top level still lists recent files: %s" % top["sections"])
    w.tap("Local Files")
    w.titled("Local Files")
    listing = w.against_harness("switched")
    rows = [title for section in titles(listing) for title in section]
    if "report" not in rows or "report.doc" in rows or any(r.startswith(".hidden") for r in rows):
        fail("the listing after the switches: %s" % titles(listing))
    xvfb.find_view(w.tree, "report", "UILabel", timeout=20)
    if any(v.get("text", "").startswith(".hidden") for v in w.views()):
        fail("the window still lists the hidden file")
finally:
    w.close()
print("the stored list settings in the window as the harness renders them; the switches rewrite settings.xml "
      "at once (xmllint) and change the list at once")
