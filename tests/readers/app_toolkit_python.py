# kelmo-check
"""The app toolkit against independent readers: the installed font families
and their faces against fc-list (under the FONTCONFIG_FILE in force), query
strings against Python's urllib.parse.parse_qsl, hexadecimal text against
bytes.hex(), and the settings file against lxml.

Documented differences from parse_qsl, applied to what Python is given:
"+" is not a space (Python sees it escaped), a piece without "=" is skipped,
and the value ends at a second "="."""

import os
import random
import subprocess
import urllib.parse

import kelmo_check as k

k.need_modules("lxml")
from lxml import etree  # noqa: E402

probe = k.test_program("kelmo_app_probe")
faults = k.Faults(limit=20)
compared = 0

# --- fonts -------------------------------------------------------------------
fc_list = k.need_programs("fc-list", package="fontconfig")
listed = subprocess.run([fc_list, ":", "family", "postscriptname"], capture_output=True, text=True, check=True).stdout
expected_faces = {}
for line in listed.splitlines():
    family, _, rest = line.partition(":")
    family = family.split(",")[0]  # the first family name, as the text layer takes it
    faces = expected_faces.setdefault(family, set())
    if rest.startswith("postscriptname="):
        faces.add(rest[len("postscriptname="):])
ours = {}
for line in subprocess.run([probe, "fonts"], capture_output=True, text=True, check=True).stdout.splitlines():
    fields = line.split("\t")
    ours[fields[0]] = set(fields[1:])
faults.check(set(ours) == set(expected_faces),
             "families differ: only ours %s, only fc-list's %s"
             % (sorted(set(ours) - set(expected_faces)), sorted(set(expected_faces) - set(ours))))
for family in sorted(set(ours) & set(expected_faces)):
    compared += 1
    faults.check(ours[family] == expected_faces[family],
                 "%s: faces %s, fc-list %s" % (family, sorted(ours[family]), sorted(expected_faces[family])))

# With only one family installed (a font configuration naming one folder),
# the document families whose targets are missing, and the default family,
# resolve to a face of that family.
dejavu = "/usr/share/fonts/truetype/dejavu"
if os.path.isdir(dejavu) and "DejaVu Sans" in expected_faces:
    config_dir = k.scratch_dir("kelmo-app-fonts-")
    config = os.path.join(config_dir, "fonts.conf")
    with open(config, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n' % (dejavu, os.path.join(config_dir, "cache")))
    env = dict(os.environ, FONTCONFIG_FILE=config)
    names = ["Calibri", "Helvetica", "Times", "Consolas", "NoSuchFamily"]
    lines = subprocess.run([probe, "resolve"] + names, capture_output=True, text=True, check=True,
                           env=env).stdout.splitlines()
    dejavu_faces = expected_faces["DejaVu Sans"]
    for name, line in zip(names, lines):
        compared += 1
        family, face, size = line.split("\t")
        listed_as = "Helvetica" if name == "NoSuchFamily" else name
        faults.check(family == listed_as, "%s is listed as %s without its installed family" % (name, family))
        faults.check(face in dejavu_faces, "%s resolves to %s, not to a face of the one family there is" % (name, face))
    faults.check(len(lines) == len(names), "%d answers for %d names" % (len(lines), len(names)))

# --- query strings -------------------------------------------------------------
rng = random.Random(83)
ALPHABET = "ab=&%+x9 \u00e9\u20ac\U0001F600/"


def random_piece():
    parts = []
    for _ in range(rng.randint(0, 6)):
        roll = rng.random()
        if roll < 0.3:
            parts.append("%%%02X" % rng.randint(0, 255))  # may leave invalid UTF-8
        elif roll < 0.4:
            parts.append(rng.choice(["%", "%4", "%zz", "%G0", "%e2%82%ac"]))  # broken and lower-case escapes
        else:
            parts.append(rng.choice(ALPHABET))
    return "".join(parts)


def expected_entries(query):
    entries = {}
    for piece in query.split("&"):
        if "=" not in piece:
            continue
        key, value = piece.split("=")[:2]
        try:
            pairs = urllib.parse.parse_qsl(
                (key + "=" + value).replace("+", "%2B"), keep_blank_values=True, errors="strict")
        except UnicodeDecodeError:
            continue  # a part that is not UTF-8 once decoded skips its piece
        for name, text in pairs:
            entries[name] = text
    return entries


queries = ["a=1&b=%20x&c", "", "=", "&&", "a=1=2", "k=%C3", "k=%E2%82%AC"]
for _ in range(3000):
    queries.append("&".join(random_piece() for _ in range(rng.randint(0, 5))))
queries = [q for q in queries if "\n" not in q]
expected = [expected_entries(q) for q in queries]
answer = subprocess.run([probe, "query"], input="\n".join(queries) + "\n", capture_output=True, text=True,
                        check=True).stdout.splitlines()
faults.check(len(answer) == len(queries), "%d answers for %d query strings" % (len(answer), len(queries)))
for query, entries, line in zip(queries, expected, answer):
    compared += 1
    want = ",".join(sorted(key.encode().hex() + "=" + value.encode().hex() for key, value in entries.items()))
    faults.check(line == want, "%r: ours %s, parse_qsl %s" % (query, line, want))

# --- hexadecimal text ----------------------------------------------------------
folder = k.scratch_dir("kelmo-app-toolkit-")
files = []
for size in [0, 1, 2, 3, 255, 256, 4096, 65537]:
    path = os.path.join(folder, "bytes-%d" % size)
    with open(path, "wb") as f:
        f.write(bytes(rng.randrange(256) for _ in range(size)))
    files.append(path)
lines = subprocess.run([probe, "hex"] + files, capture_output=True, text=True, check=True).stdout.split("\n")
for path, line in zip(files, lines):
    compared += 1
    with open(path, "rb") as f:
        faults.check(line == f.read().hex(), "%s: hex text differs" % os.path.basename(path))

# --- settings ----------------------------------------------------------------------
root = os.path.join(folder, "container")
settings = {"app_customise_format_settings": True, "off": False, "a&b<\"c\">": True, "\u00e9t\u00e9": False}
subprocess.run([probe, "settings", root] + ["%s=%d" % (key, value) for key, value in settings.items()], check=True)
subprocess.run([probe, "settings", root, "off=1", "off=0"], check=True)  # written again, atomically
tree = etree.parse(os.path.join(root, "settings.xml"))
# One element per key, named by the key (a key that is no XML name is a
# "key" element with the name as its attribute), its value in "val" and its
# type in "t" ("b" a boolean).
read = {}
for element in tree.getroot():
    key = element.get("name") if element.tag == "key" and element.get("name") is not None else element.tag
    read[key] = (element.get("val"), element.get("t"))
compared += 1
faults.check(read == {key: ("1" if value else "0", "b") for key, value in settings.items()},
             "lxml reads the settings as %r" % read)
faults.check(tree.docinfo.encoding == "UTF-8", "settings encoding %s" % tree.docinfo.encoding)

faults.finish(compared, "font families, query strings, buffers and settings files")
