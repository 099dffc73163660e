#!/usr/bin/python3
# Draws the sheet tab strip's lock pictures at 1x and 2x (name@2x.png) into
# resources/sheettabs/: "lock.png" dark, for light tabs, and
# "lock_light.png" light, for dark tabs; and the worksheet list's
# "delete_button.png", a white cross on a red disc. Run from the checkout's root:
#   /usr/bin/python3 tools/dev/gen-sheet-tab-art.py
# Shapes are drawn 4 times larger and scaled down, which antialiases them.
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "sheettabs")
SUPER = 4


def lock(colour, scale):
    k = scale * SUPER
    image = Image.new("RGBA", (20 * k, 20 * k), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The shackle: an arch over the body.
    draw.rounded_rectangle([6 * k, 2 * k, 14 * k, 12 * k], radius=4 * k, outline=colour, width=int(1.8 * k))
    # The body with its keyhole cut out.
    draw.rounded_rectangle([3.5 * k, 9 * k, 16.5 * k, 18 * k], radius=1.5 * k, fill=colour)
    draw.ellipse([8.6 * k, 11.4 * k, 11.4 * k, 14.2 * k], fill=(0, 0, 0, 0))
    draw.rectangle([9.4 * k, 13 * k, 10.6 * k, 16 * k], fill=(0, 0, 0, 0))
    return image.resize((20 * scale, 20 * scale), Image.LANCZOS)


def delete_button(scale):
    k = scale * SUPER
    image = Image.new("RGBA", (25 * k, 25 * k), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([1 * k, 1 * k, 24 * k, 24 * k], fill=(255, 255, 255, 255))
    draw.ellipse([3 * k, 3 * k, 22 * k, 22 * k], fill=(200, 30, 30, 255))
    draw.line([8 * k, 8 * k, 17 * k, 17 * k], fill=(255, 255, 255, 255), width=int(2.6 * k))
    draw.line([17 * k, 8 * k, 8 * k, 17 * k], fill=(255, 255, 255, 255), width=int(2.6 * k))
    return image.resize((25 * scale, 25 * scale), Image.LANCZOS)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, colour in (("lock", (40, 40, 40, 255)), ("lock_light", (238, 238, 238, 255))):
        lock(colour, 1).save(os.path.join(OUT, name + ".png"))
        lock(colour, 2).save(os.path.join(OUT, name + "@2x.png"))
    delete_button(1).save(os.path.join(OUT, "delete_button.png"))
    delete_button(2).save(os.path.join(OUT, "delete_button@2x.png"))


if __name__ == "__main__":
    main()
