#!/usr/bin/env python3
"""Reads the made tolerance file back with struct and compares it with the
readable table it was made from: counts, file length, bounds, names padded
to 6 bytes, every deviation pair at its offset.
    check_dopusk.py TABLE.txt DOPUSK.WIN"""
import struct
import sys


def read_table(path):
    bounds, fields = None, []
    for line in open(path, encoding="utf-8"):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "bounds":
            bounds = [float(w) for w in words[1:]]
        else:
            fields.append((words[0], [float(w) for w in words[1:]]))
    return bounds, fields


def main():
    bounds, fields = read_table(sys.argv[1])
    data = open(sys.argv[2], "rb").read()
    n, m = struct.unpack_from("<ii", data, 0)
    assert (n, m) == (len(bounds), len(fields)), (n, m)
    assert len(data) == 8 + 8 * n + 6 * m + 16 * m * n, len(data)
    stored = struct.unpack_from("<%dd" % n, data, 8)
    assert list(stored) == bounds, stored
    assert all(a < b for a, b in zip(stored, stored[1:]))
    names = 8 + 8 * n
    pairs = names + 6 * m
    for q, (name, values) in enumerate(fields):
        raw = data[names + 6 * q:names + 6 * q + 6]
        assert raw == name.encode("cp1251").ljust(6, b" "), raw
        assert name == name.lower(), name
        for k in range(n):
            up, lo = struct.unpack_from("<dd", data, pairs + 16 * (q * n + k))
            assert (up, lo) == (values[2 * k], values[2 * k + 1]), (name, k, up, lo)
            assert up >= lo, (name, k)
    print("DOPUSK.WIN: %d intervals, %d fields, %d bytes" % (n, m, len(data)))


if __name__ == "__main__":
    main()
