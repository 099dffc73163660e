# kelmo-check
"""`kelmo text` reads a DOCX package once, whether its body is read from the
main part alone or left to the model: one open of the file.

inotify counts the opens of a copy of the file during `text` and `text
--json` (a copy, so that no other check's reading of the corpus counts). A body
the body-text reader takes (plain paragraphs) sets the count; bodies it
leaves to the model (fields, notes, sections with headers, content
controls) must open the file no more often: their model comes from the
package already read, not from a second reading of the file. A body whose
model fails names its refused part and exits 1, as ever."""

import ctypes
import ctypes.util
import os
import re
import shutil
import struct
import subprocess
import tempfile
import zipfile

import kelmo_check as kc

KELMO = kc.kelmo()
CORPUS = kc.corpus()
LIBC = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
IN_OPEN = 0x20
IN_NONBLOCK = 0o4000
EVENT = struct.Struct("iIII")

PLAIN = "poi/document/52288.docx"
# Each leaves its body to the model for another reason.
MODEL = [
    "poi/document/FieldCodes.docx",
    "poi/document/footnotes.docx",
    "poi/document/Headers.docx",
    "poi/document/checkboxes.docx",
    "generated/gen-docx-pydocx-sections.docx",
]
OPTIONS = [[], ["--json"]]


def opens(path, options):
    """How many times kelmo opens a copy of path, its exit status and output."""
    with tempfile.TemporaryDirectory(prefix="kelmo-reads-once-") as folder:
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copyfile(path, copy)
        watch = LIBC.inotify_init1(IN_NONBLOCK)
        if watch < 0:
            kc.skip("inotify is not available here: " + os.strerror(ctypes.get_errno()))
        try:
            if LIBC.inotify_add_watch(watch, os.fsencode(copy), IN_OPEN) < 0:
                kc.fail("cannot watch %s: %s" % (copy, os.strerror(ctypes.get_errno())))
            done = subprocess.run([KELMO, "text"] + options + [copy], capture_output=True,
                                  stdin=subprocess.DEVNULL)
            # Each open was queued as it happened, before kelmo exited.
            count = 0
            while True:
                try:
                    data = os.read(watch, 65536)
                except BlockingIOError:
                    break
                at = 0
                while at + EVENT.size <= len(data):
                    _, mask, _, length = EVENT.unpack_from(data, at)
                    count += 1 if mask & IN_OPEN else 0
                    at += EVENT.size + length
        finally:
            os.close(watch)
    return count, done


def main():
    faults = []
    checked = 0
    for options in OPTIONS:
        plain = os.path.join(CORPUS, PLAIN)
        floor, done = opens(plain, options)
        if done.returncode != 0 or floor == 0:
            kc.fail("%s %s: status %d, %d opens seen" % (PLAIN, " ".join(options), done.returncode, floor))
        # Its package directory is read once, by whichever text reader
        # takes it, not again by each reader tried before.
        if floor != 1:
            faults.append("%s %s: the file opened %d times" % (PLAIN, " ".join(options), floor))
        for name in MODEL:
            count, done = opens(os.path.join(CORPUS, name), options)
            checked += 1
            if done.returncode != 0 or not done.stdout:
                faults.append("%s %s: status %d" % (name, " ".join(options), done.returncode))
            elif count > floor:
                faults.append("%s %s: the file opened %d times, a plain body's %d" % (
                    name, " ".join(options), count, floor))
    # A header part the model's reading refuses.
    with tempfile.TemporaryDirectory(prefix="kelmo-reads-once-") as folder:
        source = os.path.join(CORPUS, "poi/document/Headers.docx")
        refused = os.path.join(folder, "refused-header.docx")
        with zipfile.ZipFile(source) as old, zipfile.ZipFile(refused, "w", zipfile.ZIP_DEFLATED) as new:
            headers = [item.filename for item in old.infolist() if re.match(r"word/header\d*\.xml$", item.filename)]
            if not headers:
                kc.fail("Headers.docx holds no header part")
            for item in old.infolist():
                data = old.read(item.filename)
                if item.filename == headers[0]:
                    # 20 MB that deflates to about 20 KB: past the inflate
                    # limit for its stored size.
                    close = data.rindex(b"</w:hdr>")
                    data = data[:close] + b" " * (20 << 20) + data[close:]
                new.writestr(item.filename, data)
        for options in OPTIONS:
            checked += 1
            done = subprocess.run([KELMO, "text"] + options + [refused], capture_output=True,
                                  stdin=subprocess.DEVNULL)
            said = done.stderr.decode(errors="replace")
            if done.returncode != 1 or headers[0] not in said or done.stdout:
                faults.append("refused header %s: status %d, %r" % (" ".join(options), done.returncode, said[:200]))
    for fault in faults:
        print("FAIL: " + fault)
    kc.compared(checked, "text runs", len(faults))


main()
