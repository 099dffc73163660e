"""settings_screen_xvfb.py OFFICE KELMO WORK: see settings_screen_xvfb.sh."""
import json
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
WIDTH, HEIGHT = 375, 667
failures = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
with open(os.path.join(root, "Documents", "report.doc"), "wb") as f:
    f.write(b"x" * 3000)
with open(os.path.join(root, "Documents", ".hidden.txt"), "wb") as f:
    f.write(b"hidden")


def stored():
    """The settings file's keys and values, read with Python's own XML
    reader."""
    document = ElementTree.parse(os.path.join(root, "settings.xml"))
    return {element.tag: element.get("val") for element in document.getroot()}


class Session:
    def __init__(self, name):
        self.tree = os.path.join(WORK, name + ".jsonl")
        self.server, self.display = xvfb.start_xvfb("1280x1100x24")
        self.env = dict(os.environ, DISPLAY=self.display, KELMO_VIEW_TREE=self.tree)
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

    def still(self):
        return xvfb.wait_still(self.display, interval=0.25)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True, timeout=30)

    def tap(self, text, kind=None):
        self.still()
        self.click(*xvfb.find_view(self.tree, text, kind))

    def titled(self, title, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if any(v.get("text") == title and v["type"] == "UILabel" and v["y"] < 10 for v in self.views()):
                self.still()
                return
            time.sleep(0.1)
        fail("no screen titled %r" % title)

    def gear(self):
        self.still()
        items = [v for v in self.views() if v["type"] == "UIBarItemView" and v["y"] > HEIGHT - 60]
        v = min(items, key=lambda v: v["x"])
        self.click(int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))
        self.titled("Settings")

    def back(self):
        self.still()
        v = [v for v in self.views() if v["type"] == "BackButton"][-1]
        self.click(int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))

    def control(self, title, kind):
        """The control of the row titled title (the view of that type on
        the title's line)."""
        self.still()
        x, y = xvfb.find_view(self.tree, title, "UILabel")
        found = [v for v in self.views() if v["type"] == kind and v["y"] <= y <= v["y"] + v["h"]]
        if not found:
            fail("no %s on the row %r" % (kind, title))
        return found[-1]

    def flip(self, title):
        v = self.control(title, "UISwitch")
        self.click(int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))

    def segment(self, title, index):
        v = self.control(title, "UISegmentedControl")
        self.click(int(v["x"] + v["w"] * (0.25 + 0.5 * index)), int(v["y"] + v["h"] / 2))

    def is_on(self, title):
        """An on switch is filled with its tint at its left end; an off one
        is white there."""
        v = self.control(title, "UISwitch")
        shot = self.still()
        x, y = int(v["x"] + 8), int(v["y"] + v["h"] / 2)
        # The capture is of the whole screen (1280 wide), 3 bytes a pixel.
        offset = (y * 1280 + x) * 3
        r, g, b = shot[offset], shot[offset + 1], shot[offset + 2]
        return not (r > 200 and g > 200 and b > 200)

    def scroll_down(self):
        subprocess.run(["xdotool", "mousemove", "187", "400"], env=self.env, check=True, timeout=30)
        for _ in range(10):
            subprocess.run(["xdotool", "click", "5"], env=self.env, check=True, timeout=30)
        self.still()


s = Session("first")
try:
    s.tap("Local Files")
    s.titled("Local Files")
    # Extensions and hidden files not shown yet.
    xvfb.find_view(s.tree, "report", "UILabel")
    if any(v.get("text") == ".hidden.txt" for v in s.views()):
        failures.append("the hidden file is listed before the switch")
    s.back()
    s.gear()
    s.flip("Show file extensions")
    s.flip("Show hidden files")
    s.flip("Show file sizes")
    s.flip("Enable sleep")
    s.segment("Documents", 0)
    s.segment("Spreadsheets", 0)
    s.tap("Sort by", "UILabel")
    s.titled("File sort options")
    s.tap("Size", "UILabel")
    s.titled("Settings")
    s.tap("Paper Size", "UILabel")
    s.titled("Choose paper size")
    s.tap("A4", "UILabel")
    s.titled("Settings")
    s.scroll_down()
    s.segment("Presentations", 0)
    s.flip("Auto save")
    s.still()
    values = stored()
    expected = {"app_show_file_extensions": "1", "app_show_hidden_files": "1", "app_prevent_sleep": "1",
                "newDocumentFormat": "4", "newSpreadsheetFormat": "0", "newPresentationFormat": "6",
                "app_sort_files_type": "3", "newDocumentPaperSize": "2", "app_auto_save_disabled": "1"}
    for key, value in expected.items():
        if values.get(key) != value:
            failures.append("settings.xml holds %s=%r, not %r" % (key, values.get(key), value))
    sizes = values.get("app_show_sizes")
    # The list at once: extensions shown, the hidden file listed.
    s.back()
    s.tap("Local Files")
    s.titled("Local Files")
    for name in ("report.doc", ".hidden.txt"):
        try:
            xvfb.find_view(s.tree, name, "UILabel", timeout=20)
        except RuntimeError as error:
            failures.append("the list does not show %r after the switches: %s" % (name, error))
finally:
    s.close()

# A new process shows the same states.
s = Session("second")
try:
    s.gear()
    for title, on in (("Show file extensions", True), ("Show hidden files", True), ("Enable sleep", False),
                      ("Show file sizes", sizes == "1")):
        if s.is_on(title) != on:
            failures.append("after a restart %r shows %s" % (title, "on" if not on else "off"))
    for title, value in (("Sort by", "Size"), ("Paper Size", "A4")):
        x, y = xvfb.find_view(s.tree, title, "UILabel")
        shown = [v.get("text") for v in s.views() if v.get("tag") == 1001 and v["y"] <= y <= v["y"] + v["h"]]
        if value not in shown:
            failures.append("after a restart %r shows %r, not %r" % (title, shown, value))
    # Customising the separators: the decimal comma takes the thousands
    # point with it; what the app hands the engine, as kelmo reads it.
    s.flip("Customize")
    s.tap("Decimal separator", "UILabel")
    s.titled("Decimal separator")
    s.tap(",", "UILabel")
    s.titled("Settings")
    locale = json.loads(subprocess.run([KELMO, "container", "locale", root, "--json"], check=True,
                                       capture_output=True, text=True).stdout)
    if (locale["decimalSeparator"], locale["thousandSeparator"], locale["listSeparator"]) != (",", ".", ";"):
        failures.append("after the decimal comma the engine gets %r" % locale)
    values = stored()
    for key, value in (("app_customise_format_settings", "1"), ("app_decimal_separator", "44"),
                       ("app_thousand_separator", "46"), ("app_list_separator", "59")):
        if values.get(key) != value:
            failures.append("settings.xml holds %s=%r, not %r" % (key, values.get(key), value))
finally:
    s.close()

if failures:
    fail("; ".join(failures))
print("settings through the window: every row's key in settings.xml with its value, the list at once, "
      "the same states after a restart")
