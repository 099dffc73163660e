# kelmo-check
"""Rectangle frames against a plain Pango layout of the same width: the
first 200 distinct paragraphs of the corpus's DOCX files with at least 40
characters (as python-docx reads them, tabs and line breaks as spaces)
laid in frames 432 pt wide in four faces at three sizes break into lines of
the same UTF-16 lengths as one Pango layout of the same text, font and
width (with the layer's two rules over Pango's breaks: a slash inside a word
does not end a line, and every blank after a line's last word hangs past
its end, where Pango hangs the last one alone: a line that Pango ends
before a word followed by two spaces or more holds that word and its
blanks when the word fits, measured on one line, and the rest is laid as
Pango lays it from there). This pins the frame filler, which lays each line
from its own start, to Pango's own line breaking."""

import kelmo_check as k

k.need_modules("docx")
import docx  # noqa: E402

probe = k.test_program("kelmo_text_probe")
corpus = k.corpus()
faults = k.Faults(limit=40)

FACES = ["Liberation Serif", "Liberation Sans", "Carlito", "Caladea"]
SIZES = [9, 12, 24]
WIDTH = 432

paragraphs, seen = [], set()
for path, full in k.files(corpus, "docx"):
    try:
        texts = [p.text for p in docx.Document(full).paragraphs]
    except Exception:
        continue
    for text in texts:
        text = "".join(" " if c in "\t\r\n\x0b\x0c" else c for c in text)[:2000]
        if len(text) >= 40 and text not in seen:
            seen.add(text)
            paragraphs.append(text)
    if len(paragraphs) >= 200:
        break
paragraphs = paragraphs[:200]
if not paragraphs:
    k.skip("no DOCX paragraphs in the corpus")



def probe_lines(mode, family, size, texts, *extra):
    out = k.run(probe, mode, family, size, *extra, stdin="".join(t + "\n" for t in texts), text=True,
                env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.splitlines()
    return out if len(out) == len(texts) else None


def hanging_blanks(paragraph, theirs, family, size):
    """Pango's lines of the paragraph (UTF-16 lengths, space-separated) under
    the rule that blanks after a line's last word hang: a line Pango ends
    with a space before a word followed by two spaces or more and more text
    takes that word and its blanks when the line, measured on one line up to
    the word's end, fits, and Pango lays the rest anew. Texts beyond the
    Basic Multilingual Plane keep Pango's lines. Returns (lines, how many
    lines took a word)."""
    if "  " not in paragraph or any(ord(c) > 0xFFFF for c in paragraph):
        return theirs, 0
    expected, text, start, held = [], paragraph, 0, 0
    pango = [int(n) for n in theirs.split()]
    i = 0
    while i < len(pango):
        line = text[start:start + pango[i]]
        rest = text[start + pango[i]:]
        word = rest.split(" ", 1)[0]
        blanks = len(rest) - len(word) - len(rest[len(word):].lstrip(" "))
        taken = len(line) + len(word) + blanks
        if line.endswith(" ") and word and blanks >= 2 and taken < len(text) - start:
            width = probe_lines("measure", family, size, [line + word], 0)
            if width and float(width[0]) <= WIDTH + 1.0 / 512:
                expected.append(taken)
                held += 1
                text, start, i = text[start + taken:], 0, 0
                laid = probe_lines("pango-wrap", family, size, [text], WIDTH, "slashes")
                pango = [int(n) for n in laid[0].split()] if laid else []
                continue
        expected.append(pango[i])
        start += pango[i]
        i += 1
    return " ".join(str(n) for n in expected), held


text = "".join(p + "\n" for p in paragraphs)
compared = 0
for family in FACES:
    for size in SIZES:
        ours = k.run(probe, "frame-wrap", family, size, WIDTH, stdin=text, text=True,
                     env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.splitlines()
        theirs = k.run(probe, "pango-wrap", family, size, WIDTH, "slashes", stdin=text, text=True,
                       env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.splitlines()
        if not (len(ours) == len(theirs) == len(paragraphs)):
            k.fail("%s %s: %d and %d laid paragraphs of %d" % (family, size, len(ours), len(theirs), len(paragraphs)))
        same = held = 0
        for paragraph, a, b in zip(paragraphs, ours, theirs):
            compared += 1
            b, words = hanging_blanks(paragraph, b, family, size)
            held += words
            same += faults.check(a == b, "%s %s pt %r: frame lines %s, Pango %s" % (family, size, paragraph[:60], a, b))
        print("%s %s pt: %d of %d paragraphs break as Pango's (%d lines keep a word before blanks)"
              % (family, size, same, len(paragraphs), held))

faults.finish(compared, "framed paragraphs")
