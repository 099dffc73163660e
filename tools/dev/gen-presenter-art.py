#!/usr/bin/python3
# Draws the presenter screen's layout tray pictures (one icon per layout,
# its selected form, the layout button's grid and the slide-strip tray's
# tab) and writes them at 1x and 2x (name@2x.png) into resources/presenter/.
# Run from the checkout's root:
#   /usr/bin/python3 tools/dev/gen-presenter-art.py
# Each icon is a small phone face showing the parts its layout shows: the
# clock bar, the slide, the notes lines. Shapes are drawn 4 times larger
# and scaled down, which antialiases them.
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "presenter")
SUPER = 4
CLEAR = (0, 0, 0, 0)
GREY = (150, 150, 150, 255)
ACTIVE = (108, 157, 208, 255)
BLACK = (0, 0, 0, 255)


def draw(name, size, painter, scale):
    w, h = size
    k = scale * SUPER
    image = Image.new("RGBA", (w * k, h * k), CLEAR)
    d = ImageDraw.Draw(image)

    def rect(x, y, rw, rh, fill=None, outline=None, width=0, radius=0):
        box = [x * k, y * k, (x + rw) * k - 1, (y + rh) * k - 1]
        if radius:
            d.rounded_rectangle(box, radius=radius * k, fill=fill, outline=outline, width=int(width * k))
        else:
            d.rectangle(box, fill=fill, outline=outline, width=int(width * k))

    painter(rect, w, h)
    suffix = "@2x" if scale == 2 else ""
    image.resize((w * scale, h * scale), Image.LANCZOS).save(os.path.join(OUT, name + suffix + ".png"))


# Which parts a layout's face shows, top to bottom, as bands of the face's
# inner height: (kind, start, end).
PORTRAIT_FACES = {
    "i_default": [("clock", 0.04, 0.2), ("slide", 0.25, 0.55), ("notes", 0.62, 0.96)],
    "i_timeslides": [("clock", 0.04, 0.2), ("slide", 0.3, 0.7)],
    "i_slidesnotes": [("slide", 0.06, 0.42), ("notes", 0.5, 0.96)],
    "i_notes": [("notes", 0.06, 0.96)],
}


def face(parts, colour, landscape):
    def painter(rect, w, h):
        rect(1, 1, w - 2, h - 2, outline=colour, width=1.5, radius=4)
        ix, iy, iw, ih = 4, 4, w - 8, h - 8
        for kind, start, end in parts:
            y = iy + ih * start
            bh = ih * (end - start)
            if kind == "clock":
                rect(ix + iw * 0.2, y, iw * 0.6, bh, fill=colour, radius=1)
            elif kind == "slide":
                rect(ix, y, iw, bh, fill=colour)
            else:
                lines = max(2, int(bh // 4))
                for j in range(lines):
                    rect(ix, y + j * bh / lines, iw * (0.9 if j % 2 == 0 else 0.7), 1.5, fill=colour)
    return painter


def grid(rect, w, h):
    for x in (5, 16):
        for y in (5, 16):
            rect(x, y, 7, 7, fill=BLACK)


def tab(rect, w, h):
    rect(0, 8, 14, 28, fill=(140, 140, 140, 255), radius=3)
    for y in (15, 21, 27):
        rect(3, y, 8, 2, fill=(235, 235, 235, 255))


def main():
    os.makedirs(OUT, exist_ok=True)
    for scale in (1, 2):
        for name, parts in PORTRAIT_FACES.items():
            draw(name, (30, 48), face(parts, GREY, False), scale)
            draw(name + "-active", (30, 48), face(parts, ACTIVE, False), scale)
        slides = [("slide", 0.04, 0.96)]
        draw("i_slides", (56, 32), face(slides, GREY, True), scale)
        draw("i_slides-active", (56, 32), face(slides, ACTIVE, True), scale)
        draw("i_grid", (28, 28), grid, scale)
        draw("g_side-tray-tab", (44, 44), tab, scale)


if __name__ == "__main__":
    main()
