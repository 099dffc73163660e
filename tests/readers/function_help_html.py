# kelmo-check
"""The function help pages against Python's html.parser: for every function
of the "Spreadsheet_functions" table, kelmo view --panel function NAME -o
PAGE.html, parsed, holds exactly the pieces the table gives, in order: the
name, "Syntax: " and the syntax, the description, and "Example:" with the
example only when the example is not empty. Escaped characters read back as
the table's text."""

import html.parser
import os
import re
import subprocess

import kelmo_check as k


class Pieces(html.parser.HTMLParser):
    """The text of each top-level DIV, entities decoded."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pieces = []
        self.depth = 0

    def handle_starttag(self, tag, attrs):
        if tag == "div":
            if self.depth == 0:
                self.pieces.append("")
            self.depth += 1

    def handle_endtag(self, tag):
        if tag == "div":
            self.depth -= 1

    def handle_data(self, data):
        if self.depth > 0:
            self.pieces[-1] += data


def read_table(path):
    entries = {}
    pattern = re.compile(r'^"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)";$')
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line.strip())
            if m:
                unescape = lambda s: re.sub(r"\\(.)", lambda x: "\n" if x.group(1) == "n" else x.group(1), s)
                entries[unescape(m.group(1))] = unescape(m.group(2))
    return entries


kelmo = k.kelmo()
table = read_table(os.path.join(k.source_dir(), "..", "resources", "en", "Spreadsheet_functions.strings"))
names = sorted(key[len("FUNCTION_"):-len("_SYNTAX")] for key in table if key.endswith("_SYNTAX"))
faults = k.Faults(limit=20)
work = k.scratch_dir("kelmo-function-help-")
page = os.path.join(work, "page.html")
for name in names:
    result = subprocess.run([kelmo, "view", "--panel", "function", name, "-o", page], capture_output=True, text=True,
                            env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    if not faults.check(result.returncode == 0, "%s: kelmo exited %d: %s" % (name, result.returncode, result.stderr)):
        continue
    with open(page, encoding="utf-8") as f:
        parser = Pieces()
        parser.feed(f.read())
        parser.close()
    want = [name, "Syntax: " + table["FUNCTION_%s_SYNTAX" % name], table["FUNCTION_%s_DESC" % name]]
    example = table["FUNCTION_%s_EXAMPLE" % name]
    if example:
        want += ["Example:", example]
    faults.check(parser.pieces == want, "%s: the page's pieces %r, the table's %r" % (name, parser.pieces, want))
k.compared(len(names), "function pages", faults.count)
