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


# The sheet editor's toolbar and format bar: white on the dark bars.
def grid_cell(c, edges, colour, dim=(150, 150, 155, 255)):
    # A 3 x 3 cell block with its light inner lines; edges names the thick
    # ones: l r t b (outside), a (all), o (outline).
    x0, y0, s = 4, 4, 16
    for i in range(4):
        c.rect(x0 + i * s / 3 - 0.5, y0, 1, s, dim)
        c.rect(x0, y0 + i * s / 3 - 0.5, s, 1, dim)
    thick = 2.2
    if "l" in edges or "o" in edges or "a" in edges:
        c.rect(x0 - 1, y0 - 1, thick, s + 2, colour)
    if "r" in edges or "o" in edges or "a" in edges:
        c.rect(x0 + s - 1, y0 - 1, thick, s + 2, colour)
    if "t" in edges or "o" in edges or "a" in edges:
        c.rect(x0 - 1, y0 - 1, s + 2, thick, colour)
    if "b" in edges or "o" in edges or "a" in edges:
        c.rect(x0 - 1, y0 + s - 1, s + 2, thick, colour)
    if "a" in edges:
        for i in (1, 2):
            c.rect(x0 + i * s / 3 - 1, y0, thick, s, colour)
            c.rect(x0, y0 + i * s / 3 - 1, s, thick, colour)


def magnifier(c, colour):
    c.ellipse(3, 3, 13, 13, outline=colour, width=2.4)
    c.line([(14, 14), (21, 21)], colour, 3)


def sheet_page(c, colour):
    c.rect(4, 3, 16, 18, colour)
    for i in range(1, 4):
        c.rect(4, 3 + i * 4.5, 16, 0.9, (60, 60, 66, 255))
    c.rect(9.5, 3, 0.9, 18, (60, 60, 66, 255))


def copy_pages(c, colour):
    c.rounded(3, 3, 12, 14, 1.5, None, outline=colour, width=1.8)
    c.rounded(9, 8, 12, 14, 1.5, (60, 60, 66, 255), outline=colour, width=1.8)


def scissors(c, colour):
    c.ellipse(3, 14, 7, 7, outline=colour, width=1.8)
    c.ellipse(14, 14, 7, 7, outline=colour, width=1.8)
    c.line([(8.5, 15), (18, 3)], colour, 1.8)
    c.line([(15.5, 15), (6, 3)], colour, 1.8)


def clipboard(c, colour):
    c.rounded(4, 4, 16, 18, 2, None, outline=colour, width=1.8)
    c.rect(8, 2, 8, 4, colour)
    for i in range(3):
        c.rect(7, 10 + i * 3.5, 10, 1.2, colour)


def printer(c, colour):
    c.rect(7, 3, 10, 6, colour)
    c.rounded(3, 9, 18, 8, 2, colour)
    c.rect(7, 14, 10, 7, (60, 60, 66, 255))
    c.rect(7.8, 14.8, 8.4, 5.4, colour)


def arrows_out(c, colour):
    for (x, y, dx, dy) in ((3, 3, 1, 1), (21, 3, -1, 1), (3, 21, 1, -1), (21, 21, -1, -1)):
        c.line([(x, y), (x + dx * 6, y + dy * 6)], colour, 2)
        c.polygon([(x, y), (x + dx * 5, y), (x, y + dy * 5)], colour)


def snowflake(c, colour):
    for a in range(3):
        t = math.pi * a / 3
        dx, dy = 9 * math.cos(t), 9 * math.sin(t)
        c.line([(12 - dx, 12 - dy), (12 + dx, 12 + dy)], colour, 2)
    c.ellipse(9.5, 9.5, 5, 5, fill=colour)


def wrench(c, colour):
    c.line([(6, 18), (15, 9)], colour, 3.2)
    c.ellipse(12, 3, 9, 9, outline=colour, width=2.4)
    c.line([(5, 19), (7, 17)], colour, 4)


def sort_arrows(c, colour):
    c.text(8, 7, "A", 9, colour)
    c.text(8, 17, "Z", 9, colour)
    c.line([(17, 4), (17, 19)], colour, 2)
    c.polygon([(13, 16), (21, 16), (17, 21)], colour)


def dots(c, colour):
    for i in range(3):
        c.ellipse(4 + i * 6.5, 10, 4, 4, fill=colour)


def sigma(c, colour):
    c.text(12, 12, "\u03a3", 18, colour)


def fx(c, colour):
    c.text(12, 12, "fx", 14, colour, FONT_OBLIQUE)


def coloured_a(c, colour, bar):
    c.text(12, 10, "A", 15, colour)
    c.rect(4, 19, 16, 3, bar)


def bucket(c, colour, paint):
    c.polygon([(5, 11), (12, 4), (19, 11), (12, 18)], colour)
    c.polygon([(19, 13), (21, 17), (19, 19), (17, 17)], paint)
    c.rect(3, 20, 18, 2.5, paint)


def number_format(c, colour):
    c.text(12, 12, "0.0", 11, colour)


def plus_cell(c, colour):
    c.rounded(3, 3, 18, 18, 2, None, outline=colour, width=1.6)
    c.rect(11, 7, 2.2, 10, colour)
    c.rect(7, 11, 10, 2.2, colour)


def eraser(c, colour):
    c.polygon([(4, 15), (13, 6), (20, 13), (11, 22)], colour)
    c.polygon([(4, 15), (8, 11), (15, 18), (11, 22)], (170, 170, 176, 255))


def turn_arrow(c, colour, back):
    # A half-turn arrow pointing left (undo) or its mirror (redo).
    m = (lambda x: x) if back else (lambda x: 24 - x)
    if back:
        c.draw.arc(c.p(7, 6, 21, 20), 270, 90, fill=colour, width=int(2.4 * c.k))
    else:
        c.draw.arc(c.p(3, 6, 17, 20), 90, 270, fill=colour, width=int(2.4 * c.k))
    c.line([(m(14), 18.8), (m(8), 18.8)], colour, 2.4)
    c.line([(m(14), 7.2), (m(9), 7.2)], colour, 2.4)
    c.polygon([(m(3), 7.2), (m(10), 2.5), (m(10), 11.9)], colour)


def spelling(c, colour):
    c.text(10, 9, "abc", 9, colour)
    c.line([(9, 17), (13, 21), (21, 12)], colour, 2.4)


def word_count(c, colour):
    c.text(12, 8, "W", 10, colour)
    c.text(12, 18, "123", 8, colour)


SHEET_PICTURES = {
    "color_text": ((24, 24), lambda c: coloured_a(c, WHITE, (230, 60, 50, 255))),
    "color_fill": ((24, 24), lambda c: bucket(c, WHITE, (250, 210, 40, 255))),
    "format_number": ((24, 24), lambda c: number_format(c, WHITE)),
    "dotdotdot": ((24, 24), lambda c: dots(c, WHITE)),
    "worksheet": ((24, 24), lambda c: sheet_page(c, WHITE)),
    "copy": ((24, 24), lambda c: copy_pages(c, WHITE)),
    "cut": ((24, 24), lambda c: scissors(c, WHITE)),
    "paste": ((24, 24), lambda c: clipboard(c, WHITE)),
    "insert": ((24, 24), lambda c: plus_cell(c, WHITE)),
    "clear": ((24, 24), lambda c: eraser(c, WHITE)),
    "function": ((24, 24), lambda c: fx(c, WHITE)),
    "sum": ((24, 24), lambda c: sigma(c, WHITE)),
    "fullscreen": ((24, 24), lambda c: arrows_out(c, WHITE)),
    "freeze": ((24, 24), lambda c: snowflake(c, WHITE)),
    "tools": ((24, 24), lambda c: wrench(c, WHITE)),
    "sort": ((24, 24), lambda c: sort_arrows(c, WHITE)),
    "search": ((24, 24), lambda c: magnifier(c, WHITE)),
    "print": ((24, 24), lambda c: printer(c, WHITE)),
    "undo": ((24, 24), lambda c: turn_arrow(c, WHITE, True)),
    "redo": ((24, 24), lambda c: turn_arrow(c, WHITE, False)),
    "spell": ((24, 24), lambda c: spelling(c, WHITE)),
    "checkspelling": ((24, 24), lambda c: spelling(c, DARK)),
    "wordcount": ((24, 24), lambda c: word_count(c, WHITE)),
    "left": ((24, 24), lambda c: lines(c, "left", WHITE)),
    "center": ((24, 24), lambda c: lines(c, "center", WHITE)),
    "right": ((24, 24), lambda c: lines(c, "right", WHITE)),
    "bold": ((24, 24), lambda c: c.text(12, 12, "B", 17, WHITE)),
    "Italicised": ((24, 24), lambda c: c.text(12, 12, "I", 17, WHITE, FONT_OBLIQUE)),
    "font_style": ((24, 24), lambda c: (c.text(9, 13, "A", 16, WHITE), c.text(18, 15, "a", 11, WHITE))),
    "border_none": ((24, 24), lambda c: grid_cell(c, "", WHITE)),
    "border_left": ((24, 24), lambda c: grid_cell(c, "l", WHITE)),
    "border_right": ((24, 24), lambda c: grid_cell(c, "r", WHITE)),
    "border_bottom": ((24, 24), lambda c: grid_cell(c, "b", WHITE)),
    "border_top": ((24, 24), lambda c: grid_cell(c, "t", WHITE)),
    "border_all": ((24, 24), lambda c: grid_cell(c, "a", WHITE)),
    "border_frame": ((24, 24), lambda c: grid_cell(c, "o", WHITE)),
}
PICTURES.update(SHEET_PICTURES)


def ruler(c, colour):
    c.rect(2, 8, 20, 8, colour)
    for x in range(4, 21, 3):
        c.rect(x, 8, 1, 3 if x % 2 else 5, (255, 255, 255, 255))


def floppy(c, colour):
    c.rect(4, 4, 16, 16, colour)
    c.rect(8, 4, 8, 5, (255, 255, 255, 255))
    c.rect(7, 13, 10, 6, (255, 255, 255, 255))


def wrap_lines(c, colour):
    lines(c, "justify", colour)
    c.line([(20, 6), (22, 6), (22, 12), (17, 12)], colour, 1.6)


def revision(c, colour):
    c.text(10, 10, "ab", 11, colour)
    c.rect(3, 19, 18, 2, (210, 50, 50, 255))


def next_page(c, colour):
    c.rect(6, 3, 12, 15, colour)
    c.rect(8, 5, 8, 11, (255, 255, 255, 255))
    c.polygon([(8, 19), (16, 19), (12, 23)], colour)


# The document editor's Tools menu rows: dark pictures on its white cells.
TOOLS_MENU_PICTURES = {
    "searchbutton": ((24, 24), lambda c: magnifier(c, DARK)),
    "print_button": ((24, 24), lambda c: printer(c, DARK)),
    "wordcount_button": ((24, 24), lambda c: word_count(c, DARK)),
    "wrap_screen_button": ((24, 24), lambda c: wrap_lines(c, DARK)),
    "track_changes_button": ((24, 24), lambda c: revision(c, DARK)),
    "nextpage": ((24, 24), lambda c: next_page(c, DARK)),
    "ruler_button": ((24, 24), lambda c: ruler(c, DARK)),
    "markers_button": ((24, 24), lambda c: c.text(12, 12, "\u00b6", 17, DARK)),
    "disk_button": ((24, 24), lambda c: floppy(c, DARK)),
}
PICTURES.update(TOOLS_MENU_PICTURES)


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
