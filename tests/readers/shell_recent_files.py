# kelmo-check
"""The recent files across starts: each `kelmo container recent` call is a
start of its own over the container's settings file. Five closes recorded,
one file renamed and one deleted as the browser does, then a new process
lists them newest first with the new path and without the deleted one;
"/settings.xml" holds them under "recent_files" as text ("s") of Base64
whose records name paths relative to the Documents folder; a file removed
behind the app's back is left out; a forged or foreign value lists nothing.
"""

import kelmo_check as kc

import base64
import json
import os
import xml.etree.ElementTree as ET

faults = kc.Faults()


def recent(root):
    result = kc.run_kelmo("container", "recent", root, "--json")
    if result.returncode != 0:
        kc.fail("recent --json failed: %s" % result.stderr)
    return [item["path"] for item in json.loads(result.stdout)]


def stored(root):
    for element in ET.parse(os.path.join(root, "settings.xml")).getroot():
        if element.tag == "recent_files":
            return element.get("val"), element.get("t")
    return None, None


def step(root, *args):
    result = kc.run_kelmo("container", "recent", root, *args)
    faults.check(result.returncode == 0, "recent %s: %s" % (" ".join(args), result.stderr))


with kc.scratch("kelmo-shell-recent-") as work:
    root = os.path.join(work, "root")
    if kc.run_kelmo("container", "init", root).returncode != 0:
        kc.fail("container init failed")
    documents = os.path.join(root, "Documents")
    os.makedirs(os.path.join(documents, "Sub"), exist_ok=True)
    names = ["a.docx", "b.xlsx", "c.pptx", "Sub/d.docx", "e.txt"]
    for name in names:
        with open(os.path.join(documents, name), "w") as out:
            out.write(name)
    faults.check(recent(root) == [], "a fresh container lists recent files")
    for name in names:
        step(root, "add", "/Documents/" + name)
    # Closing a listed file again keeps its place.
    step(root, "add", "/Documents/c.pptx")
    os.rename(os.path.join(documents, "b.xlsx"), os.path.join(documents, "Budget.xlsx"))
    step(root, "rename", "/Documents/b.xlsx", "/Documents/Budget.xlsx")
    os.remove(os.path.join(documents, "c.pptx"))
    step(root, "remove", "/Documents/c.pptx")
    expected = ["/Documents/e.txt", "/Documents/Sub/d.docx", "/Documents/Budget.xlsx", "/Documents/a.docx"]
    got = recent(root)
    faults.check(got == expected, "recent lists %r, not %r" % (got, expected))

    value, letter = stored(root)
    faults.check(letter == "s", "recent_files has type %r" % letter)
    raw = base64.b64decode(value or "", validate=True)
    for path in ("/Budget.xlsx", "/Sub/d.docx"):
        held = path.encode("utf-8") in raw or path.encode("utf-16-le") in raw or path.encode("utf-16-be") in raw
        faults.check(held, "the archive does not hold the relative path %s" % path)
    for wrong in ("/Documents/", "c.pptx", "b.xlsx"):
        held = wrong.encode("utf-8") in raw or wrong.encode("utf-16-le") in raw or wrong.encode("utf-16-be") in raw
        faults.check(not held, "the archive still holds %s" % wrong)

    # Removed behind the app's back: left out by the next start.
    os.remove(os.path.join(documents, "a.docx"))
    got = recent(root)
    faults.check(got == expected[:3], "after a removal recent lists %r" % got)

    # A maximum of 2 drops one entry per addition.
    with open(os.path.join(documents, "f.docx"), "w") as out:
        out.write("f")
    faults.check(kc.run_kelmo("container", "set", root, "app_max_recent_files", "i", "2").returncode == 0, "set max")
    step(root, "add", "/Documents/f.docx")
    got = recent(root)
    faults.check(got == ["/Documents/f.docx"] + expected[:2], "with a maximum of 2 recent lists %r" % got)

    # Values that are not an archive of ours list nothing and fail nothing.
    for bad in ("not base64!", "QUJD", value[: len(value) // 2], base64.b64encode(b"KFL1" + b"\x40\x42\x0f\x00").decode()):
        faults.check(kc.run_kelmo("container", "set", root, "recent_files", "s", bad).returncode == 0, "set " + bad)
        faults.check(recent(root) == [], "recent_files %r lists something" % bad[:20])
faults.finish(faults.checked, "recent-file checks")
