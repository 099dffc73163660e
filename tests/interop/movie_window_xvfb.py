"""The movie screen in an X11 window under Xvfb: a clip made with
gst-launch-1.0 (its pattern moves every frame) plays in real time: the
first capture that shows the movie and one a second later each match one of
ffmpeg's frames of the clip, and the two frames lie as far apart in the
movie as the captures in time, within 0.2 s; a click on Done ends the
program. Run by movie_window_xvfb.sh."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

VIEW = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "kelmo_view_readonly")
WIDTH, HEIGHT = 320, 240


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def capture(env, path):
    subprocess.run(["import", "-window", "root", "png:" + path], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return np.array(Image.open(path).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]


def ffmpeg_frames(clip, work):
    """Every frame of the clip as ffmpeg decodes it, by its time."""
    pattern = os.path.join(work, "frame-%03d.png")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", clip, pattern], check=True)
    frames = []
    for i in range(1, 1000):
        path = pattern % i
        if not os.path.exists(path):
            break
        frames.append(((i - 1) / 30.0, np.array(Image.open(path).convert("RGB")).astype(int)))
    return frames


def closest(shot, frames):
    # The controls cover the top and bottom: the middle band is compared.
    band = slice(60, 180)
    scores = [(np.abs(shot[band] - frame[band]).mean(), t) for t, frame in frames]
    return min(scores)


def main():
    for program in ("Xvfb", "import", "xdotool", "gst-launch-1.0", "ffmpeg"):
        if not shutil.which(program):
            print("SKIP: %s is not installed" % program)
            sys.exit(77)
    if not os.access(VIEW, os.X_OK):
        print("SKIP: kelmo_view_readonly is not built")
        sys.exit(77)
    work = tempfile.mkdtemp(prefix="kelmo-movie-window-")
    clip = os.path.join(work, "clip.webm")
    made = subprocess.run(
        "gst-launch-1.0 -q videotestsrc num-buffers=150 pattern=smpte horizontal-speed=4 ! "
        "video/x-raw,width=%d,height=%d,framerate=30/1 ! vp8enc deadline=1 ! webmmux ! filesink location='%s'"
        % (WIDTH, HEIGHT, clip), shell=True)
    if made.returncode != 0:
        shutil.rmtree(work, ignore_errors=True)
        print("SKIP: vp8enc or webmmux is missing")
        sys.exit(77)
    try:
        server, display = xvfb.start_xvfb("640x480x24")
    except RuntimeError as error:
        fail(str(error))
    # GLib's frames are unwound the slow way, so the sanitizer build's leak
    # check passes over the table GLib drops on purpose.
    env = dict(os.environ, DISPLAY=display)
    env["LSAN_OPTIONS"] = ((env.get("LSAN_OPTIONS", "") + ":") if env.get("LSAN_OPTIONS") else "") + \
        "fast_unwind_on_malloc=0"
    try:
        frames = ffmpeg_frames(clip, work)
        if len(frames) < 100:
            fail("ffmpeg decoded %d frames" % len(frames))
        start = time.time()
        program = subprocess.Popen([VIEW, clip, "--size", "%dx%d" % (WIDTH, HEIGHT)], env=env,
                                   stderr=subprocess.PIPE, text=True)
        # The first capture that shows a frame of the clip (the window maps
        # and the decoder starts within the first second, later under load
        # and the sanitizers), then one a second after it.
        first = None
        while time.time() - start < 10:
            taken = time.time() - start
            score, t = closest(capture(env, os.path.join(work, "shot.png")), frames)
            if score <= 12 and t > 0:
                first = (taken, t, score)
                break
            time.sleep(0.1)
        if first is None:
            fail("no capture within 10 s showed a frame of the clip")
        time.sleep(max(0.0, start + first[0] + 1.0 - time.time()))
        taken = time.time() - start
        score, t = closest(capture(env, os.path.join(work, "shot.png")), frames)
        second = (taken, t, score)
        for taken, t, score in (first, second):
            print("capture at %.2f s shows the frame of %.2f s (mean difference %.1f)" % (taken, t, score))
        if second[2] > 12:
            fail("the capture at %.2f s matches no frame of the clip (best %.1f)" % (second[0], second[2]))
        # The movie is never ahead of the clock, and moves as it does.
        if not second[1] <= second[0] + 0.1:
            fail("the capture at %.2f s shows the frame of %.2f s" % (second[0], second[1]))
        moved, waited = second[1] - first[1], second[0] - first[0]
        if abs(moved - waited) > 0.2:
            fail("the movie moved %.2f s between captures %.2f s apart" % (moved, waited))
        # A tap shows the controls; Done ends the screen and the program.
        subprocess.run(["xdotool", "mousemove", "160", "120", "click", "1"], env=env, check=True)
        time.sleep(0.3)
        subprocess.run(["xdotool", "mousemove", "40", "24", "click", "1"], env=env, check=True)
        try:
            status = program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            fail("Done did not end the program")
        if status != 0:
            fail("the program ended with %d: %s" % (status, program.stderr.read()))
        print("ok: the movie plays in real time in the window and Done ends it")
    finally:
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
