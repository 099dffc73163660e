"""Writes the seed files of fuzz_plaintext_layout into
fuzz/seeds/fuzz_plaintext_layout/: texts whose layout is hard (break and
join characters inside paragraphs, giant words, runs of spaces, characters
beyond the basic plane). Run from the repository root with /usr/bin/python3."""
import os

OUT = os.path.join("fuzz", "seeds", "fuzz_plaintext_layout")

SEEDS = {
    "words.txt": b"The quick brown fox jumps over the lazy dog.\nA second line.\n",
    "nbsp.txt": "a\u00a0b\u00a0\u00a0c \u00a0".encode("utf-8"),
    "hard-breaks.txt": "ab\u2028cd\u2028\u2028\x0bef\x0b\x0b".encode("utf-8"),
    "held-cr-lf.txt": ("x\r" * 40).encode("utf-16-le") + "\r\n".encode("utf-16-le"),
    "long-word.txt": b"Zm9v" * 1024,
    "spaces.txt": b" " * 3000 + b"end",
    "tabs.txt": b"\t\ta\tb\t\t",
    "astral.txt": "\U0001F600\U0001F600 x\U0001D518".encode("utf-8"),
    "marks.txt": "e\u0301\u0301 \u0915\u094d\u0937".encode("utf-8"),
    "empty.txt": b"",
    "lines.txt": b"\n" * 40,
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
