#!/usr/bin/env python3
"""Builds the vector fonts of the 2D engine from the Hershey fonts.

Reads the public-domain Hershey fonts of Debian's hershey-fonts-data and
writes

  src/doc2d/VectorFontData.cpp   the three built-in stroke tables:
      main alphabet    Latin (futural.jhf), Russian (cyrillic.jhf), "Ё", "№"
      second alphabet  Greek (greek.jhf) on the Latin letters without J and
                       U, and the digits
      special symbols  54 symbols; SPECIALS below says what each shows
  resources/fonts/Fnt01.bsf ..   font files in the engine's ".bsf" form

Strokes are pairs (x, y) in hundredths of the letter height (cap height
100, base line 0); a pair that moves the pen has x stored plus 1000; 2000
ends a glyph. Built-in advances leave out the gap the engine adds (0.2 of
the height); the advances of font files include it.

Run it from the repository root after changing it:
  scripts/make-font2d.py [HERSHEY_DIR]

The Hershey Fonts were originally created by Dr. A. V. Hershey while
working at the U. S. National Bureau of Standards. The format of the Font
data in this distribution was originally created by James Hurt, Cognition,
Inc., 900 Technology Park Drive, Billerica, MA 01821.
"""

import os
import struct
import sys

HERSHEY_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Hershey cap letters span y = -12 .. 9 (y down).
CAP_TOP, BASE = -12, 9
K = 100.0 / (BASE - CAP_TOP)
MAX_VALUES = 200


def read_jhf(path):
    records, cur = [], ""
    with open(path, encoding="latin-1") as f:
        for line in f.read().splitlines():
            if cur and len(cur) < 8 + 2 * int(cur[5:8]):
                cur += line
                continue
            if cur:
                records.append(cur)
            cur = line
    if cur:
        records.append(cur)
    glyphs = []
    for r in records:
        n = int(r[5:8])
        body = r[8 : 8 + 2 * n]
        left, right = ord(body[0]) - 82, ord(body[1]) - 82
        polys, poly = [], []
        for i in range(1, n):
            a, b = body[2 * i], body[2 * i + 1]
            if a == " " and b == "R":
                if poly:
                    polys.append(poly)
                poly = []
            else:
                poly.append((ord(a) - 82, ord(b) - 82))
        if poly:
            polys.append(poly)
        glyphs.append((left, right, polys))
    return glyphs


def record(g, gap, scale=1.0, lift=0.0):
    """advance, strokes..., 2000 for a Hershey glyph."""
    left, right, polys = g
    adv = max(0, round((right - left) * K * scale) - gap)
    values = []
    for poly in polys:
        pts = []
        for x, y in poly:
            px = min(499, max(0, round((x - left) * K * scale - 10 * scale)))
            py = round((BASE - y) * K * scale + lift)
            pts += [px, py]
        if len(values) + len(pts) + 1 > MAX_VALUES - 1:
            break
        pts[0] += 1000
        values += pts
    return [adv] + values + [2000]


def table(entries):
    """The table with a leading 0 (index 0 means none) and the start of each."""
    data, starts = [0], []
    for e in entries:
        if e is None:
            starts.append(0)
            continue
        starts.append(len(data))
        data += e
    return data, starts


def c_array(name, ctype, values):
    body = ", ".join(str(v) for v in values)
    lines, line = [], ""
    for part in body.split(" "):
        if len(line) + len(part) + 1 > 110:
            lines.append(line.rstrip())
            line = ""
        line += part + " "
    lines.append(line.rstrip())
    return "const %s %s[] = {\n  %s\n};\n" % (ctype, name, "\n  ".join(lines))


def main():
    latin = read_jhf(os.path.join(HERSHEY_DIR, "futural.jhf"))
    cyr = read_jhf(os.path.join(HERSHEY_DIR, "cyrillic.jhf"))
    greek = read_jhf(os.path.join(HERSHEY_DIR, "greek.jhf"))
    symbolic = read_jhf(os.path.join(HERSHEY_DIR, "symbolic.jhf"))
    upper_pos = [65, 66, 86, 71, 68, 91, 72, 90, 73, 69, 75, 76, 77, 78, 79, 80, 82, 83, 84, 89, 70, 88, 96, 74, 81,
                 87, 93, 36, 95, 67, 85, 94]
    lower_pos = [97, 98, 118, 103, 100, 123, 104, 122, 105, 101, 107, 108, 109, 110, 111, 112, 114, 115, 116, 121,
                 102, 120, 37, 106, 113, 119, 124, 38, 126, 99, 117, 125]

    # Main alphabet by 1251 code.
    main_glyphs = {}
    for code in range(32, 123):
        main_glyphs[code] = latin[code - 32]
    for i in range(32):
        main_glyphs[192 + i] = cyr[upper_pos[i] - 32]
        main_glyphs[224 + i] = cyr[lower_pos[i] - 32]
    # Ё: Е with two dots above the cap height; №: N and a small raised o.
    left, right, polys = main_glyphs[197]
    dots = [[(left + 7, CAP_TOP - 3), (left + 7, CAP_TOP - 2)], [(right - 7, CAP_TOP - 3), (right - 7, CAP_TOP - 2)]]
    main_glyphs[168] = (left, right, polys + dots)
    nl, nr, npolys = latin[ord("N") - 32]
    ol, orr, opolys = latin[ord("o") - 32]
    shift = nr - ol
    small = [[(x + shift, (y - BASE) // 2 - 3) for x, y in p] for p in opolys]
    main_glyphs[185] = (nl, nr + (orr - ol), npolys + small)
    main_entries = [record(main_glyphs[c], 20) if c in main_glyphs else None for c in range(256)]
    main_data, main_codes = table(main_entries)

    # Second alphabet: Greek on the Latin letters without J and U, digits.
    second = {}
    for ch in "0123456789":
        second[ord(ch)] = greek[ord(ch) - 32]
    for ch in "ABCDEFGHIKLMNOPQRSTVWXYZabcdefghiklmnopqrstvwxyz":
        second[ord(ch)] = greek[ord(ch) - 32]
    second_entries = [record(second[c], 20) if c in second else None for c in range(256)]
    second_data, second_codes = table(second_entries)

    # Special symbols: the glyphs of symbolic.jhf from its "!" on, 31..33
    # and 40..51 slanted by the engine.
    special_entries = []
    for n in range(54):
        special_entries.append(record(symbolic[1 + n], 0))
    special_data, special_starts = table(special_entries)

    out = ['// Written by scripts/make-font2d.py from the Hershey fonts of hershey-fonts-data;',
           '// do not edit.',
           '//',
           '// The Hershey Fonts were originally created by Dr. A. V. Hershey while working',
           '// at the U. S. National Bureau of Standards.',
           '#include "doc2d/VectorFontData.h"', '', 'namespace orv::fontdata {', '']
    out.append(c_array("MainTable", "int16_t", main_data))
    out.append("const int32_t MainTableSize = %d;\n" % len(main_data))
    out.append(c_array("MainCodes", "int32_t", main_codes).replace("MainCodes[]", "MainCodes[256]"))
    out.append(c_array("SecondTable", "int16_t", second_data))
    out.append("const int32_t SecondTableSize = %d;\n" % len(second_data))
    out.append(c_array("SecondCodes", "int32_t", second_codes).replace("SecondCodes[]", "SecondCodes[256]"))
    out.append(c_array("SpecialTable", "int16_t", special_data))
    out.append("const int32_t SpecialTableSize = %d;\n" % len(special_data))
    out.append(c_array("SpecialStart", "int32_t", special_starts).replace("SpecialStart[]", "SpecialStart[54]"))
    out.append("} // namespace orv::fontdata")
    with open(os.path.join(ROOT, "src/doc2d/VectorFontData.cpp"), "w") as f:
        f.write("\n".join(out) + "\n")

    # Font files: 100 bytes of header, the table of 154 entries, the glyphs.
    def entry_code(e):
        if e <= 60:
            return 33 + e
        if e == 61:
            return 32
        if e <= 87:
            return e + 35
        if e <= 135:
            return e + 40 + 64
        if e <= 151:
            return e + 88 + 16
        return 95 if e == 152 else 94

    os.makedirs(os.path.join(ROOT, "resources/fonts"), exist_ok=True)
    for number, name in [(1, "futural.jhf"), (2, "futuram.jhf"), (3, "timesr.jhf")]:
        lat = read_jhf(os.path.join(HERSHEY_DIR, name))
        glyphs = {}
        for code in range(32, 127):
            glyphs[code] = lat[code - 32]
        for i in range(32):
            glyphs[192 + i] = cyr[upper_pos[i] - 32]
            glyphs[224 + i] = cyr[lower_pos[i] - 32]
        header = b"Vector font %d, from the Hershey fonts" % number
        header = header.ljust(100, b"\0")
        # The advance of a glyph with table value t is at t + 600; the glyphs
        # start after a filler up to 601, so every value is positive.
        offsets, body = [], b"\0" * (601 - 408)
        base = 599
        pos = 601
        for e in range(154):
            code = entry_code(e)
            if code not in glyphs:
                offsets.append(0)
                continue
            rec = record(glyphs[code], 0)
            offsets.append(pos - base - 1)
            body += struct.pack("<%dh" % len(rec), *rec)
            pos += 2 * len(rec)
        body += b"\0" * 400
        data = header + struct.pack("<154H", *offsets) + body
        with open(os.path.join(ROOT, "resources/fonts/Fnt%02d.bsf" % number), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
