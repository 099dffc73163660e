"""The peer of property_set_bench's BM_ReadBiff8Strings: xlrd's
unpack_unicode_update_pos over a million BIFF8 short strings of 1 to 24
characters, one in eight 16-bit, as the benchmark makes them. Prints
milliseconds for the million (best of three).
Usage: /usr/bin/python3 bench/biff8_strings_xlrd_peer.py"""
import random, struct, time
from xlrd.biffh import unpack_unicode_update_pos

random.seed(2)
parts = []
for i in range(1000000):
    n = 1 + random.randrange(24)
    if i % 8 == 0:
        text = ''.join(chr(0x0400 + random.randrange(26)) for _ in range(n))
        parts.append(struct.pack('<BB', n, 1) + text.encode('utf-16-le'))
    else:
        text = ''.join(chr(ord('a') + random.randrange(26)) for _ in range(n))
        parts.append(struct.pack('<BB', n, 0) + text.encode('latin-1'))
data = b''.join(parts)
best = None
for _ in range(3):
    start, pos = time.perf_counter(), 0
    for _ in range(1000000):
        _, pos = unpack_unicode_update_pos(data, pos, lenlen=1)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print('1000000 strings, %.0f ms' % (best * 1000))
