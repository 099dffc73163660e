# kelmo-check
"""The GL driver, libcups and poppler are loaded only by a run using them.

The dynamic loader's own trace (LD_DEBUG=libs) names every library it
initialises. kelmo --version, dump of a deck's shapes and a conversion of
a document to PDF draw nothing through GL and must not load libEGL or
libGLESv2 (with the driver behind them, a third of a start-up's libraries
and most of its page faults), libcups (two dozen libraries with TLS and
Kerberos) nor poppler-glib (a dozen with NSS); kelmo --version --gl must
load GL, and its GL line must say what it found; kelmo print --list must
load libcups, and with no server reached still list "Save as PDF"; kelmo
view -o of the converted PDF must load poppler-glib and draw the page. A
call moved into a start-up path, or one of these libraries linked into
kelmo, loads it in every run again."""
import kelmo_check as kc
import os
import shutil
import subprocess

LAZY_LIBRARIES = ("libEGL.so", "libGLESv2.so", "libcups.so", "libpoppler-glib.so", "libhunspell")
DRAWING_LIBRARIES = ("libcairo.so", "libpango-1.0.so", "libpangocairo-1.0.so", "libpangoft2-1.0.so",
                     "libharfbuzz.so", "libfreetype.so", "libfontconfig.so", "libpng16.so", "libjpeg.so",
                     "libtiff.so", "libgif.so", "libX11.so", "libXrandr.so", "liblitehtml.so",
                     "libgstreamer-1.0.so", "libgobject-2.0.so", "libpixman-1.so")
# One file of each kind the text command reads.
TEXT_FILES = ("poi/document/documentProtection_comments_no_password.docx", "poi/document/Bug28627.doc",
              "poi/slideshow/45541_Footer.pptx", "poi/slideshow/42485.ppt", "poi/openxml4j/sample.xlsx",
              "poi/hpsf/TestUnicode.xls")


def run_traced(kelmo, args, **extra):
    env = dict(os.environ, LD_DEBUG="libs", **extra)
    env.pop("KELMO_GL", None)
    result = subprocess.run([kelmo] + args, capture_output=True, env=env, timeout=120)
    loaded = [line for line in result.stderr.decode("utf-8", "replace").splitlines()
              if "calling init:" in line]
    lazy = sorted({name for line in loaded for name in LAZY_LIBRARIES + DRAWING_LIBRARIES if name in line})
    return result, lazy, len(loaded)


def check_text_commands(faults, kelmo, corpus):
    """Text of each kind of file, plain and JSON, loads no drawing library."""
    for name in TEXT_FILES:
        path = os.path.join(corpus, name)
        for extra in ([], ["--json"]):
            result, loaded, count = run_traced(kelmo, ["text", path] + extra)
            where = "text %s %s" % (name, " ".join(extra))
            faults.check(result.returncode == 0 and result.stdout.strip(),
                         "%s: status %d, %d bytes" % (where, result.returncode, len(result.stdout)))
            faults.check(count > 0, "%s: no library initialisation traced" % where)
            faults.check(not loaded, "%s loads %s" % (where, ", ".join(loaded)))
    # xml reads a package's part and writes its tree back: nothing drawn.
    package = os.path.join(corpus, TEXT_FILES[0])
    result, loaded, _ = run_traced(kelmo, ["xml", package, "word/document.xml"])
    faults.check(result.returncode == 0 and result.stdout.startswith(b"<"),
                 "xml of document.xml: status %d, %r" % (result.returncode, result.stderr[-200:]))
    faults.check(not loaded, "xml loads %s" % ", ".join(loaded))


def check_spelling_opens_hunspell(faults, kelmo, work):
    """A spelling view of plain text opens libhunspell and finds the
    misspelt word, where the dictionary is installed."""
    if not os.path.exists("/usr/share/hunspell/en_US.dic"):
        print("no en_US hunspell dictionary: the spelling run is not checked")
        return
    text = os.path.join(work, "misspelt.txt")
    with open(text, "w") as f:
        f.write("A tset of spelling.\n")
    result, loaded, _ = run_traced(kelmo, ["dump", text, "spelling"], LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
    faults.check(result.returncode == 0 and b"tset" in result.stdout and b"test" in result.stdout,
                 "dump spelling: status %d, %r, %r" % (result.returncode, result.stdout[:200], result.stderr[-200:]))
    faults.check("libhunspell" in loaded, "dump spelling did not load libhunspell")


def check_without_full_program(faults, kelmo, work, document):
    """kelmo alone in a folder: its own commands run, a drawing command fails
    with a message naming the program it looked for."""
    alone = os.path.join(work, "alone")
    os.mkdir(alone)
    copy = os.path.join(alone, "kelmo")
    try:
        os.link(kelmo, copy)
    except OSError:
        shutil.copy2(kelmo, copy)
    result = subprocess.run([copy, "text", document], capture_output=True, timeout=120)
    faults.check(result.returncode == 0 and result.stdout.strip(),
                 "text by kelmo alone: status %d, %r" % (result.returncode, result.stderr[-200:]))
    result = subprocess.run([copy, "--version"], capture_output=True, timeout=120)
    faults.check(result.returncode == 0 and result.stdout.startswith(b"kelmo "),
                 "--version by kelmo alone: status %d" % result.returncode)
    for args in (["convert", document, os.path.join(alone, "out.pdf")], ["--help"], ["--version", "--gl"]):
        result = subprocess.run([copy] + args, capture_output=True, timeout=120)
        faults.check(result.returncode == 1 and b"kelmo: cannot run " in result.stderr
                     and b"kelmo-full" in result.stderr,
                     "%s by kelmo alone: status %d, %r" % (args[0], result.returncode, result.stderr[-200:]))
    faults.check(not os.path.exists(os.path.join(alone, "out.pdf")), "convert by kelmo alone wrote a file")
    # A "kelmo-full" that is kelmo itself hands over once, then stops.
    os.symlink("kelmo", os.path.join(alone, "kelmo-full"))
    try:
        result = subprocess.run([copy, "convert", document, os.path.join(alone, "out.pdf")], capture_output=True,
                                timeout=60)
        faults.check(result.returncode == 1 and b"is kelmo itself" in result.stderr,
                     "convert with kelmo-full naming kelmo: status %d, %r" % (result.returncode, result.stderr[-200:]))
    except subprocess.TimeoutExpired:
        faults.bad("convert with kelmo-full naming kelmo did not end")


def main():
    faults = kc.Faults()
    kelmo = kc.kelmo()
    shared = kc.shared_dir()
    if not shared:
        kc.skip("KELMO_SHARED_DIR is not set")
    corpus = os.path.join(shared, "corpus")
    deck = os.path.join(corpus, "poi/slideshow/45541_Footer.pptx")
    document = os.path.join(corpus, "poi/document/documentProtection_comments_no_password.docx")
    with kc.scratch() as work:
        pdf = os.path.join(work, "out.pdf")
        for args in (["--version"], ["dump", deck, "shapes"], ["convert", document, pdf]):
            result, loaded, count = run_traced(kelmo, args)
            faults.check(result.returncode == 0, "%s failed: %s" % (args[0], result.stderr[-300:]))
            faults.check(count > 0, "%s: no library initialisation traced" % args[0])
            lazy = [name for name in loaded if name in LAZY_LIBRARIES or args[0] == "--version"]
            faults.check(not lazy, "%s loads %s" % (args[0], ", ".join(lazy)))
            if args[0] == "--version":
                lines = result.stdout.decode("utf-8", "replace").splitlines()
                faults.check(len(lines) == 1 and lines[0].startswith("kelmo "), "--version printed %r" % lines)
        with open(pdf, "rb") as data:
            faults.check(data.read(5) == b"%PDF-", "convert wrote no PDF")
        # The drawing command reaches the drawing libraries (else the list
        # above checks names no build loads).
        result, loaded, _ = run_traced(kelmo, ["convert", document, os.path.join(work, "again.pdf")])
        faults.check(result.returncode == 0 and "libcairo.so" in loaded,
                     "convert did not load Cairo (status %d, loaded %s)" % (result.returncode, loaded))
        check_text_commands(faults, kelmo, corpus)
        check_spelling_opens_hunspell(faults, kelmo, work)
        check_without_full_program(faults, kelmo, work, document)
        shown = os.path.join(work, "shown.png")
        result, loaded, _ = run_traced(kelmo, ["view", "-o", shown, pdf])
        faults.check(result.returncode == 0, "view of the PDF failed: %s" % result.stderr[-300:])
        faults.check("libpoppler-glib.so" in loaded, "view of the PDF did not load poppler-glib")
        if os.path.exists(shown):
            from PIL import Image
            darkest = Image.open(shown).convert("L").getextrema()[0]
            faults.check(darkest < 100, "view of the PDF drew no text (darkest grey %d)" % darkest)
        else:
            faults.bad("view of the PDF wrote no picture")
        result, gl, _ = run_traced(kelmo, ["--version", "--gl"])
        faults.check(result.returncode == 0, "--version --gl failed: %s" % result.stderr[-300:])
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        if len(lines) == 1:
            print("kelmo is built without the GL layer: --version --gl has no GL line")
        else:
            faults.check(len(lines) == 2 and lines[1].startswith("GL: "), "--version --gl printed %r" % lines)
            line = lines[-1]
            # Only a missing EGL library leaves it unloaded.
            if not line.startswith("GL: absent (no EGL library"):
                faults.check("libEGL.so" in gl, "--version --gl (%s) did not load libEGL" % line)
            if "libEGL.so" in gl and not line.startswith("GL: absent"):
                faults.check("libGLESv2.so" in gl, "--version --gl (%s) did not load libGLESv2" % line)
        result = subprocess.run([kelmo, "--version", "--bogus"], capture_output=True, timeout=120)
        faults.check(result.returncode == 2 and b"usage: kelmo" in result.stderr,
                     "--version --bogus: status %d, %r" % (result.returncode, result.stderr[-200:]))
        # A server that is not there: libcups is loaded, asked and fails at once.
        result, loaded, _ = run_traced(kelmo, ["print", "--list"], CUPS_SERVER=os.path.join(work, "none.sock"))
        faults.check(result.returncode == 0 and result.stdout.startswith(b"Save as PDF"),
                     "print --list without a server: status %d, %r" % (result.returncode, result.stdout[-200:]))
        if b"no print server support" in result.stderr:
            print("kelmo is built without CUPS: print --list loads no libcups")
        else:
            faults.check("libcups.so" in loaded, "print --list did not load libcups")
    faults.finish(faults.checked, "checks")


main()
