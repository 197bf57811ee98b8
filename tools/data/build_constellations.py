#!/usr/bin/env python3
"""Builds dataSk/suhv.dat, dataSk/hranice.dat and dataSk/const.txt.

Sources
- d3-celestial (npm, BSD-3-Clause): constellations.lines.json (figures),
  constellations.bounds.json (IAU boundaries, Davenhall & Leggett 1989,
  VizieR VI/49, given there precessed to J2000) and constellations.json (label
  positions, Serpens in its two parts).
- Stellarium (Debian stellarium-data, GPL-2+): the IAU Latin names
  (skycultures/western/constellation_names.eng.fab).
- Slovak names: the KStars gettext catalogue (Debian kstars-data, GPL-2+),
  except four names where it keeps the Latin form and the Slovak catalogue of
  Stellarium's sky cultures gives the Slovak one.

suhv.dat: 752 figure segments, "ra1,dec1,ra2,dec2" in units of 1/10000 rad.
No segment is longer than 16 degrees, so that the 1000-pixel rule does not
drop a line whose ends are both in a close-up's field (at zoom level 5 the
field has a radius of 18.4 degrees): the nine longer source segments are cut
in two. That gives 752 segments, all of which the file holds: every star of
the source figures stays a line end. (An older file of 564 records needed 188
merges, and a line end may only go where no star brighter than magnitude 4.5
is lost, which leaves at least ~655 segments; hence the larger file.)
Should the file ever hold fewer records than the figures have segments, they
are reduced one step at a time, always by the cheapest of two moves: merging
the two lines that meet at a star with no other line of its figure (the star
then lies off the new line), or dropping a short spur to a faint star. The
cost of a move is how far it puts a star from its line, weighted by the
star's brightness (a factor 1.58 a magnitude), raised where the lines are
short (so that small shapes such as Lyra's parallelogram keep their
corners), and doubled for a spur; stars brighter than magnitude 4.5 always
stay line ends, and no figure drops below two segments.

hranice.dat: 806 records of three little-endian floats (from, to, fixed) on
the B1875 grid: records 1-403 arcs along parallels, 404-806 arcs along
meridians. The J2000 corners are precessed back to B1875.0 (IAU 1976
precession) and snapped to the grid of the boundary definition (1 s of RA,
1' of declination); pieces of one parallel or meridian that touch are merged.
The real sky needs 300 parallel arcs (those through 0h are cut there, so
that 0 <= from <= to <= 2pi) and 306 meridian arcs: more than 80 meridian
records could hold, hence the even split. Each group is filled up with empty
arcs (to < from). Record 760 holds the meridian arc at 11h from
-40 to -35 degrees, exactly the values the program writes there after loading.

const.txt: 89 records "Slovak","Latin","Abr",ra,dec; the Slovak name in the
marked form (a "," before a letter for an acute accent, a "." for a caron).
"""
import gettext
import math
import os
import struct

import skylib
from skylib import f32, fail

FIGURE_COUNT = 752
FIGURE_MAX_LENGTH = math.radians(16.0)
KEEP_BRIGHTER = 4.5            # figure stars brighter than this stay line ends
MIN_FIGURE_SEGMENTS = 2        # no figure is cut below this
SHAPE_SCALE = math.radians(8.0)  # a bend between short segments changes a shape more
BOUNDARY_COUNT = 806
PARALLEL_SLOTS = 403           # records 1..403 along parallels, the rest meridians
OVERWRITTEN_RECORD = 760       # the program replaces this record after loading
OVERWRITE = (-0.6981317, -0.61086524, 2.87979327)
NAME_COUNT = 89
NAME_CELLS = 22                # the name layer blanks 22 cells before drawing

STELLARIUM_NAMES = "/usr/share/stellarium/skycultures/western/constellation_names.eng.fab"
STELLARIUM_SK = "/usr/share/stellarium/translations/stellarium-skycultures/sk.qm"
KSTARS_SK = "/usr/share/locale/sk/LC_MESSAGES/kstars.mo"
KSTARS_CONTEXT = "Constellation name (optional)\x04"
# KStars keeps these four in Latin (or misspelt); Stellarium has the Slovak forms.
PREFER_STELLARIUM = ("Cassiopeia", "Centaurus", "Orion", "Perseus")

ACUTE = dict(zip("áéíóúýĺŕÁÉÍÓÚÝĹŔ", "aeiouylrAEIOUYLR"))
CARON = dict(zip("čďľňšťžěřČĎĽŇŠŤŽĚŘ", "cdlnstzerCDLNSTZER"))

# --- B1875 <-> J2000 --------------------------------------------------------

B1875_JD = 2405889.258550475
ARCSEC = math.pi / 180 / 3600


def precession_matrix(t):
    """IAU 1976 precession from J2000.0 to an epoch t Julian centuries later."""
    zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t ** 3) * ARCSEC
    z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t ** 3) * ARCSEC
    th = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t ** 3) * ARCSEC
    cz, sz = math.cos(zeta), math.sin(zeta)
    ct, st = math.cos(th), math.sin(th)
    cZ, sZ = math.cos(z), math.sin(z)
    return ((cZ * ct * cz - sZ * sz, -cZ * ct * sz - sZ * cz, -cZ * st),
            (sZ * ct * cz + cZ * sz, -sZ * ct * sz + cZ * cz, -sZ * st),
            (st * cz, -st * sz, ct))


def rotate(m, ra, dec):
    v = skylib.unit(ra, dec)
    x, y, z = (sum(m[i][j] * v[j] for j in range(3)) for i in range(3))
    return math.atan2(y, x) % (2 * math.pi), math.atan2(z, math.hypot(x, y))


J2000_TO_B1875 = precession_matrix((B1875_JD - 2451545.0) / 36525.0)


def program_precession(ra, dec):
    """The first-order B1875 -> J2000 step the program applies to the arcs."""
    return (ra + 0.02795125 + 0.01214625 * math.sin(ra) * math.tan(dec),
            dec + 0.01214625 * math.cos(ra))



# --- names ------------------------------------------------------------------


def read_qm(path):
    """Source text -> translation of a Qt .qm catalogue (messages without a
    comment only, which is how the sky culture names are stored)."""
    data = open(skylib.require_file(path, "Debian package stellarium-data"), "rb").read()
    if data[:16] != bytes.fromhex("3CB86418CAEF9C95CD211CBF60A1BDDD"):
        fail("%s is not a Qt translation catalogue" % path)
    pos, messages = 16, None
    while pos + 5 <= len(data):
        tag, length = data[pos], struct.unpack(">I", data[pos + 1:pos + 5])[0]
        if tag == 0x69:
            messages = data[pos + 5:pos + 5 + length]
        pos += 5 + length
    if messages is None:
        fail("%s has no message block" % path)
    table, cur, q = {}, {}, 0
    while q < len(messages):
        tag = messages[q]
        q += 1
        if tag == 1:                       # end of one message
            if cur.get("src") is not None and not cur.get("cmt") and cur.get("tr"):
                table.setdefault(cur["src"], cur["tr"])
            cur = {}
            continue
        if tag in (5, 9):                  # obsolete markers without payload
            continue
        length = struct.unpack(">I", messages[q:q + 4])[0]
        q += 4
        if tag == 3:
            if length != 0xFFFFFFFF:
                cur.setdefault("tr", messages[q:q + length].decode("utf-16-be"))
                q += length
        elif tag in (6, 7, 8):
            key = {6: "src", 7: "ctx", 8: "cmt"}[tag]
            cur[key] = messages[q:q + length].decode("utf-8")
            q += length
        else:
            fail("unknown record %d in %s" % (tag, path))
    return table


def latin_names():
    table = {}
    path = skylib.require_file(STELLARIUM_NAMES, "Debian package stellarium-data")
    for line in open(path, encoding="utf-8"):
        parts = line.split('"')
        if len(parts) >= 3 and line.strip():
            table[line.split()[0]] = parts[1]
    return table


def marked(text):
    """Slovak text in the marked single-byte form."""
    out = []
    for ch in text:
        if ch in ACUTE:
            out.append("," + ACUTE[ch])
        elif ch in CARON:
            out.append("." + CARON[ch])
        elif ch.isascii() and (ch.isalpha() or ch == " "):
            out.append(ch)
        else:
            fail("no marked form for %r in %r" % (ch, text))
    return "".join(out)


def slovak_names(latin_list):
    mo = skylib.require_file(KSTARS_SK, "Debian package kstars-data")
    kstars = gettext.GNUTranslations(open(mo, "rb"))._catalog
    stellarium = read_qm(STELLARIUM_SK)
    names = {}
    for latin in latin_list:
        if latin in PREFER_STELLARIUM:
            sk = stellarium.get(latin)
        else:
            sk = kstars.get(KSTARS_CONTEXT + latin.upper())
        if not sk:
            fail("no Slovak name for %s" % latin)
        names[latin] = sk.strip()
    for latin in PREFER_STELLARIUM:
        if kstars.get(KSTARS_CONTEXT + latin.upper(), "").strip() == names[latin]:
            fail("%s: both catalogues agree now, drop the override" % latin)
    return names

# --- figures ----------------------------------------------------------------


def off_line(a, m, b):
    """How far star m lies off the great circle a-b (radians), or None when it
    does not lie between a and b."""
    A, M, B = skylib.unit(*a), skylib.unit(*m), skylib.unit(*b)
    n = skylib.cross(A, B)
    nn = math.sqrt(skylib.dot(n, n))
    if nn < 1e-12 or skylib.dot(skylib.cross(A, M), n) < 0 or \
            skylib.dot(skylib.cross(M, B), n) < 0:
        return None
    return math.asin(min(1.0, abs(skylib.dot(n, M)) / nn))


def star_magnitudes(stars, catalogue):
    """Visual magnitude of each figure star, from the nearest catalogue star
    within 0.05 deg (6.5 when there is none)."""
    cells = {}
    for f in catalogue["features"]:
        ra, dec = skylib.lonlat_to_radec(*f["geometry"]["coordinates"])
        cells.setdefault((int(math.degrees(dec) * 2), int(math.degrees(ra) * 2)), []).append(
            (ra, dec, float(f["properties"]["mag"])))
    mags = {}
    for ra, dec in stars:
        i, j = int(math.degrees(dec) * 2), int(math.degrees(ra) * 2)
        best = (math.radians(0.05), 6.5)
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1, 719, -719):
                for r, d, m in cells.get((i + di, j + dj), ()):
                    sep = skylib.separation(ra, dec, r, d)
                    if sep < best[0]:
                        best = (sep, m)
        mags[(ra, dec)] = best[1]
    return mags


def visibility(mag):
    """Weight of a star's distance from its line: a bright star off a line
    shows more than a faint one."""
    return 10 ** (0.2 * (5.0 - min(mag, 6.0)))


def build_figures(lines, catalogue):
    segs = []                              # [constellation, end, end, stars merged away]
    for feature in lines["features"]:
        for poly in feature["geometry"]["coordinates"]:
            pts = [skylib.lonlat_to_radec(lon, lat) for lon, lat in poly]
            for a, b in zip(pts, pts[1:]):
                segs.append([feature["id"], a, b, ()])
    source_count = len(segs)
    stars = {p for s in segs for p in s[1:3]}
    mags = star_magnitudes(stars, catalogue)
    cut = []
    for c, a, b, _ in segs:
        parts = math.ceil(skylib.separation(*a, *b) / FIGURE_MAX_LENGTH)
        pts = [a] + [great_circle_point(a, b, k / parts) for k in range(1, parts)] + [b]
        cut += [[c, p, q, ()] for p, q in zip(pts, pts[1:])]
    segs = cut
    worst, merges, drops = 0.0, 0, 0
    while len(segs) > FIGURE_COUNT:
        ends = {}
        for i, s in enumerate(segs):
            for p in s[1:3]:
                ends.setdefault(p, []).append(i)
        per_figure = {}
        for s in segs:
            per_figure[s[0]] = per_figure.get(s[0], 0) + 1
        best = None
        for star in sorted(ends):
            # cut points are no stars and stay; bright stars stay line ends
            if star not in mags or mags[star] < KEEP_BRIGHTER:
                continue
            pair = ends[star]
            if len(pair) == 2 and segs[pair[0]][0] == segs[pair[1]][0]:
                i, j = pair
                a = segs[i][1] if segs[i][2] == star else segs[i][2]
                b = segs[j][1] if segs[j][2] == star else segs[j][2]
                if skylib.separation(*a, *b) > FIGURE_MAX_LENGTH:
                    continue
                away = (star,) + segs[i][3] + segs[j][3]
                d = [off_line(a, m, b) for m in away]
                if None in d:
                    continue
                shape = 1 + SHAPE_SCALE / min(skylib.separation(*a, *star),
                                              skylib.separation(*star, *b))
                cost = max(x * visibility(mags[m]) for x, m in zip(d, away)) * shape
                cand = (cost, 0, i, j, [segs[i][0], a, b, away])
            elif len(pair) == 1:
                i = pair[0]
                seg = segs[i]
                other = seg[1] if seg[2] == star else seg[2]
                if seg[3] or other not in mags or len(ends[other]) < 2 or \
                        per_figure[seg[0]] <= MIN_FIGURE_SEGMENTS:
                    continue
                cost = 2 * skylib.separation(*star, *other) * visibility(mags[star])
                cand = (cost, 1, i, i, None)
            else:
                continue
            if best is None or cand[:4] < best[:4]:
                best = cand
        if best is None:
            fail("figures cannot be reduced to %d segments" % FIGURE_COUNT)
        cost, kind, i, j, merged = best
        worst = max(worst, cost)
        segs = [s for k, s in enumerate(segs) if k not in (i, j)]
        if kind == 0:
            segs.insert(min(i, j), merged)
            merges += 1
        else:
            drops += 1
    # every star of the source figures stays on or near a line, and the
    # brighter ones stay line ends
    line_ends = {p for s in segs for p in s[1:3]}
    for star in stars:
        if mags[star] < KEEP_BRIGHTER and star not in line_ends:
            fail("figure star %s of magnitude %.2f is no line end" % (star, mags[star]))
    far = far_bright = 0.0
    for star in stars:
        near = min(distance_to_segment(star, s[1], s[2]) for s in segs)
        if near * visibility(mags[star]) > worst + 1e-9:
            fail("figure star %s left %.2f deg from every line" % (star, math.degrees(near)))
        far = max(far, near)
        if mags[star] < 4.0:
            far_bright = max(far_bright, near)
    out = []
    for _, (ra1, d1), (ra2, d2), _ in segs:
        rec = [round(ra1 * 10000), round(d1 * 10000), round(ra2 * 10000), round(d2 * 10000)]
        if not (0 <= rec[0] <= 62832 and 0 <= rec[2] <= 62832 and
                abs(rec[1]) <= 15708 and abs(rec[3]) <= 15708):
            fail("figure segment out of range: %s" % rec)
        if rec[:2] == rec[2:]:
            fail("zero-length figure segment %s" % rec)
        if skylib.separation(ra1, d1, ra2, d2) > FIGURE_MAX_LENGTH + 1e-9:
            fail("figure segment longer than the limit: %s" % rec)
        out.append(",".join(str(v) for v in rec))
    if len(out) != FIGURE_COUNT:
        fail("figures: %d segments" % len(out))
    print("suhv.dat: %d source segments, %d after cutting long ones, %d merges, "
          "%d spurs dropped: %d segments; stars off their lines by at most %.2f deg "
          "(%.2f deg for stars brighter than 4.0)"
          % (source_count, len(cut), merges, drops, len(out), math.degrees(far),
             math.degrees(far_bright)))
    return out


def great_circle_point(a, b, f):
    """The point a fraction f of the way from a to b along the great circle."""
    A, B = skylib.unit(*a), skylib.unit(*b)
    w = skylib.separation(*a, *b)
    ka, kb = math.sin((1 - f) * w) / math.sin(w), math.sin(f * w) / math.sin(w)
    v = [ka * A[i] + kb * B[i] for i in range(3)]
    return math.atan2(v[1], v[0]) % (2 * math.pi), math.asin(max(-1.0, min(1.0, v[2])))


def distance_to_segment(p, a, b):
    d = off_line(a, p, b)
    if d is not None:
        return d
    return min(skylib.separation(*p, *a), skylib.separation(*p, *b))

# --- boundaries -------------------------------------------------------------

HOUR = math.pi / 12
SNAP_RA = 3600        # 1 s of time
SNAP_DEC = 60         # 1 arcminute


def snap_corner(lon, lat):
    """J2000 corner -> B1875 (hours, degrees) on the boundary grid, or None for
    the few helper points of the source that are not corners."""
    ra, dec = rotate(J2000_TO_B1875, *skylib.lonlat_to_radec(lon, lat))
    h, d = math.degrees(ra) / 15, math.degrees(dec)
    hs, dm = h * SNAP_RA, d * SNAP_DEC
    if abs(hs - round(hs)) > 0.25 or abs(dm - round(dm)) > 1 / 60:
        return None
    return (round(hs) % (24 * SNAP_RA), round(dm))   # integer seconds, arcminutes


def union(intervals, eps=0):
    out = []
    for a, b in sorted(intervals):
        if out and a <= out[-1][1] + eps:
            out[-1][1] = max(out[-1][1], b)
        else:
            out.append([a, b])
    return out


def build_boundaries(bounds):
    parallels, meridians, edges = {}, {}, []
    day = 24 * SNAP_RA
    for feature in bounds["features"]:
        for ring in feature["geometry"]["coordinates"]:
            pts = [c for c in (snap_corner(lon, lat) for lon, lat in ring) if c]
            if pts[0] != pts[-1]:
                fail("boundary of %s is not closed" % feature["id"])
            for (r1, d1), (r2, d2) in zip(pts, pts[1:]):
                if d1 == d2 and r1 != r2:
                    span = (r2 - r1 + day // 2) % day - day // 2
                    if abs(span) > 11 * SNAP_RA * 60:
                        fail("parallel arc of %d s in %s" % (span, feature["id"]))
                    start = r1 if span > 0 else r2
                    end = start + abs(span)
                    pieces = [(start, end)] if end <= day else [(start, day), (0, end - day)]
                    parallels.setdefault(d1, []).extend(pieces)
                    edges.append(("p", d1, pieces))
                elif r1 == r2 and d1 != d2:
                    meridians.setdefault(r1, []).append((min(d1, d2), max(d1, d2)))
                    edges.append(("m", r1, [(min(d1, d2), max(d1, d2))]))
                elif (r1, d1) != (r2, d2):
                    fail("boundary edge of %s off the grid" % feature["id"])

    def ra_rad(seconds):
        return seconds / 3600 * HOUR

    def dec_rad(arcmin):
        return math.radians(arcmin / 60)

    par = [(dec_rad(d), ra_rad(a), ra_rad(b))
           for d in sorted(parallels) for a, b in union(parallels[d])]
    # The meridian at 11h is split at -40 deg so that the record the program
    # overwrites carries the same arc it is overwritten with.
    mer, fixed_arc = [], None
    for r in sorted(meridians):
        for a, b in union(meridians[r]):
            if r == 11 * 3600 and a < -40 * 60 < b and b == -35 * 60:
                mer.append((ra_rad(r), dec_rad(a), dec_rad(-40 * 60)))
                fixed_arc = (ra_rad(r), dec_rad(-40 * 60), dec_rad(b))
            else:
                mer.append((ra_rad(r), dec_rad(a), dec_rad(b)))
    if fixed_arc is None:
        fail("the meridian arc at 11h, -40..-35 deg is not in the source")

    meridian_slots = BOUNDARY_COUNT - PARALLEL_SLOTS
    if len(par) > PARALLEL_SLOTS or len(mer) + 1 > meridian_slots or \
            len(mer) >= OVERWRITTEN_RECORD - PARALLEL_SLOTS:
        fail("boundaries: %d parallel and %d meridian arcs do not fit"
             % (len(par), len(mer) + 1))
    empty = (1.0, 0.0, 0.0)                  # to < from: draws nothing
    records = [(a, b, d) for d, a, b in par]
    records += [empty] * (PARALLEL_SLOTS - len(records))
    records += [(a, b, r) for r, a, b in mer]
    records += [empty] * (OVERWRITTEN_RECORD - 1 - len(records))
    records.append(OVERWRITE)
    records += [empty] * (BOUNDARY_COUNT - len(records))
    check_boundaries(records, edges, fixed_arc, len(par), len(mer) + 1)
    blob = b"".join(struct.pack("<3f", *r) for r in records)
    print("hranice.dat: %d parallel + %d meridian arcs, %d empty records"
          % (len(par), len(mer) + 1, BOUNDARY_COUNT - len(par) - len(mer) - 1))
    return blob


def check_boundaries(records, edges, fixed_arc, n_par, n_mer):
    if len(records) != BOUNDARY_COUNT:
        fail("boundaries: %d records" % len(records))
    recs = [tuple(f32(v) for v in r) for r in records]
    if recs[OVERWRITTEN_RECORD - 1] != tuple(f32(v) for v in OVERWRITE):
        fail("record %d differs from the program's overwrite" % OVERWRITTEN_RECORD)
    if abs(fixed_arc[0] - OVERWRITE[2]) > 1e-6 or abs(fixed_arc[1] - OVERWRITE[0]) > 1e-6 \
            or abs(fixed_arc[2] - OVERWRITE[1]) > 1e-6:
        fail("the 11h arc is not the overwritten one")
    drawn_p = [r for r in recs[:PARALLEL_SLOTS] if r[1] >= r[0]]
    drawn_m = [r for r in recs[PARALLEL_SLOTS:] if r[1] >= r[0]]
    if len(drawn_p) != n_par or len(drawn_m) != n_mer:
        fail("boundaries: drawn arcs counted wrong")
    eps = 1e-6
    for a, b, d in drawn_p:
        if not (-eps <= a <= b <= 2 * math.pi + eps and abs(d) <= math.pi / 2):
            fail("parallel arc out of range: %s" % ((a, b, d),))
    for a, b, r in drawn_m:
        if not (-math.pi / 2 - eps <= a <= b <= math.pi / 2 + eps and 0 <= r < 2 * math.pi):
            fail("meridian arc out of range: %s" % ((a, b, r),))
    # every edge of every constellation lies on the drawn arcs
    def covered(drawn, fixed, a, b):
        on_line = union(([r[0], r[1]] for r in drawn if abs(r[2] - fixed) < 1e-6), 1e-6)
        return any(lo - 1e-6 <= a and b <= hi + 1e-6 for lo, hi in on_line)

    for kind, fixed, pieces in edges:
        for lo, hi in pieces:
            if kind == "p":
                ok = covered(drawn_p, math.radians(fixed / 60), lo / 3600 * HOUR, hi / 3600 * HOUR)
            else:
                ok = covered(drawn_m, fixed / 3600 * HOUR, math.radians(lo / 60), math.radians(hi / 60))
            if not ok:
                fail("boundary edge %s %s %s not covered" % (kind, fixed, (lo, hi)))


def check_precession_round_trip(bounds):
    """The program's first-order step must bring the B1875 corners back close
    to the source's J2000 corners (away from the poles, where it degrades)."""
    worst = 0.0
    for feature in bounds["features"]:
        for lon, lat in feature["geometry"]["coordinates"][0]:
            c = snap_corner(lon, lat)
            if c is None or abs(lat) > 75:
                continue
            ra, dec = program_precession(c[0] / 3600 * HOUR, math.radians(c[1] / 60))
            worst = max(worst, skylib.separation(ra, dec, *skylib.lonlat_to_radec(lon, lat)))
    if worst > math.radians(0.2):
        fail("first-order precession is %.3f deg off" % math.degrees(worst))

# --- names file -------------------------------------------------------------


def build_names(info):
    latin = latin_names()
    features = info["features"]
    full_latin = []
    for f in features:
        abbr, name = f["id"], f["properties"]["name"]
        if abbr == "Ser":
            if name not in ("Serpens Caput", "Serpens Cauda"):
                fail("unexpected Serpens part %r" % name)
            full_latin.append(name)
        else:
            if abbr not in latin:
                fail("no Latin name for %s" % abbr)
            full_latin.append(latin[abbr])
    sk = slovak_names(full_latin)
    out, seen = [], set()
    for f, name in zip(features, full_latin):
        text = marked(sk[name])
        seen.add(text)
        if len(text) > NAME_CELLS:
            fail("Slovak name %r longer than %d characters" % (text, NAME_CELLS))
        if not name.isascii() or '"' in name or '"' in text:
            fail("name %r cannot be written plainly" % name)
        ra, dec = skylib.lonlat_to_radec(*f["geometry"]["coordinates"])
        out.append('"%s","%s","%s",%s,%s' % (text, name, f["id"], skylib.num(ra), skylib.num(dec)))
    if len(out) != NAME_COUNT or len(seen) != NAME_COUNT:
        fail("names: %d records or a Slovak name twice" % len(out))
    print("const.txt: %d names" % len(out))
    return out


def main():
    lines = skylib.d3_json("constellations.lines.json")
    catalogue = skylib.d3_json("stars.6.json")
    bounds = skylib.d3_json("constellations.bounds.json")
    info = skylib.d3_json("constellations.json")
    figures = build_figures(lines, catalogue)
    check_precession_round_trip(bounds)
    boundaries = build_boundaries(bounds)
    names = build_names(info)
    skylib.write_text("suhv.dat", figures)
    with open(os.path.join(skylib.OUT_DIR, "hranice.dat"), "wb") as f:
        f.write(boundaries)
    skylib.write_text("const.txt", names)


if __name__ == "__main__":
    main()
