# kelmo-check
"""Word navigation in plain text against Python: for every paragraph of the
real texts (plaintext_texts.py), the stops that `kelmo dump FILE layout
--words` prints (repeated next and previous word-boundary moves, start of
previous word and end of next word) equal those computed here from the
model's rules, with word characters the Unicode categories L*, M* and N*
as unicodedata gives them, counted in UTF-16 units as the model counts.

The rules, on one block of text t of n units with the point p:
c(p) is t[p] (none at n); a step back fails at 0, a step forward at n.
- next boundary: inside a word, step forward until c is no word character;
  else until it is one (or a step fails);
- previous boundary: after a word character, step back until c is none and
  step forward once; else step back until c is one (or a step fails);
- start of previous word: a = c(p), step back, b = c(p); unless both are
  word characters step back until c is one; then step back until c is none
  and step forward once (or until a step fails);
- end of next word: a = c(p), b = c(p + 1); unless both are word characters
  step forward until c is one; then until c is none (or a step fails).
Each stop list repeats its move from the paragraph's start (its end for
the backward moves) until the point stays."""

import os
import unicodedata

import kelmo_check as kc
import plaintext_texts

work = kc.scratch_dir()
faults = kc.Faults(limit=30)

# Besides the real texts, a few that tell the word classes apart: marks and
# numbers other than decimal digits are word characters, punctuation,
# symbols and characters beyond the basic plane (surrogate units) are not.
CLASSES = ["x\u00b2 \u216b \u2167 e\u0301te caf\u00e9", "\U0001d518\U0001d52b word \u0663\u0664 \u4e2d\u6587\u3002",
           "a\u2014b \u00bd \u2460 \u00a9 \u20ac5 ___ a_b", "\u0915\u094d\u0937 \u05e9\u05c1 \u00a0x\u00a0y"]
texts = [t for t in CLASSES + plaintext_texts.paragraphs() if "\x00" not in t]
if not texts:
    kc.skip("no real texts on this machine")
source = os.path.join(work, "paragraphs.txt")
plaintext_texts.write_paragraphs(source, texts)


def units(text):
    data = text.encode("utf-16-le")
    return [chr(data[i] | data[i + 1] << 8) for i in range(0, len(data), 2)]


class Para:
    def __init__(self, text):
        self.t = units(text)
        self.n = len(self.t)
        self.word = [unicodedata.category(u)[0] in "LMN" if not 0xD800 <= ord(u) <= 0xDFFF else False
                     for u in self.t]

    def is_word(self, p):
        return p < self.n and self.word[p]

    def back(self, p):
        return (p - 1, True) if p > 0 else (p, False)

    def forward(self, p):
        return (p + 1, True) if p + 1 <= self.n else (p, False)

    def next_boundary(self, p):
        inside = self.is_word(p)
        while True:
            p, moved = self.forward(p)
            if not moved or self.is_word(p) != inside:
                return p

    def previous_boundary(self, p):
        q, moved = self.back(p)
        after_word = moved and self.is_word(q)
        while True:
            p, moved = self.back(p)
            if not moved:
                return p
            if after_word and not self.is_word(p):
                return self.forward(p)[0]
            if not after_word and self.is_word(p):
                return p

    def start_of_previous(self, p):
        a = self.is_word(p)
        p, _ = self.back(p)
        b = self.is_word(p)
        if not (a and b):
            while True:
                p, moved = self.back(p)
                if not moved or self.is_word(p):
                    break
        while True:
            p, moved = self.back(p)
            if not moved:
                return p
            if not self.is_word(p):
                return self.forward(p)[0]

    def end_of_next(self, p):
        a = self.is_word(p)
        b = self.is_word(self.forward(p)[0]) if p < self.n else False
        if not (a and b):
            while True:
                p, moved = self.forward(p)
                if not moved or self.is_word(p):
                    break
        while True:
            p, moved = self.forward(p)
            if not moved or not self.is_word(p):
                return p

    def stops(self, move, start):
        out, p = [], start
        for _ in range(self.n + 2):
            q = move(p)
            if q == p:
                break
            out.append(q)
            p = q
        return out


out = kc.run_kelmo("dump", source, "layout", "--fixed-metrics", "--words", text=True)
if out.returncode != 0:
    kc.fail("kelmo dump layout --words: " + out.stderr.strip())
printed = []
for line in out.stdout.splitlines():
    if line.startswith("paragraph "):
        printed.append({})
    elif line.startswith("  words "):
        fields = line.split()
        printed[-1][fields[1]] = [int(f) for f in fields[2:]]
if len(printed) != len(texts):
    kc.fail("kelmo printed %d paragraphs of %d" % (len(printed), len(texts)))

stops = 0
for text, ours in zip(texts, printed):
    p = Para(text)
    expected = {
        "next": p.stops(p.next_boundary, 0),
        "previous": p.stops(p.previous_boundary, p.n),
        "starts": p.stops(p.start_of_previous, p.n),
        "ends": p.stops(p.end_of_next, 0),
    }
    for kind, want in expected.items():
        stops += len(want)
        faults.check(ours.get(kind) == want, "%s of %r: kelmo %s, Python %s"
                     % (kind, text[:60], (ours.get(kind) or [])[:12], want[:12]))
print("%d paragraphs, %d word stops" % (len(texts), stops))
faults.finish(len(texts) * 4, "stop lists")
