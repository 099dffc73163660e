# kelmo-check
"""kelmo find FILE.csv TEXT --json against re.finditer(re.escape(TEXT), value)
over every displayed value of `kelmo text --json`, offsets and lengths in
UTF-16 code units. Case matters; occurrences do not overlap."""
import kelmo_check as kc
import json
import os
import re
import subprocess
import sys
import tempfile

kelmo = kc.kelmo()

ROWS = [
    ["aaaa", "aa", "Abc abc ABC", "x"],
    ["stra\u00dfe strasse", "\U0001F600ab\U0001F600ab", "1.5", "=1+2"],
    ["", "caf\u00e9 CAF\u00c9", "a,b", "\"quoted\""],
    ["aaa aaa", "TRUE", "#N/A", "12121"],
]
TEXTS = ["aa", "a", "abc", "ss", "ab", "3", "121", "TRUE", "\u00e9", ",", "\"", " ", "zzz"]


def csv_field(value):
    return '"' + value.replace('"', '""') + '"'


def utf16_len(text):
    return len(text.encode("utf-16-le")) // 2


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


failures = 0
with tempfile.TemporaryDirectory() as tmp:
    path = os.path.join(tmp, "in.csv")
    with open(path, "w", encoding="utf-8", newline="") as out:
        for row in ROWS:
            out.write(",".join(csv_field(v) for v in row) + "\r\n")
    shown = json.loads(subprocess.run([kelmo, "text", path, "--json"], check=True, capture_output=True).stdout)
    for text in TEXTS:
        expected = []
        for sheet in shown["sheets"]:
            for r, row in enumerate(sheet["rows"]):
                for c, value in enumerate(row):
                    for m in re.finditer(re.escape(text), value):
                        expected.append(
                            {
                                "sheet": sheet["name"],
                                "cell": column_name(c) + str(r + 1),
                                "offset": utf16_len(value[: m.start()]),
                                "length": utf16_len(text),
                            }
                        )
        got = json.loads(subprocess.run([kelmo, "find", path, text, "--json"], check=True, capture_output=True).stdout)
        if got["occurrences"] != expected:
            failures += 1
            print(f"FAIL: {text!r}: kelmo {got['occurrences']} python {expected}")
        lines = subprocess.run([kelmo, "find", path, text], check=True, capture_output=True).stdout.decode()
        plain = ["\t".join([o["sheet"], o["cell"], str(o["offset"]), str(o["length"])]) for o in expected]
        if lines.splitlines() != plain:
            failures += 1
            print(f"FAIL: {text!r} plain: {lines!r}")
kc.compared(len(TEXTS), "texts", failures)
