"""Builds the numbered-list DOCX, converts it with soffice and compares.

Each (format, start) pair is one w:abstractNum whose level 0 has that
w:numFmt, w:start and the level text "%1", and one w:num; its three
paragraphs carry the item texts "F-S-1" to "F-S-3". The text export puts a
label, a tab and the paragraph text on each line; the label for item k must
equal kelmo's text for start + k - 1.
"""

import os
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

# w:numFmt name -> the document list type kelmo numbers.
FORMATS = {
    "decimal": 15,
    "decimalZero": 23,
    "lowerLetter": 48,
    "upperLetter": 61,
    "lowerRoman": 49,
    "upperRoman": 62,
    "chicago": 9,
    "decimalEnclosedCircle": 16,
    "decimalFullWidth": 20,
    "hex": 28,
}
STARTS = [1, 8, 19, 25, 27, 99, 3999, 5000]


def known_difference(fmt, number):
    """Why we differ from LibreOffice on purpose for this label, or None."""
    if fmt == "decimalFullWidth":
        return "LibreOffice writes full-width labels with ASCII digits"
    if fmt == "hex":
        return "LibreOffice writes hex labels in decimal"
    if fmt == "decimalEnclosedCircle" and number > 20:
        return "enclosed circles stop at 20, later numbers are decimal; LibreOffice goes on with circled 21 to 50"
    if fmt == "chicago" and (number - 1) // 4 + 1 > 256:
        return "a symbol repeats 256 times at most (a guard against huge labels), beyond that the decimal text"
    return None


W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def build(path):
    abstract, nums, body = [], [], []
    lists = []
    for fmt in FORMATS:
        for start in STARTS:
            n = len(lists) + 1
            lists.append((fmt, start, n))
            abstract.append(
                f'<w:abstractNum w:abstractNumId="{n}"><w:multiLevelType w:val="singleLevel"/>'
                f'<w:lvl w:ilvl="0"><w:start w:val="{start}"/><w:numFmt w:val="{fmt}"/>'
                f'<w:lvlText w:val="%1"/><w:lvlJc w:val="left"/>'
                f'<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>')
            nums.append(f'<w:num w:numId="{n}"><w:abstractNumId w:val="{n}"/></w:num>')
            for k in range(1, 4):
                body.append(
                    f'<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="{n}"/></w:numPr></w:pPr>'
                    f'<w:r><w:t>{fmt}-{start}-{k}</w:t></w:r></w:p>')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml",
            '<?xml version="1.0" encoding="UTF-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/word/document.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
            '<Override PartName="/word/numbering.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/></Types>')
        z.writestr("_rels/.rels",
            '<?xml version="1.0" encoding="UTF-8"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
        z.writestr("word/_rels/document.xml.rels",
            '<?xml version="1.0" encoding="UTF-8"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/numbering" Target="numbering.xml"/></Relationships>')
        z.writestr("word/numbering.xml",
            f'<?xml version="1.0" encoding="UTF-8"?><w:numbering xmlns:w="{W}">'
            + "".join(abstract) + "".join(nums) + "</w:numbering>")
        z.writestr("word/document.xml",
            f'<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="{W}"><w:body>'
            + "".join(body) + "</w:body></w:document>")
    return lists


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    source = os.path.join(work, "lists.docx")
    lists = build(source)
    exported = libreoffice.convert([source], "txt", work, filter_options="Text (encoded):UTF8")[source]
    with open(exported, encoding="utf-8-sig") as f:
        labels = {}
        # Each line is the label and the item text after a tab, or after a
        # space and an indent (LibreOffice 7.4).
        for line in f.read().splitlines():
            fields = line.strip().replace("\t", " ").rsplit(" ", 1)
            if len(fields) == 2:
                labels[fields[1]] = fields[0].strip()
    failures = 0
    checked = 0
    known = {}
    texts = {}
    for fmt in FORMATS:
        numbers = [start + k for start in STARTS for k in range(3)]
        run = subprocess.run([kelmo, "dump", "--new", "docx", "number", str(FORMATS[fmt]), *map(str, numbers)],
            capture_output=True, text=True, check=True)
        texts.update({(fmt, n): text for n, text in zip(numbers, run.stdout.split("\n"))})
    for fmt, start, _ in lists:
        ours = [texts[(fmt, start + k)] for k in range(3)]
        for k in range(3):
            text = f"{fmt}-{start}-{k + 1}"
            theirs = labels.get(text)
            checked += 1
            if theirs is None:
                failures += 1
                print(f"FAIL {text}: no label in LibreOffice's text export")
            elif theirs != ours[k]:
                reason = known_difference(fmt, start + k)
                if reason:
                    known[reason] = known.get(reason, 0) + 1
                else:
                    failures += 1
                    print(f"DIFF {fmt} {start + k}: LibreOffice {theirs!r}, kelmo {ours[k]!r}")
    for reason, count in known.items():
        print(f"known difference ({count} labels): {reason}")
    print(f"compared {checked} labels, {failures} differ, {sum(known.values())} known differences")
    return 1 if failures or checked == 0 else 0


sys.exit(main())
