"""Workbooks built to make a small file cost much: one long shared string
that many cells show, a single cell in a sheet's last place, a text that
grows many times when written as CSV. The checks build them here rather than
keep copies; run as a program it writes them all into a folder:

    /usr/bin/python3 tests/readers/hostile_books.py DIR
"""

import os
import resource
import subprocess
import sys
import zipfile

W = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
MAIN = "application/vnd.openxmlformats-officedocument.spreadsheetml."
# A cell's text holds at most this many UTF-16 units.
CELL_TEXT_LIMIT = 32767
LAST_COL, LAST_ROW = 16384, 1048576


def column_name(col):
    """The letters of a column counted from 1."""
    name = ""
    while col:
        col, rest = divmod(col - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_book(path, sheet_data, shared=None):
    """A package of one sheet ("Sheet1") holding sheet_data (the rows'
    XML) and, when given, a shared-strings part of those texts."""
    types = ['<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>' % MAIN,
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/>' % MAIN]
    rels = ['<Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet1.xml"/>' % REL]
    if shared is not None:
        types.append('<Override PartName="/xl/sharedStrings.xml" ContentType="%ssharedStrings+xml"/>' % MAIN)
        rels.append('<Relationship Id="rId2" Type="%ssharedStrings" Target="sharedStrings.xml"/>' % REL)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>%s</Types>' % "".join(types))
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>' % REL)
        z.writestr("xl/workbook.xml", '<workbook %s %s><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/>'
                   '</sheets></workbook>' % (W, R))
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s'
                   '</Relationships>' % "".join(rels))
        z.writestr("xl/worksheets/sheet1.xml", '<worksheet %s><sheetData>%s</sheetData></worksheet>' % (W, sheet_data))
        if shared is not None:
            z.writestr("xl/sharedStrings.xml", '<sst %s count="%d" uniqueCount="%d">%s</sst>' % (
                W, len(shared), len(shared), "".join("<si><t>%s</t></si>" % escaped(t) for t in shared)))
    return path


def shared_grid(cols, rows, index=0):
    """rows x cols cells from A1, each showing shared string `index`."""
    out = []
    for r in range(1, rows + 1):
        cells = "".join('<c r="%s%d" t="s"><v>%d</v></c>' % (column_name(c), r, index) for c in range(1, cols + 1))
        out.append('<row r="%d">%s</row>' % (r, cells))
    return "".join(out)


def long_text(length):
    """Digits in a run whose every place is known: "0123456789..."."""
    return ("0123456789" * (length // 10 + 1))[:length]


def long_shared_string(path, cols=12, rows=1000, length=1000000):
    """One shared string of `length` units (past a cell's limit) shown by
    cols x rows cells; returns the text each cell shows (cut to the limit)."""
    write_book(path, shared_grid(cols, rows), [long_text(length)])
    return long_text(min(length, CELL_TEXT_LIMIT))


def far_corner(path, text="end"):
    """One text cell at the sheet's last column and row (XFD1048576)."""
    ref = "%s%d" % (column_name(LAST_COL), LAST_ROW)
    write_book(path, '<row r="%d"><c r="%s" t="inlineStr"><is><t>%s</t></is></c></row>' % (LAST_ROW, ref, text))
    return ref


def wide_csv_text(path, cols=16, rows=1000, char="\u4e00"):
    """A shared string of a cell's full length in a character UTF-8 writes
    in three bytes, shown by cols x rows cells: about 96 KiB of CSV a cell,
    from a few bytes of package. Returns the bytes of one CSV field."""
    text = char * CELL_TEXT_LIMIT
    write_book(path, shared_grid(cols, rows), [text])
    return b'"' + text.encode("utf-8") + b'"'


class Run:
    """A finished kelmo run: status, standard error and peak memory (MiB)."""

    def __init__(self, returncode, stderr, peak_mib):
        self.returncode, self.stderr, self.peak_mib = returncode, stderr, peak_mib


_address_space_works = {}

# Runs the command line with standard output to a file, from a fresh small
# process: a child's peak memory counts the process it was forked from, so
# forking from the check itself would count whatever the check holds.
# Reports the status and the peak (KiB) on the descriptor it is given.
_MEASURE = r"""
import os, resource, sys
report, limit, out, args = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]
pid = os.fork()
if pid == 0:
    try:
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        os.dup2(fd, 1)
        os.execv(args[0], args)
    finally:
        os._exit(127)
_, status, usage = os.wait4(pid, 0)
os.write(report, b"%d %d" % (os.waitstatus_to_exitcode(status), usage.ru_maxrss))
"""


def _address_space_bound_works(kelmo, limit):
    """Whether kelmo starts under an address-space limit (a sanitizer build
    reserves terabytes of address space and cannot)."""
    if kelmo not in _address_space_works:
        p = subprocess.run([kelmo, "--version"], capture_output=True,
                           preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
        _address_space_works[kelmo] = p.returncode == 0
    return _address_space_works[kelmo]


def run_measured(kelmo, args, stdout, address_space=2 << 30):
    """Runs kelmo alone with standard output to the file `stdout` (a path),
    under an address-space limit where the build allows one; answers its
    status, standard error and peak resident memory."""
    limit = address_space if _address_space_bound_works(kelmo, address_space) else 0
    env = dict(os.environ)
    env.pop("KELMO_PASSWORD", None)
    # The blocks AddressSanitizer holds back after they are freed stay
    # resident (256 MiB of them by default): a small quarantine keeps the
    # peak about what kelmo itself holds.
    env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS", ""), "quarantine_size_mb=16") if o)
    report_read, report_write = os.pipe()
    p = subprocess.Popen(["/usr/bin/python3", "-c", _MEASURE, str(report_write), str(limit), stdout, kelmo]
                         + [str(a) for a in args], stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                         pass_fds=(report_write,))
    os.close(report_write)
    err = p.stderr.read()
    p.wait()
    with os.fdopen(report_read, "rb") as report:
        words = report.read().split()
    if p.returncode != 0 or len(words) != 2:
        raise RuntimeError("the measuring process failed (status %d): %r" % (p.returncode, err[-2000:]))
    return Run(int(words[0]), err.decode("utf-8", "replace"), int(words[1]) / 1024.0)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, make in (("long-shared-string.xlsx", long_shared_string), ("far-corner.xlsx", far_corner),
                       ("wide-csv-text.xlsx", wide_csv_text)):
        make(os.path.join(folder, name))
        print(os.path.join(folder, name), os.path.getsize(os.path.join(folder, name)))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: hostile_books.py DIR")
    main(sys.argv[1])
