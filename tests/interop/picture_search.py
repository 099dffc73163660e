"""Where a small picture best matches inside a larger one, by the root mean
square error over every placement, as `compare -metric RMSE -subimage-search
BIG SMALL null:` reports it: the error normalised to 0..1 (squared channel
differences averaged over the small picture's pixels and channels) and the
top-left offset of the first best placement in row order.

ImageMagick tries each placement pixel by pixel, minutes of CPU for a
window-sized search; here every placement's sum of squares comes from
running sums and one correlation through the FFT. The pixels are those
ImageMagick decodes; pictures with transparency are handed to its own
search."""

import re
import subprocess


def _load(path):
    """The picture's pixels as ImageMagick reads them, an array of values in
    0..1 (height, width, 3: grey as three equal channels, which gives the
    same error), or None for a picture with transparency, whose error
    ImageMagick weighs by it."""
    import numpy

    try:
        from PIL import Image
    except ImportError:
        return None
    with Image.open(path) as image:
        if "A" in image.mode or "transparency" in image.info:
            return None
        width, height = image.size
    # ImageMagick decodes the file itself (16-bit channels, palettes, grey),
    # as its comparison would; Pillow reads 16-bit colour as 8 bits.
    raw = subprocess.run(["convert", path, "-depth", "16", "-endian", "LSB", "rgb:-"], capture_output=True,
                         timeout=120)
    if raw.returncode != 0 or len(raw.stdout) != width * height * 6:
        raise RuntimeError("convert cannot read %s: %s" % (path, raw.stderr.decode(errors="replace")))
    return numpy.frombuffer(raw.stdout, dtype="<u2").reshape(height, width, 3) / 65535.0


def _imagemagick(big, small):
    result = subprocess.run(["compare", "-metric", "RMSE", "-subimage-search", big, small, "null:"],
                            capture_output=True, text=True, timeout=300)
    match = re.search(r"\(([0-9.e+-]+)\)\s*@\s*(\d+),(\d+)", result.stderr)
    if not match:
        raise RuntimeError("compare -subimage-search: %s" % result.stderr)
    return float(match.group(1)), (int(match.group(2)), int(match.group(3)))


def best_match(big, small):
    """(normalised RMSE, (x, y)) of the best placement of the picture file
    SMALL inside the picture file BIG. Raises RuntimeError when SMALL is
    larger than BIG or a picture cannot be read."""
    try:
        import numpy
    except ImportError:
        return _imagemagick(big, small)
    try:
        a, b = _load(big), _load(small)
    except OSError as e:
        raise RuntimeError("cannot read %s or %s: %s" % (big, small, e))
    if a is None or b is None:
        return _imagemagick(big, small)
    (H, W, C), (h, w, _) = a.shape, b.shape
    if h > H or w > W:
        raise RuntimeError("%s (%dx%d) is larger than %s (%dx%d)" % (small, w, h, big, W, H))
    # The sum over a placement of (a - b)^2 is the placement's sum of a^2,
    # less twice the correlation of a with b, plus the sum of b^2.
    squares = (a * a).sum(axis=2)
    running = numpy.zeros((H + 1, W + 1))
    running[1:, 1:] = squares.cumsum(axis=0).cumsum(axis=1)
    window = running[h:, w:] - running[:-h, w:] - running[h:, :-w] + running[:-h, :-w]
    shape = (H + h, W + w)
    size = tuple(int(2 ** numpy.ceil(numpy.log2(n))) for n in shape)
    correlation = numpy.zeros((H - h + 1, W - w + 1))
    for c in range(C):
        spectrum = numpy.fft.rfft2(a[:, :, c], size) * numpy.conj(numpy.fft.rfft2(b[:, :, c], size))
        correlation += numpy.fft.irfft2(spectrum, size)[:H - h + 1, :W - w + 1]
    total = numpy.maximum(window - 2 * correlation + (b * b).sum(), 0)
    # Placements whose sums differ by rounding alone count as equal, so that
    # the first in row order wins as it does in a search pixel by pixel.
    best = total.min()
    y, x = divmod(int(numpy.flatnonzero(total <= best + 1e-9 * max(1.0, best))[0]), total.shape[1])
    return float(numpy.sqrt(total[y, x] / (h * w * C))), (x, y)
