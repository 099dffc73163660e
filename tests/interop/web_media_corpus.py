"""The movie and the PDF the corpus documents carry, taken out of their
packages and shown as the read-only viewer shows them: the movie's first
screen (kelmo_view_readonly -o, the player's H.264 and AAC through
GStreamer) against ffmpeg's first frame fitted the same way, and the PDF
(kelmo_web_render --pdf) against pdfinfo's page count and sizes and
pdftocairo's drawing. Run by web_media_corpus.sh; skips without the tools,
ffmpeg, poppler-utils, GStreamer's H.264 decoder, PIL or the corpus."""

import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import numpy as np
from PIL import Image

BINARY = os.environ.get("KELMO_BINARY_DIR", ".")
VIEW = os.path.join(BINARY, "tests", "kelmo_view_readonly")
RENDER = os.path.join(BINARY, "tests", "kelmo_web_render")
CORPUS = os.path.join(os.environ.get("KELMO_SHARED_DIR", ""), "corpus")
MOVIE = ("poi/slideshow/EmbeddedVideo.pptx", "ppt/media/media1.mp4")
PDF = ("poi/document/Bug51170.docx", "word/media/image1.pdf")
SCREEN = (640, 480)
PDF_WIDTH = 400


def env():
    # GLib's frames are unwound the slow way, so the sanitizer build's leak
    # check passes over the table GLib drops on purpose.
    e = dict(os.environ)
    e["LSAN_OPTIONS"] = ((e["LSAN_OPTIONS"] + ":") if e.get("LSAN_OPTIONS") else "") + "fast_unwind_on_malloc=0"
    return e


def extract(package, part, path):
    with zipfile.ZipFile(os.path.join(CORPUS, package)) as z:
        data = z.read(part)
    with open(path, "wb") as f:
        f.write(data)


def check_movie(work, failures):
    clip = os.path.join(work, "movie.mp4")
    extract(*MOVIE, clip)
    out = os.path.join(work, "movie.png")
    run = subprocess.run([VIEW, clip, "-o", out, "--size", "%dx%d" % SCREEN], capture_output=True, text=True,
                         timeout=120, env=env())
    if run.returncode != 0:
        failures.append("movie: not shown: " + run.stderr.strip()[-300:])
        return
    ours = np.asarray(Image.open(out).convert("RGB")).astype(int)
    frame = subprocess.run(["ffmpeg", "-v", "error", "-ss", "0", "-i", clip, "-frames:v", "1", "-f", "image2pipe",
                            "-vcodec", "png", "-"], capture_output=True, check=True).stdout
    theirs = Image.open(io.BytesIO(frame)).convert("RGB")
    w, h = theirs.size
    # Aspect fit, centred, as the player's default scaling mode.
    scale = min(SCREEN[0] / w, SCREEN[1] / h)
    fw, fh = round(w * scale), round(h * scale)
    left, top = (SCREEN[0] - fw) // 2, (SCREEN[1] - fh) // 2
    fitted = np.asarray(theirs.resize((fw, fh), Image.BILINEAR)).astype(int)
    # The middle of the picture, clear of Done (top) and the bar (bottom).
    y0, y1 = max(top, 60) + 4, min(top + fh, SCREEN[1] - 60) - 4
    x0, x1 = left + 4, left + fw - 4
    if fitted.std() < 4:
        failures.append("movie: ffmpeg's first frame is flat: nothing to compare")
    diff = np.abs(ours[y0:y1, x0:x1] - fitted[y0 - top:y1 - top, x0 - left:x1 - left]).mean()
    if diff > 8:
        failures.append("movie: first screen differs from ffmpeg's first frame by %.1f a channel" % diff)
    # Black around the fitted picture, where the controls are not.
    band = ours[y0:y1, :max(0, left - 2)]
    if band.size and band.max() > 16:
        failures.append("movie: ink beside the fitted picture")
    print("movie %dx%d shown at %dx%d, mean difference %.2f from ffmpeg" % (w, h, fw, fh, diff))


def check_pdf(work, failures):
    pdf = os.path.join(work, "doc.pdf")
    extract(*PDF, pdf)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"^Pages: +(\d+)", info, re.M).group(1))
    w, h = map(float, re.search(r"Page size: +([\d.]+) x ([\d.]+)", info).groups())
    out = os.path.join(work, "pdf")
    os.mkdir(out)
    run = subprocess.run([RENDER, "--pdf", pdf, str(PDF_WIDTH), out, "6000"], capture_output=True, text=True,
                         timeout=120, env=env())
    if run.returncode != 0:
        failures.append("pdf: not loaded: " + run.stderr.strip()[-300:])
        return
    m = re.match(r"pages (\d+) height ([\d.]+)", run.stdout)
    if not m or int(m.group(1)) != pages:
        failures.append("pdf: %s, pdfinfo says %d pages" % (run.stdout.strip(), pages))
        return
    if pages == 1 and abs(float(m.group(2)) - h * PDF_WIDTH / w) > 0.5:
        failures.append("pdf: content height %s, pages fitted give %.2f" % (m.group(2), h * PDF_WIDTH / w))
    base = os.path.join(work, "theirs")
    subprocess.run(["pdftocairo", "-png", "-r", "72", "-scale-to-x", str(PDF_WIDTH), "-scale-to-y", "-1", "-f", "1",
                    "-l", "1", "-singlefile", pdf, base], check=True, capture_output=True)
    theirs = np.asarray(Image.open(base + ".png").convert("RGB")).astype(int)
    ours = np.asarray(Image.open(os.path.join(out, "content.png")).convert("RGB")).astype(int)
    rows, cols = min(theirs.shape[0], ours.shape[0]) - 1, min(theirs.shape[1], ours.shape[1])
    if theirs[:rows, :cols].std() < 4:
        failures.append("pdf: pdftocairo drew a blank page: nothing to compare")
    diff = np.abs(ours[:rows, :cols] - theirs[:rows, :cols]).mean()
    if diff > 1.5:
        failures.append("pdf: page 1 differs from pdftocairo by %.2f a channel" % diff)
    print("pdf %g x %g pt, %d page(s), mean difference %.2f from pdftocairo" % (w, h, pages, diff))


def main():
    for program in ("ffmpeg", "pdfinfo", "pdftocairo", "gst-inspect-1.0"):
        if not shutil.which(program):
            print("SKIP: %s is not installed" % program)
            return 77
    if not os.access(VIEW, os.X_OK) or not os.access(RENDER, os.X_OK):
        print("SKIP: kelmo_view_readonly or kelmo_web_render is not built")
        return 77
    if not all(os.path.exists(os.path.join(CORPUS, p)) for p in (MOVIE[0], PDF[0])):
        print("SKIP: the corpus is absent")
        return 77
    if subprocess.run(["gst-inspect-1.0", "avdec_h264"], capture_output=True).returncode != 0:
        print("SKIP: GStreamer's H.264 decoder is absent (gstreamer1.0-libav)")
        return 77
    failures = []
    with tempfile.TemporaryDirectory(prefix="kelmo-webmedia-") as work:
        check_movie(work, failures)
        check_pdf(work, failures)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
