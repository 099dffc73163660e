# kelmo-check
"""`cmake --install` into a prefix with spaces, quotes, a dollar sign and
non-ASCII letters, checked with the desktop's own tools: the installed kelmo
converts a DOCX to PDF in the project's fonts without touching the build or
source tree (strace); `man -l` shows every verb and lexgrog reads the
page's name; desktop-file-validate passes; the Exec line, unquoted as the
desktop entry format says, names the installed program; and after the entry
is put where a desktop looks, `xdg-mime query default` of a DOCX's type
answers it."""

import os
import re
import shutil
import subprocess

import kelmo_check as k

cmake, validate, man, lexgrog, strace, pdffonts, xdg_mime, update_db = k.need_programs(
    "cmake", "desktop-file-validate", "man", "lexgrog", "strace", "pdffonts", "xdg-mime",
    "update-desktop-database", package="cmake desktop-file-utils man-db strace poppler-utils xdg-utils")
ROOT = os.path.realpath(os.path.dirname(k.source_dir()))
BUILD = os.path.realpath(k.binary_dir())
corpus = k.corpus("generated/gen-docx-pydocx-sections.docx")
DOCX = os.path.join(corpus, "generated/gen-docx-pydocx-sections.docx")
faults = k.Faults(limit=20)
checked = 0


def unquote_exec(value):
    """The argument vector of a desktop entry's Exec value: the string's own
    escapes first, then the quoting rules of the Exec key."""
    plain = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)), value)
    args, current, quoted, i, started = [], "", False, 0, False
    while i < len(plain):
        c = plain[i]
        if quoted:
            if c == "\\" and i + 1 < len(plain) and plain[i + 1] in "\"`$\\":
                current += plain[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                current += c
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started or current:
                args.append(current)
            current, started = "", False
        else:
            current += c
        i += 1
    if started or current:
        args.append(current)
    return args


with k.scratch() as folder:
    prefix = os.path.join(folder, 'Prog ramme "été" $HOME')
    result = subprocess.run([cmake, "--install", BUILD, "--prefix", prefix], capture_output=True, text=True)
    if result.returncode != 0:
        k.fail("cmake --install failed: " + result.stderr[-500:])
    program = os.path.join(prefix, "bin", "kelmo")
    page = os.path.join(prefix, "share", "man", "man1", "kelmo.1")
    entry = os.path.join(prefix, "share", "applications", "org.kelmo.office.desktop")
    for path in (program, page, entry):
        faults.check(os.path.isfile(path), "not installed: " + path)

    # The installed program alone: no file of the build or source tree read.
    pdf = os.path.join(folder, "report.pdf")
    trace = os.path.join(folder, "trace.txt")
    env = {name: value for name, value in os.environ.items() if not name.startswith("KELMO")}
    env.pop("FONTCONFIG_FILE", None)
    env.pop("FONTCONFIG_PATH", None)
    # The leak checker cannot run under a tracer.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    ran = subprocess.run([strace, "-f", "-qq", "-e", "trace=%file", "-o", trace, program, "convert", DOCX, pdf],
                         capture_output=True, text=True, env=env, cwd=folder)
    checked += 1
    faults.check(ran.returncode == 0 and os.path.isfile(pdf), "the installed kelmo did not convert: " + ran.stderr[-300:])
    with open(trace, encoding="utf-8", errors="replace") as f:
        touched = [line.strip() for line in f if ROOT in line or BUILD in line]
    checked += 1
    faults.check(not touched, "the installed kelmo reached into the checkout: " + "; ".join(touched[:3]))
    if os.path.isfile(pdf):
        fonts = subprocess.run([pdffonts, pdf], capture_output=True, text=True).stdout.splitlines()[2:]
        names = [line.split()[0].split("+")[-1] for line in fonts if line.strip()]
        project = ("Liberation", "Carlito", "Caladea", "DejaVu", "OpenSymbol", "StandardSymbols", "NimbusSans",
                   "NimbusRoman", "NimbusMono")
        checked += 1
        faults.check(names and all(name.startswith(project) for name in names),
                     "the PDF's fonts are not the project's: %s" % names)

    # The manual page.
    shown = subprocess.run([man, "-l", page], capture_output=True, text=True,
                           env=dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="100")).stdout
    verbs = re.findall(r"^  ([a-z]+) ", k.run_kelmo("--help", text=True).stdout.split("Commands:", 1)[-1], re.M)
    for verb in verbs:
        checked += 1
        faults.check(re.search(r"^\s+%s\b" % verb, shown, re.M) is not None, "man kelmo does not show " + verb)
    named = subprocess.run([lexgrog, page], capture_output=True, text=True)
    checked += 1
    faults.check(named.returncode == 0 and "kelmo - " in named.stdout, "lexgrog: " + named.stdout + named.stderr)

    # The desktop entry.
    valid = subprocess.run([validate, entry], capture_output=True, text=True)
    checked += 1
    faults.check(valid.returncode == 0 and not valid.stdout.strip(), "desktop-file-validate: " + valid.stdout)
    with open(entry, encoding="utf-8") as f:
        keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line and not line.startswith("#"))
    checked += 1
    faults.check(unquote_exec(keys.get("Exec", "")) == [program, "view", "%f"],
                 "Exec %r does not run %r" % (keys.get("Exec"), program))
    checked += 1
    faults.check(os.access(unquote_exec(keys.get("Exec", ""))[0], os.X_OK), "Exec's program is not executable")

    # Offered for a DOCX once the entry is where a desktop looks (xdg-mime
    # splits its search path on blanks, so the user's own folder is used).
    home = os.path.join(folder, "home")
    applications = os.path.join(home, "data", "applications")
    os.makedirs(applications)
    shutil.copy(entry, applications)
    subprocess.run([update_db, applications], check=True)
    xdg_env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_DIRS="/usr/share")
    xdg_env.pop("XDG_CURRENT_DESKTOP", None)
    xdg_env.pop("DESKTOP_SESSION", None)
    kind = subprocess.run([xdg_mime, "query", "filetype", DOCX], capture_output=True, text=True, env=xdg_env).stdout.strip()
    answer = subprocess.run([xdg_mime, "query", "default", kind], capture_output=True, text=True,
                            env=xdg_env).stdout.strip()
    checked += 1
    faults.check(answer == "org.kelmo.office.desktop", "xdg-mime offers %r for %s" % (answer, kind))

faults.finish(checked, "installed things")
