"""Times opening a DOC file into the word-processing model and printing its
text (`kelmo text`) against the record-level floor (`kelmo dump glyphs`),
antiword and LibreOffice's --convert-to txt, in separate processes with
peak memory, on doc_open_bench.py's DOC file (about 2,000 pages, thousands
of runs) and on every plain DOC file of the corpus together.

Usage: /usr/bin/python3 bench/doc_model_bench.py KELMO WORKDIR
(KELMO a Release build's kelmo). Prints one line per program and the
ratios against `kelmo text`.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_open_bench  # noqa: E402


def corpus_docs():
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", "../shared"), "corpus")
    out = []
    with open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8") as f:
        next(f)
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) > 3 and fields[1] == "doc" and fields[3] == "no":
                out.append(os.path.join(corpus, fields[0]))
    return out


def run_all(command, files):
    """One shell loop over the files ({} the file in the command), timed as
    one program."""
    script = "for f in \"$@\"; do %s >/dev/null 2>&1; done" % command.replace("{}", "\"$f\"")
    return doc_open_bench.peak_of(["sh", "-c", script, "sh"] + files)


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    path = doc_open_bench.make(work)
    print("file: %s, %.1f MB" % (path, os.path.getsize(path) / 1e6))
    programs = [
        ("kelmo text", [kelmo, "text", path]),
        ("kelmo dump glyphs", [kelmo, "dump", path, "glyphs"]),
        ("antiword", ["antiword", "-w", "0", "-m", "UTF-8.txt", path]),
        ("LibreOffice --convert-to txt", ["soffice", "--headless", "--convert-to", "txt:Text", "--outdir", work,
                                          path]),
    ]
    results = {}
    for name, command in programs:
        best = min((doc_open_bench.peak_of(command) for _ in range(3)), key=lambda r: r[0])
        results[name] = best
        print("%-30s %8.3f s  peak %8.1f MB  status %d" % (name, best[0], best[1], best[2]))
    ours = results["kelmo text"][0]
    for name, (seconds, _, _) in results.items():
        if name != "kelmo text":
            print("%s / kelmo text: %.2f" % (name, seconds / ours))
    files = corpus_docs()
    print("corpus: %d plain DOC files" % len(files))
    loops = [("kelmo text", "'%s' text {}" % kelmo), ("kelmo dump glyphs", "'%s' dump {} glyphs" % kelmo),
             ("antiword", "antiword -w 0 -m UTF-8.txt {}")]
    corpus = {}
    for name, command in loops:
        best = min((run_all(command, files) for _ in range(3)), key=lambda r: r[0])
        corpus[name] = best
        print("corpus %-23s %8.3f s  peak %8.1f MB" % (name, best[0], best[1]))
    for name, (seconds, _, _) in corpus.items():
        if name != "kelmo text":
            print("corpus %s / kelmo text: %.2f" % (name, seconds / corpus["kelmo text"][0]))


if __name__ == "__main__":
    main()
