"""Shared helpers of the sky data builders.

The builders read the data folder of the npm package d3-celestial, installed
by `npm ci` in tools/data, and write text files for list input: numbers
separated by commas, one record a line, strings in double quotes.
"""
import csv
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, "dataSk")
D3_DIR = os.path.join(HERE, "node_modules", "d3-celestial")
D3_VERSION = "0.7.35"


def fail(message):
    """Stops the builder with its name and the message on standard error."""
    sys.stderr.write("%s: error: %s\n" % (os.path.basename(sys.argv[0]) or "builder", message))
    sys.exit(1)


def require_file(path, hint):
    if not os.path.isfile(path):
        fail("missing source %s (%s)" % (path, hint))
    return path


def read_csv_rows(path):
    """The rows of a reference table (CSV with a header line; lines starting
    with # are comments) as dicts."""
    require_file(path, "a reference table kept in tools/data")
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
    if not rows:
        fail("%s is empty" % os.path.basename(path))
    return rows


def d3_json(name):
    """One data file of d3-celestial, checked against the pinned version."""
    pkg = require_file(os.path.join(D3_DIR, "package.json"),
                       "run `npm ci` in tools/data")
    with open(pkg, encoding="utf-8") as f:
        version = json.load(f).get("version")
    if version != D3_VERSION:
        fail("d3-celestial %s installed, %s expected" % (version, D3_VERSION))
    path = require_file(os.path.join(D3_DIR, "data", name),
                        "run `npm ci` in tools/data")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def f32(x):
    """x rounded to single precision, as the program stores it."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def orbit_vectors(w, node, inc, eps):
    """Unit vectors P (to perihelion) and Q (90 degrees ahead in the orbit) of
    an orbit with argument of perihelion w, ascending node and inclination
    (radians, ecliptic), in equatorial axes for the obliquity eps."""
    cw, sw, cn, sn, ci, si = (math.cos(w), math.sin(w), math.cos(node), math.sin(node),
                              math.cos(inc), math.sin(inc))
    ce, se = math.cos(eps), math.sin(eps)
    P = (cw * cn - sw * sn * ci,
         cw * ce * sn + sw * (ce * cn * ci - se * si),
         cw * se * sn + sw * (ce * si + se * cn * ci))
    Q = (-sw * cn - cw * sn * ci,
         -sw * ce * sn + cw * (ce * cn * ci - se * si),
         -sw * se * sn + cw * (ce * si + se * cn * ci))
    return P, Q


def lonlat_to_radec(lon, lat):
    """d3 longitude (-180..180 deg) and latitude to radians, RA in [0, 2pi)."""
    ra = math.radians(lon % 360.0)
    if ra >= 2 * math.pi:
        ra -= 2 * math.pi
    return ra, math.radians(lat)


def unit(ra, dec):
    c = math.cos(dec)
    return (c * math.cos(ra), c * math.sin(ra), math.sin(dec))


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
            a[0] * b[1] - a[1] * b[0])


def separation(ra1, dec1, ra2, dec2):
    """Angle between two directions, radians."""
    u, v = unit(ra1, dec1), unit(ra2, dec2)
    return math.atan2(math.sqrt(max(0.0, dot(cross(u, v), cross(u, v)))),
                      dot(u, v))


def offset_point(ra, dec, bearing, distance):
    """The point `distance` radians from (ra, dec) toward `bearing`
    (radians from north through east)."""
    sd = math.sin(dec) * math.cos(distance) + \
        math.cos(dec) * math.sin(distance) * math.cos(bearing)
    dec2 = math.asin(max(-1.0, min(1.0, sd)))
    ra2 = ra + math.atan2(math.sin(bearing) * math.sin(distance) * math.cos(dec),
                          math.cos(distance) - math.sin(dec) * sd)
    return ra2 % (2 * math.pi), dec2


def num(x, decimals=7):
    """Fixed-point text of a number; never "-0"."""
    s = "%.*f" % (decimals, x)
    if float(s) == 0.0:
        s = "%.*f" % (decimals, 0.0)
    return s


def write_text(name, lines):
    """Write a text file for list input, one record a line."""
    path = os.path.join(OUT_DIR, name)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")
    return path
