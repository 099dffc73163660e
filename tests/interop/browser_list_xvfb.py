"""kelmo-office's file browser under Xvfb, against an independent
computation of what it must show.

The container's Documents folder holds a file of every type code, kept
versions, an autosave copy, hidden names, a sub-folder, times from a minute
ago back two years (one exactly at today's local midnight) and sizes across
the size groups (a 2 GiB file sparse). Python lists it with os.scandir,
applies the listing rules (hidden names, versions), sorts and groups it by
the zone's calendar days (datetime and zoneinfo, the zone set in TZ) or by
size, and formats each row's date with babel (CLDR) and its size text.
`kelmo container browse` reports the rows the app's own screens hold, and
its --png the harness's render of each screen; the real window's
screenshots (`import -window root`) must equal those renders."""

import datetime
import json
import os
import random
import subprocess
import sys
import time
import zoneinfo

from babel.dates import format_datetime
from babel.numbers import get_decimal_symbol

import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]
ZONE = "Europe/Berlin"
os.environ["TZ"] = ZONE
time.tzset()
TZ = zoneinfo.ZoneInfo(ZONE)
VIEWABLE = ["doc", "docx", "docm", "ppt", "pptx", "pptm", "jpg", "gif", "bmp", "png", "tiff", "webarchive", "pages",
            "pdf", "txt", "sql", "h", "c", "cpp", "m", "dat", "csv", "xls", "xlsx", "xlsm", "xml", "htm", "html", "rtf",
            "rtfd", "zip", "key", "numbers", "pages", "mht", "mov", "mp4", "mpv", "m4v", "3pg"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def env(locale="en_US"):
    return dict(os.environ, LC_ALL=locale + ".UTF-8", LANG=locale + ".UTF-8", TZ=ZONE)


def kelmo(*arguments, locale="en_US"):
    result = subprocess.run([KELMO, "container"] + list(arguments), env=env(locale), capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def browse(root, steps, png=None, locale="en_US", now=None):
    arguments = ["browse", root] + steps + ["--json"] + (["--png", png] if png else []) + (
        ["--now", repr(now)] if now is not None else [])
    return json.loads(kelmo(*arguments, locale=locale))


# ---- The container ----------------------------------------------------------

def local_midnight(day):
    return datetime.datetime(day.year, day.month, day.day, tzinfo=TZ).timestamp()


def fill(root):
    documents = os.path.join(root, "Documents")
    now = time.time()
    today = datetime.datetime.fromtimestamp(now, TZ).date()
    noon = lambda day: datetime.datetime(day.year, day.month, day.day, 12, tzinfo=TZ).timestamp()
    times = [now - 60, local_midnight(today), noon(today - datetime.timedelta(days=1)),
             noon(today - datetime.timedelta(days=3)), noon(today - datetime.timedelta(days=9)),
             noon(today - datetime.timedelta(days=20)), noon(today - datetime.timedelta(days=45)),
             noon(today.replace(month=1, day=2)), noon(today.replace(year=today.year - 2))]
    sizes = [0, 10239, 10240, 102399, 1048575, 10485760, 104857599, 1073741823, 2 << 30]
    names = ["Sheet.xls", "Data.xml", "Table.csv", "Letter.doc", "notes.txt", "Deck.ppt", "Guide.pdf", "Report.docx",
             "Slides.pptx", "Budget.xlsx", "Macros.xlsm", "Form.docm", "Show.pptm"]
    for index, name in enumerate(names):
        path = os.path.join(documents, name)
        with open(path, "wb") as f:
            f.truncate(sizes[index % len(sizes)])
        # Distinct times (seconds apart) keep the order of equal groups fixed;
        # the midnight file stays exactly at midnight.
        stamp = times[index % len(times)] - (0 if index % len(times) == 1 else index)
        os.utime(path, (stamp, stamp))
    for hidden in ["._1_Report.docx", "._12_Report.docx", ".autosaved.Report.docx", "desktop.ini", "notes.xyz",
                   ".budget.xlsx"]:
        with open(os.path.join(documents, hidden), "wb") as f:
            f.write(b"x")
    os.mkdir(os.path.join(documents, "Projects"))
    with open(os.path.join(documents, "Projects", "Plan.docx"), "wb") as f:
        f.write(b"plan")
    os.utime(os.path.join(documents, "Projects", "Plan.docx"), (now - 5, now - 5))
    return now


# ---- The independent computation ----------------------------------------------

def hidden(name):
    lower = name.lower()
    if not lower or lower.startswith(".") or lower == "desktop.ini":
        return True
    return not any(lower.endswith("." + extension) for extension in VIEWABLE)


def version(name):
    return (len(name) > 4 and name.startswith("._") and name[2].isdigit()
            and (name[3] == "_" or (len(name) > 5 and name[3].isdigit() and name[4] == "_")))


def size_text(size, locale):
    point = get_decimal_symbol(locale)
    steps = [(1024, 1, 0, "bytes"), (102400, 1024, 1, "KB"), (1048576, 1024, 0, "KB"), (104857600, 1048576, 1, "MB"),
             (1073741824, 1048576, 0, "MB"), (107374182400, 1073741824, 1, "GB"), (1 << 64, 1073741824, 0, "GB")]
    below, divisor, places, unit = next(s for s in steps if size < s[0])
    scale = 10 if places else 1
    rounded = (size * scale * 2 + divisor) // (2 * divisor)
    whole, fraction = divmod(rounded, scale)
    return str(whole) + (point + str(fraction) if fraction else "") + " " + unit


def boundaries(now):
    today = datetime.datetime.fromtimestamp(now, TZ).date()
    weekday = (today.weekday() + 1) % 7 + 1  # 1 Sunday .. 7 Saturday
    week = today - datetime.timedelta(days=weekday - 1)
    month = today.replace(day=1)
    last_month = (month - datetime.timedelta(days=1)).replace(day=1)
    days = [(today, "Today"), (today - datetime.timedelta(days=1), "Yesterday"), (week, "Earlier This Week"),
            (week - datetime.timedelta(days=7), "Last Week"), (month, "Earlier This Month"),
            (last_month, "Last Month"), (today.replace(month=1, day=1), "Earlier This Year"),
            (datetime.date(1900, 1, 1), "Older")]
    return [(local_midnight(day), label) for day, label in days]


def expected(folder, now, sort_type, locale="en_US", sizes=True):
    entries = []
    with os.scandir(folder) as listing:
        for entry in listing:
            if entry.is_dir():
                entries.append((True, entry.name, entry.name, 0, 0))
            elif not hidden(entry.name) and not version(entry.name):
                st = entry.stat()
                entries.append((False, entry.name, os.path.splitext(entry.name)[0], st.st_mtime, st.st_size))
    folders = sorted((e for e in entries if e[0]), key=lambda e: e[1].casefold())
    # The container lists a folder's names in byte order; the sort below is
    # stable, so that order settles equal times and sizes.
    files = sorted((e for e in entries if not e[0]), key=lambda e: e[1].encode())
    files.sort(key=lambda e: -e[3] if sort_type == 2 else e[4])
    sections = []
    if folders:
        sections.append({"title": "Folders", "rows": [{"title": e[2], "subtitle": "", "size": ""} for e in folders]})
    if sort_type == 2:
        groups = [(limit, label, lambda e, limit=limit: e[3] > limit) for limit, label in boundaries(now)]
    else:
        limits = [(1, "Unknown size"), (10240, "< 10 KB"), (102400, "< 100 KB"), (1048576, "< 1 MB"),
                  (10485760, "< 10 MB"), (104857600, "< 100 MB"), (1073741824, "< 1 GB"), ((1 << 64) - 1, "> 1 GB")]
        groups = [(limit, label, lambda e, limit=limit: e[4] < limit) for limit, label in limits]
    i = 0
    for _, label, belongs in groups:
        rows = []
        while i < len(files) and belongs(files[i]):
            e = files[i]
            subtitle = format_datetime(datetime.datetime.fromtimestamp(e[3], TZ), "short", locale=locale)
            rows.append({"title": e[2], "subtitle": subtitle if sort_type == 2 else None,
                         "size": size_text(e[4], locale) if sizes else ""})
            i += 1
        if rows:
            sections.append({"title": label, "rows": rows})
    return sections


def same_rows(got, want, what):
    got = got["sections"]
    for section in got:
        for row in section["rows"]:
            # CLDR 42 (ICU) puts a narrow no-break space before the day
            # period where older CLDR data (babel) has a space.
            row["subtitle"] = row["subtitle"].replace("\u202f", " ")
    for section in want:
        for row in section["rows"]:
            if row["subtitle"] is None:
                row.pop("subtitle")
    for section in got:
        for row in section["rows"]:
            if not any("subtitle" in w for s in want for w in s["rows"] if w["title"] == row["title"]):
                row.pop("subtitle", None)
    if got != want:
        fail("%s:\n got  %s\n want %s" % (what, json.dumps(got, ensure_ascii=False), json.dumps(want, ensure_ascii=False)))


# ---- The window -------------------------------------------------------------

def screenshot(display, path):
    subprocess.run(["import", "-window", "root", "-crop", "375x667+0+0", "+repage", path], env=dict(os.environ, DISPLAY=display),
                   check=True, timeout=60)


def differing_pixels(a, b):
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", a, b, "null:"], capture_output=True, text=True)
    try:
        return float(result.stderr.split()[0])
    except (ValueError, IndexError):
        fail("compare: %s" % result.stderr)


def click(display, x, y):
    xenv = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=xenv, check=True, timeout=30)
    time.sleep(1.0)


def window_check(display, root, steps, name, clicks, notice=None):
    """Runs the program, clicks through, and compares each screen with the
    harness's render of the same steps. notice: the point of the OK button
    of the recovery notice the start shows first, which Return presses."""
    xenv = dict(env(), DISPLAY=display)
    office = subprocess.Popen([OFFICE, "--container", root], env=xenv, stderr=subprocess.PIPE, text=True)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=xenv, check=True,
                       capture_output=True, timeout=60)
        time.sleep(1.0)
        if notice:
            # Return presses the notice's OK (the pointer over the window
            # gives it the keys, as a window manager's focus does).
            subprocess.run(["xdotool", "mousemove", str(notice[0]), str(notice[1] - 120), "key", "Return"], env=xenv,
                           check=True, timeout=30)
            time.sleep(1.0)
        for depth in range(len(steps) + 1):
            if depth:
                click(display, *clicks[depth - 1])
            shot = os.path.join(WORK, "%s-%d-window.png" % (name, depth))
            render = os.path.join(WORK, "%s-%d-harness.png" % (name, depth))
            screenshot(display, shot)
            browse(root, steps[:depth], png=render)
            differing = differing_pixels(shot, render)
            if differing > 0:
                fail("%s, screen %d: the window differs from the harness's render in %d pixels (%s, %s)"
                     % (name, depth, differing, shot, render))
    finally:
        office.terminate()
        office.wait(timeout=30)


def row_centre(result, title):
    """The window point of a row by its title on a phone screen: the bar,
    then each section's header and rows as the plain table lays them out."""
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r" % title)


root = os.path.join(WORK, "root")
kelmo("init", root)
kelmo("set", root, "app_show_sizes", "i", "1")
now = fill(root)
documents = os.path.join(root, "Documents")

# The rows, by date groups, in three locales.
for locale in ("en_US", "de_DE", "ja_JP"):
    same_rows(browse(root, ["Local Files"], locale=locale), expected(documents, now, 2, locale),
              "the Documents listing in " + locale)
top = browse(root, [])
if [s["title"] for s in top["sections"]] != ["All files"] or top["sections"][0]["rows"][0]["title"] != "Local Files":
    fail("the top level: %s" % top)
same_rows(browse(root, ["Local Files", "Projects"]), expected(os.path.join(documents, "Projects"), now, 2),
          "the sub-folder")

# Across a daylight-saving change: on Monday 30 March 2026 in Berlin today
# began 23 hours after yesterday; files either side of each midnight.
dst_root = os.path.join(WORK, "dst")
kelmo("init", dst_root)
dst_documents = os.path.join(dst_root, "Documents")
dst_now = datetime.datetime(2026, 3, 30, 12, tzinfo=TZ).timestamp()
for name, (day, hour, minute) in {"a-now.docx": (30, 11, 0), "b-midnight.docx": (30, 0, 0),
                                  "c-sunday.docx": (29, 12, 0), "d-sunday-early.docx": (29, 0, 30),
                                  "e-saturday-late.docx": (28, 23, 30), "f-saturday.docx": (28, 1, 0),
                                  "g-march.docx": (1, 0, 30), "h-february.docx": (-28, 23, 30)}.items():
    month = 3 if day > 0 else 2
    stamp = datetime.datetime(2026, month, abs(day), hour, minute, tzinfo=TZ).timestamp()
    path = os.path.join(dst_documents, name)
    with open(path, "wb") as f:
        f.write(b"x")
    os.utime(path, (stamp, stamp))
same_rows(browse(dst_root, ["Local Files"], now=dst_now), expected(dst_documents, dst_now, 2, sizes=False),
          "the groups across the daylight-saving change")

# Twenty generated folders: the names the app lists, in its order, against
# the listing rules and sorts applied here to os.scandir, each folder under
# one of the sort types (1 keeps the container's byte order, folders still
# first) with hidden files shown or not.
EDGES = [".budget.xlsx", "desktop.ini", "DESKTOP.INI", "notes.xyz", "._3_report.docx", "._12_report.docx",
         "._123_report.docx", "Copy.txt", "Copy-Copy1.txt", "README", ".cache", "Zeta", "alpha", "Mid"]


def model(folder, sort_type, show_hidden):
    entries = []
    with os.scandir(folder) as listing:
        for entry in listing:
            if entry.is_dir():
                entries.append((True, entry.name, entry.name, 0, 0))
            elif (show_hidden or not hidden(entry.name)) and not version(entry.name):
                st = entry.stat()
                entries.append((False, entry.name, os.path.splitext(entry.name)[0], st.st_mtime, st.st_size))
    entries.sort(key=lambda e: e[1].encode())
    folders = [e for e in entries if e[0]]
    files = [e for e in entries if not e[0]]
    if sort_type in (2, 3):
        folders.sort(key=lambda e: e[1].casefold())
        files.sort(key=lambda e: -e[3] if sort_type == 2 else e[4])
    return [e[2] for e in folders + files]


generated_root = os.path.join(WORK, "generated")
kelmo("init", generated_root)
chooser = random.Random(20)
for number in range(20):
    folder = os.path.join(generated_root, "Documents", "g%02d" % number)
    os.mkdir(folder, 0o700)
    names = set(chooser.sample(EDGES, 6))
    while len(names) < 14:
        stem = "".join(chooser.choice("abcdefgKLMNOP ._-0123456789") for _ in range(chooser.randint(1, 9)))
        names.add(stem + chooser.choice([".docx", ".XLSX", ".txt", ".pdf", ".zip", ".xyz", "", ".pptx", ".png"]))
    names.discard(".")
    names.discard("..")
    for index, name in enumerate(sorted(names)):
        path = os.path.join(folder, name)
        # Folders only of names no document type claims (one named like a
        # document would be listed among the files).
        if name in (".cache", "Zeta", "alpha", "Mid") or ("." not in name and chooser.random() < 0.3):
            os.mkdir(path, 0o700)
            continue
        with open(path, "wb") as f:
            f.write(b"x" * chooser.choice([0, 3, 3, 700, 20000, 150000]))
        stamp = now - 60 * (index * 37 % 211) - index
        os.utime(path, (stamp, stamp))
    sort_type, show_hidden = (1, 2, 3)[number % 3], number % 2
    kelmo("set", generated_root, "app_sort_files_type", "i", str(sort_type))
    kelmo("set", generated_root, "app_show_hidden_files", "i", "1" if show_hidden else "0")
    got = [r["title"] for s in browse(generated_root, ["Local Files", "g%02d" % number])["sections"] for r in s["rows"]]
    want = model(folder, sort_type, show_hidden)
    if got != want:
        fail("generated folder %d (sort %d, hidden %s): the app lists %r, the rules give %r"
             % (number, sort_type, bool(show_hidden), got, want))

server, display = xvfb.start_xvfb()
try:
    listing = browse(root, ["Local Files"])
    # The left-over autosave copy is recovered at the start, with a notice
    # over the browser; the screens after it list the recovered file.
    window_check(display, root, ["Local Files", "Projects"], "dates",
                 [row_centre(top, "Local Files"), row_centre(listing, "Projects")], notice=(187, 384))
    if os.path.exists(os.path.join(documents, ".autosaved.Report.docx")) \
            or not os.path.exists(os.path.join(documents, "Report (Recovered).docx")):
        fail("the autosave copy was not recovered at the start: %s" % sorted(os.listdir(documents)))
    # Sort by size: the size groups.
    kelmo("set", root, "app_sort_files_type", "i", "3")
    same_rows(browse(root, ["Local Files"]), expected(documents, now, 3), "the size groups")
    window_check(display, root, ["Local Files"], "sizes", [row_centre(top, "Local Files")])
    # An empty Documents folder: the picture and "No Documents".
    empty_root = os.path.join(WORK, "empty")
    kelmo("init", empty_root)
    # The first authorisation writes the user guide; deleted, it stays
    # deleted for this version.
    first = browse(empty_root, ["Local Files"])
    if [r["title"] for s in first["sections"] for r in s["rows"]] != ["User guide"]:
        fail("a new container's Documents: %s" % first)
    os.remove(os.path.join(empty_root, "Documents", "User guide.pdf"))
    empty = browse(empty_root, ["Local Files"])
    if not empty["empty"] or empty["sections"]:
        fail("the empty Documents folder: %s" % empty)
    window_check(display, empty_root, ["Local Files"], "empty", [row_centre(top, "Local Files")])
finally:
    server.terminate()
    server.wait(timeout=30)
print("ok: rows, groups and date texts as computed; window screenshots equal the harness's renders")
