#!/usr/bin/env python3
"""Builds dataSk/mw.dat, the Milky Way outline and its fill seeds.

Source: mw.json of d3-celestial (npm, BSD-3-Clause), the Milky Way outline
catalogue of J. R. Vieira in five brightness steps. The map shows one band in
one colour, so only the outermost step (ol1) is used: two rings that bound the
band to the galactic north and south, and eight rings around dark holes inside
it (the Coalsack, the Cygnus rift and others). The area of the band is what
lies inside an odd number of rings.

Records 1-1261: outline segments "ra1,dec1,ra2,dec2" (radians, J2000). The
rings are thinned from about 10 000 points to 1261 corners by repeatedly
dropping the corner that spans the smallest triangle with its neighbours,
keeping every ring at least MIN_CORNERS corners and no segment longer than
MAX_SEGMENT degrees: at the closest zoom that shows the Milky Way (about 54
pixels per degree) a segment then stays far below the 500-pixel break, so the
outline stays closed on the screen and the fill cannot leak through it.

Records 1262-1496: 235 seed points "ra,dec" spread evenly over the band
(farthest-point sampling of a 0.5-degree grid), each inside the band of both
the thinned and the source rings, outside every hole, and at least
SEED_MARGIN degrees from the drawn outline, so that even on the whole-sky disc
(about 5 pixels per degree) a seed pixel is not on the two-pixel line.
"""
import heapq
import math

import skylib
from skylib import fail

SEGMENTS = 1261
SEEDS = 235
MIN_CORNERS = 8
MAX_SEGMENT = 2.5          # degrees
SEED_MARGIN = 0.7          # degrees from the drawn outline
SOURCE_MARGIN = 0.3        # degrees from the source outline
GRID = 0.5                 # degrees, seed candidates

# J2000 equatorial -> galactic (Hipparcos catalogue, vol. 1, sect. 1.5.3)
GAL = ((-0.0548755604, -0.8734370902, -0.4838350155),
       (0.4941094279, -0.4448296300, 0.7469822445),
       (-0.8676661490, -0.1980763734, 0.4559837762))


def to_galactic(ra, dec):
    v = skylib.unit(ra, dec)
    g = [sum(GAL[i][j] * v[j] for j in range(3)) for i in range(3)]
    return math.degrees(math.atan2(g[1], g[0])) % 360.0, \
        math.degrees(math.asin(max(-1.0, min(1.0, g[2]))))


def from_galactic(l, b):
    g = skylib.unit(math.radians(l), math.radians(b))
    v = [sum(GAL[j][i] * g[j] for j in range(3)) for i in range(3)]
    return math.atan2(v[1], v[0]) % (2 * math.pi), math.asin(max(-1.0, min(1.0, v[2])))


def dl(a, b):
    """Galactic longitude difference b - a in (-180, 180]."""
    d = (b - a) % 360.0
    return d - 360.0 if d > 180.0 else d

# --- rings -------------------------------------------------------------------


def load_rings():
    data = skylib.d3_json("mw.json")
    feature = next((f for f in data["features"] if f["id"] == "ol1"), None)
    if feature is None or feature["geometry"]["type"] != "MultiPolygon":
        fail("mw.json has no outer outline ol1")
    rings = []
    for polygon in feature["geometry"]["coordinates"]:
        for ring in polygon:
            pts = []
            for lon, lat in ring:
                p = skylib.lonlat_to_radec(lon, lat)
                if not pts or p != pts[-1]:
                    pts.append(p)
            if pts[0] == pts[-1]:
                pts.pop()
            rings.append(pts)
    if len(rings) != 10:
        fail("mw.json ol1: %d rings, 10 expected" % len(rings))
    return rings


def triangle(a, b, c):
    u, v, w = skylib.unit(*a), skylib.unit(*b), skylib.unit(*c)
    x = skylib.cross(tuple(v[i] - u[i] for i in range(3)), tuple(w[i] - u[i] for i in range(3)))
    return 0.5 * math.sqrt(skylib.dot(x, x))


def thin(rings):
    """Drop corners, smallest triangle first, down to SEGMENTS in all."""
    max_len = math.radians(MAX_SEGMENT)
    nxt = [list(range(1, len(r))) + [0] for r in rings]
    prv = [[len(r) - 1] + list(range(len(r) - 1)) for r in rings]
    alive = [len(r) for r in rings]
    gone = [[False] * len(r) for r in rings]
    heap = []

    def push(k, i):
        r = rings[k]
        heapq.heappush(heap, (triangle(r[prv[k][i]], r[i], r[nxt[k][i]]), k, i))

    for k, r in enumerate(rings):
        for i in range(len(r)):
            push(k, i)
    total = sum(alive)
    while total > SEGMENTS:
        if not heap:
            fail("the outline cannot be thinned to %d segments" % SEGMENTS)
        area, k, i = heapq.heappop(heap)
        if gone[k][i]:
            continue
        r = rings[k]
        p, n = prv[k][i], nxt[k][i]
        if abs(area - triangle(r[p], r[i], r[n])) > 1e-15:
            continue                               # stale entry
        if alive[k] <= MIN_CORNERS or skylib.separation(*r[p], *r[n]) > max_len:
            continue                               # this corner stays for good
        gone[k][i] = True
        nxt[k][p], prv[k][n] = n, p
        alive[k] -= 1
        total -= 1
        push(k, p)
        push(k, n)
    out = []
    for k, r in enumerate(rings):
        start = next(i for i in range(len(r)) if not gone[k][i])
        ring, i = [], start
        while True:
            ring.append(r[i])
            i = nxt[k][i]
            if i == start:
                break
        out.append(ring)
    return out

# --- planar geometry in galactic coordinates ----------------------------------


def gal_ring(ring):
    return [to_galactic(*p) for p in ring]


def edges_of(gring):
    return list(zip(gring, gring[1:] + gring[:1]))


def crossings_above(l0, b0, edges):
    """Edges crossed by the meridian from (l0, b0) up to the galactic north
    pole, which lies outside the band."""
    n = 0
    for (l1, b1), (l2, b2) in edges:
        d = dl(l1, l2)
        t = dl(l1, l0)
        if d == 0:
            continue
        # half-open rule: the edge covers longitudes l1 <= l0 < l2 (either way round)
        if d > 0 and 0 <= t < d or d < 0 and d < t <= 0:
            b = b1 + (b2 - b1) * t / d
            if b > b0:
                n += 1
    return n


def inside(l0, b0, edges):
    return crossings_above(l0, b0, edges) % 2 == 1


def point_segment(l0, b0, e):
    """Distance in degrees from a point to an edge, locally flat."""
    (l1, b1), (l2, b2) = e
    c = math.cos(math.radians(b0))
    ax, ay = dl(l0, l1) * c, b1 - b0
    bx, by = dl(l0, l2) * c, b2 - b0
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, -(ax * dx + ay * dy) / (dx * dx + dy * dy)))
    return math.hypot(ax + t * dx, ay + t * dy)


class EdgeIndex:
    """Edges bucketed by galactic longitude for distance queries."""

    def __init__(self, edges, cell=2.0):
        self.cell = cell
        self.bins = {}
        for e in edges:
            (l1, _), (l2, _) = e
            lo = l1 if dl(l1, l2) >= 0 else l2
            span = abs(dl(l1, l2))
            for k in range(int(math.floor(lo / cell)), int(math.floor((lo + span) / cell)) + 1):
                self.bins.setdefault(k % int(360 / cell), []).append(e)

    def inside(self, l0, b0):
        """Odd number of edges above the point (each edge sits in every bin
        its longitudes touch, so the point's own bin holds all candidates)."""
        k = int(math.floor(l0 / self.cell)) % int(360 / self.cell)
        return crossings_above(l0, b0, self.bins.get(k, ())) % 2 == 1

    def nearest(self, l0, b0, reach):
        """Distance to the nearest edge, or `reach` when none is closer."""
        c = max(math.cos(math.radians(b0)), 0.05)
        width = int(math.ceil(reach / c / self.cell)) + 1
        k0 = int(math.floor(l0 / self.cell))
        best = reach
        n = int(360 / self.cell)
        for k in range(k0 - width, k0 + width + 1):
            for e in self.bins.get(k % n, ()):
                best = min(best, point_segment(l0, b0, e))
        return best


def check_simple(grings):
    """No two edges of the thinned outline cross (shared corners aside)."""
    edges = [(k, e) for k, g in enumerate(grings) for e in edges_of(g)]
    index = EdgeIndex([e for _, e in edges], cell=2.0)

    def orient(p, q, r):
        return dl(p[0], q[0]) * (r[1] - p[1]) - (q[1] - p[1]) * dl(p[0], r[0])

    seen = 0
    for _, (p1, p2) in edges:
        k0 = int(math.floor(p1[0] / index.cell))
        for k in (k0 - 2, k0 - 1, k0, k0 + 1, k0 + 2):
            for q1, q2 in index.bins.get(k % 180, ()):
                if {p1, p2} & {q1, q2}:
                    continue
                if orient(p1, p2, q1) * orient(p1, p2, q2) < 0 and \
                        orient(q1, q2, p1) * orient(q1, q2, p2) < 0:
                    fail("thinned outline crosses itself near l=%.1f b=%.1f" % p1)
                seen += 1
    return seen

# --- seeds ---------------------------------------------------------------------


def seeds_for(grings, gsource):
    edges = [e for g in grings for e in edges_of(g)]
    source_edges = [e for g in gsource for e in edges_of(g)]
    drawn, source = EdgeIndex(edges), EdgeIndex(source_edges)
    bmin = min(b for g in grings for _, b in g) - 1
    bmax = max(b for g in grings for _, b in g) + 1
    cands = []
    b = math.floor(bmin / GRID) * GRID
    while b <= bmax:
        step = GRID / math.cos(math.radians(b))
        n = int(360 / step)
        for i in range(n):
            l = i * 360.0 / n
            margin = drawn.nearest(l, b, SEED_MARGIN)
            if margin < SEED_MARGIN or source.nearest(l, b, SOURCE_MARGIN) < SOURCE_MARGIN:
                continue
            if drawn.inside(l, b) and source.inside(l, b):
                cands.append((l, b))
        b += GRID
    if len(cands) < SEEDS:
        fail("only %d seed candidates" % len(cands))
    vecs = [skylib.unit(math.radians(l), math.radians(b)) for l, b in cands]
    # farthest-point sampling, starting from the candidate nearest the centre
    first = min(range(len(cands)), key=lambda i: (abs(dl(0.0, cands[i][0])) + abs(cands[i][1]), i))
    chosen = [first]
    near = [skylib.dot(v, vecs[first]) for v in vecs]   # cosine of distance to nearest seed
    while len(chosen) < SEEDS:
        i = min(range(len(cands)), key=lambda j: (near[j], j))
        chosen.append(i)
        vi = vecs[i]
        near = [max(c, skylib.dot(v, vi)) for c, v in zip(near, vecs)]
    spacing = math.degrees(math.acos(min(near)))
    return [cands[i] for i in chosen], len(cands), spacing, drawn, source


def main():
    source = load_rings()
    rings = thin(source)
    gsource = [gal_ring(r) for r in source]
    grings = [gal_ring(r) for r in rings]
    check_simple(grings)
    seeds, n_cands, spacing, drawn, source_index = seeds_for(grings, gsource)

    # every seed, as written, is in the band and in no hole
    lines = []
    for ring in rings:
        for (ra1, d1), (ra2, d2) in zip(ring, ring[1:] + ring[:1]):
            if math.degrees(skylib.separation(ra1, d1, ra2, d2)) > MAX_SEGMENT + 1e-9:
                fail("outline segment longer than %g deg" % MAX_SEGMENT)
            lines.append(",".join(skylib.num(v) for v in (ra1, d1, ra2, d2)))
    holes = gsource[2:] + grings[2:]
    for l, b in seeds:
        ra, dec = from_galactic(l, b)
        lines.append(skylib.num(ra) + "," + skylib.num(dec))
        l2, b2 = to_galactic(float(skylib.num(ra)), float(skylib.num(dec)))
        if not drawn.inside(l2, b2) or not source_index.inside(l2, b2):
            fail("seed %.2f %.2f outside the band" % (l2, b2))
        if any(inside(l2, b2, edges_of(h)) for h in holes):
            fail("seed %.2f %.2f inside a dark hole" % (l2, b2))
    if len(lines) != SEGMENTS + SEEDS:
        fail("mw.dat: %d records" % len(lines))
    skylib.write_text("mw.dat", lines)
    print("mw.dat: %d source corners thinned to %d segments in %d rings; %d seeds "
          "(from %d candidates, no band point farther than %.1f deg from a seed)"
          % (sum(len(r) for r in source), SEGMENTS, len(rings), SEEDS, n_cands, spacing))


if __name__ == "__main__":
    main()
