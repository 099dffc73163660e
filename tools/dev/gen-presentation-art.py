#!/usr/bin/python3
# Draws the presentation editor's pictures (its bar's buttons and the slide
# strip's "+" button backgrounds) from simple vector descriptions and writes
# them at 1x and 2x (name@2x.png) into resources/presentation/. Run from the
# checkout's root:
#   /usr/bin/python3 tools/dev/gen-presentation-art.py
# Shapes are drawn 4 times larger and scaled down, which antialiases them.
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "presentation")
SUPER = 4
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, w, h, scale):
        self.k = scale * SUPER
        self.size = (w * scale, h * scale)
        self.image = Image.new("RGBA", (w * self.k, h * self.k), CLEAR)
        self.draw = ImageDraw.Draw(self.image)

    def p(self, *xy):
        return [v * self.k for v in xy]

    def polygon(self, points, fill):
        self.draw.polygon([(x * self.k, y * self.k) for x, y in points], fill=fill)

    def line(self, points, fill, width):
        self.draw.line([(x * self.k, y * self.k) for x, y in points], fill=fill, width=max(1, int(width * self.k)))

    def rect(self, x, y, w, h, fill=None, outline=None, width=0):
        self.draw.rectangle(self.p(x, y, x + w, y + h), fill=fill, outline=outline, width=int(width * self.k))

    def rounded(self, x, y, w, h, r, fill=None, outline=None, width=0):
        self.draw.rounded_rectangle(self.p(x, y, x + w, y + h), radius=r * self.k, fill=fill, outline=outline,
                                    width=int(width * self.k))

    def ellipse(self, x, y, w, h, fill=None, outline=None, width=0):
        self.draw.ellipse(self.p(x, y, x + w, y + h), fill=fill, outline=outline, width=int(width * self.k))

    def gradient(self, w, h, top, bottom, vertical=True):
        for i in range(self.image.size[1] if vertical else self.image.size[0]):
            t = i / max(1, (self.image.size[1] if vertical else self.image.size[0]) - 1)
            colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            if vertical:
                self.draw.line([(0, i), (self.image.size[0], i)], fill=colour)
            else:
                self.draw.line([(i, 0), (i, self.image.size[1])], fill=colour)

    def save(self, name):
        self.image.resize(self.size, Image.LANCZOS).save(os.path.join(OUT, name))


def floppy(c, colour):
    c.rounded(3, 3, 18, 18, 2, outline=colour, width=2)
    c.rect(7, 3, 9, 6, fill=colour)
    c.rect(7, 13, 10, 8, outline=colour, width=1.5)


def keyboard(c, fill, keys):
    c.rounded(1, 6, 26, 14, 2, fill=fill)
    for row, y in enumerate((8.5, 12, 15.5)):
        for i in range(6 - row % 2):
            c.rect(3.5 + i * 4 + (row % 2) * 2, y, 2.5, 2, fill=keys)


def wrench(c, colour):
    c.line([(6, 19), (15, 10)], colour, 3.5)
    c.ellipse(13, 3, 9, 9, outline=colour, width=2.5)
    c.polygon([(17, 2), (21, 6), (19.5, 7.5), (15.5, 3.5)], CLEAR)


def notes_page(c):
    # A note sheet with a folded corner and three lines of text, dark on a
    # table's white row.
    ink = (70, 70, 76, 255)
    c.polygon([(4, 2), (15, 2), (20, 7), (20, 22), (4, 22)], (255, 250, 200, 255))
    c.line([(4, 2), (15, 2), (20, 7), (20, 22), (4, 22), (4, 2)], ink, 1.5)
    c.line([(15, 2), (15, 7), (20, 7)], ink, 1.2)
    for y in (11, 14.5, 18):
        c.line([(7, y), (17, y)], ink, 1.2)


PICTURES = {
    "play": ((24, 24), lambda c: c.polygon([(7, 4), (20, 12), (7, 20)], WHITE)),
    "save": ((24, 24), lambda c: floppy(c, WHITE)),
    "saveas": ((24, 24), lambda c: (floppy(c, WHITE), c.line([(14, 21), (22, 13)], (255, 210, 80, 255), 2.5))),
    "close": ((24, 24), lambda c: (c.line([(6, 6), (18, 18)], WHITE, 2.5), c.line([(18, 6), (6, 18)], WHITE, 2.5))),
    "info": ((24, 24), lambda c: (c.ellipse(2, 2, 20, 20, outline=WHITE, width=2), c.rect(11, 10, 2.2, 8, fill=WHITE),
                                  c.ellipse(10.7, 5.5, 2.8, 2.8, fill=WHITE))),
    "spanner": ((24, 24), lambda c: wrench(c, WHITE)),
    "presenter_notes": ((24, 24), notes_page),
    "insert_picture": ((24, 24), lambda c: (c.rect(2, 4, 20, 16, outline=WHITE, width=2),
                                            c.polygon([(4, 18), (10, 10), (14, 15), (17, 12), (20, 18)], WHITE),
                                            c.ellipse(15, 6, 4, 4, fill=WHITE))),
    "keyboard": ((28, 24), lambda c: keyboard(c, WHITE, (60, 60, 64, 255))),
    "keyboard_pressed": ((28, 24), lambda c: keyboard(c, (120, 170, 255, 255), (20, 40, 90, 255))),
    # The strip's "+" button, a column's (wide) and a row's (tall).
    "new_button_background": ((140, 40), lambda c: c.gradient(140, 40, (40, 40, 44, 255), (14, 14, 16, 255))),
    "new_button_background_horiz": ((40, 140), lambda c: c.gradient(40, 140, (40, 40, 44, 255), (14, 14, 16, 255),
                                                                    vertical=False)),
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
    raise SystemExit(main())
