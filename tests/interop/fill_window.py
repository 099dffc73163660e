"""The fill chooser in a real window, for the fill panels' window checks:
the window found, the pane swiped to the swatch's page, the swatch
clicked, the window captured and saved with Control+S; and the capture's
pane compared with the headless render's."""

import os
import subprocess
import time

import xvfb

# The pad's 320 x 480 pane in the 900 x 1000 window: the popover pointed at
# the window's top right corner, as the control bench shows it.
WIDTH, HEIGHT = 900, 1000
PANE = (570, 57)


def pick(command, env, display, page, x, y, shot, out):
    """Runs command (a kelmo view of a panel) on the display, swipes the
    pane page times, clicks the pane point x, y, captures the window to
    shot and presses Control+S, waiting for out; answers what went wrong,
    or None."""
    view = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            return "no window appeared"
        window = found[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
        # The editor may load its document before the pane shows.
        xvfb.wait_still(display)
        time.sleep(1.0)

        def at(px, py):
            return [str(PANE[0] + px), str(PANE[1] + py)]

        for _ in range(page):
            # A swipe right to left over the strip, in steps as a hand moves.
            subprocess.run(["xdotool", "mousemove", "--window", window] + at(280, 200) + ["mousedown", "1"],
                           env=env, check=True)
            for step in range(1, 11):
                subprocess.run(["xdotool", "mousemove", "--window", window] + at(280 - 24 * step, 200), env=env,
                               check=True)
                time.sleep(0.03)
            subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)
            time.sleep(1.2)
        subprocess.run(["xdotool", "mousemove", "--window", window] + at(x, y) + ["click", "1"], env=env, check=True)
        # Away from the pane, so no pointer shows in the capture's pane.
        subprocess.run(["xdotool", "mousemove", "--window", window, "10", "990"], env=env, check=True)
        xvfb.wait_still(display)
        time.sleep(1.0)
        subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", shot], env=env,
                       capture_output=True, timeout=60, check=True)
        subprocess.run(["xdotool", "key", "ctrl+s"], env=env, check=True)
        deadline = time.time() + 60
        while not os.path.exists(out) and time.time() < deadline:
            time.sleep(0.2)
        time.sleep(0.5)
        return None if os.path.exists(out) else "the window saved nothing"
    finally:
        view.terminate()
        try:
            view.wait(timeout=20)
        except subprocess.TimeoutExpired:
            view.kill()


def pane_difference(shot, render):
    """How the capture's pane differs from the headless render's (the
    window around it may show a caret's blink): None when by at most 1."""
    import numpy as np
    from PIL import Image

    a = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
    b = np.asarray(Image.open(render).convert("RGB"), dtype=np.int16)
    if a.shape != b.shape:
        return "the capture is %s, the render %s" % (a.shape, b.shape)
    pa = a[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
    pb = b[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
    worst = int(np.abs(pa - pb).max())
    if worst > 1:
        return "the chooser in the window differs from the headless render by up to %d in %d pixels (%s, %s)" % (
            worst, int((np.abs(pa - pb).max(axis=2) > 1).sum()), shot, render)
    return None
