"""Writes the pictures the clipboard tests paste, with python3-pil: 12 x 8
pixels, red = 20 x, green = 30 y, blue = 90 where x + y is even (else 200),
as PNG, JPEG (quality 100), GIF (the colours fit the palette) and BMP.

Usage: /usr/bin/python3 make_pictures.py (in this folder)
"""

from PIL import Image

image = Image.new("RGB", (12, 8))
for y in range(8):
    for x in range(12):
        image.putpixel((x, y), (20 * x, 30 * y, 90 if (x + y) % 2 == 0 else 200))
image.save("pattern.png")
image.save("pattern.jpg", quality=100, subsampling=0)
image.save("pattern.gif")
image.save("pattern.bmp")
