"""Reading the public-domain Hershey fonts (Debian's hershey-fonts-data):
the shared part of the font conversion scripts."""


def read_jhf(path):
    """The glyphs of a .jhf file in order: (left, right, polylines)."""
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
