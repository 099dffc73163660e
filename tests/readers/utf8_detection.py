# kelmo-check
"""UTF8Helper::IsUTF8 against Python's strict UTF-8 decoder.

The helper tests bit patterns only, so it knowingly accepts sequences the
strict decoder refuses: overlong forms, encoded surrogates, values above
U+10FFFF, and the 5- and 6-byte forms. Each such sequence that Python trips
over is replaced by ASCII and the decode tried again; what remains decides.
The helper also refuses NUL, which Python accepts. The pure-ASCII flag must
say whether a byte of 0x80 or above comes before the first NUL.
"""

import os
import random
import sys
import tempfile

import kelmo_check as kc

SEED = int(os.environ.get("KELMO_SEED", "4242"))
rng = random.Random(SEED)


def pattern_length(lead):
    """Bytes in the sequence a lead byte opens by its bit pattern; 0 for a
    continuation byte, FE or FF."""
    for length, (low, high) in enumerate([(0x00, 0x7F), (0xC0, 0xDF), (0xE0, 0xEF), (0xF0, 0xF7), (0xF8, 0xFB), (0xFC, 0xFD)], 1):
        if low <= lead <= high:
            return length
    return 0


def expected(data):
    masked = bytearray(data)
    while True:
        try:
            bytes(masked).decode("utf-8", "strict")
            strict = True
            break
        except UnicodeDecodeError as e:
            start = e.start
            length = pattern_length(masked[start])
            whole = length > 1 and start + length <= len(masked) and all(0x80 <= b <= 0xBF for b in masked[start + 1:start + length])
            if not whole:
                strict = False
                break
            masked[start:start + length] = b"A" * length  # a knowingly accepted sequence
    utf8 = strict and 0 not in data
    first = next((b for b in data if b == 0 or b >= 0x80), None)
    ascii = first is None or first == 0
    return utf8, ascii


def random_input():
    pieces = []
    for _ in range(rng.randint(0, 10)):
        pick = rng.random()
        if pick < 0.35:
            cp = rng.choice([rng.randint(0x20, 0x7E), rng.randint(0x80, 0x7FF), rng.randint(0x800, 0xFFFF),
                             rng.randint(0x10000, 0x10FFFF)])
            if 0xD800 <= cp <= 0xDFFF:
                cp = 0x41
            pieces.append(chr(cp).encode("utf-8"))
        elif pick < 0.5:
            # Overlong, surrogate, above U+10FFFF, 5/6-byte: lead and continuations.
            lead = rng.choice([0xC0, 0xC1, 0xE0, 0xED, 0xF0, 0xF4, 0xF5, 0xF7, 0xF8, 0xFB, 0xFC, 0xFD])
            pieces.append(bytes([lead] + [rng.randint(0x80, 0xBF) for _ in range(pattern_length(lead) - 1)]))
        elif pick < 0.55:
            pieces.append(b"\x00")
        else:
            pieces.append(bytes(rng.randint(0, 255) for _ in range(rng.randint(1, 3))))
    return b"".join(pieces)


def corpus_files():
    if not os.environ.get("KELMO_SHARED_DIR"):
        return []
    corpus = kc.corpus_dir()
    if not kc.available(corpus):
        return []
    paths = []
    for row in kc.rows(corpus):
        path = kc.file_path(corpus, row)
        if os.path.isfile(path) and os.path.getsize(path) < 32 * 1024 * 1024:
            paths.append(path)
    return paths


def main():
    tests = kc.test_program("BaseTests")
    inputs = [random_input() for _ in range(20000)]
    inputs += [b"", b"\xef\xbb\xbf", b"\xc3", b"A\x00B", b"\xf4\x90\x80\x80", b"\xed\xa0\x80", b"\xfe", b"\xff"]
    files = corpus_files()
    with tempfile.TemporaryDirectory() as tmp:
        listing = os.path.join(tmp, "in.txt")
        answers = os.path.join(tmp, "out.txt")
        with open(listing, "w") as f:
            for data in inputs:
                f.write((data.hex() or "-") + "\n")
            for path in files:
                f.write("@" + path + "\n")
        kc.gtest(tests, "ReaderFeed.UTF8Detection", {"KELMO_UTF8_IN": listing, "KELMO_UTF8_OUT": answers})
        with open(answers) as f:
            results = [tuple(int(x) for x in line.split()) for line in f]

    cases = [(data.hex(), data) for data in inputs]
    for path in files:
        with open(path, "rb") as f:
            cases.append((path, f.read()))
    if len(results) != len(cases):
        sys.exit("%d answers for %d inputs" % (len(results), len(cases)))
    failures = 0
    agreed_text = 0
    for (name, data), (utf8, ascii) in zip(cases, results):
        want_utf8, want_ascii = expected(data)
        agreed_text += want_utf8
        if (bool(utf8), bool(ascii)) != (want_utf8, want_ascii):
            failures += 1
            if failures <= 20:
                print("%s: IsUTF8 %d ascii %d, strict decoder says %d ascii %d" % (name[:80], utf8, ascii, want_utf8, want_ascii))
    print("seed %d: %d random inputs and %d corpus files, %d judged text, %d disagreements"
          % (SEED, len(inputs), len(files), agreed_text, failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
