"""Writes an SVG of the colour grid or the quick palette from their
formulas, with colorsys for the grid's colours: `grid HUE ROW COLUMN OUT`
(the marked cell's row and column, -1 for none) or `palette OUT`. The grid
is 320 x 320 at the origin, the palette 240 x 280 at (0, 0), on white."""
import colorsys
import sys

TONES = [None, (1, .2), (1, .4), (1, .6), (1, .8), (1, 1), (.8, 1), (.6, 1), (.4, 1), (.2, 1)]
PALETTE = [(0, 0, 0), (1 / 3,) * 3, (2 / 3,) * 3, (1, 1, 1), (.5, .5, .5), (1, 0, 0), (0, 1, 0), (0, 0, 1),
           (0, 1, 1), (1, 1, 0), (1, 0, 1), (1, .5, 0), (.5, 0, .5), (.6, .4, .2), (0, .4, 0), (0, .4, 1)]


def hex_of(rgb):
    return "#%02x%02x%02x" % tuple(int(255 * x) for x in rgb)


def grid(hue, marked_row, marked_column):
    parts = ["<rect x='0' y='0' width='320' height='320' fill='#000000'/>"]
    for r in range(10):
        for c in range(8):
            if r == 0:
                level = 1.0 if c == 0 else (c - 1) / 6
                rgb = (level, level, level)
            else:
                s, v = TONES[r]
                rgb = colorsys.hsv_to_rgb(((hue + c * 5) % 360) / 360, s, v)
            parts.append("<rect x='%d' y='%d' width='38' height='30' fill='%s'/>" % (c * 40 + 1, r * 32 + 1, hex_of(rgb)))
    if marked_row >= 0:
        parts.append("<rect x='%d' y='%d' width='38' height='30' fill='none' stroke='#ffff00' stroke-width='3'/>"
                     % (marked_column * 40 + 1, marked_row * 32 + 1))
    return 320, 320, parts


def rounded(x, y, w, h, stroke_width, stroke, fill, fill_opacity, radius):
    half = stroke_width / 2
    x, y, w, h = x + half, y + half, w - stroke_width, h - stroke_width
    radius = max(0, min(radius, w / 2, h / 2))
    return ("<rect x='%g' y='%g' width='%g' height='%g' rx='%g' ry='%g' fill='%s' fill-opacity='%g' stroke='%s' "
            "stroke-width='%g'/>" % (x, y, w, h, radius, radius, fill, fill_opacity, stroke, stroke_width))


def palette():
    W, H = 240, 280
    parts = ["<rect x='0' y='0' width='%d' height='%d' fill='#ffffff'/>" % (W, H)]
    parts.append(rounded(0, 0, W, H, 3, "#ffffff", "#4c4c4c", 0.3, 15))
    for r in range(4):
        for c in range(4):
            x = 18 + c * (W - 36) / 4
            y = 18 + r * (H - 35 - 36) / 4
            parts.append(rounded(x, y, (W - 54) / 4, (H - 35 - 54) / 4, 2, "#ffffff", hex_of(PALETTE[r * 4 + c]), 1, 5))
    return W, H, parts


if sys.argv[1] == "grid":
    width, height, parts = grid(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    out = sys.argv[5]
else:
    width, height, parts = palette()
    out = sys.argv[2]
with open(out, "w") as svg:
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>%s</svg>"
              % (width, height, width, height, "".join(parts)))
