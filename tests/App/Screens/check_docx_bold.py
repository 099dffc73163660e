"""Reads a saved DOCX with python-docx: WORD is a bold run of its own (yes)
or no run holding it is bold (no); the document's other text is still
there."""
import sys
import docx

path, word, want = sys.argv[1], sys.argv[2], sys.argv[3] == "yes"
document = docx.Document(path)
runs = [run for paragraph in document.paragraphs for run in paragraph.runs if word in run.text]
if not runs:
    print("%s: no run holds %r" % (path, word))
    sys.exit(1)
bold = [bool(run.bold) for run in runs]
alone = [bool(run.bold) for run in runs if run.text == word]
if want and alone != [True] or not want and any(bold):
    print("%s: runs holding %r bold: %s, wanted %s" % (path, word, bold, want))
    sys.exit(1)
text = "\n".join(paragraph.text for paragraph in document.paragraphs)
for expected in ("Section One", "Right aligned.", "A quotation."):
    if expected not in text:
        print("%s: %r lost" % (path, expected))
        sys.exit(1)
