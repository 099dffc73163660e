"""The floor for plaintext_edit_bench: the same scripts on a Python list of
strings. A keystroke in the middle paragraph of 1,000 and 10,000 paragraphs
of 12 words and of one 5,000-word paragraph (typed and taken out again);
select-all copy of 10,000 paragraphs (a joined string) with its length in
caret steps; pasting 1,000 paragraphs into a list of 100 in the middle of
paragraph 50."""

import random
import timeit


def words(count, seed):
    rng = random.Random(seed)
    return " ".join("".join(chr(97 + rng.randrange(26)) for _ in range(1 + rng.randrange(11)))
                    for _ in range(count))


def keystroke(paragraphs):
    k = len(paragraphs) // 2
    at = len(paragraphs[k]) // 2
    p = paragraphs[k]
    p = p[:at] + "x" + p[at:]
    paragraphs[k] = p[:at] + p[at + 1:]


def main():
    for count, size in ((1000, 12), (10000, 12), (1, 5000)):
        paras = [words(size, p + 1) for p in range(count)]
        n = 2000
        t = timeit.timeit(lambda: keystroke(paras), number=n) / n
        print("keystroke %d paragraphs of %d words: %.2f us" % (count, size, t * 1e6))
    paras = [words(12, p + 1) for p in range(10000)]
    t = timeit.timeit(lambda: ("\n".join(paras), sum(len(p) for p in paras) + len(paras) - 1), number=20) / 20
    print("copy all of 10000 paragraphs and count: %.2f ms" % (t * 1e3))
    source = [words(12, p + 1) for p in range(1000)]

    def paste():
        target = [words(12, p + 1) for p in range(100)]
        head, tail = target[50][:3], target[50][3:]
        start = timeit.default_timer()
        target[50:51] = [head + source[0]] + source[1:-1] + [source[-1] + tail]
        return timeit.default_timer() - start
    t = sum(paste() for _ in range(50)) / 50
    print("paste 1000 paragraphs: %.3f ms" % (t * 1e3))


if __name__ == "__main__":
    main()
