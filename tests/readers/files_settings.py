# kelmo-check
"""The settings file written by `kelmo container set` over random values of
every key of the table (quotes, "<", "&", "'", line breaks, non-ASCII, 1,000
characters; integers at and past the 32-bit range; dates before
1900-03-01, at serial 60 and after), each set a restart of the store:
"/settings.xml" parses with xml.etree and `xmllint --noout`, a reader
written here from the file's format reads every element back to what
`kelmo container settings --json` says is stored, the readings follow the
format's rules, and each "t" serial is openpyxl's to_excel of its date.
KELMO_FILES_ALL=1 runs 200 sets instead of 80.
"""

import kelmo_check as kc

kc.need_modules("openpyxl")
import datetime
import json
import os
import random
import shutil
import xml.etree.ElementTree as ET

from openpyxl.utils.datetime import from_excel, to_excel

XMLLINT = shutil.which("xmllint")
COUNT = 200 if os.environ.get("KELMO_FILES_ALL") == "1" else 80
rng = random.Random(186190)


def random_text():
    pieces = ['"', "<", "&", "'", ">", "\n", "\r\n", "\t", "é", "€", "😀", "a", "b c", "&amp;", "]]>"]
    if rng.random() < 0.1:
        return "x" * 1000
    return "".join(rng.choice(pieces) for _ in range(rng.randint(0, 12)))


def random_integer():
    return rng.choice([0, 1, -1, 2, 5, 2**31 - 1, -2**31, 2**31, -2**31 - 1, 2**40, rng.randint(-1000, 1000)])


def random_serial():
    return rng.choice([0.25, 1, 59, 59.5, 60, 60.75, 61, 45000.5, rng.uniform(0, 80000)])


def integer_reading(text):
    text = text.lstrip(" \t\n\r")
    sign = 1
    if text[:1] in ("+", "-"):
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    digits = ""
    for c in text:
        if not c.isdigit() or not c.isascii():
            break
        digits += c
    value = sign * int(digits) if digits else 0
    return max(-2**31, min(2**31 - 1, value))


def elements(path):
    """{key: (val, t)} of the file, read from the format alone."""
    root = ET.parse(path).getroot()
    if root.tag != "settings":
        kc.fail("the root is <%s>" % root.tag)
    found = {}
    for element in root:
        key = element.get("name") if element.tag == "key" and "name" in element.attrib else element.tag
        found.setdefault(key, (element.get("val"), element.get("t")))
    return found


faults = kc.Faults()
with kc.scratch("kelmo-files-settings-") as work:
    root = os.path.join(work, "root")
    if kc.run_kelmo("container", "init", root).returncode != 0:
        kc.fail("container init failed")
    table = json.loads(kc.run_kelmo("container", "settings", root, "--json").stdout)
    # Every getter of a fresh store gives the table's default.
    defaults = {row["key"]: row["reads"] for row in table}
    for row in table:
        faults.check(row["stored"] is None, "%s is stored in a fresh container" % row["key"])
    faults.check(not os.path.exists(os.path.join(root, "settings.xml")), "a fresh store wrote the file")
    keys = [(row["key"], row["letter"] or rng.choice("ibst")) for row in table if row["key"] != "scrollY_"]
    keys += [("scrollY_/Documents/a b:%d.pdf" % i, "i") for i in range(3)]
    expected = {}
    for step in range(COUNT):
        key, letter = rng.choice(keys)
        if letter == "i":
            value = str(random_integer())
        elif letter == "b":
            value = rng.choice(["0", "1"])
        elif letter == "t":
            value = "%.6f" % random_serial()
        else:
            value = random_text()
        done = kc.run_kelmo("container", "set", root, key, letter, value)
        if not faults.check(done.returncode == 0, "set %s %s %r: %s" % (key, letter, value[:40],
                                                                      done.stderr.decode(errors="replace").strip())):
            continue
        expected[key] = (value, letter)
        path = os.path.join(root, "settings.xml")
        if XMLLINT and step % 10 == 0:
            faults.check(kc.run(XMLLINT, "--noout", path).returncode == 0, "xmllint refuses the file after %s" % key)
        try:
            found = elements(path)
        except ET.ParseError as error:
            faults.bad("xml.etree refuses the file after setting %s: %s" % (key, error))
            continue
        # XML normalises a lone CR LF pair in attribute values only when unescaped.
        faults.check(found.get(key) == (value, letter), "%s: the file holds %r, not %r" % (key, found.get(key),
                                                                                           (value, letter)))
    # What kelmo reads of each key, against the file and the rules.
    table = {row["key"]: row for row in json.loads(kc.run_kelmo("container", "settings", root, "--json").stdout)}
    found = elements(os.path.join(root, "settings.xml"))
    for key, (value, letter) in expected.items():
        row = table.get(key)
        if row is None:
            continue  # the scrollY_ keys have one row
        faults.check((row["stored"], row["storedType"]) == (value, letter) == found[key],
                     "%s: kelmo reads %r" % (key, (row["stored"], row["storedType"])))
        if letter == "i" and row["letter"] == "i" and key not in ("app_sort_files_type", "app_max_recent_files",
                                                                   "app_document_wrap_to_screen_width") \
                and not key.startswith("new") and key not in ("app_show_file_extensions", "app_show_hidden_files",
                                                              "app_show_recent_files", "app_show_sizes",
                                                              "app_document_spell_check_enabled",
                                                              "app_document_word_count_enabled"):
            faults.check(row["reads"] == str(integer_reading(value)), "%s: %s reads %s" % (key, value, row["reads"]))
        if key == "app_max_recent_files":
            n = integer_reading(value)
            faults.check(row["reads"] == str(5 if n <= 0 else min(n, 100)), "%s: %s reads %s" % (key, value, row["reads"]))
        if letter == "t" and row["letter"] == "t" and float(value) >= 1:
            serial = float(value)
            moment = from_excel(serial)
            # Serial 60, the 1900 system's 29 February, reads as 1 March
            # (serial 61 again) here as in openpyxl: no round trip to test.
            if not 60 <= serial < 61:
                faults.check(abs(to_excel(moment) - serial) < 1e-5, "%s: serial %s is not openpyxl's" % (key, value))
            seconds = moment.replace(tzinfo=datetime.timezone.utc).timestamp()
            faults.check(row["reads"] == "date %.0f" % seconds, "%s: %s reads %s, openpyxl %s" % (
                key, value, row["reads"], moment.isoformat()))
    # Dates on both sides of serial 60, each set and read back.
    for serial in (1, 59, 59.5, 60, 60.75, 61, 45000.5, 2958465.0):
        text = "%.6f" % serial
        if not faults.check(kc.run_kelmo("container", "set", root, "installed_date", "t", text).returncode == 0,
                            "set installed_date %s" % text):
            continue
        rows = {row["key"]: row for row in json.loads(kc.run_kelmo("container", "settings", root, "--json").stdout)}
        moment = from_excel(serial)
        # Serial 60 is the 1900 system's 29 February, a day no calendar has:
        # both read it as 1 March, which is serial 61 again.
        if not 60 <= serial < 61:
            faults.check(abs(to_excel(moment) - serial) < 1e-5, "serial %s is not openpyxl's" % text)
        seconds = moment.replace(tzinfo=datetime.timezone.utc).timestamp()
        faults.check(rows["installed_date"]["reads"] == "date %.0f" % seconds, "serial %s reads %s, openpyxl %s" % (
            text, rows["installed_date"]["reads"], moment.isoformat()))
    for key, reading in defaults.items():
        if key not in expected and key in table:
            faults.check(table[key]["reads"] == reading, "%s: an unset key reads %s" % (key, table[key]["reads"]))
    faults.finish(faults.checked, "settings")
