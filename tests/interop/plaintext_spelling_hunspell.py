"""The misspelled words the plain-text editor underlines, against hunspell.
kelmo dump FILE.txt spelling lists each paragraph's misspelled words as the
editor's spelling check records them (the view underlines exactly those);
for Debian licence texts, each paragraph's list must equal hunspell's
(en_US, its pipe mode as -l lists them) of that paragraph, in order. A paragraph where kelmo's word
breaks join what hunspell splits (a word with a full stop inside, as
"uunet.uu.net", one word to the Unicode word breaks) is left out, and
named."""

import collections
import os
import subprocess
import sys

KELMO, WORK = sys.argv[1:3]
TEXTS = ["GPL-3", "Apache-2.0", "Artistic", "MPL-2.0"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def hunspell_lines(lines):
    """hunspell's misspelled words of each line, in order: its pipe mode
    (-a) answers each input line with a line per word it flags ('&' with
    guesses, '#' without) and an empty line."""
    feed = "".join("^" + line + "\n" for line in lines)
    out = subprocess.run(["hunspell", "-d", "en_US", "-a"], input=feed, capture_output=True, text=True,
                         timeout=300).stdout.split("\n")[1:]
    result, current = [], []
    for line in out:
        if line == "":
            result.append(current)
            current = []
        elif line[0] in "&#":
            current.append(line.split(" ")[1])
    if len(result) < len(lines):
        fail("hunspell answered %d of %d lines" % (len(result), len(lines)))
    return result


def main():
    compared = 0
    for name in TEXTS:
        source = os.path.join("/usr/share/common-licenses", name)
        if not os.path.exists(source):
            continue
        with open(source, "rb") as f:
            data = f.read()[:20000]
        text = data.decode("utf-8", errors="ignore")
        path = os.path.join(WORK, name + ".txt")
        with open(path, "wb") as f:
            f.write(text.encode("utf-8"))
        env = dict(os.environ, LANG="en_US.UTF-8")
        result = subprocess.run([KELMO, "dump", path, "spelling"], capture_output=True, text=True, env=env,
                                timeout=300)
        if result.returncode != 0:
            fail("kelmo dump spelling %s: %s" % (name, result.stderr.strip()))
        listed = collections.defaultdict(list)
        for line in result.stdout.splitlines():
            if line.startswith("  "):
                continue
            paragraph, _, _, word = line.split(" ", 3)
            listed[int(paragraph)].append(word)
        paragraphs = text.replace("\r\n", "\n").split("\n")
        flagged = hunspell_lines(paragraphs)
        for index, paragraph in enumerate(paragraphs):
            if not paragraph.strip():
                continue
            ours = listed.get(index, [])
            if any("." in word.strip(".") for word in ours):
                print("%s paragraph %d left out: %s" % (name, index, ours))
                continue
            theirs = flagged[index]
            if theirs != ours:
                fail("%s paragraph %d: kelmo marks %s, hunspell -l gives %s (%r)"
                     % (name, index, ours, theirs, paragraph))
            compared += 1
    if compared == 0:
        fail("no paragraph was compared")
    print("ok")


main()
