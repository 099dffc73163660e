# kelmo-check
"""`kelmo text` reads a DOCX package once, whether its body is read from the
main part alone or left to the model.

strace counts the opens of the file during `text` and `text --json`. A body
the body-text reader takes (plain paragraphs) sets the count; bodies it
leaves to the model (fields, notes, sections with headers, content
controls) must open the file no more often: their model comes from the
package already read, not from a second reading of the file. A body whose
model fails names its refused part and exits 1, as ever."""

import os
import re
import subprocess
import tempfile
import zipfile

import kelmo_check as kc

KELMO = kc.kelmo()
CORPUS = kc.corpus()
STRACE = kc.need_programs("strace")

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
    """How many times kelmo opens path, its exit status and output."""
    # The leak checker stops under a tracer.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    with tempfile.NamedTemporaryFile("r", prefix="kelmo-strace-") as trace:
        done = subprocess.run([STRACE, "-f", "-qq", "-e", "trace=open,openat", "-o", trace.name, KELMO, "text"]
                              + options + [path], capture_output=True, stdin=subprocess.DEVNULL, env=env)
        lines = trace.read().splitlines()
    said = done.stderr.decode(errors="replace")
    if any(line.startswith("strace:") and "ptrace" in line.lower() for line in said.splitlines()):
        kc.skip("strace cannot trace here: " + said.strip())
    quoted = '"%s"' % path
    return sum(1 for line in lines if quoted in line), done


def main():
    faults = []
    checked = 0
    for options in OPTIONS:
        plain = os.path.join(CORPUS, PLAIN)
        floor, done = opens(plain, options)
        if done.returncode != 0 or floor == 0:
            kc.fail("%s %s: status %d, %d opens seen" % (PLAIN, " ".join(options), done.returncode, floor))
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
