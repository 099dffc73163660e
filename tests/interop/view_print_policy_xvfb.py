"""view_print_policy_xvfb.py KELMO CORPUS WORK: see view_print_policy_xvfb.sh."""
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
DISABLED = "Feature disabled"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def texts(tree):
    return {v.get("text") for v in xvfb.shown_views(tree) if v.get("text")}


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
shutil.copyfile(SAMPLE, os.path.join(root, "Documents", "Plan.docx"))
reference = os.path.join(WORK, "convert.pdf")
subprocess.run([KELMO, "convert", SAMPLE, reference], check=True, capture_output=True, timeout=300)
pages = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", reference], capture_output=True,
                                                          text=True).stdout).group(1)) \
    if shutil.which("pdfinfo") else None
tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb(screen="1024x1024x24")
view = None
try:
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    view = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/Plan.docx"], env=env,
                            stderr=subprocess.DEVNULL)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    xvfb.wait_still(display)

    def key(name):
        subprocess.run(["xdotool", "key", "--window", window, name], env=env, check=True)

    def print_under(policy, expected):
        """Sets the policy and presses Control+P until the window shows
        the expected text (the policy file is read again once it changed);
        answers what showed."""
        subprocess.run([KELMO, "container", "config", root, "set", "allowPrinting=%d" % policy], check=True,
                       capture_output=True)
        for _ in range(5):
            key("ctrl+p")
            deadline = time.time() + 10
            while time.time() < deadline:
                shown = texts(tree)
                if expected in shown:
                    return shown
                if DISABLED in shown or "Printer Options" in shown:
                    break
                time.sleep(0.1)
            shown = texts(tree)
            # The other answer (the policy not yet read again): put it away.
            xvfb.wait_still(display)
            key("Escape")
            xvfb.wait_still(display)
        fail("allowPrinting=%d: Control+P showed %r, not %r" % (policy, sorted(shown)[:20], expected))

    print_under(0, DISABLED)
    key("Escape")
    xvfb.wait_still(display)
    shown = print_under(1, "Printer Options")
    if pages and ("All Pages (%d)" % pages) not in shown:
        fail("allowPrinting=1: the panel does not count kelmo convert's %d pages: %r" % (pages, sorted(shown)[:20]))
    key("Escape")
    xvfb.wait_still(display)
    print_under(2, DISABLED)
    if view.poll() is not None:
        fail("kelmo view ended")
finally:
    if view and view.poll() is None:
        view.kill()
    server.kill()
print("kelmo view --container: allowPrinting 0 and 2 say %r, 1 opens the panel over %s pages" % (DISABLED, pages))
