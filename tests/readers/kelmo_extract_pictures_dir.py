# kelmo-check
"""kelmo extract --pictures FILE DIR makes DIR (and the folders above it)
when it is missing, for a word-processing document as for a workbook, and
writes the pictures there; a DIR that is a file fails with one line for
both. The files are made here: a DOCX with one picture by python-docx, an
XLSX with one picture by openpyxl."""
import kelmo_check as kc
kc.need_modules('docx', 'openpyxl', 'PIL')
import io
import os

import docx
import openpyxl
import openpyxl.drawing.image

import png_bytes


def main():
    faults = kc.Faults()
    picture = png_bytes.png(12, 8)
    with kc.scratch() as work:
        document = docx.Document()
        document.add_picture(io.BytesIO(picture))
        word = os.path.join(work, "picture.docx")
        document.save(word)
        book = openpyxl.Workbook()
        book.active.add_image(openpyxl.drawing.image.Image(io.BytesIO(picture)), "B2")
        sheets = os.path.join(work, "picture.xlsx")
        book.save(sheets)
        blocker = os.path.join(work, "a-file")
        open(blocker, "wb").close()
        cases = [(label, path, os.path.join(work, label, "nested", "dir")) for label, path in
                 (("docx", word), ("xlsx", sheets))]
        jobs = [["extract", "--pictures", path, target] for _, path, target in cases]
        jobs += [["extract", "--pictures", path, blocker] for _, path, _ in cases]
        results = kc.batch(kc.kelmo(), jobs)
        for (label, _, target), made, refused in zip(cases, results, results[len(cases):]):
            written = sorted(os.listdir(target)) if os.path.isdir(target) else []
            faults.check(made.returncode == 0 and len(written) == 1,
                         "%s: status %d, %s holds %r: %s" % (label, made.returncode, target, written,
                                                             made.stderr.decode(errors="replace")))
            if written:
                with open(os.path.join(target, written[0]), "rb") as f:
                    faults.check(f.read() == picture, "%s: %s is not the picture" % (label, written[0]))
            faults.check(refused.returncode == 1 and len(kc.lines(refused.stderr)) == 1,
                         "%s: a DIR that is a file gave %d: %r" % (label, refused.returncode, refused.stderr))
        faults.finish(len(cases), "extractions")


if __name__ == "__main__":
    main()
