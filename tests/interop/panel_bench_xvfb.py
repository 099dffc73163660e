"""panel_bench_xvfb.py KELMO CORPUS WORK: see panel_bench_xvfb.sh."""
import os
import shutil
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import xvfb  # noqa: E402

import docx  # noqa: E402
from lxml import etree  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
ORIGINAL_TITLE = "Sections test"
DC = "{http://purl.org/dc/elements/1.1/}"
# The pad window is 900 x 1000; the cells pane is a 320 x 480 popover whose
# field row lies at this window point (its geometry in ControlBench).
WIDTH, HEIGHT = 900, 1000
CELL_POINT = (700, 100)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def headless(*args, steps="", env_extra=None):
    env = dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0")
    env.update(env_extra or {})
    return subprocess.run([KELMO, "view"] + list(args), input=steps, capture_output=True, text=True, timeout=300,
                          env=env)


def core_title(path):
    with zipfile.ZipFile(path) as package:
        tree = etree.fromstring(package.read("docProps/core.xml"))
    found = tree.find(DC + "title")
    return found.text if found is not None else None


def libreoffice_title(path):
    out = libreoffice.convert([path], "odt", os.path.join(WORK, "lo"))
    odt = out.get(os.path.abspath(path))
    if not odt:
        return "(no conversion)"
    with zipfile.ZipFile(odt) as package:
        meta = etree.fromstring(package.read("meta.xml"))
    found = meta.find(".//" + DC + "title")
    return found.text if found is not None else None


def check_titles(path, want, what, with_libreoffice):
    got = docx.Document(path).core_properties.title
    if got != want:
        fail(f"{what}: python-docx reads the title {got!r}, not {want!r}")
    got = core_title(path)
    if got != want:
        fail(f"{what}: docProps/core.xml's dc:title is {got!r}, not {want!r}")
    if with_libreoffice:
        got = libreoffice_title(path)
        if got != want:
            fail(f"{what}: LibreOffice's document properties give the title {got!r}, not {want!r}")


def usage_errors():
    out = os.path.join(WORK, "u.docx")
    cases = [
        (["--panel", "nonesuch", SAMPLE], 2, "busy, alert, cells"),
        (["--panel", "cells", "--object", "-1", SAMPLE], 2, "--object"),
        (["--panel", "cells", "--object", "99", "-o", out, SAMPLE], 2, "no drawing object 99"),
        (["--panel", "cells", "-o", out, os.path.join(WORK, "absent.docx")], 1, "absent.docx"),
        (["--panel", "cells", "-o", os.path.join(WORK, "no", "such", "o.docx"), SAMPLE], 1, "cannot be opened"),
    ]
    for args, status, said in cases:
        run = headless(*args)
        lines = [line for line in run.stderr.splitlines()
                 if line.startswith("kelmo") and not line.startswith("usage:")]
        if run.returncode != status or said not in run.stderr or len(lines) != 1:
            fail(f"kelmo view {' '.join(args)} ended {run.returncode} with {run.stderr!r}; wanted {status}, "
                 f"one line naming {said!r}")


def headless_saves(with_libreoffice):
    out = os.path.join(WORK, "alert.docx")
    run = headless(SAMPLE, "-o", out, "--panel", "alert",
                   steps="alert-type Q3 report\nalert-tap OK\nkey Control+s\n")
    if run.returncode != 0 or run.stdout.splitlines() != ["title Q3 report", "saved"]:
        fail(f"the headless alert printed {run.stdout!r} ({run.stderr!r})")
    else:
        check_titles(out, "Q3 report", "the alert's save", with_libreoffice)
    undone = os.path.join(WORK, "undone.docx")
    run = headless(SAMPLE, "-o", undone, "--panel", "alert",
                   steps="alert-type Q3 report\nalert-tap OK\nkey Control+z\nkey Control+s\n")
    if run.returncode != 0:
        fail(f"the undone alert ended {run.returncode} ({run.stderr!r})")
    else:
        check_titles(undone, ORIGINAL_TITLE, "Control+Z before the save", False)
    # Without -o the document is read-only: the report is refused once.
    run = headless(SAMPLE, "--panel", "alert", steps="alert-type Q3 report\nalert-tap OK\n")
    refusals = [line for line in run.stdout.splitlines() if line.startswith("refused: ")]
    if run.returncode != 0 or len(refusals) != 1:
        fail(f"the read-only alert printed {run.stdout!r}")
    cells = os.path.join(WORK, "cells.docx")
    run = headless(SAMPLE, "-o", cells, "--panel", "cells",
                   steps="tap-cell\ntype h\u00e9llo\nkey BackSpace\nkey Return\nkey Control+s\n")
    if run.returncode != 0 or run.stdout.splitlines() != ["title h\u00e9ll", "saved"]:
        fail(f"the headless cells printed {run.stdout!r} ({run.stderr!r})")
    else:
        check_titles(cells, "h\u00e9ll", "the cell's save", False)


def read_lines(process, count, timeout=60):
    """The next COUNT lines the program prints (fewer when it ends or the
    time runs out); what follows them is kept for the next call."""
    import select
    pending = getattr(process, "pending", b"")
    deadline = time.time() + timeout
    while pending.count(b"\n") < count and time.time() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], 0.1)
        if ready:
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                break
            pending += chunk
        elif process.poll() is not None:
            break
    parts = pending.split(b"\n")
    complete = parts[:-1]
    process.pending = b"\n".join(complete[count:] + [parts[-1]])
    return [line.decode() for line in complete[:count]]


def find_window(env, what):
    """The program's window, or None (the failure said) when none came."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                           capture_output=True, text=True, timeout=60).stdout.split()
    if not found:
        fail(f"{what}: no window appeared")
        return None
    return found[0]


def stop(view):
    view.terminate()
    try:
        view.wait(timeout=20)
    except subprocess.TimeoutExpired:
        view.kill()


def window_run(panel, steps, expected_lines, env):
    """Runs the panel in a window, steps being (kind, value) xdotool actions;
    returns the printed lines and the capture taken before the save."""
    out = os.path.join(WORK, f"window-{panel}.docx")
    view = subprocess.Popen([KELMO, "view", SAMPLE, "-o", out, "--panel", panel], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    shot = os.path.join(WORK, f"window-{panel}.png")
    try:
        window = find_window(env, panel)
        if not window:
            return [], None, out
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
        time.sleep(1.0)
        for kind, value in steps:
            if kind == "click":
                subprocess.run(["xdotool", "mousemove", "--window", window, str(value[0]), str(value[1]), "click",
                                "1"], env=env, check=True)
            elif kind == "type":
                subprocess.run(["xdotool", "type", "--delay", "60", value], env=env, check=True)
            else:
                subprocess.run(["xdotool", "key", value], env=env, check=True)
            time.sleep(0.4)
        time.sleep(0.8)
        xvfb.wait_still(env["DISPLAY"], timeout=120)
        subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", shot], env=env,
                       capture_output=True, timeout=60, check=True)
        subprocess.run(["xdotool", "key", "ctrl+s"], env=env, check=True)
        lines = read_lines(view, len(expected_lines))
        return lines, shot, out
    finally:
        stop(view)


def compare_pictures(shot, render, what):
    from PIL import Image
    import numpy as np
    a = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
    b = np.asarray(Image.open(render).convert("RGB"), dtype=np.int16)
    if a.shape != b.shape:
        fail(f"{what}: the capture is {a.shape}, the render {b.shape}")
        return
    worst = int(np.abs(a - b).max())
    if worst > 1:
        differing = int((np.abs(a - b).max(axis=2) > 1).sum())
        fail(f"{what}: the window differs from the headless render by up to {worst} in {differing} pixels "
             f"({shot}, {render})")


def headless_quick_colours():
    """A floating rectangle added by kelmo edit, filled from the palette
    through --object 0: the saved drawing's solid fill is the colour."""
    shape = os.path.join(WORK, "shape.docx")
    subprocess.run([KELMO, "edit", SAMPLE, "-o", shape, "-e", "float-shape 0:0 rect 1 1 2 1"], check=True,
                   capture_output=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    out = os.path.join(WORK, "filled.docx")
    # The palette's second row, second column (red) at 320 x 480.
    run = headless(shape, "-o", out, "--panel", "quick-colours", "--object", "0",
                   steps="tap-pane 115 160\nkey Control+s\n")
    if run.returncode != 0 or run.stdout.splitlines() != ["fill FF0000FF", "saved"]:
        fail(f"the quick colours printed {run.stdout!r} ({run.stderr!r})")
        return
    with zipfile.ZipFile(out) as package:
        tree = etree.fromstring(package.read("word/document.xml"))
    # The shape as the package writes it: a DrawingML solid fill or a VML
    # fill colour.
    ns = {"wps": "http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
          "a": "http://schemas.openxmlformats.org/drawingml/2006/main", "v": "urn:schemas-microsoft-com:vml"}
    fills = tree.xpath("//wps:wsp/wps:spPr/a:solidFill/a:srgbClr/@val", namespaces=ns)
    fills += [value.lstrip("#").upper() for value in tree.xpath("//v:rect/@fillcolor", namespaces=ns)]
    if fills != ["FF0000"]:
        fail(f"the filled shape's fills read {fills!r} in the saved XML")


def long_document():
    path = os.path.join(WORK, "long.docx")
    if not os.path.exists(path):
        document = docx.Document()
        for page in range(500):
            for line in range(12):
                document.add_paragraph(f"Page {page + 1} paragraph {line + 1} of the document the overlay covers.")
            document.add_page_break()
        document.save(path)
    return path


def headless_busy():
    out = os.path.join(WORK, "busy.docx")
    run = headless(long_document(), "-o", out, "--panel", "busy", steps="key Control+s\n")
    lines = run.stdout.splitlines()
    if run.returncode != 0 or len(lines) != 2 or not lines[0].startswith("loaded after ") or lines[1] != "saved":
        fail(f"the headless busy panel printed {run.stdout!r} ({run.stderr!r})")
        return
    turns = int(lines[0].split()[2])
    if turns < 2:
        fail(f"the loop turned {turns} times during a 500-page load")
    if len(docx.Document(out).paragraphs) < 6000:
        fail("the busy panel's save lost paragraphs")


def window_busy(env):
    """The overlay darkens the window while the long file loads; the load's
    end and the save are printed."""
    out = os.path.join(WORK, "window-busy.docx")
    view = subprocess.Popen([KELMO, "view", long_document(), "-o", out, "--panel", "busy"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    from PIL import Image
    import numpy as np
    import threading
    # Captures from the start, as fast as they come, until the load's end:
    # the overlay may show for a fraction of a second on an idle machine.
    # The root is black (0) until the window maps; those are left out.
    means, stop_capture = [], threading.Event()

    def capture():
        shot = os.path.join(WORK, "window-busy-during.png")
        while not stop_capture.is_set():
            done = subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", shot],
                                  env=env, capture_output=True, timeout=60)
            if done.returncode == 0:
                try:
                    means.append(np.asarray(Image.open(shot).convert("L"), dtype=float).mean())
                except OSError:
                    pass

    capturing = threading.Thread(target=capture, daemon=True)
    capturing.start()
    try:
        if not find_window(env, "busy"):
            return
        lines = read_lines(view, 1, timeout=120)
        stop_capture.set()
        capturing.join(timeout=60)
        if len(lines) != 1 or not lines[0].startswith("loaded after "):
            fail(f"busy: the window printed {lines!r} instead of the load's end")
            return
        shown = [m for m in means if m > 5]
        if not shown:
            fail(f"busy: no capture showed the window during the load ({len(means)} taken)")
            return
        dark = min(shown)
        # The overlay fades out after the load: on a loaded machine that can
        # take more than a moment to reach the screen.
        after = os.path.join(WORK, "window-busy-after.png")
        deadline = time.time() + 15
        while True:
            time.sleep(0.8)
            subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", after],
                           env=env, capture_output=True, timeout=60, check=True)
            light = np.asarray(Image.open(after).convert("L"), dtype=float).mean()
            if dark < light * 0.4 or time.time() > deadline:
                break
        # Black at alpha 0.7 over the window: under a third of its light.
        if not dark < light * 0.4:
            fail(f"busy: the window during the load ({dark:.0f}) is not dimmed against after it ({light:.0f})")
        subprocess.run(["xdotool", "key", "ctrl+s"], env=env, check=True)
        lines = read_lines(view, 1, timeout=120)
        if lines != ["saved"]:
            fail(f"busy: Control+S printed {lines!r}")
    finally:
        stop_capture.set()
        stop(view)


def window_paste(env):
    """1 MB on the X clipboard pasted into the alert's field by Control+V:
    the title is its first 1024 units, saved."""
    if not shutil.which("xclip"):
        print("note: xclip is not installed: the clipboard paste is skipped")
        return
    pasted = "Quarter " * (1 << 17)
    holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"], env=env, stdin=subprocess.PIPE)
    holder.stdin.write(pasted.encode())
    holder.stdin.close()
    time.sleep(0.5)
    try:
        lines, _, out = window_run("alert", [("key", "ctrl+v"), ("key", "Return")], ["title", "saved"], env)
    finally:
        holder.kill()
        holder.wait()
    want = pasted[:1024].rstrip()
    if len(lines) != 2 or lines[1] != "saved" or not lines[0].startswith("title Quarter Quarter"):
        fail(f"paste: the window printed {[line[:60] for line in lines]!r}")
        return
    title = core_title(out)
    if not title or not want.startswith(title.rstrip()) or len(title) > 1024 or len(title) < 1000:
        fail(f"paste: the saved title is {len(title or '')} units: {(title or '')[:40]!r}")


# The further-colours grid in its 320 x 380 pane: the hue slider's thumb at 0
# (its frame 47, 5, 263 x 28 with a 23-point thumb), the point that drags it
# to 37 (hue 35 after the grid's step of 5), and a cell of the fourth row.
SLIDER_AT_0 = (58, 19)
SLIDER_AT_37 = (86, 19)
GRID_CELL = (100, 200)
OUTSIDE = (300, 700)


def colour_steps_headless(render, drag=True):
    steps = "key Shift+End\n"
    if drag:
        steps += "drag-pane %d %d %d %d\n" % (SLIDER_AT_0 + SLIDER_AT_37)
    steps += "tap-pane %d %d\nrender %s\n" % (GRID_CELL + (render,))
    # A tap outside the pane dismisses it: the grid reports on leaving.
    steps += "tap-pane %d %d\nkey Control+s\n" % (OUTSIDE[0] - 570, OUTSIDE[1] - 57)
    return steps


def first_run_colour(path):
    paragraph = next(p for p in docx.Document(path).paragraphs if p.text.strip())
    run = paragraph.runs[0]
    colour = run.font.color
    return paragraph.text, (str(colour.rgb) if colour is not None and colour.type is not None else None)


def window_colours(env):
    """The further-colours grid in a real window: Shift+End selects the
    heading, a drag takes the hue slider to 37, a click picks a cell, a
    click outside dismisses the pane (the report), Control+S saves. The
    printed lines and the saved heading's colour (python-docx) equal the
    headless run's for the same points, the capture with the grid up equals
    its headless render, and the hue drag changed the pick."""
    render = os.path.join(WORK, "headless-colours.png")
    headless_out = os.path.join(WORK, "headless-colours.docx")
    run = headless(SAMPLE, "-o", headless_out, "--panel", "colours", steps=colour_steps_headless(render))
    want = run.stdout.splitlines()
    if run.returncode != 0 or len(want) != 2 or not want[0].startswith("colour ") or want[1] != "saved":
        fail(f"colours: the headless run printed {run.stdout!r} ({run.stderr!r})")
        return
    plain = headless(SAMPLE, "-o", os.path.join(WORK, "headless-hue0.docx"), "--panel", "colours",
                     steps=colour_steps_headless(os.path.join(WORK, "hue0.png"), drag=False))
    if plain.stdout.splitlines()[:1] == want[:1]:
        fail(f"colours: the hue drag changed nothing ({want[0]} at hue 0 too)")
    heading, colour = first_run_colour(headless_out)
    if colour != want[0].split()[1][:6]:
        fail(f"colours: python-docx reads {heading!r} in {colour}, the run reported {want[0]}")

    tree = os.path.join(WORK, "colours-tree.json")
    out = os.path.join(WORK, "window-colours.docx")
    view = subprocess.Popen([KELMO, "view", SAMPLE, "-o", out, "--panel", "colours"],
                            env=dict(env, KELMO_VIEW_TREE=tree), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    shot = os.path.join(WORK, "window-colours.png")
    try:
        window = find_window(env, "colours")
        if not window:
            return
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
        # The pane's origin from where the window shows the slider.
        centre = xvfb.find_view(tree, type="UISlider")
        origin = (centre[0] - 178, centre[1] - 19)
        xvfb.wait_still(env["DISPLAY"])

        def at(point):
            return [str(origin[0] + point[0]), str(origin[1] + point[1])]

        subprocess.run(["xdotool", "key", "shift+End"], env=env, check=True)
        xvfb.wait_still(env["DISPLAY"])
        start, end = at(SLIDER_AT_0), at(SLIDER_AT_37)
        drag = ["xdotool", "mousemove", "--window", window] + start + ["mousedown", "1"]
        for k in range(1, 5):
            x = int(start[0]) + (int(end[0]) - int(start[0])) * k // 4
            drag += ["mousemove", "--window", window, str(x), end[1], "sleep", "0.1"]
        drag += ["mouseup", "1"]
        subprocess.run(drag, env=env, check=True)
        subprocess.run(["xdotool", "mousemove", "--window", window] + at(GRID_CELL) + ["click", "1"], env=env,
                       check=True)
        xvfb.wait_still(env["DISPLAY"])
        subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", shot], env=env,
                       capture_output=True, timeout=60, check=True)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(OUTSIDE[0]), str(OUTSIDE[1]), "click", "1"],
                       env=env, check=True)
        lines = read_lines(view, 1)
        subprocess.run(["xdotool", "key", "ctrl+s"], env=env, check=True)
        lines += read_lines(view, 1)
    finally:
        stop(view)
    if lines != want:
        fail(f"colours: the window printed {lines!r}, the headless run {want!r}")
        return
    compare_pictures(shot, render, "colours")
    if first_run_colour(out) != (heading, colour):
        fail(f"colours: the window's save reads {first_run_colour(out)}, the headless one {(heading, colour)}")


def window_checks(with_libreoffice):
    for program in ("Xvfb", "xdotool", "import"):
        if not shutil.which(program):
            print(f"note: {program} is not installed: the window checks are skipped")
            return
    server, display = xvfb.start_xvfb("1280x1024x24")
    env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
    # "é" on a key of its own: xdotool then types it without remapping a key
    # for each press, which a loaded machine can read back as another key.
    if shutil.which("xmodmap"):
        subprocess.run(["xmodmap", "-e", "keycode 8 = eacute"], env=env, capture_output=True, timeout=30)
    try:
        # cells: click the field, type, BackSpace, Return, then save.
        want = ["title h\u00e9ll", "saved"]
        lines, shot, out = window_run("cells", [("click", CELL_POINT), ("type", "h\u00e9llo"), ("key", "BackSpace"),
                                                ("key", "Return")], want, env)
        render = os.path.join(WORK, "headless-cells.png")
        run = headless(SAMPLE, "-o", os.path.join(WORK, "headless-cells.docx"), "--panel", "cells",
                       steps=f"tap-cell\ntype h\u00e9llo\nkey BackSpace\nkey Return\nrender {render}\nkey Control+s\n")
        if lines != want or run.stdout.splitlines() != want:
            fail(f"cells: the window printed {lines!r}, the headless run {run.stdout!r}; wanted {want!r}")
        elif shot:
            compare_pictures(shot, render, "cells")
            check_titles(out, "h\u00e9ll", "the window's cell", False)
        # alert: type into the alert, Return presses OK, then save.
        want = ["title Q3 report", "saved"]
        lines, shot, out = window_run("alert", [("type", "Q3 report"), ("key", "Return")], want, env)
        if lines != want:
            fail(f"alert: the window printed {lines!r}; wanted {want!r}")
        else:
            check_titles(out, "Q3 report", "the window's alert", with_libreoffice)
        window_paste(env)
        window_busy(env)
        window_colours(env)
    finally:
        server.terminate()
        server.wait(timeout=20)


with_libreoffice = libreoffice.available(uno=False)
if not with_libreoffice:
    print("note: LibreOffice is not installed: its reading of the title is skipped")
usage_errors()
headless_saves(with_libreoffice)
headless_busy()
headless_quick_colours()
window_checks(with_libreoffice)
if failures:
    sys.exit(1)
print("ok: usage errors, headless alert, cells and busy, window cells, alert, clipboard paste, busy and colours")
