"""Whole-process benchmark of the presentation printout, run by hand on an
optimised build:

    /usr/bin/python3 bench/slide_print_bench.py build/bench/tools/kelmo/kelmo CORPUS_DIR [DECK.pptx]

DECK is the 500-slide deck pptx_package_bench.py keeps (its KEEP.pptx);
without one it is built the same way (bench/pptx_package_bench.py's build,
from the corpus's 60810.pptx). Times, each in a process of its own with its
peak RSS, in one run: `kelmo convert DECK OUT.pdf --handout 2` (the
editor's Print and PDF export: two slides a page, each drawn as vectors)
and `kelmo convert DECK OUT.pdf` (a page per slide, the same slide drawing)
against LibreOffice's `--headless --convert-to pdf` of DECK (the peer; a
profile of its own, made by one conversion of a one-slide deck first)."""

import ast, os, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
kelmo, corpus = sys.argv[1], sys.argv[2]
deck = sys.argv[3] if len(sys.argv) > 3 else None
tmp = tempfile.mkdtemp(prefix="kelmo-slide-print-bench-")


def package_builder():
    """pptx_package_bench.py's build(), without running that script."""
    source = open(os.path.join(HERE, "pptx_package_bench.py")).read()
    tree = ast.parse(source)
    keep = [n for n in tree.body if isinstance(n, (ast.Import, ast.ImportFrom))
            or (isinstance(n, ast.Assign) and any(getattr(t, "id", None) in ("R",) or isinstance(t, ast.Tuple)
                                                  for t in n.targets) and "sys" not in ast.dump(n))
            or (isinstance(n, ast.FunctionDef) and n.name == "build")]
    scope = {"corpus": corpus}
    exec(compile(ast.Module(body=keep, type_ignores=[]), "pptx_package_bench", "exec"), scope)
    return scope["build"]


def run(label, command):
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.monotonic() - start
    cpu = usage.ru_utime + usage.ru_stime
    print("%-40s %8.2f s wall %8.2f s CPU %8.0f MB peak RSS%s" % (label, elapsed, cpu, usage.ru_maxrss / 1024.0,
                                                                 "" if status == 0 else "  (failed)"))
    return elapsed, cpu, usage.ru_maxrss


if not deck:
    deck = os.path.join(tmp, "deck500.pptx")
    package_builder()(deck)
print("deck: %s, %.1f MB" % (deck, os.path.getsize(deck) / 1e6))
handout = run("kelmo convert --handout 2", [kelmo, "convert", deck, os.path.join(tmp, "handout.pdf"),
                                             "--handout", "2"])
pages = run("kelmo convert (a page per slide)", [kelmo, "convert", deck, os.path.join(tmp, "pages.pdf")])
if shutil.which("soffice"):
    profile = "-env:UserInstallation=file://" + tmp + "/profile"
    one = os.path.join(tmp, "one.pptx")
    shutil.copyfile(os.path.join(corpus, "poi/slideshow/present1.pptx"), one)
    subprocess.run(["soffice", "--headless", profile, "--convert-to", "pdf", "--outdir", tmp, one],
                   capture_output=True)
    peer = run("LibreOffice --convert-to pdf", ["soffice", "--headless", profile, "--convert-to", "pdf",
                                                "--outdir", os.path.join(tmp, "lo"), deck])
    for label, ours in (("--handout 2", handout), ("page per slide", pages)):
        print("%s / LibreOffice: wall %.2f, CPU %.2f, peak RSS %.2f" % (label, ours[0] / peer[0], ours[1] / peer[1],
                                                                        ours[2] / peer[2]))
else:
    print("LibreOffice is not installed: no peer figure")
for name in ("handout.pdf", "pages.pdf"):
    path = os.path.join(tmp, name)
    if os.path.exists(path) and shutil.which("pdfinfo"):
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
        print(name, [l for l in info.splitlines() if l.startswith("Pages")])
shutil.rmtree(tmp)
