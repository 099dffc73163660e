"""The corpus and its MANIFEST.tsv, read the same way by every check.

Each row is a dict keyed by the manifest's header (path, format, size,
encrypted, scheme, password, source, expected, notes); a column a line lacks
reads as "". Which rows a check takes stays the check's own choice.
"""

import csv
import os


def corpus_dir(shared=None):
    """The corpus folder under `shared`, by default under $KELMO_SHARED_DIR."""
    if shared is None:
        shared = os.environ.get("KELMO_SHARED_DIR", "")
    return os.path.join(shared, "corpus")


def manifest_path(corpus):
    return os.path.join(corpus, "MANIFEST.tsv")


def available(corpus):
    return os.path.isfile(manifest_path(corpus))


def rows(corpus):
    """Every row of the corpus's manifest, in its order."""
    with open(manifest_path(corpus), newline="", encoding="utf-8") as f:
        reader = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
        header = next(reader)
        return [{name: (line[i] if i < len(line) else "") for i, name in enumerate(header)} for line in reader]


def file_path(corpus, row):
    return os.path.join(corpus, row["path"])
