"""The plain-text statistics panel's counts (DIR/counts.txt: name, words,
characters without spaces, characters with spaces, paragraphs) against
LibreOffice's document statistics of DIR/name opened over UNO. The panel
counts what a reader sees (no paragraph marks), as the office does:
characters and paragraphs must be equal. Words are split on white space
only, where the office's word breaking also splits at some punctuation, so
the office may count more words, never fewer; the difference is printed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402


def odt_statistics(path):
    """The statistics the office wrote into the ODT's meta.xml."""
    import zipfile
    from lxml import etree

    meta = "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("meta.xml"))
    node = root.find(".//{%s}document-statistic" % meta)
    value = lambda attribute: int(node.get("{%s}%s" % (meta, attribute)))
    return {"WordCount": value("word-count"), "NonWhitespaceCharacterCount": value("non-whitespace-character-count"),
            "CharacterCount": value("character-count"), "ParagraphCount": value("paragraph-count")}


def main(work):
    rows = [line.split() for line in open(os.path.join(work, "counts.txt"), encoding="utf-8") if line.strip()]
    failures = []
    with libreoffice.Session(timeout=240) as office:
        for name, words, nonspace, withspace, paragraphs in rows:
            doc = office.load(os.path.join(work, name), FilterName="Text (encoded)", FilterOptions="UTF8,LF,,,")
            if doc is None:
                failures.append(f"{name}: the office opened nothing")
                continue
            # The stored statistics are counted afresh when the document is
            # written.
            import uno
            target = uno.systemPathToFileUrl(os.path.join(work, name + ".odt"))
            doc.storeToURL(target, (libreoffice.props(FilterName="writer8")))
            theirs = odt_statistics(os.path.join(work, name + ".odt"))
            doc.close(True)
            ours = {"WordCount": int(words), "NonWhitespaceCharacterCount": int(nonspace),
                    "CharacterCount": int(withspace), "ParagraphCount": int(paragraphs)}
            print(f"{name}: ours {ours}, office {theirs}")
            for key in ("NonWhitespaceCharacterCount", "CharacterCount", "ParagraphCount"):
                if ours[key] != theirs[key]:
                    failures.append(f"{name}: {key} {ours[key]} where the office counts {theirs[key]}")
            if theirs["WordCount"] < ours["WordCount"]:
                failures.append(f"{name}: {ours['WordCount']} words where the office counts fewer, "
                                f"{theirs['WordCount']}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
