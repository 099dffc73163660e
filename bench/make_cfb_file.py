"""Writes a compound file (version 3) holding one stream "Big" of SIZE bytes
stored in one run right after the header, for timing kelmo info and extract
against dd and cat of the same bytes.

Usage: make_cfb_file.py OUT SIZE
"""

import struct
import sys

FREE, END, FATSECT, DIFSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC


def main():
    out, size = sys.argv[1], int(sys.argv[2])
    data_sectors = (size + 511) // 512
    fat, dif = 1, 0
    while True:  # FAT and DIFAT sectors covering every sector, themselves included
        total = data_sectors + fat + dif + 1
        need_fat = (total + 127) // 128
        need_dif = max(0, (need_fat - 109 + 126) // 127)
        if (need_fat, need_dif) == (fat, dif):
            break
        fat, dif = need_fat, need_dif
    first_fat = data_sectors
    first_dif = first_fat + fat
    directory = first_dif + dif
    table = [i + 1 for i in range(data_sectors)]
    table[-1] = END
    table += [FATSECT] * fat + [DIFSECT] * dif + [END]
    table += [FREE] * (fat * 128 - len(table))
    fat_numbers = list(range(first_fat, first_fat + fat))
    header = bytearray(512)
    header[0:8] = bytes.fromhex('D0CF11E0A1B11AE1')
    struct.pack_into('<HHHHH', header, 24, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into('<IIIIIIII', header, 44, fat, directory, 0, 4096, END, 0, first_dif if dif else END, dif)
    for i in range(109):
        struct.pack_into('<I', header, 76 + 4 * i, fat_numbers[i] if i < fat else FREE)
    with open(out, 'wb') as f:
        f.write(header)
        block = bytes((i * 131) & 0xFF for i in range(1 << 20))
        left = data_sectors * 512
        while left:
            piece = block[:min(left, len(block))]
            if left == len(piece):  # the last sector's padding after the stream
                piece = piece[:len(piece) - (data_sectors * 512 - size)] + bytes(data_sectors * 512 - size)
            f.write(piece)
            left -= len(piece)
        f.write(struct.pack('<%dI' % len(table), *table))
        rest = fat_numbers[109:]
        for k in range(dif):
            chunk = rest[127 * k:127 * (k + 1)]
            chunk += [FREE] * (127 - len(chunk))
            f.write(struct.pack('<128I', *chunk, first_dif + k + 1 if k + 1 < dif else END))
        entry = bytearray(128)
        name = 'Root Entry'.encode('utf-16-le')
        entry[0:len(name)] = name
        struct.pack_into('<HBBIII', entry, 64, len(name) + 2, 5, 1, FREE, FREE, 1)
        struct.pack_into('<II', entry, 116, END, 0)
        stream = bytearray(128)
        name = 'Big'.encode('utf-16-le')
        stream[0:len(name)] = name
        struct.pack_into('<HBBIII', stream, 64, len(name) + 2, 2, 1, FREE, FREE, FREE)
        struct.pack_into('<II', stream, 116, 0, size)
        empty = bytearray(128)
        struct.pack_into('<III', empty, 68, FREE, FREE, FREE)
        f.write(entry + stream + empty + empty)


if __name__ == '__main__':
    main()
