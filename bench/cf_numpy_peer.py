#!/usr/bin/python3
"""The numpy peer of bench/cf_bench.cpp: the same 100k values, the marks of a
top-10 rule and of a duplicate-values rule, best of five; prints
"name seconds" lines."""

import time

import numpy


def values():
    seed = 12345
    out = numpy.empty(100000)
    for i in range(100000):
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = (seed >> 8) % 1000
    return out


def best(work):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


data = values()


def top10():
    threshold = numpy.sort(data)[-10]
    return data >= threshold


def duplicates():
    _, inverse, counts = numpy.unique(data, return_inverse=True, return_counts=True)
    return counts[inverse] > 1


print("top10 %.9f" % best(top10))
print("duplicates %.9f" % best(duplicates))
