"""Writes the seed files of fuzz_plaintext into fuzz/seeds/fuzz_plaintext/:
the byte cases of plain-text reading (line ends of every form, marks,
unmarked UTF-16, 8-bit, forms the UTF-8 decoder refuses). Run from the
repository root with /usr/bin/python3."""
import os

OUT = os.path.join("fuzz", "seeds", "fuzz_plaintext")

SEEDS = {
    "crlf.txt": b"AB\r\nCD",
    "lfcr.txt": b"AB\n\rCD",
    "crcr.txt": b"AB\r\rCD",
    "final-lf.txt": b"AB\n",
    "final-crlf.txt": b"AB\r\n",
    "utf16le-mark.txt": b"\xff\xfeA\x00\r\x00\n\x00B\x00",
    "utf16be-mark.txt": b"\xfe\xff\x00A",
    "latin1-odd.txt": b"A\xe9B",
    "utf8.txt": b"\xc3\xa9 \xf0\x9f\x98\x80\r\n",
    "utf8-mark.txt": b"\xef\xbb\xbfmarked\n",
    "cp1252.txt": b"\x80\x85\x91\x93\x94\x81\x9d",
    "utf16le-unmarked.txt": ("x" * 120 + "\r\n").encode("utf-16-le"),
    "overlong.txt": b"A\xc0\x80",
    "surrogate.txt": b"\xed\xa0\x80",
    "f5.txt": b"\xf5\x80\x80\x80",
    "five-byte.txt": b"\xf8\x88\x80\x80\x80",
    "six-byte.txt": b"\xfc\x84\x80\x80\x80\x80",
    "odd-utf16.txt": b"\xff\xfeA\x00B",
    "lone-surrogate.txt": b"\xff\xfe\x00\xd8A\x00",
    "nul.txt": b"A\x00B",
    "many-lines.txt": b"\n" * 100,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
