"""Writes an SVG of the colour grid, the quick palette or the number stepper
from their formulas, with colorsys for the grid's colours: `grid HUE ROW
COLUMN OUT` (the marked cell's row and column, -1 for none), `palette OUT`
or `stepper UP DOWN OUT` (1 where that arrow can still step, 0 where it is
spent). The grid is 320 x 320 at the origin, the palette 240 x 280 and the
stepper 80 x 70 at (0, 0), on white."""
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


def rounded_path(x, y, w, h, r):
    """A rectangle with quarter circles of radius r as one cubic each, the
    handles 0.5522847498 of the radius from the corner's ends."""
    k = r * (1 - 0.5522847498)
    right, bottom = x + w, y + h
    return ("M%g %g L%g %g C%g %g %g %g %g %g L%g %g C%g %g %g %g %g %g L%g %g C%g %g %g %g %g %g "
            "L%g %g C%g %g %g %g %g %g Z"
            % (x, y + h / 2, x, y + r, x, y + k, x + k, y, x + r, y, right - r, y, right - k, y, right, y + k,
               right, y + r, right, bottom - r, right, bottom - k, right - k, bottom, right - r, bottom,
               x + r, bottom, x + k, bottom, x, bottom - k, x, bottom - r))


def stepper(up, down):
    W, H, inset, radius = 80, 70, 5, 9
    outline = rounded_path(inset, inset, W - 2 * inset, H - 2 * inset, radius)
    parts = ["<rect x='0' y='0' width='%d' height='%d' fill='#ffffff'/>" % (W, H)]
    parts.append("<defs><clipPath id='inside'><path d='%s'/></clipPath></defs>" % outline)
    # The tint (0, 122, 255) at a fifth, then the middle line and the
    # outline unsmoothed inside the outline's own clip.
    parts.append("<path d='%s' fill='#007aff' fill-opacity='0.2'/>" % outline)
    parts.append("<g clip-path='url(#inside)' shape-rendering='crispEdges' fill='none'>"
                 "<path d='M0 %g L%d %g' stroke='#999999' stroke-width='1'/>"
                 "<path d='%s' stroke='#666666' stroke-width='1.1'/></g>" % (H / 2, W, H / 2, outline))
    top = (H - 2 * 6 - 14) / 2
    left = W - 20
    live, spent = "#666666", "#999999"
    parts.append("<path d='M%g %g L%g %g L%g %g Z' fill='%s'/>"
                 % (left, top + 6, left + 10, top + 6, left + 5, top, live if up else spent))
    parts.append("<path d='M%g %g L%g %g L%g %g Z' fill='%s'/>"
                 % (left, top + 20, left + 10, top + 20, left + 5, top + 26, live if down else spent))
    return W, H, parts


if sys.argv[1] == "grid":
    width, height, parts = grid(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    out = sys.argv[5]
elif sys.argv[1] == "stepper":
    width, height, parts = stepper(sys.argv[2] == "1", sys.argv[3] == "1")
    out = sys.argv[4]
else:
    width, height, parts = palette()
    out = sys.argv[2]
with open(out, "w") as svg:
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>%s</svg>"
              % (width, height, width, height, "".join(parts)))
