#!/usr/bin/python3
# Draws the document editor's format bar and menu pictures and writes them
# at 1x and 2x (name@2x.png) into resources/docformat/. Run from the
# checkout's root:
#   /usr/bin/python3 tools/dev/gen-docformat-art.py
# Each glyph sits on a light chip so that it reads both on the pad's bar
# and in the phone's black pop-up; "_on" is white on blue, "_invalid" grey.
# Every file name starts with PREFIX: the resources are found by file name
# alone, so a bare "bold.png" would replace the sheet bars' own picture.
import os

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "docformat")
SUPER = 4
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"
DARK = (50, 50, 56, 255)
GREY = (150, 150, 156, 255)
WHITE = (255, 255, 255, 255)
CHIP = (238, 238, 242, 255)
BLUE = (40, 110, 220, 255)
SIZE = (26, 26)
PREFIX = "docbar_"


class Canvas:
    def __init__(self, w, h, scale):
        self.k = scale * SUPER
        self.size = (w * scale, h * scale)
        self.image = Image.new("RGBA", (w * self.k, h * self.k), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def p(self, *xy):
        return [v * self.k for v in xy]

    def rect(self, x, y, w, h, fill):
        self.draw.rectangle(self.p(x, y, x + w, y + h), fill=fill)

    def rounded(self, x, y, w, h, r, fill):
        self.draw.rounded_rectangle(self.p(x, y, x + w, y + h), radius=r * self.k, fill=fill)

    def ellipse(self, x, y, w, h, fill):
        self.draw.ellipse(self.p(x, y, x + w, y + h), fill=fill)

    def polygon(self, points, fill):
        self.draw.polygon([(x * self.k, y * self.k) for x, y in points], fill=fill)

    def line(self, points, fill, width):
        self.draw.line([(x * self.k, y * self.k) for x, y in points], fill=fill, width=max(1, int(width * self.k)))

    def text(self, x, y, s, size, fill, font=FONT):
        f = ImageFont.truetype(font, int(size * self.k))
        box = self.draw.textbbox((0, 0), s, font=f)
        tw, th = box[2] - box[0], box[3] - box[1]
        self.draw.text((x * self.k - tw / 2 - box[0], y * self.k - th / 2 - box[1]), s, font=f, fill=fill)

    def save(self, name):
        self.image.resize(self.size, Image.LANCZOS).save(os.path.join(OUT, name))


def lines(c, how, ink):
    for i, w in enumerate([18, 12, 18, 14]):
        y = 6 + i * 4
        x = {"left": 4, "right": 22 - w, "center": 13 - w / 2}.get(how, 4)
        c.rect(x, y, 18 if how == "justify" else w, 2, ink)


def bullets(c, ink, numbered):
    for i in range(3):
        y = 6 + i * 6
        if numbered:
            c.text(6, y + 1, str(i + 1), 6, ink)
        else:
            c.ellipse(4, y - 0.5, 3.5, 3.5, ink)
        c.rect(10, y, 12, 2, ink)


def indent(c, ink, rightwards):
    for i in range(4):
        c.rect(11 if i in (1, 2) else 4, 6 + i * 4, 11 if i in (1, 2) else 18, 2, ink)
    tip, back = (9, 3) if rightwards else (3, 9)
    c.polygon([(back, 9.5), (tip, 12.5), (back, 15.5)], ink)


def arrow(c, ink, back):
    # A hooked arrow: undo points left, redo right.
    x0, x1 = (19, 7) if back else (7, 19)
    c.line([(x0, 18), (x0, 12), (x1, 12)], ink, 2.2)
    d = -1 if back else 1
    c.polygon([(x1 + 4 * d, 12), (x1, 8), (x1, 16)], ink)


def glyphs():
    return {
        "bold": lambda c, ink: c.text(13, 13, "B", 17, ink),
        "Italicised": lambda c, ink: c.text(13, 13, "I", 17, ink, SERIF),
        "underline": lambda c, ink: (c.text(13, 11, "U", 14, ink), c.rect(6, 20, 14, 2, ink)),
        "color_text": lambda c, ink: (c.text(13, 10, "A", 13, ink), c.rect(5, 18, 16, 4, (210, 40, 40, 255))),
        "color_fill": lambda c, ink: (c.rect(5, 5, 16, 12, (250, 220, 40, 255)), c.text(13, 11, "A", 10, ink),
                                      c.rect(5, 19, 16, 3, ink)),
        "left": lambda c, ink: lines(c, "left", ink),
        "center": lambda c, ink: lines(c, "center", ink),
        "right": lambda c, ink: lines(c, "right", ink),
        "justified": lambda c, ink: lines(c, "justify", ink),
        "bullet": lambda c, ink: bullets(c, ink, False),
        "numbering": lambda c, ink: bullets(c, ink, True),
        "indent_left": lambda c, ink: indent(c, ink, False),
        "indent_right": lambda c, ink: indent(c, ink, True),
        "undo": lambda c, ink: arrow(c, ink, True),
        "redo": lambda c, ink: arrow(c, ink, False),
        "paragraph": lambda c, ink: c.text(13, 13, "\u00b6", 17, ink),
        "insert_break": lambda c, ink: (c.rect(6, 4, 14, 7, ink), c.rect(6, 15, 14, 7, ink),
                                        [c.rect(4 + 4 * i, 12.2, 2.5, 1.6, ink) for i in range(5)]),
        "search": lambda c, ink: (c.ellipse(4, 4, 13, 13, ink), c.ellipse(6.5, 6.5, 8, 8, CHIP),
                                  c.line([(15, 15), (22, 22)], ink, 3)),
        "font_style": lambda c, ink: (c.text(9, 14, "A", 14, ink), c.text(19, 16, "a", 10, ink)),
    }


def picture(name, draw, chip, ink, scale):
    c = Canvas(SIZE[0], SIZE[1], scale)
    c.rounded(0.5, 0.5, SIZE[0] - 1, SIZE[1] - 1, 5, chip)
    draw(c, ink)
    c.save(PREFIX + name + ("@2x.png" if scale == 2 else ".png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in glyphs().items():
        for scale in (1, 2):
            picture(name, draw, CHIP, DARK, scale)
            if name in ("bold", "Italicised", "underline"):
                picture(name + "_on", draw, BLUE, WHITE, scale)
                picture(name + "_invalid", draw, CHIP, GREY, scale)
            if name == "paragraph":
                picture("paragraph_on", draw, BLUE, WHITE, scale)


if __name__ == "__main__":
    main()
