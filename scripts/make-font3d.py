#!/usr/bin/env python3
"""Builds the 3D stroke font of the kernel from the Hershey fonts.

Reads the public-domain Hershey fonts of Debian's hershey-fonts-data
(futural.jhf for ASCII, cyrillic.jhf for the Russian letters), converts
them to the font cell of the kernel (x from the character origin to the
right, y up, base line 0.05, cap height 0.95, one unit = the text height)
and to the Windows-1251 codes, and writes

  resources/Font3D.xml               the font file
  src/kernel/Kernel3D.Font3DData.cpp the same text as the program's
                                     resource "Font3D"

Run it from the repository root after changing it:
  scripts/make-font3d.py [HERSHEY_DIR]

The Hershey Fonts were originally created by Dr. A. V. Hershey while
working at the U. S. National Bureau of Standards. The format of the Font
data in this distribution was originally created by James Hurt, Cognition,
Inc., 900 Technology Park Drive, Billerica, MA 01821.
"""

import math
import os
import sys
import textwrap

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hershey import read_jhf  # noqa: E402

HERSHEY_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ACKNOWLEDGEMENT = (
    "The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the "
    "U. S. National Bureau of Standards. The format of the Font data in this distribution "
    "was originally created by James Hurt, Cognition, Inc., 900 Technology Park Drive, "
    "Billerica, MA 01821."
)

# Hershey cap letters span y = -12 .. 9 (y down); the cell spans 0.05 .. 0.95.
CAP_TOP, BASE = -12, 9
UNIT = 0.9 / (BASE - CAP_TOP)


def dist_point_segment(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / l2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def simplify(poly, tol):
    """Douglas-Peucker simplification of a polyline."""
    if len(poly) < 3 or tol <= 0:
        return poly
    best, index = -1, 0
    for i in range(1, len(poly) - 1):
        d = dist_point_segment(poly[i], poly[0], poly[-1])
        if d > best:
            best, index = d, i
    if best <= tol:
        return [poly[0], poly[-1]]
    return simplify(poly[: index + 1], tol)[:-1] + simplify(poly[index:], tol)


def poly_length(poly):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(poly, poly[1:]))


def samples(poly):
    """Points along the polyline, at most half a unit apart."""
    points = [poly[0]]
    for a, b in zip(poly, poly[1:]):
        n = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.5)))
        points += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(1, n + 1)]
    return points


def covered(poly, other):
    """Every point along poly lies within 1.1 units of the polyline other."""
    for p in samples(poly):
        if min(dist_point_segment(p, a, b) for a, b in zip(other, other[1:])) > 1.1:
            return False
    return True


def reduce_strokes(polys, limit):
    """Polylines with at most limit segments in all: doubled strokes (the
    thickening of the serif faces) go first, then ever coarser curves, then
    the shortest polylines (serifs)."""
    polys = [p for p in polys if len(p) >= 2]
    kept = []
    for i, p in enumerate(polys):
        others = [q for j, q in enumerate(polys) if j != i and (poly_length(q) > poly_length(p) or (poly_length(q) == poly_length(p) and j < i))]
        if any(len(q) >= 2 and covered(p, q) for q in others):
            continue
        kept.append(p)
    polys = kept
    tol = 0.0
    while True:
        result = [simplify(p, tol) for p in polys]
        if sum(len(p) - 1 for p in result) <= limit:
            return result
        if tol < 2.5:
            tol += 0.25
            continue
        polys = sorted(polys, key=poly_length, reverse=True)[:-1]


def to_cell(polys, left, scale_x=1.0):
    lines = []
    for p in polys:
        for a, b in zip(p, p[1:]):
            lines.append(
                (
                    round((a[0] - left) * UNIT * scale_x, 3),
                    round(0.05 + (BASE - a[1]) * UNIT, 3),
                    round((b[0] - left) * UNIT * scale_x, 3),
                    round(0.05 + (BASE - b[1]) * UNIT, 3),
                )
            )
    return [l for l in lines if (l[0], l[1]) != (l[2], l[3])]


def glyph(g, limit, min_adv, max_adv):
    left, right, polys = g
    adv = (right - left) * UNIT
    scale_x = 1.0
    if adv > max_adv:
        scale_x = max_adv / adv
        adv = max_adv
    adv = max(adv, min_adv)
    return round(adv, 3), to_cell(reduce_strokes(polys, limit), left, scale_x)


def main():
    latin = read_jhf(os.path.join(HERSHEY_DIR, "futural.jhf"))
    cyr = read_jhf(os.path.join(HERSHEY_DIR, "cyrillic.jhf"))
    symbols = {code: (-0.1, []) for code in range(256)}
    symbols[0] = (0.0, [])
    symbols[32] = (0.7, [])
    for code in range(33, 123):
        symbols[code] = glyph(latin[code - 32], 17, 0.2, 1.4)
    # ASCII codes the font leaves undrawn, with their advances.
    for code, adv in {33: 1.8, 35: 0.1, 36: 0.1, 38: 0.0, 64: 0.1, 92: 0.1, 96: 1.1}.items():
        symbols[code] = (adv, [])
    # Digit one and Latin capital A are given exactly.
    symbols[49] = (0.4, [(0.05, 0.75, 0.25, 0.95), (0.25, 0.95, 0.25, 0.05)])
    symbols[65] = (0.8, [(0.05, 0.05, 0.35, 0.95), (0.35, 0.95, 0.65, 0.05), (0.15, 0.3, 0.55, 0.3)])

    # Position of each Russian letter (А..Я, then а..я) in cyrillic.jhf, as
    # the ASCII code whose place it takes there.
    upper_pos = [65, 66, 86, 71, 68, 91, 72, 90, 73, 69, 75, 76, 77, 78, 79, 80, 82, 83, 84, 89, 70, 88, 96, 74, 81,
                 87, 93, 36, 95, 67, 85, 94]
    lower_pos = [97, 98, 118, 103, 100, 123, 104, 122, 105, 101, 107, 108, 109, 110, 111, 112, 114, 115, 116, 121,
                 102, 120, 37, 106, 113, 119, 124, 38, 126, 99, 117, 125]
    assert len(upper_pos) == len(lower_pos) == 32
    for i in range(32):
        symbols[192 + i] = glyph(cyr[upper_pos[i] - 32], 18, 0.5, 1.1)
        symbols[224 + i] = glyph(cyr[lower_pos[i] - 32], 18, 0.5, 1.1)

    # The source has no capital Й (its place holds a second И): И with the
    # breve of й raised above the cap height.
    breve = max(cyr[101 - 32][2], key=len)
    lift = CAP_TOP - 1 - max(y for x, y in breve)
    left, right, polys = cyr[69 - 32]
    symbols[201] = glyph((left, right, polys + [[(x, y + lift) for x, y in breve]]), 18, 0.5, 1.1)

    # Ё and ё: Е and е with two dots above.
    def with_dots(position, y):
        adv, lines = glyph(cyr[position - 32], 16, 0.5, 1.1)
        mid = adv / 2
        dots = [(round(mid - 0.12, 3), y, round(mid - 0.12, 3), y + 0.05),
                (round(mid + 0.12, 3), y, round(mid + 0.12, 3), y + 0.05)]
        return adv, lines + dots

    symbols[168] = with_dots(91, 1.0)
    symbols[184] = with_dots(123, 0.72)
    # №: the Latin N, a small o above the base line's right and a bar under it.
    n_adv, n_lines = symbols[78]
    k = 0.85
    lines = [(x1 * k, 0.05 + (y1 - 0.05) * k, x2 * k, 0.05 + (y2 - 0.05) * k) for x1, y1, x2, y2 in n_lines]
    cx, cy, r = n_adv * k + 0.14, 0.62, 0.1
    ring = [(cx + r * math.cos(2 * math.pi * i / 8), cy + r * math.sin(2 * math.pi * i / 8)) for i in range(9)]
    lines += [(round(a[0], 3), round(a[1], 3), round(b[0], 3), round(b[1], 3)) for a, b in zip(ring, ring[1:])]
    lines.append((round(cx - r, 3), 0.38, round(cx + r, 3), 0.38))
    symbols[185] = (round(min(1.1, cx + r + 0.1), 3), [tuple(round(v, 3) for v in l) for l in lines])

    drawn = sum(1 for adv, lines in symbols.values() if lines)
    assert drawn == 150, drawn
    for code in list(range(33, 123)):
        adv, lines = symbols[code]
        if lines:
            assert 1 <= len(lines) <= 17 and 0.2 <= adv <= 1.4, (code, len(lines), adv)
    for code in [168, 184, 185] + list(range(192, 256)):
        adv, lines = symbols[code]
        assert 2 <= len(lines) <= 18 and 0.5 <= adv <= 1.1, (code, len(lines), adv)

    def num(v):
        text = repr(float(v))
        return text[:-2] if text.endswith(".0") else text

    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- " + ACKNOWLEDGEMENT + " -->", "<Font>",
           "  <Author>Orvel8</Author>", "  <VersionMajor>8</VersionMajor>", "  <VersionMinor>0</VersionMinor>",
           "  <Symbols>"]
    for code in range(256):
        adv, lines = symbols[code]
        out.append("    <Symbol>")
        out.append("      <ID>%d</ID>" % code)
        out.append("      <IncX>%s</IncX>" % num(adv))
        if lines:
            out.append("      <Lines>")
            for x1, y1, x2, y2 in lines:
                out.append("        <Line><x1>%s</x1><y1>%s</y1><x2>%s</x2><y2>%s</y2></Line>"
                           % (num(x1), num(y1), num(x2), num(y2)))
            out.append("      </Lines>")
        else:
            out.append("      <Lines/>")
        out.append("    </Symbol>")
    out += ["  </Symbols>", "</Font>", ""]
    xml = "\n".join(out)
    os.makedirs(os.path.join(ROOT, "resources"), exist_ok=True)
    with open(os.path.join(ROOT, "resources", "Font3D.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write(xml)

    cpp = ["// Generated by scripts/make-font3d.py with resources/Font3D.xml; do not edit.", "//"]
    cpp += ["// " + line for line in textwrap.wrap(ACKNOWLEDGEMENT, 76)]
    cpp += ["// clang-format off",
           '#include "kernel/Kernel3D.Font3D.h"', "",
           "namespace orv {", "", "namespace {", "", "// The font text in pieces of at most 64 lines.",
           "const char Font3DText[] ="]
    lines = xml.split("\n")
    for i in range(0, len(lines), 64):
        chunk = "\n".join(lines[i:i + 64]) + ("\n" if i + 64 < len(lines) else "")
        cpp.append('R"xml(' + chunk + ')xml"')
    cpp[-1] += ";"
    cpp += ["", "} // namespace", "",
            "std::string_view FindProgramResource(const std::string& resName) {",
            '  if (resName == "Font3D") return std::string_view(Font3DText, sizeof Font3DText - 1);',
            '  throw EResNotFound("Resource " + resName + " not found");', "}", "", "} // namespace orv", ""]
    with open(os.path.join(ROOT, "src", "kernel", "Kernel3D.Font3DData.cpp"), "w", encoding="utf-8",
              newline="\n") as f:
        f.write("\n".join(cpp))
    print("font: %d drawn symbols" % drawn)


if __name__ == "__main__":
    main()
