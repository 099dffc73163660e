"""Writes the seed files of fuzz_plaintext_search into
fuzz/seeds/fuzz_plaintext_search/: text bytes, a zero, a flag byte (1
backward, 2 case-sensitive, 4 whole word) and the needle. The cases: a
whole word after a failed one, overlapping matches, a needle of lone
surrogates' bytes, an empty needle, many misspelled words, a word of
10^5 letters, folding that changes the unit count. Run from the repository
root with /usr/bin/python3."""
import os

OUT = os.path.join("fuzz", "seeds", "fuzz_plaintext_search")


def seed(text, flags, needle):
    return text + b"\x00" + bytes([flags]) + needle


SEEDS = {
    "whole-word.bin": seed(b"cats and a cat\r\nthe cat", 4, b"cat"),
    "backward.bin": seed(b"aaaa\naaaa", 1, b"aa"),
    "case.bin": seed("Stra\u00dfe STRASSE \u017fs".encode(), 0, b"SS"),
    "surrogates.bin": seed(b"\xed\xa0\x80x\xed\xb0\x80", 2, b"\xed\xa0\x80"),
    "empty-needle.bin": seed(b"text", 0, b""),
    "misspelled.bin": seed(b"zq " * 2000, 5, b"zq"),
    "long-word.bin": seed(b"q" * 100000 + b" the", 0, b"the"),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
