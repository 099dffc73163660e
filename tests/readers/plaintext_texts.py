"""The real texts the plain-text layout checks run over: the corpus's UTF-8
text and CSV files, Debian's licence texts and about one in 40 of Debian's
copyright files on this machine (KELMO_PLAINTEXT_ALL=1: all of them),
split into paragraphs at CR LF, LF CR, CR and LF as the reader splits
them, each distinct paragraph once.

`write_paragraphs` writes them as one UTF-8 file, one paragraph a line, so
that one kelmo run lays every paragraph out."""

import glob
import hashlib
import os
import re

import kelmo_check as kc

LINE_END = re.compile(r"\r\n|\n\r|\r|\n")


def paragraphs():
    """The distinct paragraphs of the texts, in the order met."""
    every = 1 if os.environ.get("KELMO_PLAINTEXT_ALL") else 40
    paths = []
    corpus = kc.corpus_dir()
    if corpus:
        paths.append(os.path.join(corpus, "generated", "gen-text-utf8.txt"))
        paths += sorted(glob.glob(os.path.join(corpus, "generated", "*.csv")))
    paths += sorted(p for p in glob.glob("/usr/share/common-licenses/*") if os.path.isfile(p))
    copyrights = sorted(p for p in glob.glob("/usr/share/doc/*/copyright") if os.path.isfile(p))
    paths += [p for p in copyrights if sampled(p, every)]
    out, seen = [], set()
    for path in paths:
        if not os.path.isfile(path):
            continue
        try:
            text = open(path, "rb").read().decode("utf-8-sig")
        except UnicodeDecodeError:
            continue
        for piece in LINE_END.split(text):
            if piece and piece not in seen:
                seen.add(piece)
                out.append(piece)
    return out


def sampled(path, every):
    """Whether a package's copyright file is among the texts: chosen by its
    package's name alone, so that a package installed or removed adds or
    takes only its own file and never shifts which of the others are read
    (taking every Nth of the sorted list did)."""
    package = os.path.basename(os.path.dirname(path))
    return int.from_bytes(hashlib.sha1(package.encode()).digest()[:4], "big") % every == 0


def write_paragraphs(path, texts):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(t + "\n" for t in texts))


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2
