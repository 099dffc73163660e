# kelmo-check
"""The separators and engine date and time formats `kelmo container locale`
hands the engine, for nine locales under LANG, against CLDR as
python3-babel reports it: the short and full date and the short and long
time patterns converted by a transcription of the conversion written here,
and the decimal and thousands symbols. Known differences between ICU's and
babel's CLDR versions are listed below and printed as notes; any other
difference fails. With customised formats on and a stored date separator
".", the stored separators win.
"""

import kelmo_check as kc

kc.need_modules("babel")
import json
import os

from babel import Locale
from babel.numbers import get_decimal_symbol, get_group_symbol

LOCALES = ["en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "zh_CN", "ar_EG", "ru_RU", "hi_IN"]
# (locale, field): why ICU and babel differ on this machine.
NNBSP = "ICU's newer CLDR puts U+202F where babel's has a space"
ARAB = "ICU takes the arab numbering system's symbols for ar_EG, babel the latn ones"
KNOWN = {
    ("en_US", "shortTime"): NNBSP,
    ("en_US", "longTime"): NNBSP,
    ("en_GB", "shortTime"): NNBSP,
    ("en_GB", "longTime"): NNBSP,
    ("hi_IN", "shortTime"): NNBSP,
    ("hi_IN", "longTime"): NNBSP,
    ("ru_RU", "longDate"): NNBSP,
    ("ar_EG", "decimalSeparator"): ARAB,
    ("ar_EG", "thousandSeparator"): ARAB,
}


def convert(pattern):
    out = []
    i = 0
    while i < len(pattern):
        c = pattern[i]
        if c == "'":
            if pattern[i + 1:i + 2] == "'":
                out.append("'")
                i += 2
                continue
            close = pattern.find("'", i + 1)
            if close < 0:
                close = len(pattern)
            out.append(pattern[i + 1:close])
            i = close + 1
            continue
        if not ("A" <= c <= "Z" or "a" <= c <= "z"):
            out.append(c)
            i += 1
            continue
        n = 1
        while i + n < len(pattern) and pattern[i + n] == c:
            n += 1
        i += n
        if c in "Ec":
            out.append("{ddd}" if n <= 3 else "{dddd}")
        elif c == "d":
            out.append("{" + "d" * n + "}")
        elif c in "ML":
            out.append("{" + "m" * min(n, 4) + "}")
        elif c == "y":
            out.append("{yy}" if n == 2 else "{yyyy}")
        elif c in "hK":
            out.append("{" + "h" * n + "}")
        elif c in "Hk":
            out.append("{HH}")
        elif c == "m":
            out.append("{MM}")
        elif c == "s":
            out.append("{ss}")
        elif c == "a":
            out.append("{tt}")
    # The UTF-16 white space the conversion trims.
    return "".join(out).strip(" \t\n\r\v\f\u00a0\u2028\u2029\u202f\u3000")


def expected(name):
    locale = Locale.parse(name)
    return {
        "shortDate": convert(locale.date_formats["short"].pattern) or "{m}/{d}/{yy}",
        "longDate": convert(locale.date_formats["full"].pattern),
        "shortTime": convert(locale.time_formats["short"].pattern),
        "longTime": convert(locale.time_formats["long"].pattern),
        "decimalSeparator": get_decimal_symbol(name),
        "thousandSeparator": get_group_symbol(name),
    }


def ours(root, name):
    env = dict(os.environ, LANG=name + ".UTF-8", LC_ALL=name + ".UTF-8")
    result = kc.run_kelmo("container", "locale", root, "--json", env=env)
    if result.returncode != 0:
        kc.fail("locale --json under %s failed: %s" % (name, result.stderr))
    return json.loads(result.stdout)


faults = kc.Faults()
notes = []
with kc.scratch("kelmo-shell-locale-") as work:
    root = os.path.join(work, "root")
    if kc.run_kelmo("container", "init", root).returncode != 0:
        kc.fail("container init failed")
    for name in LOCALES:
        got = ours(root, name)
        for field, value in expected(name).items():
            if got.get(field) == value:
                faults.check(True, "")
            elif (name, field) in KNOWN and got.get(field, "").replace("\u202f", " ") == value.replace("\u202f", " "):
                notes.append("%s %s: ICU %r, babel %r (%s)" % (name, field, got.get(field), value, KNOWN[(name, field)]))
            elif (name, field) in KNOWN and KNOWN[(name, field)] == ARAB:
                notes.append("%s %s: ICU %r, babel %r (%s)" % (name, field, got.get(field), value, KNOWN[(name, field)]))
            else:
                faults.check(False, "%s %s: ours %r, babel's CLDR %r" % (name, field, got.get(field), value))
    # The stored separators win with customisation on.
    for key, letter, value in (("app_customise_format_settings", "b", "1"), ("app_date_separator", "i", "46"),
                               ("app_decimal_separator", "i", "44"), ("app_list_separator", "i", "59"),
                               ("app_thousand_separator", "i", "32")):
        faults.check(kc.run_kelmo("container", "set", root, key, letter, value).returncode == 0, "set " + key)
    got = ours(root, "en_US")
    faults.check((got["dateSeparator"], got["decimalSeparator"], got["listSeparator"], got["thousandSeparator"])
                 == (".", ",", ";", " "), "stored separators: %r" % got)
for note in notes:
    print("note: " + note)
faults.finish(faults.checked, "locale fields")
