"""sheet_print_cups_xvfb.py OFFICE KELMO CORPUS WORK: see sheet_print_cups_xvfb.sh."""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import print_cups  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
# A workbook of texts, numbers and dates: the grid prints its first sheet
# as kelmo convert does.
SAMPLE = os.path.join(CORPUS, "generated", "gen-xlsx-openpyxl.xlsx")
NAME = "Book-%d" % os.getpid()


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def new_output(before, seconds=120):
    """cups-pdf's new file in ~/PDF of this run's job (named after the
    document: other checks' jobs may land there too)."""
    folder = os.path.expanduser("~/PDF")
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.isdir(folder):
            made = sorted(n for n in set(os.listdir(folder)) - before if n.startswith(NAME))
            for name in made:
                path = os.path.join(folder, name)
                size = os.path.getsize(path)
                time.sleep(0.5)
                # The queue's converter may pause mid-file under load: the
                # job is there once pdfinfo reads it whole.
                if size > 0 and os.path.getsize(path) == size and "Pages:" in print_cups.run(["pdfinfo", path]).stdout:
                    return path
        time.sleep(0.3)
    return None


def pages_of(path):
    count = print_cups.pdf_info(path)[0]
    sizes = []
    for page in range(1, count + 1):
        out = print_cups.run(["pdfinfo", "-f", str(page), "-l", str(page), path]).stdout
        line = next(l for l in out.splitlines() if l.startswith("Page") and "size:" in l)
        width, height = line.split("size:")[1].split("pts")[0].split(" x ")
        sizes.append((round(float(width)), round(float(height))))
    return sizes


workdir = os.path.join(WORK, "cups")
os.makedirs(workdir)
cups, socket, env = print_cups.start_server(workdir)
before = print_cups.listing()
root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
shutil.copyfile(SAMPLE, os.path.join(root, "Documents", NAME + ".xlsx"))
subprocess.run([KELMO, "container", "config", root, "set", "allowPrinting=1"], check=True, capture_output=True)
reference = os.path.join(WORK, "convert.pdf")
subprocess.run([KELMO, "convert", SAMPLE, reference, "--sheet", "Types"], check=True, capture_output=True, timeout=300)
tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb("1280x1100x24")
office = None
out = None
try:
    office_env = dict(env, DISPLAY=display, KELMO_VIEW_TREE=tree)
    with open(os.path.join(WORK, "stderr.txt"), "wb") as log:
        office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=office_env,
                                  stdout=subprocess.DEVNULL, stderr=log)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=office_env, check=True,
                   capture_output=True, timeout=60)

    def tap(text, kind=None):
        xvfb.wait_still(display, interval=0.25)
        x, y = xvfb.find_view(tree, text, kind)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=office_env, check=True)

    def click(point):
        xvfb.wait_still(display, interval=0.25)
        subprocess.run(["xdotool", "mousemove", str(int(point[0])), str(int(point[1])), "click", "1"], env=office_env,
                       check=True)

    click(xvfb.PAD_OPEN_BUTTON)
    tap("Local Files")
    tap(NAME, "UILabel")
    xvfb.find_view(tree, "integer", timeout=120)
    xvfb.wait_still(display, interval=0.5)
    # The print control (tag 3849) on the format bar's second page.
    pages = [v for v in xvfb.shown_views(tree) if v["type"] == "UIPageControl"]
    if not pages:
        fail("no page control on the format bar")
    click((pages[-1]["x"] + pages[-1]["w"] * 0.9, pages[-1]["y"] + pages[-1]["h"] / 2))
    xvfb.wait_still(display, interval=0.5)
    click(xvfb.find_view(tree, tag=3849, timeout=60))
    xvfb.find_view(tree, "Printer Options", timeout=60)
    subprocess.run(["import", "-display", display, "-window", "root", os.path.join(WORK, "panel.png")],
                   capture_output=True, timeout=60)
    tap("Print")
    out = new_output(before)
    if not out:
        fail("no cups-pdf output of the sheet's print (%s)" % os.path.join(WORK, "panel.png"))
    if office.poll() is not None:
        fail("kelmo-office ended after the print")
finally:
    if office:
        office.kill()
        office.wait()
    server.kill()

try:
    ours, theirs = pages_of(out), pages_of(reference)
    if len(ours) != len(theirs) or any(abs(a[0] - b[0]) > 1 or abs(a[1] - b[1]) > 1 for a, b in zip(ours, theirs)):
        fail("the printed PDF's pages are %r, kelmo convert's %r" % (ours, theirs))
    # Text against lp's job of kelmo convert's PDF through the same queue
    # (and against kelmo convert's own where the queue kept it), ink page
    # by page, qpdf --check: print_cups.py's rule for the panel's jobs.
    failures = []
    info = print_cups.pdf_info(reference)
    print_cups.check_output("kelmo-office's print", out, reference, info[0], info[1], env, socket, workdir,
                            "office", failures)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        sys.exit(1)
    print("the sheet editor's print control to the private cups-pdf queue: %d pages %r as kelmo convert's" % (len(ours), ours[0]))
finally:
    if out and os.environ.get("KELMO_KEEP_PRINT"):
        shutil.copyfile(out, os.path.join(os.environ["KELMO_KEEP_PRINT"], "printed.pdf"))
    if out:
        os.remove(out)
    cups.terminate()
    try:
        cups.wait(10)
    except subprocess.TimeoutExpired:
        cups.kill()
