#!/usr/bin/env python3
"""Builds the vector fonts of the 2D engine from the Hershey fonts.

Reads the public-domain Hershey fonts of Debian's hershey-fonts-data and
writes

  src/base/VectorFontData.cpp   the three built-in stroke tables:
      main alphabet    Latin (futural.jhf), Russian (cyrillic.jhf), "Ё", "№"
      second alphabet  Greek (greek.jhf) on the Latin letters without J and
                       U, and the digits
      special symbols  54 symbols; SPECIALS below says what each shows
                       (numbers 31-33 and 40-51 are slanted like letters)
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

import math
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hershey import read_jhf  # noqa: E402

HERSHEY_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Hershey cap letters span y = -12 .. 9 (y down).
CAP_TOP, BASE = -12, 9
K = 100.0 / (BASE - CAP_TOP)
MAX_VALUES = 200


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

# ---- special symbols ----
# Shapes in Hershey units (y down, cap height from CAP_TOP to BASE). A glyph
# is (left, right, polylines); the left edge is set so that the first stroke
# starts at the glyph's origin.
MID = (CAP_TOP + BASE) / 2.0


def shape(*polys):
    xs = [x for p in polys for x, _ in p]
    return (min(xs) - 2.1, max(xs) + 1, [list(p) for p in polys])


def circle(cx, cy, r, a0=0.0, a1=360.0, n=None):
    n = n or max(8, int(round(abs(a1 - a0) / 360.0 * 16)))
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def moved(g, dx=0.0, dy=0.0, k=1.0, cx=0.0, cy=MID):
    """The polylines of a Hershey glyph scaled by k about (cx, cy) and moved."""
    left, right, polys = g
    mid = (left + right) / 2.0
    return [[((x - mid) * k + cx + dx, (y - MID) * k + cy + dy) for x, y in p] for p in polys]


def arrow(x1, y1, x2, y2, head=4.0):
    a = math.atan2(y2 - y1, x2 - x1)
    wing = [(x2 - head * math.cos(a + s), y2 - head * math.sin(a + s)) for s in (0.45, -0.45)]
    return [[(x1, y1), (x2, y2)], [wing[0], (x2, y2), wing[1]]]


def lined(x0, x1, y):
    return [(x0, y), (x1, y)]


def cylinder():
    r, d, n = 6.0, (math.cos(math.radians(60)), -math.sin(math.radians(60))), None
    nx, ny = -d[1], d[0]
    lines = []
    for s in (-1, 1):
        px, py = s * r * nx, MID + s * r * ny
        lines.append([(px - 10 * d[0], py - 10 * d[1]), (px + 10 * d[0], py + 10 * d[1])])
    return shape(circle(0, MID, r), *lines)


def in_circle(letter):
    return lambda lat, ml, mg: shape(circle(0, MID, 10.5, n=24), *moved(lat[ord(letter) - 32], k=0.6))


def from_font(font, code, k=1.0, lift=0.0):
    """A glyph of a Hershey font as it is, or scaled by k and lifted."""
    def make(lat, ml, mg):
        g = {"latin": lat, "math": ml}[font][code - 32]
        return g if k == 1.0 and lift == 0.0 else g + (k, lift)
    return make


def section_sign(lat, ml, mg):
    s = lat[ord("S") - 32]
    return shape(*moved(s, dy=-4.5, k=0.6), *moved(s, dy=4.5, k=0.6))


def approx_equal(lat, ml, mg):
    t = ml[95]  # a tilde
    return shape(*moved(t, dy=-3, cy=MID), *moved(t, dy=3, cy=MID))


T, B = -10.0, 7.0  # top and base of the symbol shapes
SPECIALS = [
    ("straightness: a horizontal stroke", lambda *a: shape(lined(-8, 8, MID))),
    ("flatness: a parallelogram", lambda *a: shape([(-9, B - 2), (4, B - 2), (9, T + 3), (-4, T + 3), (-9, B - 2)])),
    ("roundness: a circle", lambda *a: shape(circle(0, MID, 8))),
    ("cylindricity: a circle between two slanted strokes", lambda *a: cylinder()),
    ("profile of a longitudinal section: two horizontal strokes",
     lambda *a: shape(lined(-8, 8, MID - 3.5), lined(-8, 8, MID + 3.5))),
    ("parallelism: two slanted strokes", lambda *a: shape([(-9, B), (-2, T)], [(1, B), (8, T)])),
    ("perpendicularity: a vertical stroke on a horizontal one",
     lambda *a: shape([(0, T), (0, B)], lined(-8, 8, B))),
    ("a slanted S-shaped curve: the integral sign (mathlow \"p\")", from_font("math", ord("p"))),
    ("coaxiality: two concentric circles", lambda *a: shape(circle(0, MID, 8), circle(0, MID, 4, n=12))),
    ("symmetry: three horizontal strokes, the middle one longer",
     lambda *a: shape(lined(-5, 5, MID - 5), lined(-9, 9, MID), lined(-5, 5, MID + 5))),
    ("position: a circle with a cross",
     lambda *a: shape(circle(0, MID, 6), lined(-9.5, 9.5, MID), [(0, MID - 9.5), (0, MID + 9.5)])),
    ("intersection of axes: a diagonal cross",
     lambda *a: shape([(-7, MID - 7), (7, MID + 7)], [(-7, MID + 7), (7, MID - 7)])),
    ("radial runout: a slanted arrow", lambda *a: shape(*arrow(-5, B, 5, T))),
    ("total runout: two slanted arrows joined at the foot",
     lambda *a: shape(*arrow(-9, B, -2, T), *arrow(0, B, 7, T), lined(-9, 0, B))),
    ("profile of any line: an open half circle", lambda *a: shape(circle(0, B - 1, 8, 0, 180))),
    ("profile of any surface: a half circle closed by its base",
     lambda *a: shape(circle(0, B - 1, 8, 0, 180) + [(8, B - 1)])),
    ("the letter M inside a circle", in_circle("M")),
    ("the letter P inside a circle", in_circle("P")),
    ("the letter S inside a circle", in_circle("S")),
    ("the letter M (futural)", from_font("latin", ord("M"))),
    ("the letter C (futural)", from_font("latin", ord("C"))),
    ("the letter R (futural)", from_font("latin", ord("R"))),
    ("a right triangle", lambda *a: shape([(-8, B), (8, B), (-8, T), (-8, B)])),
    ("a circle standing on a line", lambda *a: shape(circle(0, B - 5, 5, -90, 270), lined(-8, 8, B))),
    ("a circle hanging under a line", lambda *a: shape(lined(-8, 8, T), circle(0, T + 5, 5, 90, 450))),
    ("two arcs standing on a line",
     lambda *a: shape(lined(-9, 9, B), circle(-4.5, B, 4.5, 180, 0), circle(4.5, B, 4.5, 180, 0))),
    ("two arcs hanging under a line",
     lambda *a: shape(lined(-9, 9, T), circle(-4.5, T, 4.5, 180, 360), circle(4.5, T, 4.5, 180, 360))),
    ("a Z-shaped stroke", lambda *a: shape([(-7, T), (7, T), (-7, B), (7, B)])),
    ("a rectangle open on the left", lambda *a: shape([(-8, T), (8, T), (8, B), (-8, B)])),
    ("diameter: a circle crossed by a slanted stroke",
     lambda *a: shape(circle(0, MID, 7), [(-5.5, MID + 10), (5.5, MID - 10)])),
    ("square", lambda *a: shape([(-8, MID - 8), (8, MID - 8), (8, MID + 8), (-8, MID + 8), (-8, MID - 8)])),
    ("plus-minus (mathlow \"!\"), slanted", from_font("math", ord("!"))),
    ("multiplication (mathlow \"#\"), slanted", from_font("math", ord("#"))),
    ("section sign: two small S (futural) one over the other, slanted", section_sign),
    ("degree: a small raised circle (mathlow \"`\")", from_font("math", ord("`"))),
    ("angle (mathlow \"|\")", from_font("math", ord("|"))),
    ("slope: a flat triangle rising to the right", lambda *a: shape([(-9, B), (9, B), (9, B - 6), (-9, B)])),
    ("slope: a flat triangle falling to the right", lambda *a: shape([(-9, B - 6), (9, B), (-9, B), (-9, B - 6)])),
    ("taper: a triangle pointing left", lambda *a: shape([(-9, MID), (9, MID - 5), (9, MID + 5), (-9, MID)])),
    ("taper: a triangle pointing right", lambda *a: shape([(9, MID), (-9, MID - 5), (-9, MID + 5), (9, MID)])),
    ("less or equal (mathlow \"&\"), slanted", from_font("math", ord("&"))),
    ("greater or equal (mathlow \"'\"), slanted", from_font("math", ord("'"))),
    ("approximately equal: two tildes (mathlow), slanted", approx_equal),
    ("tall left parenthesis, two text lines high (mathlow \"(\"), slanted", from_font("math", ord("("), 1.15)),
    ("tall right parenthesis, two text lines high (mathlow \")\"), slanted", from_font("math", ord(")"), 1.15)),
    ("numero sign: the main alphabet's \"\u2116\", slanted", lambda lat, ml, mg: mg[185]),
    ("empty", lambda *a: None),
    ("empty", lambda *a: None),
    ("empty", lambda *a: None),
    ("star: an asterisk (mathlow \"*\"), slanted", from_font("math", ord("*"))),
    ("empty", lambda *a: None),
    ("not equal (mathlow \"?\"), slanted", from_font("math", ord("?"))),
    ("minute: a short slanted stroke at the top (prime)", lambda *a: shape([(1.5, CAP_TOP), (-1, CAP_TOP + 6)])),
    ("empty", lambda *a: None),
]
assert len(SPECIALS) == 54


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

    # Special symbols by number (SPECIALS says what each shows and where
    # its strokes come from).
    mathlow = read_jhf(os.path.join(HERSHEY_DIR, "mathlow.jhf"))
    special_entries = []
    for number, (shows, make) in enumerate(SPECIALS):
        g = make(latin, mathlow, main_glyphs)
        if g is None:
            special_entries.append([0, 2000])  # empty: no strokes, no advance
            continue
        scale, lift = (1.0, 0.0) if len(g) == 3 else (g[3], g[4])
        special_entries.append(record(g[:3], 0, scale, lift))
    special_data, special_starts = table(special_entries)

    out = ['// Written by scripts/make-font2d.py from the Hershey fonts of hershey-fonts-data;',
           '// do not edit.',
           '//',
           '// The Hershey Fonts were originally created by Dr. A. V. Hershey while working',
           '// at the U. S. National Bureau of Standards.',
           '//',
           '// The special symbols, by number (\\NN in a text):']
    for number, (shows, make) in enumerate(SPECIALS):
        out.append('//   %02d  %s' % (number, shows))
    out += ['#include "base/VectorFontData.h"', '', 'namespace orv::fontdata {', '']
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
    data_path = os.path.join(ROOT, "src/base/VectorFontData.cpp")
    with open(data_path, "w") as f:
        f.write("\n".join(out) + "\n")
    # Written in the layout of the repository's .clang-format.
    subprocess.run(["clang-format", "-i", "--style=file", data_path], cwd=ROOT, check=True)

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
