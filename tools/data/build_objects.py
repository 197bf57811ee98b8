#!/usr/bin/env python3
"""Builds dataSk/obj.dat (object outlines) and dataSk/mes.dat (Messier list).

obj.dat: 309 segments "ra1,dec1,ra2,dec2" (radians, J2000), closed ellipses
around the large objects a naked-eye observer sees: every object of
d3-celestial's hand-picked bright list (dsos.bright.json) whose larger size is
at least MIN_SIZE arcminutes, except the galactic-centre marker. Sizes come
from that list; for the four Local Group galaxies from d3-celestial's lg.json,
which has their full extent (the bright list gives the LMC's bar). Position
angles of the major axes come from OpenNGC (CC-BY-SA-4.0, shipped in kstars-data
as OpenNGC.kscat); the LMC, not an NGC object, takes the outer-isophote major
axis of van der Marel (2001, AJ 122, 1827): 189.3 deg, that is 9.3 deg. An
elongated object without a catalogued angle (M42, M8) is drawn as a circle of
the geometric mean diameter. Positions are checked against OpenNGC; where the
bright list disagrees by more than MAX_POSITION_ERROR (it puts M4 at RA 83.8
deg instead of 245.9) the OpenNGC position is used. Each ellipse gets 8
segments plus a share of the rest in proportion to its size.

mes.dat: 107 records "number,ra,dec,a,b,c,kind,angle" from d3-celestial's
messier.json (SEDS data), which lists 110 objects; the three entries that are
no deep-sky objects (M24, a Milky Way star cloud; M40, a double star; M73, an
asterism) are left out. a and b are the semi-axes in units of 1/6000 rad (so
that a*viewScale/6000 is the radius in pixels); b = a for round objects; c is
the visual magnitude (read and not used by the program); kind p planetary
nebula, h globular cluster, o open cluster, g galaxy, d diffuse nebula or
supernova remnant. angle: position angle of a galaxy's major axis in whole
degrees, from north through east (OpenNGC); 0 for other kinds.
"""
import math
import re
import sqlite3

import skylib
from skylib import fail

OBJ_SEGMENTS = 309
MIN_SEGMENTS = 8
MIN_SIZE = 25.0                 # arcmin
MAX_POSITION_ERROR = 0.5        # degrees
MAX_CHORD = 2.0                 # degrees, well inside the 447-pixel rule at any zoom
MES_COUNT = 107
OPENNGC = "/usr/share/kstars/OpenNGC.kscat"
LOCAL_GROUP = {"LMC": "LMC", "SMC": "SMC", "M 31": "M31", "M 33": "M33"}
LMC_PA = 9.3                    # van der Marel 2001
NOT_OBJECTS = {"pos"}           # markers and asterisms in the d3 files
KINDS = {"pn": "p", "gc": "h", "oc": "o",
         "g": "g", "s": "g", "s0": "g", "sd": "g", "e": "g", "i": "g",
         "sfr": "d", "snr": "d", "rn": "d", "en": "d", "bn": "d", "dn": "d"}
ARCMIN = math.pi / (180 * 60)


def openngc():
    path = skylib.require_file(OPENNGC, "Debian package kstars-data")
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    rows = db.execute("select catalog_identifier, ra, dec, position_angle from cat").fetchall()
    db.close()
    table = {r[0]: r[1:] for r in rows}
    if "NGC0224" not in table:
        fail("OpenNGC catalogue without M31")
    return table


def catalogue_key(designation):
    """'NGC 6121' -> 'NGC6121', 'IC 2602' -> 'IC2602', others None."""
    m = re.match(r"(NGC|IC) ?(\d+)", designation or "")
    return "%s%04d" % (m.group(1), int(m.group(2))) if m else None


def dims(text):
    parts = [float(p) for p in str(text).split("x") if p.strip()]
    if not parts or any(p <= 0 for p in parts):
        fail("bad size %r" % text)
    return parts[0], (parts[1] if len(parts) > 1 else parts[0])


def ellipse(ra, dec, major, minor, pa, n):
    """n corners of an ellipse with full axes major x minor (arcmin) whose
    major axis points to position angle pa (degrees from north via east)."""
    a, b, th = major / 2 * ARCMIN, minor / 2 * ARCMIN, math.radians(pa)
    pts = []
    for k in range(n):
        t = 2 * math.pi * k / n
        east = a * math.cos(t) * math.sin(th) + b * math.sin(t) * math.cos(th)
        north = a * math.cos(t) * math.cos(th) - b * math.sin(t) * math.sin(th)
        pts.append(skylib.offset_point(ra, dec, math.atan2(east, north), math.hypot(east, north)))
    return pts


def build_outlines(ngc):
    bright = skylib.d3_json("dsos.bright.json")["features"]
    group = {f["id"]: f for f in skylib.d3_json("lg.json")["features"]}
    objects = []
    for f in bright:
        p = f["properties"]
        if p["type"] in NOT_OBJECTS:
            continue
        major, minor = dims(p["dim"])
        if major < MIN_SIZE:
            continue
        name = p["desig"] or f["id"]
        label = f["id"]                     # plain ASCII, for the report
        ra, dec = skylib.lonlat_to_radec(*f["geometry"]["coordinates"])
        pa = None
        if name in LOCAL_GROUP:
            g = group.get(LOCAL_GROUP[name])
            if g is None:
                fail("lg.json has no %s" % LOCAL_GROUP[name])
            major, minor = dims(g["properties"]["dim"])
            ra, dec = skylib.lonlat_to_radec(*g["geometry"]["coordinates"])
        key = catalogue_key(f["id"])
        if key in ngc:
            nra, ndec, npa = ngc[key]
            nra, ndec = math.radians(nra), math.radians(ndec)
            if skylib.separation(ra, dec, nra, ndec) > math.radians(MAX_POSITION_ERROR):
                print("obj.dat: %s placed by OpenNGC, the bright list is %.1f deg off"
                      % (label, math.degrees(skylib.separation(ra, dec, nra, ndec))))
                ra, dec = nra, ndec
            pa = npa
        if name == "LMC":
            pa = LMC_PA
        if pa is None and major != minor:
            major = minor = math.sqrt(major * minor)
        objects.append((name, ra, dec, major, minor, pa or 0.0, label))
    if len(objects) < 20 or not {"LMC", "SMC", "M 31", "M 33", "M 42", "M 45", "Mel 25"} <= \
            {o[0] for o in objects}:
        fail("obj.dat: the bright list lacks expected objects: %s" % [o[0] for o in objects])

    # segments: MIN_SEGMENTS each, the rest in proportion to the size
    weights = [o[3] for o in objects]
    spare = OBJ_SEGMENTS - MIN_SEGMENTS * len(objects)
    shares = [spare * w / sum(weights) for w in weights]
    counts = [MIN_SEGMENTS + int(s) for s in shares]
    order = sorted(range(len(objects)), key=lambda i: (-(shares[i] - int(shares[i])), i))
    for i in order[:OBJ_SEGMENTS - sum(counts)]:
        counts[i] += 1

    lines, report = [], []
    for (name, ra, dec, major, minor, pa, label), n in zip(objects, counts):
        pts = ellipse(ra, dec, major, minor, pa, n)
        for (r1, d1), (r2, d2) in zip(pts, pts[1:] + pts[:1]):
            if math.degrees(skylib.separation(r1, d1, r2, d2)) > MAX_CHORD:
                fail("%s: outline segment longer than %g deg" % (name, MAX_CHORD))
            lines.append(",".join(skylib.num(v) for v in (r1, d1, r2, d2)))
        report.append("%s %d" % (label, n))
    if len(lines) != OBJ_SEGMENTS:
        fail("obj.dat: %d segments" % len(lines))
    print("obj.dat: %d segments: %s" % (len(lines), ", ".join(report)))
    return lines


def build_messier(ngc):
    records = []
    for f in skylib.d3_json("messier.json")["features"]:
        p = f["properties"]
        if p["type"] in NOT_OBJECTS:
            continue
        number = int(f["id"][1:])
        kind = KINDS.get(p["type"])
        if kind is None:
            fail("M%d: unknown type %r" % (number, p["type"]))
        major, minor = dims(p["dim"])
        ra, dec = skylib.lonlat_to_radec(*f["geometry"]["coordinates"])
        angle = 0
        if kind == "g":
            key = catalogue_key(p["desig"])
            if key not in ngc or ngc[key][2] is None:
                fail("M%d: no position angle in OpenNGC" % number)
            angle = int(round(ngc[key][2])) % 180
        a = 6000 * major / 2 * ARCMIN
        b = 6000 * minor / 2 * ARCMIN
        mag = float(p["mag"])
        records.append((number, '%d,%s,%s,%s,%s,%s,"%s",%d' % (
            number, skylib.num(ra), skylib.num(dec), skylib.num(a, 1), skylib.num(b, 1),
            skylib.num(mag, 1), kind, angle)))
        if not (0 < b <= a < 1000 and -2 < mag < 15):
            fail("M%d: size or magnitude out of range" % number)
    records.sort()
    numbers = [n for n, _ in records]
    if len(records) != MES_COUNT or len(set(numbers)) != MES_COUNT or \
            set(range(1, 111)) - set(numbers) != {24, 40, 73}:
        fail("mes.dat: %d records" % len(records))
    print("mes.dat: %d objects" % len(records))
    return [r for _, r in records]


def main():
    ngc = openngc()
    outlines = build_outlines(ngc)
    messier = build_messier(ngc)
    skylib.write_text("obj.dat", outlines)
    skylib.write_text("mes.dat", messier)


if __name__ == "__main__":
    main()
