"""Shared by the command-bar and find-bar checks of kelmo view's bench: a
headless run with its steps, and the places the panel says its controls
are (window points) turned into pane points for tap-pane."""
import os
import subprocess


def run(kelmo, source, out, panel, steps):
    """The lines kelmo view --panel PANEL says for STEPS (headless)."""
    args = [kelmo, "view", source, "--panel", panel]
    if out:
        args += ["-o", out]
    done = subprocess.run(args, input="".join(line + "\n" for line in steps), capture_output=True, text=True,
                          timeout=240, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    if done.returncode != 0:
        raise RuntimeError("kelmo view --panel %s ended %d: %s" % (panel, done.returncode, done.stderr[-400:]))
    return done.stdout.splitlines()


class Places:
    """The last place said for each control; bar is the pane's window box."""

    def __init__(self, lines):
        self.points = {}
        self.bar = None
        self.options = None
        for line in lines:
            words = line.split()
            if not words:
                continue
            if words[0] == "bar":
                self.bar = tuple(int(w) for w in words[1:5])
            elif words[0] == "options":
                self.options = tuple(int(w) for w in words[1:5])
            elif words[0] in ("item", "button", "field") and len(words) >= 4:
                self.points[" ".join(words[:-2])] = (int(words[-2]), int(words[-1]))

    def pane(self, x, y, bar=None):
        """tap-pane for window point (x, y) against the bar box BAR (the
        last one said by default)."""
        box = bar or self.bar
        return "tap-pane %d %d" % (x - box[0], y - box[1])

    def tap(self, name, bar=None):
        x, y = self.points[name]
        return self.pane(x, y, bar)
