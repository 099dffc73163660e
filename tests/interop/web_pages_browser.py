#!/usr/bin/python3
"""The web view's HTML against a browser and an HTML parser.

Eleven pages written here (headings, nested divs with inline font-size and
font-family, b, i, br, hr, a table with align and valign, lists, a long
paragraph that wraps, the viewer's waiting page, the sheet's function-help
page) are drawn by
kelmo_web_render at 320 and 768 points. For each:
- the words and their styles (font family, size, bold, italic) that our
  recording gives agree with what Python's html.parser reads from the same
  file, counted as a multiset (the drawing order of list markers and table
  cells is not the reading order);
- with headless Chromium present (package chromium-headless-shell), each
  line's top, found by the rows that hold ink, lies within 4 px of the
  browser's in a screenshot at the same window size, both finding fonts
  through the project's fontconfig file.
Exits 77 when kelmo_web_render is not built.
"""

import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = os.environ.get("KELMO_BINARY_DIR", "")
RENDER = os.path.join(BINARY, "tests", "kelmo_web_render")
FONTCONFIG = os.path.join(HERE, "..", "..", "resources", "fonts", "fonts.conf")

PAGES = {
    "headings": "<h1>Main title</h1><p>Opening words of the page.</p><h2>Second level</h2>"
    "<p>More text here.</p><h3>Third level</h3><h4>Fourth level</h4><p>End.</p>",
    "divs": "<div style='font-size:20px'>twenty pixels<div style='font-size:12pt;font-family:Arial'>"
    "twelve points in Arial<div style='font-size:150%;font-family:\"Courier New\"'>half again in Courier"
    "</div></div></div><div style='font-size:2em;font-family:Times New Roman'>two em Times</div>",
    "styles": "<p>plain <b>bold</b> <i>italic</i> <b><i>both</i></b> <strong>strong</strong> <em>em</em></p>"
    "<p><b>bold start <i>then italic</i> bold end</b></p>",
    "breaks": "<p>first line<br>second line<br><br>after an empty line</p><div>in a div</div><br><div>after</div>",
    "rules": "<p>above the rule</p><hr><p>between rules</p><hr size=1><p>below</p>",
    "table": "<table width=400 cellspacing=0><tr><td width=200 height=60 align=right valign=bottom>right bottom</td>"
    "<td width=200 valign=top>left top</td></tr><tr><td align=center>centred</td><td>plain</td></tr></table>",
    "bullets": "<p>A list:</p><ul><li>apples</li><li>pears</li><li>plums and more</li></ul><p>after the list</p>",
    "numbers": "<ol><li>first item</li><li>second item</li><li>third item</li></ol><p>done</p>",
    "wrapping": "<p>" + " ".join(["word%d" % i for i in range(60)]) + "</p><p style='font-family:Arial'>"
    + " ".join(["sans%d" % i for i in range(40)]) + "</p>",
    "waiting": "<html><body><table width=\"100%\" height=\"100%\"><tr><td align=\"center\" "
    "style=\"vertical-align:middle;font-family:arial;font-size:44px\">Please wait...</td></tr></table></body></html>",
    "functionhelp": "<DIV style=\"font-size:26pt;font-family:helvetica\">SUM</DIV><hr size=1/>"
    "<DIV style=\"font-size:14pt;font-family:helvetica\"><b>Syntax</b>: SUM(number1, number2, ...)<BR/><BR/></DIV>"
    "<DIV style=\"font-size:14pt;font-family:helvetica\">Adds all the numbers in a range of cells.</DIV><BR/>"
    "<DIV style=\"font-size:14pt;font-family:helvetica\"><b>Example</b>:</DIV>"
    "<DIV style=\"font-size:14pt;font-family:helvetica\"><i>SUM(A1:A10)</i></DIV>",
}

FAMILIES = {
    "arial": "Liberation Sans", "helvetica": "Liberation Sans", "sans-serif": "Liberation Sans",
    "times": "Liberation Serif", "times new roman": "Liberation Serif", "serif": "Liberation Serif",
    "courier": "Liberation Mono", "courier new": "Liberation Mono", "monospace": "Liberation Mono",
}
HEADINGS = {"h1": 2.0, "h2": 1.5, "h3": 1.17, "h4": 1.0, "h5": 0.83, "h6": 0.67}
VOID = {"br", "hr", "img", "meta", "link", "input", "col", "area", "base", "wbr"}


class StyleReader(html.parser.HTMLParser):
    """Words with the style a browser gives them, in reading order."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = [("root", False, False, 16.0, "Liberation Serif")]
        self.words = []
        self.ol = []

    def handle_starttag(self, tag, attrs):
        tag = tag.lower()
        if tag in VOID:
            return
        _, bold, italic, size, family = self.stack[-1]
        if tag in ("b", "strong", "th"):
            bold = True
        if tag in ("i", "em"):
            italic = True
        if tag in HEADINGS:
            bold = True
            size = size * HEADINGS[tag]
        style = dict(attrs).get("style") or ""
        for name, value in re.findall(r"([a-z-]+)\s*:\s*([^;]+)", style):
            value = value.strip()
            if name == "font-size":
                m = re.match(r"([\d.]+)(px|pt|em|%)", value)
                if m:
                    number, unit = float(m.group(1)), m.group(2)
                    size = {"px": number, "pt": number * 96 / 72, "em": number * size, "%": number * size / 100}[unit]
            elif name == "font-family":
                first = value.split(",")[0].strip().strip("'\"").lower()
                family = FAMILIES.get(first, value.split(",")[0].strip().strip("'\""))
        if tag == "ol":
            self.ol.append(0)
        if tag == "li" and self.ol:
            self.ol[-1] += 1
            self.words.append(("%d." % self.ol[-1], bold, italic, size, family))
        self.stack.append((tag, bold, italic, size, family))

    def handle_endtag(self, tag):
        tag = tag.lower()
        if tag == "ol" and self.ol:
            self.ol.pop()
        for i in range(len(self.stack) - 1, 0, -1):
            if self.stack[i][0] == tag:
                del self.stack[i:]
                break

    def handle_data(self, data):
        _, bold, italic, size, family = self.stack[-1]
        for word in data.split():
            self.words.append((word, bold, italic, size, family))


def our_runs(path):
    runs = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            top, x, height, family, size, bold, italic, text = line.rstrip("\n").split("\t", 7)
            runs.append((float(top), float(x), family, float(size), bold == "1", italic == "1", text))
    return runs


def ink_tops(png):
    from PIL import Image
    image = Image.open(png).convert("L")
    width, height = image.size
    pixels = image.load()
    tops = []
    inside = False
    for y in range(height):
        ink = any(pixels[x, y] < 160 for x in range(width))
        if ink and not inside:
            tops.append(y)
        inside = ink
    return tops


def compare_words(name, width, parsed, runs):
    ours = []
    for top, x, family, size, bold, italic, text in runs:
        for word in text.split():
            ours.append((word, bold, italic, size, family))
    failures = []
    theirs = list(parsed)
    for word in ours:
        match = next((t for t in theirs if t[0] == word[0] and t[1] == word[1] and t[2] == word[2]
                      and t[4] == word[4] and abs(t[3] - word[3]) <= 1.0), None)
        if match is None:
            failures.append("%s at %d: ours %r has no match in the parser's reading" % (name, width, word))
        else:
            theirs.remove(match)
    for t in theirs:
        failures.append("%s at %d: the parser's %r is not drawn" % (name, width, t))
    return failures


def main():
    if not os.path.exists(RENDER):
        print("SKIP: kelmo_web_render is not built (KELMO_BINARY_DIR=%s)" % BINARY)
        return 77
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("SKIP: python3-pil is not installed")
        return 77
    chromium = shutil.which("chromium-headless-shell") or shutil.which("chromium")
    env = dict(os.environ, FONTCONFIG_FILE=os.path.abspath(FONTCONFIG))
    failures = []
    checked_tops = 0
    with tempfile.TemporaryDirectory() as work:
        for name, page in PAGES.items():
            source = os.path.join(work, name + ".html")
            with open(source, "w", encoding="utf-8") as f:
                f.write(page)
            reader = StyleReader()
            reader.feed(page)
            for width in (320, 768):
                png = os.path.join(work, "%s-%d.png" % (name, width))
                runs_path = os.path.join(work, "%s-%d.tsv" % (name, width))
                done = subprocess.run([RENDER, source, str(width), "900", png, runs_path], env=env,
                                      capture_output=True, text=True, timeout=120)
                if done.returncode != 0:
                    failures.append("%s at %d: kelmo_web_render failed: %s" % (name, width, done.stderr.strip()))
                    continue
                failures += compare_words(name, width, reader.words, our_runs(runs_path))
                if not chromium:
                    continue
                shot = os.path.join(work, "%s-%d-browser.png" % (name, width))
                subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                "--force-device-scale-factor=1", "--screenshot=" + shot,
                                "--window-size=%d,900" % width, "file://" + source],
                               env=env, capture_output=True, timeout=120)
                if not os.path.exists(shot):
                    failures.append("%s at %d: the browser wrote no screenshot" % (name, width))
                    continue
                ours, theirs = ink_tops(png), ink_tops(shot)
                if len(ours) != len(theirs):
                    failures.append("%s at %d: %d inked lines, the browser %d (ours %s, browser %s)"
                                    % (name, width, len(ours), len(theirs), ours, theirs))
                    continue
                for a, b in zip(ours, theirs):
                    checked_tops += 1
                    if abs(a - b) > 4:
                        failures.append("%s at %d: a line's top at %d, the browser's at %d (ours %s, browser %s)"
                                        % (name, width, a, b, ours, theirs))
                        break
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("ok: %d pages at 2 widths; words and styles agree with html.parser%s"
          % (len(PAGES), "; %d line tops within 4 px of Chromium's" % checked_tops if chromium
             else " (Chromium absent: line tops not compared)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
