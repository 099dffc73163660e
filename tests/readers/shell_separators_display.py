# kelmo-check
"""The separators the app hands the engine, as a sheet then displays test
cells: for the locale's own (en_US, de_DE under LANG) and for customised
ones stored in the container's settings, `kelmo container locale --cell`
displays TEXT(v, "#T##0D00") (T and D the thousands and decimal separators
it reports) and plain numbers; Python formats the same values with the same
separators (format(v, ",.2f") and repr, the separators swapped in) and the
texts must be equal.
"""

import kelmo_check as kc

import json
import os

VALUES = [1234567.891, -1234.5, 0.5, 999.995, 1000000, -0.25, 12.0]
PLAIN = [1234.5, -0.25, 3.0, 1000000.125]
# (name, LANG, stored settings: key -> code point)
CASES = [
    ("en_US", "en_US.UTF-8", {}),
    ("de_DE", "de_DE.UTF-8", {}),
    ("custom comma and point", "en_US.UTF-8",
     {"app_date_separator": ord("."), "app_decimal_separator": ord(","), "app_thousand_separator": ord("."),
      "app_list_separator": ord(";")}),
    ("custom apostrophe", "en_US.UTF-8",
     {"app_date_separator": ord("-"), "app_decimal_separator": ord("."), "app_thousand_separator": ord("'"),
      "app_list_separator": ord(";")}),
    ("custom comma and space", "de_DE.UTF-8",
     {"app_date_separator": ord("/"), "app_decimal_separator": ord(","), "app_thousand_separator": ord(" "),
      "app_list_separator": ord(";")}),
]


def python_grouped(value, thousands, decimal):
    text = format(value, ",.2f")
    return text.replace(",", "\0").replace(".", decimal).replace("\0", thousands)


def python_plain(value, decimal):
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", decimal)


faults = kc.Faults()
compared = 0
work = kc.scratch_dir()
for name, lang, stored in CASES:
    root = os.path.join(work, name.replace(" ", "-"))
    if kc.run_kelmo("container", "init", root).returncode != 0:
        kc.fail("kelmo container init failed")
    if stored:
        kc.run_kelmo("container", "set", root, "app_customise_format_settings", "b", "1")
        for key, code in stored.items():
            kc.run_kelmo("container", "set", root, key, "i", str(code))
    env = {"LANG": lang, "LC_ALL": lang}
    first = kc.run_kelmo("container", "locale", root, "--json", env=env)
    if first.returncode != 0:
        kc.fail("%s: kelmo container locale: %s" % (name, first.stderr.decode(errors="replace")))
    separators = json.loads(first.stdout)
    thousands, decimal = separators["thousandSeparator"], separators["decimalSeparator"]
    if stored and (decimal, thousands) != (chr(stored["app_decimal_separator"]),
                                           chr(stored["app_thousand_separator"])):
        faults.bad("%s: the stored separators are not the engine's: %r" % (name, separators))
        continue
    pattern = "#%s##0%s00" % (thousands, decimal)
    cells = ['=TEXT(%r,"%s")' % (v, pattern) for v in VALUES] + ["=%r" % v for v in PLAIN]
    arguments = ["container", "locale", root, "--json"]
    for cell in cells:
        arguments += ["--cell", cell]
    result = kc.run_kelmo(*arguments, env=env)
    if result.returncode != 0:
        kc.fail("%s: kelmo container locale --cell: %s" % (name, result.stderr.decode(errors="replace")))
    shown = json.loads(result.stdout)["cells"]
    expected = [python_grouped(v, thousands, decimal) for v in VALUES] + [python_plain(v, decimal) for v in PLAIN]
    for cell, got, want in zip(cells, shown, expected):
        compared += 1
        faults.check(got == want, "%s: %s shows %r, Python %r" % (name, cell, got, want))
faults.finish(compared, "cells")
