#!/usr/bin/python3
# Draws the menu toolbar's, search bar's and loupe's pictures from simple
# vector descriptions and writes them at 1x and 2x (name@2x.png) into
# resources/toolbar/. Run from the checkout's root:
#   /usr/bin/python3 tools/dev/gen-toolbar-art.py
# Shapes are drawn 4 times larger and scaled down, which antialiases them.
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "toolbar")
SUPER = 4
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_OBLIQUE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"

WHITE = (255, 255, 255, 255)
DARK = (64, 64, 64, 255)


class Canvas:
    def __init__(self, w, h, scale):
        self.k = scale * SUPER
        self.size = (w * scale, h * scale)
        self.image = Image.new("RGBA", (w * self.k, h * self.k), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def p(self, *xy):
        return [v * self.k for v in xy]

    def polygon(self, points, fill):
        self.draw.polygon([(x * self.k, y * self.k) for x, y in points], fill=fill)

    def line(self, points, fill, width):
        self.draw.line([(x * self.k, y * self.k) for x, y in points], fill=fill, width=max(1, int(width * self.k)))

    def rect(self, x, y, w, h, fill):
        self.draw.rectangle(self.p(x, y, x + w, y + h), fill=fill)

    def rounded(self, x, y, w, h, r, fill, outline=None, width=0):
        self.draw.rounded_rectangle(self.p(x, y, x + w, y + h), radius=r * self.k, fill=fill, outline=outline,
                                    width=int(width * self.k))

    def ellipse(self, x, y, w, h, fill=None, outline=None, width=0):
        self.draw.ellipse(self.p(x, y, x + w, y + h), fill=fill, outline=outline, width=int(width * self.k))

    def text(self, x, y, s, size, fill, font=FONT):
        f = ImageFont.truetype(font, int(size * self.k))
        box = self.draw.textbbox((0, 0), s, font=f)
        tw, th = box[2] - box[0], box[3] - box[1]
        self.draw.text((x * self.k - tw / 2 - box[0], y * self.k - th / 2 - box[1]), s, font=f, fill=fill)

    def save(self, name):
        self.image.resize(self.size, Image.LANCZOS).save(os.path.join(OUT, name))


def chevron(c, w, h, left, colour):
    cx, cy = w / 2, h / 2
    d = -1 if left else 1
    c.line([(cx - 3 * d, cy - 6), (cx + 3 * d, cy), (cx - 3 * d, cy + 6)], colour, 2.5)


def gear(c, side, colour):
    cx = cy = side / 2
    outer, inner = side * 0.45, side * 0.32
    points = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = outer if (i // 3) % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.polygon(points, colour)
    c.ellipse(cx - side * 0.14, cy - side * 0.14, side * 0.28, side * 0.28, fill=(0, 0, 0, 0))


def lines(c, aligns, colour):
    widths = [18, 12, 18, 14]
    for i, w in enumerate(widths):
        y = 5 + i * 4.5
        if aligns == "justify":
            x, w = 3, 18
        elif aligns == "left":
            x = 3
        elif aligns == "right":
            x = 21 - w
        else:
            x = 12 - w / 2
        c.rect(x, y, w, 2, colour)


def tab(c, w, h, up):
    c.rounded(0, 0, w, h + 6, 6, (200, 200, 205, 255), outline=(90, 90, 90, 255), width=1)
    cx, cy = w / 2, h / 2 + 1
    d = -1 if up else 1
    c.line([(cx - 6, cy - 3 * d), (cx, cy + 3 * d), (cx + 6, cy - 3 * d)], DARK, 2)


def loop(c):
    # The loupe's ring: a grey rim with a light inner edge, clear inside.
    c.ellipse(1, 1, 98, 98, outline=(120, 120, 125, 255), width=4)
    c.ellipse(4, 4, 92, 92, outline=(235, 235, 240, 255), width=1.5)


def keyboard(c, body, keys):
    # The plain-text editor's keyboard toggle: a keyboard's outline with
    # three rows of keys and a space bar.
    c.rounded(1, 4, 26, 17, 3, body, outline=DARK, width=1)
    for row in range(3):
        for column in range(6 - (row == 2) * 2):
            c.rect(3.5 + column * 3.8 + (row == 2) * 3.8, 6.5 + row * 3.6, 2.6, 2.4, keys)
    c.rect(8, 17.2, 12, 2, keys)


PICTURES = {
    # The plain-text editor's keyboard toggle, up and pressed.
    "keyboard": ((28, 24), lambda c: keyboard(c, (236, 236, 240, 255), DARK)),
    "keyboard_pressed": ((28, 24), lambda c: keyboard(c, (90, 90, 98, 255), WHITE)),
    # Search bar.
    "prev": ((24, 24), lambda c: chevron(c, 24, 24, True, DARK)),
    "next": ((24, 24), lambda c: chevron(c, 24, 24, False, DARK)),
    "settings": ((26, 26), lambda c: gear(c, 26, DARK)),
    "toggleSearchReplaceUp": ((50, 22), lambda c: tab(c, 50, 22, True)),
    "toggleSearchReplaceDown": ((50, 22), lambda c: tab(c, 50, 22, False)),
    "replace": ((60, 30), lambda c: c.rounded(0, 0, 60, 30, 6, (110, 110, 118, 255), outline=(70, 70, 75, 255), width=1)),
    "replaceall": ((60, 30), lambda c: c.rounded(0, 0, 60, 30, 6, (95, 95, 105, 255), outline=(70, 70, 75, 255), width=1)),
    # Loupe.
    "loop": ((100, 100), loop),
    # Menu toolbar: parents and sub-items, white on the black pop-up.
    "menu_style": ((24, 24), lambda c: c.text(12, 12, "A", 18, WHITE)),
    "menu_align": ((24, 24), lambda c: lines(c, "center", WHITE)),
    "menu_insert": ((24, 24), lambda c: (c.rect(11, 4, 2.5, 16, WHITE), c.rect(4, 11, 16, 2.5, WHITE))),
    "menu_bold": ((24, 24), lambda c: c.text(12, 12, "B", 17, WHITE)),
    "menu_italic": ((24, 24), lambda c: c.text(12, 12, "I", 17, WHITE, FONT_OBLIQUE)),
    "menu_underline": ((24, 24), lambda c: (c.text(12, 10, "U", 15, WHITE), c.rect(5, 20, 14, 2, WHITE))),
    "menu_alignleft": ((24, 24), lambda c: lines(c, "left", WHITE)),
    "menu_aligncenter": ((24, 24), lambda c: lines(c, "center", WHITE)),
    "menu_alignright": ((24, 24), lambda c: lines(c, "right", WHITE)),
    "menu_alignjustify": ((24, 24), lambda c: lines(c, "justify", WHITE)),
    "menu_pagebreak": ((24, 24), lambda c: (c.rect(5, 3, 14, 7, WHITE), c.rect(5, 14, 14, 7, WHITE),
                                           [c.rect(3 + 4 * i, 11.2, 2.5, 1.6, WHITE) for i in range(5)])),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, ((w, h), paint) in sorted(PICTURES.items()):
        for scale in (1, 2):
            c = Canvas(w, h, scale)
            paint(c)
            c.save(name + (".png" if scale == 1 else "@2x.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
