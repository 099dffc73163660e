# kelmo-check
"""Hostile entry names of a package, through kelmo info, dump parts,
extract and edit.

A DOCX package is built holding entries named with terminal escapes, a
line break, a tab, C1 and DEL controls, a backslash, a leading "/" and
names that climb out ("../", "a/../../", "..\\"). info and dump FILE parts
print each entry on its own line with no control byte (the escapes of
OutputQuoting, backslashes as they stand); extract takes an entry by the
name info prints; edit (with and without an operation) writes a package
that Python's zipfile reads with every entry inside it: a leading "/"
dropped, the climbing names left out, every other entry kept with its
bytes."""
import kelmo_check as kc
import os
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
PARTS = {
    "[Content_Types].xml":
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
        'wordprocessingml.document.main+xml"/></Types>',
    "_rels/.rels":
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="word/document.xml"/></Relationships>',
    "word/document.xml": '<w:document xmlns:w="%s"><w:body><w:p><w:r><w:t>hi</w:t></w:r></w:p></w:body>'
                         '</w:document>' % W,
}
# name in the package, as info and dump parts print it, as edit writes it
# (None: left out).
NAMES = [
    ("x\x1b[31mred\x07.txt", "x\\033[31mred\\a.txt", "x\x1b[31mred\x07.txt"),
    ("line\nforged.txt", "line\\nforged.txt", "line\nforged.txt"),
    ("tab\tname.txt", "tab\\tname.txt", "tab\tname.txt"),
    ("c1\u009bdel\x7f.txt", "c1\\233del\\177.txt", "c1\u009bdel\x7f.txt"),
    ("cr\rnul.txt", "cr\\rnul.txt", "cr\rnul.txt"),
    ("back\\slash.txt", "back\\slash.txt", "back\\slash.txt"),
    ("/abs.txt", "/abs.txt", "abs.txt"),
    ("../evil.txt", "../evil.txt", None),
    ("a/../../evil2.txt", "a/../../evil2.txt", None),
    ("..\\evil3.txt", "..\\evil3.txt", None),
    ("ok/./dot.txt", "ok/./dot.txt", "ok/./dot.txt"),
]


def controls(data):
    """The control bytes of output other than its line ends (C1 as UTF-8)."""
    text = data.decode("utf-8", "replace")
    return [c for c in text if (ord(c) < 0x20 and c != "\n") or 0x7F <= ord(c) <= 0x9F]


def main():
    faults = kc.Faults()
    kelmo = kc.kelmo()
    with kc.scratch() as work:
        source = os.path.join(work, "names.docx")
        with zipfile.ZipFile(source, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in PARTS.items():
                z.writestr(name, data)
            for i, (name, _, _) in enumerate(NAMES):
                z.writestr(zipfile.ZipInfo(name), "entry %d" % i)
        edited = os.path.join(work, "edited.docx")
        typed = os.path.join(work, "typed.docx")
        jobs = [["info", source], ["dump", source, "parts"]]
        jobs += [["extract", source, shown] for _, shown, _ in NAMES]
        jobs += [["edit", source, "-o", edited], ["edit", source, "-o", typed, "-e", "insert 0:0 Hello"]]
        results = kc.batch(kelmo, jobs)
        info, parts = results[0], results[1]
        extracts = results[2:2 + len(NAMES)]
        edits = results[2 + len(NAMES):]

        for label, result, prefix, field in (("info", info, "", 2), ("dump parts", parts, "part\t", 1)):
            if not faults.check(result.returncode == 0, "%s: status %d" % (label, result.returncode)):
                continue
            faults.check(not controls(result.stdout.replace(b"\t", b"")),
                         "%s prints control characters: %r" % (label, controls(result.stdout.replace(b"\t", b""))))
            lines = [line.split("\t") for line in kc.lines(result.stdout) if line.startswith(prefix)
                     and not line.startswith("#")]
            listed = [fields[field] for fields in lines if len(fields) > field]
            for name, shown, _ in NAMES:
                faults.check(listed.count(shown) == 1, "%s: %r is not listed once as %r: %r"
                             % (label, name, shown, listed))
            faults.check(len(listed) == len(PARTS) + len(NAMES),
                         "%s: %d entries listed, %d in the package" % (label, len(listed), len(PARTS) + len(NAMES)))
        for i, ((name, shown, _), result) in enumerate(zip(NAMES, extracts)):
            faults.check(result.returncode == 0 and result.stdout == b"entry %d" % i,
                         "extract %r: status %d, %r" % (shown, result.returncode, result.stdout[:40]))

        for path, result in zip((edited, typed), edits):
            if not faults.check(result.returncode == 0, "edit: status %d: %s"
                                % (result.returncode, result.stderr.decode(errors="replace"))):
                continue
            with zipfile.ZipFile(path) as z:
                names = [info.filename for info in z.infolist()]
                faults.check(z.testzip() is None, "%s: a bad entry" % path)
                for i, (name, _, written) in enumerate(NAMES):
                    if written is None:
                        faults.check(name not in names, "%s: %r is written" % (path, name))
                    else:
                        faults.check(names.count(written) == 1 and z.read(written) == b"entry %d" % i,
                                     "%s: %r is not written once as %r: %r" % (path, name, written, names))
                for name in names:
                    parts_of = name.replace("\\", "/").split("/")
                    faults.check(not name.startswith("/") and ".." not in parts_of,
                                 "%s: %r leaves the package" % (path, name))
                faults.check(all(name in names for name in PARTS), "%s: a part is missing: %r" % (path, names))
        faults.finish(len(NAMES) * 5, "entry names")


if __name__ == "__main__":
    main()
