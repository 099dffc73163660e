#!/usr/bin/env python3
"""Writes the 8 x 8 pattern tiles resources/patterns/1.png .. 48.png, and
the shading tiles resources/shadings/NAME.png named after the shading
patterns of word-processing paragraphs and cells (pctN, the stripes and
crosses).

Each tile is drawn from the meaning of its preset pattern name: '#' marks a
foreground pixel (opaque black), '.' the background (transparent). The app
clips to a tile's alpha and fills with the foreground colour, so only the
alpha matters. Percentages are ordered dithers of that share of 64 pixels.
Run from the repository root: tools/dev/gen-pattern-tiles.py
"""
import os
import struct
import sys
import zlib

# The 8 x 8 ordered-dither thresholds.
BAYER = [
    [0, 32, 8, 40, 2, 34, 10, 42],
    [48, 16, 56, 24, 50, 18, 58, 26],
    [12, 44, 4, 36, 14, 46, 6, 38],
    [60, 28, 52, 20, 62, 30, 54, 22],
    [3, 35, 11, 43, 1, 33, 9, 41],
    [51, 19, 59, 27, 49, 17, 57, 25],
    [15, 47, 7, 39, 13, 45, 5, 37],
    [63, 31, 55, 23, 61, 29, 53, 21],
]


def percent(p):
    on = round(p * 64 / 100)
    return [''.join('#' if BAYER[y][x] < on else '.' for x in range(8)) for y in range(8)]


def rule(test):
    return [''.join('#' if test(x, y) else '.' for x in range(8)) for y in range(8)]


TILES = {
    1: percent(5), 2: percent(10), 3: percent(20), 4: percent(25), 5: percent(30), 6: percent(40),
    7: percent(50), 8: percent(60), 9: percent(70), 10: percent(75), 11: percent(80), 12: percent(90),
    # Down diagonals run from top left to bottom right, up diagonals the other way.
    13: rule(lambda x, y: (x - y) % 4 == 0),  # light down diagonal
    14: rule(lambda x, y: (x + y) % 4 == 0),  # light up diagonal
    15: rule(lambda x, y: (x - y) % 4 in (0, 1)),  # dark down diagonal
    16: rule(lambda x, y: (x + y) % 4 in (0, 1)),  # dark up diagonal
    17: rule(lambda x, y: (x - y) % 8 in (0, 1, 2)),  # wide down diagonal
    18: rule(lambda x, y: (x + y) % 8 in (0, 1, 2)),  # wide up diagonal
    19: rule(lambda x, y: x % 4 == 0),  # vertical lines
    20: rule(lambda x, y: y % 4 == 0),  # horizontal lines
    21: rule(lambda x, y: x % 2 == 0),  # dark or narrow vertical
    22: rule(lambda x, y: y % 4 in (0, 1)),  # dark horizontal
    23: rule(lambda x, y: (x - y) % 4 == 0 or (x + y) % 4 == 0),  # diagonal cross
    24: rule(lambda x, y: y % 2 == 0),  # narrow horizontal
    25: rule(lambda x, y: (x - y) % 4 == 0 and y % 4 < 2),  # dashed down diagonal
    26: rule(lambda x, y: (x + y) % 4 == 0 and y % 4 < 2),  # dashed up diagonal
    27: rule(lambda x, y: (y == 0 and x < 4) or (y == 4 and x >= 4)),  # dashed horizontal
    28: rule(lambda x, y: (x == 0 and y < 4) or (x == 4 and y >= 4)),  # dashed vertical
    29: rule(lambda x, y: (x, y) in {(0, 0), (5, 1), (2, 2), (7, 3), (4, 4), (1, 5), (6, 6), (3, 7)}),
    30: rule(lambda x, y: any((x - bx) % 8 < 2 and (y - by) % 8 < 2 for bx, by in ((0, 0), (4, 2), (1, 5), (6, 6)))),
    31: ['#......#', '.#....#.', '..#..#..', '...##...', '#......#', '.#....#.', '..#..#..', '...##...'],  # zigzag
    32: ['........', '........', '..###...', '.#...#..', '#.....##', '........', '........', '........'],  # wave
    33: ['.......#', '......#.', '.....#..', '....#...', '...#....', '..#.#...', '.#...#..', '#.....#.'],  # diagonal brick
    34: ['########', '#.......', '#.......', '#.......', '########', '....#...', '....#...', '....#...'],  # horizontal brick
    35: ['#...#...', '.#.#.#..', '..#...#.', '.#.#...#', '#...#...', '...#.#.#', '..#...#.', '.#.#.#..'],  # weave
    36: ['#.#.#.#.', '.#.#.#.#', '#.#.#.#.', '.#.#.#.#', '####....', '####....', '####....', '####....'],  # plaid
    37: ['........', '....#...', '.....#..', '....#...', '........', '#.......', '.#......', '#.......'],  # divot
    38: ['#.#.#.#.', '........', '#.......', '........', '#.......', '........', '#.......', '........'],  # dotted grid
    39: rule(lambda x, y: (x % 4 == 0 and y % 4 == 0) or (x % 4 == 2 and y % 4 == 2)),  # dotted diamond
    40: ['......##', '....##..', '...#....', '..#.....', '..#.....', '...#....', '....##..', '......##'],  # shingle
    41: ['########', '.##..##.', '########', '#..##..#', '########', '.##..##.', '########', '#..##..#'],  # trellis
    42: ['..####..', '.#...##.', '#...####', '#...####', '#..#####', '########', '.######.', '..####..'],  # sphere
    43: rule(lambda x, y: x % 4 == 0 or y % 4 == 0),  # cross, small grid
    44: rule(lambda x, y: x == 0 or y == 0),  # large grid
    45: rule(lambda x, y: (x // 2 + y // 2) % 2 == 0),  # small check
    46: rule(lambda x, y: (x // 4 + y // 4) % 2 == 0),  # large check
    47: rule(lambda x, y: (x + y) % 8 == 0 or (x - y) % 8 == 0),  # open diamond
    48: rule(lambda x, y: abs(x - 3.5) + abs(y - 3.5) <= 3.5),  # solid diamond
}


# The shading patterns with a tile: pctN covers round(N x 64 / 100) of the
# 64 pixels, spread evenly by the ordered dither; thin stripes are one
# pixel in four, the others two in four; a cross is its two stripes
# together. Down diagonals run from top left to bottom right.
SHADINGS = {
    'diagCross': rule(lambda x, y: (x - y) % 4 in (0, 1) or (x + y) % 4 in (0, 1)),
    'diagStripe': rule(lambda x, y: (x - y) % 4 in (0, 1)),
    'horzCross': rule(lambda x, y: y % 4 in (0, 1) or x % 4 in (0, 1)),
    'horzStripe': rule(lambda x, y: y % 4 in (0, 1)),
    'reverseDiagStripe': rule(lambda x, y: (x + y) % 4 in (0, 1)),
    'thinDiagCross': rule(lambda x, y: (x - y) % 4 == 0 or (x + y) % 4 == 0),
    'thinDiagStripe': rule(lambda x, y: (x - y) % 4 == 0),
    'thinHorzCross': rule(lambda x, y: y % 4 == 0 or x % 4 == 0),
    'thinHorzStripe': rule(lambda x, y: y % 4 == 0),
    'thinReverseDiagStripe': rule(lambda x, y: (x + y) % 4 == 0),
    'thinVertStripe': rule(lambda x, y: x % 4 == 0),
    'vertStripe': rule(lambda x, y: x % 4 in (0, 1)),
}
for n in (5, 10, 12, 15, 20, 25, 30, 35, 37, 40, 45, 50, 55, 60, 62, 65, 70, 75, 80, 85, 87, 90, 95):
    SHADINGS[f'pct{n}'] = percent(n)


def png(rows):
    raw = b''
    for row in rows:
        assert len(row) == 8, row
        raw += b'\0' + b''.join(b'\0\0\0\xff' if c == '#' else b'\0\0\0\0' for c in row)
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 8, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'patterns')
    os.makedirs(out, exist_ok=True)
    assert sorted(TILES) == list(range(1, 49))
    for number, rows in TILES.items():
        assert len(rows) == 8, number
        with open(os.path.join(out, f'{number}.png'), 'wb') as f:
            f.write(png(rows))
    shadings = os.path.join(out, '..', 'shadings')
    os.makedirs(shadings, exist_ok=True)
    assert len(SHADINGS) == 35, len(SHADINGS)
    for name, rows in SHADINGS.items():
        with open(os.path.join(shadings, f'{name}.png'), 'wb') as f:
            f.write(png(rows))
    return 0


if __name__ == '__main__':
    sys.exit(main())
