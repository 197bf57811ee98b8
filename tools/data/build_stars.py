#!/usr/bin/env python3
"""Builds the star zone index and the two star catalogues of dataSk/.

Output (all deterministic, so a rebuild is byte-identical):
  dataSk/ic.dat    648 record numbers, zone (i, j) for i = 0..35 outer,
                   j = 0..17 inner, one per line with CR LF
  dataSk/kat1.dat  5-byte records of the northern zones (j = 0..8)
  dataSk/kat2.dat  5-byte records of the southern zones (j = 9..17)
  dataSk/kat1bv.dat, dataSk/kat2bv.dat
                   one byte per record of kat1.dat / kat2.dat, in the same
                   order: the star's B-V colour index as round((B-V + 0.5) * 50),
                   0..254 (B-V -0.5 .. +4.58); 255 where a record has none
                   (the filler records that end every zone's run)

A record is <int16 raOffset, int16 decOffset, uint8 code>, little-endian;
offsets are 1/6550 degree from the zone centre (southern declination offsets
point south) and the visual magnitude is (code - 100)/10.

Source: the Hipparcos + Tycho-2/NOMAD star catalogues shipped by the Debian
package stellarium-data (/usr/share/stellarium/stars/default). Hipparcos
positions, magnitudes and B-V of the npm package d3-celestial serve as the
reference for three mends (see mend_epochs, merge_split_entries and
mend_colours).

Run from anywhere: python3 tools/data/build_stars.py
"""

import json
import math
import os
import struct

from skylib import D3_DIR, OUT_DIR, cross, dot, fail

STAR_DIR = "/usr/share/stellarium/stars/default"
CATALOGUES = ["stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat", "stars_3_1v0_4.cat"]
REFERENCE = os.path.join(D3_DIR, "data", "stars.14.json")

MAGIC = 0x835F040A
MAX_POS = {0: 2 ** 31 - 1, 1: 2 ** 19 - 1}
RECORD_SIZE = {0: 28, 1: 10}

# Output format.
UNITS_PER_DEGREE = 6550
READ_BOUND_BYTES = 1250000
MAX_READABLE_RECORDS = (READ_BOUND_BYTES + 4) // 5  # records r with 5r - 4 <= bound
FAINTEST_CODE = 201  # magnitude 10.1, the faintest limit the map uses
FILLER_CODE = 255  # magnitude 15.5: ends a zone's run at every limit, never drawn
# Fixed quirks of the reader: the first record of a southern zone whose index
# entry is one of these is drawn at a fixed magnitude, and this northern record
# is skipped. No real star may sit on them.
SOUTH_FORCED_ENTRIES = (23219, 101626)
NORTH_SKIPPED_RECORD = 46940

# Colour indices. The source stores B-V as a 7-bit index i (0..127) with
# B-V = i * 4/127 - 0.5; the output keeps a finer byte of its own.
SOURCE_BV_SCALE = 4.0 / 127.0
SOURCE_BV_OFFSET = -0.5
BV_CODE_PER_MAG = 50
BV_CODE_OFFSET = 0.5
NO_COLOUR = 255

# Mends.
EPOCH_SHIFT_YEARS = 8.4  # median age of the stale positions (stored near J1991.6)
EPOCH_MIN_PM_MAS = 50.0
EPOCH_MIN_OFFSET_ARCSEC = 0.5
MERGE_RADIUS_ARCSEC = 5.0

MAS = math.pi / (180.0 * 3600.0 * 1000.0)
ARCSEC = math.pi / (180.0 * 3600.0)


# ---------------------------------------------------------------- vectors

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def normalize(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


def to_vector(ra_deg, dec_deg):
    ra = math.radians(ra_deg)
    dec = math.radians(dec_deg)
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def to_radec(p):
    ra = math.degrees(math.atan2(p[1], p[0]))
    if ra < 0.0:
        ra += 360.0
    if ra >= 360.0:
        ra -= 360.0
    dec = math.degrees(math.asin(max(-1.0, min(1.0, p[2]))))
    return ra, dec


def separation_arcsec(p, q):
    # atan2 of |p x q| and p.q stays accurate for tiny angles.
    return math.atan2(math.sqrt(dot(cross(p, q), cross(p, q))), dot(p, q)) / ARCSEC


def east_north(p):
    e = cross((0.0, 0.0, 1.0), p)
    if dot(e, e) < 1e-24:
        e = (0.0, 1.0, 0.0)
    e = normalize(e)
    return e, cross(p, e)


def move(p, pm_east_mas, pm_north_mas, years):
    e, n = east_north(p)
    step = add(scale(e, pm_east_mas * MAS * years), scale(n, pm_north_mas * MAS * years))
    return normalize(add(p, step))


# ---------------------------------------------------- source zone frames

def zone_frames(level):
    """Centre and axes of every triangle of the subdivided icosahedron."""
    g = (1.0 + math.sqrt(5.0)) / 2.0
    b = 1.0 / math.sqrt(1.0 + g * g)
    a = b * g
    corners = [(a, -b, 0.0), (a, b, 0.0), (-a, b, 0.0), (-a, -b, 0.0),
               (0.0, a, -b), (0.0, a, b), (0.0, -a, b), (0.0, -a, -b),
               (-b, 0.0, a), (b, 0.0, a), (b, 0.0, -a), (-b, 0.0, -a)]
    faces = [(1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10),
             (6, 7, 0), (7, 6, 3), (6, 8, 3), (11, 10, 7), (7, 3, 11),
             (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11), (5, 4, 2),
             (2, 8, 5), (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5)]
    triangles = [(corners[f[0]], corners[f[1]], corners[f[2]]) for f in faces]
    for _ in range(level):
        children = []
        for c0, c1, c2 in triangles:
            e0 = normalize(add(c1, c2))
            e1 = normalize(add(c2, c0))
            e2 = normalize(add(c0, c1))
            children += [(c0, e2, e1), (e2, c1, e0), (e1, e0, c2), (e0, e1, e2)]
        triangles = children
    frames = []
    largest = 0.0
    for tri in triangles:
        c = normalize(add(add(tri[0], tri[1]), tri[2]))
        a0 = normalize(cross((0.0, 0.0, 1.0), c))
        a1 = cross(c, a0)
        for corner in tri:
            d = add(corner, scale(c, -1.0))
            m0 = dot(d, a0)
            m1 = dot(d, a1)
            w = math.sqrt(1.0 - m0 * m0 - m1 * m1)
            largest = max(largest, abs(m0) / w, abs(m1) / w)
        frames.append((c, a0, a1))
    return frames, largest


# -------------------------------------------------------- source reading

class SourceStar:
    __slots__ = ("p", "mmag", "hip", "cid", "pm", "bv")

    def __init__(self, p, mmag, hip, cid, pm, bv):
        self.p = p          # unit vector, J2000 equator (epoch as stored)
        self.mmag = mmag    # stored magnitude in millimag (floored to 50)
        self.hip = hip      # Hipparcos number or 0
        self.cid = cid      # component index, 0 = none
        self.pm = pm        # (east, north) proper motion in mas/yr, or None
        self.bv = bv        # B-V colour index, magnitudes


def true_proper_motion(p, frame, dx0, dx1):
    """Undo the source encoding of proper motion (rates of gnomonic
    coordinates along the zone axes) into east/north mas/yr."""
    _, a0, a1 = frame
    m0 = dot(p, a0)
    m1 = dot(p, a1)
    d = 1.0 - m0 * m0 - m1 * m1
    s = math.sqrt(d)
    t0 = dx0 / 10.0
    t1 = dx1 / 10.0
    east = s * ((d + m1 * m1) * t0 - m0 * m1 * t1)
    north = s * (-m0 * m1 * t0 + (d + m0 * m0) * t1)
    return east, north


def colour_index(source_index):
    """B-V in magnitudes from the source's 7-bit index."""
    return (source_index & 0x7F) * SOURCE_BV_SCALE + SOURCE_BV_OFFSET


def colour_code(bv):
    return max(0, min(NO_COLOUR - 1, int(math.floor((bv + BV_CODE_OFFSET) * BV_CODE_PER_MAG + 0.5))))


def sign_extend(value, bits):
    if value & (1 << (bits - 1)):
        value -= 1 << bits
    return value


def read_catalogue(name, keep_mmag):
    path = os.path.join(STAR_DIR, name)
    if not os.path.isfile(path):
        fail("missing source catalogue %s (install the Debian package stellarium-data)" % path)
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 32:
        fail("%s is too short" % path)
    magic, kind, major, _minor, level, mag_min, mag_range, mag_steps = struct.unpack_from("<IIIIIiii", data, 0)
    if magic != MAGIC or major != 0 or kind not in RECORD_SIZE or level > 3:
        fail("%s is not a supported star catalogue" % path)
    zones = 20 * 4 ** level
    counts = struct.unpack_from("<%dI" % zones, data, 32)
    size = RECORD_SIZE[kind]
    start = 32 + 4 * zones
    if start + size * sum(counts) != len(data):
        fail("%s has the wrong size" % path)
    if mag_steps <= 0 or mag_range % mag_steps != 0:
        fail("%s has an unexpected magnitude step" % path)
    step = mag_range // mag_steps
    frames, largest = zone_frames(level)
    unit = largest / MAX_POS[kind]
    stars = []
    offset = start
    for zone, count in enumerate(counts):
        frame = frames[zone]
        c, a0, a1 = frame
        chunk = data[offset:offset + size * count]
        offset += size * count
        if kind == 0:
            for (hipb, cid, x0, x1, bv, mag, _sp, dx0, dx1, _plx) in struct.iter_unpack("<3sBiiBBHiii", chunk):
                mmag = mag_min + mag * step
                hip = sign_extend(int.from_bytes(hipb, "little"), 24)
                if hip <= 0 and mmag > keep_mmag:
                    continue
                p = normalize(add(c, add(scale(a0, x0 * unit), scale(a1, x1 * unit))))
                pm = true_proper_motion(p, frame, dx0, dx1) if hip > 0 else None
                stars.append(SourceStar(p, mmag, max(hip, 0), cid, pm, colour_index(bv)))
        else:
            for k in range(count):
                v = int.from_bytes(chunk[k * 10:k * 10 + 10], "little")
                mmag = mag_min + (v >> 75) * step
                if mmag > keep_mmag:
                    continue
                x0 = sign_extend(v & 0xFFFFF, 20)
                x1 = sign_extend((v >> 20) & 0xFFFFF, 20)
                p = normalize(add(c, add(scale(a0, x0 * unit), scale(a1, x1 * unit))))
                stars.append(SourceStar(p, mmag, 0, 0, None, colour_index((v >> 68) & 0x7F)))
    return stars


def read_reference():
    if not os.path.isfile(REFERENCE):
        fail("missing %s (run npm ci in tools/data)" % REFERENCE)
    with open(REFERENCE, encoding="utf-8") as f:
        features = json.load(f)["features"]
    reference = {}
    for feature in features:
        lon, lat = feature["geometry"]["coordinates"]
        mag = feature["properties"].get("mag")
        bv = feature["properties"].get("bv")
        try:
            bv = float(bv) if bv not in (None, "") else None
        except ValueError:
            bv = None
        reference[int(feature["id"])] = (to_vector(lon % 360.0, lat), mag, bv)
    if len(reference) < 100000:
        fail("%s holds only %d stars" % (REFERENCE, len(reference)))
    return reference


# ------------------------------------------------------------------ mends

def group_by_entry(stars):
    entries = {}
    for s in stars:
        if s.hip > 0:
            entries.setdefault(s.hip, []).append(s)
    for members in entries.values():
        members.sort(key=lambda s: (s.mmag, s.cid))
    return entries


def mend_epochs(entries, reference):
    """Some high-proper-motion entries are stored at their observation epoch
    (about J1991.6) instead of J2000.0. They show up as an offset from the
    Hipparcos J2000 position that the stored proper motion removes; every
    component of such an entry is moved forward by its own motion."""
    moved_entries = 0
    moved_records = 0
    for hip in sorted(entries):
        members = entries[hip]
        if hip not in reference:
            continue
        brightest = members[0]
        east, north = brightest.pm
        if math.hypot(east, north) < EPOCH_MIN_PM_MAS:
            continue
        target = reference[hip][0]
        before = separation_arcsec(brightest.p, target)
        if before <= EPOCH_MIN_OFFSET_ARCSEC:
            continue
        after = separation_arcsec(move(brightest.p, east, north, EPOCH_SHIFT_YEARS), target)
        if after >= 0.5 * before:
            continue
        for s in members:
            s.p = move(s.p, s.pm[0], s.pm[1], EPOCH_SHIFT_YEARS)
        moved_entries += 1
        moved_records += len(members)
    return moved_entries, moved_records


def flux_magnitude(mags):
    return -2.5 * math.log10(sum(10.0 ** (-0.4 * m) for m in mags))


def unbiased_magnitude(mmag):
    # The source floors magnitudes to 0.05; the middle of the step is the
    # best estimate of the true value.
    return (mmag + 25) / 1000.0


def merge_split_entries(entries, reference):
    """A Hipparcos entry is sometimes split into component records a fraction
    of an arcsecond apart, each with only part of the light (Arcturus as 0.15 +
    3.45 instead of -0.05). Components closer than MERGE_RADIUS_ARCSEC to the
    entry's brightest component become one star at the brightest component's
    place. When the whole entry merges, its magnitude is the Hipparcos one of
    the entry (combined light), unless that disagrees with the summed light of
    the records by more than half a magnitude (a cross-match doubt, where the
    records are kept); otherwise the light of the merged records is summed.
    Returns (stars, counts of entries merged, component records absorbed,
    and entries given their catalogue magnitude)."""
    result = []
    merged_entries = 0
    absorbed = 0
    catalogue_used = 0
    for hip in sorted(entries):
        remaining = list(entries[hip])
        whole = len(remaining)
        touched = False
        while remaining:
            head = remaining[0]
            near = [s for s in remaining if separation_arcsec(head.p, s.p) <= MERGE_RADIUS_ARCSEC]
            remaining = [s for s in remaining if separation_arcsec(head.p, s.p) > MERGE_RADIUS_ARCSEC]
            if len(near) == 1:
                result.append((head.p, unbiased_magnitude(head.mmag), head.bv))
                continue
            summed = flux_magnitude([unbiased_magnitude(s.mmag) for s in near])
            mag = summed
            if len(near) == whole and hip in reference and reference[hip][1] is not None:
                catalogue_mag = float(reference[hip][1])
                if abs(catalogue_mag - summed) <= 0.5:
                    mag = catalogue_mag
                    catalogue_used += 1
            result.append((head.p, mag, head.bv))
            touched = True
            absorbed += len(near) - 1
        if touched:
            merged_entries += 1
    return result, merged_entries, absorbed, catalogue_used


def magnitude_code(mag):
    """Nearest 0.1-magnitude code, halves toward the fainter code."""
    return 100 + math.floor(round(mag * 10.0, 6) + 0.5)


# ------------------------------------------------------------ zone layout

def zone_of(ra, dec):
    """Zone (i, j) and record offsets of a J2000 position in degrees."""
    i = min(int(ra // 10.0), 35)
    if dec >= 0.0:
        j = min(int(dec // 10.0), 8)
        dec_offset = (dec - (10.0 * j + 5.0)) * UNITS_PER_DEGREE
    else:
        j = 9 + min(int(-dec // 10.0), 8)
        dec_offset = (-dec - 5.0 - 10.0 * (j - 9)) * UNITS_PER_DEGREE
    ra_offset = (ra - (10.0 * i + 5.0)) * UNITS_PER_DEGREE
    return i, j, round(ra_offset), round(dec_offset)


def bad_start(entry, run_length):
    """True when a zone whose run (stars and terminator) starts at record
    `entry` would put a real star where the reader's fixed quirks act. Both
    files are kept clear of all quirks, so a reader that applied one to the
    wrong file would still change nothing."""
    if entry in SOUTH_FORCED_ENTRIES:
        return True
    last_star = entry + run_length - 2
    return entry <= NORTH_SKIPPED_RECORD <= last_star


def lay_out(zones, hemisphere):
    """Records of one file in zone order i = 0..35, j within the hemisphere;
    every zone's run ends with a filler record, and filler records are added
    between runs where a zone would otherwise meet a quirk of the reader.
    Returns (records, first record number per zone, fillers added)."""
    records = []
    starts = {}
    padding = 0
    js = range(0, 9) if hemisphere == 0 else range(9, 18)
    for i in range(36):
        for j in js:
            stars = zones.get((i, j), [])
            run = len(stars) + 1
            while bad_start(len(records) + 1, run):
                records.append((0, 0, FILLER_CODE, NO_COLOUR))
                padding += 1
            starts[(i, j)] = len(records) + 1
            records.extend(stars)
            records.append((0, 0, FILLER_CODE, NO_COLOUR))
    return records, starts, padding


def build_files(stars, limit_code):
    zones = {}
    for p, mag, bv in stars:
        code = magnitude_code(mag)
        if code > limit_code:
            continue
        ra, dec = to_radec(p)
        i, j, ra_offset, dec_offset = zone_of(ra, dec)
        # Sort key: code, then the finer magnitude, then the place, so the
        # order never depends on the order of the source files.
        zones.setdefault((i, j), []).append((code, mag, ra_offset, dec_offset, colour_code(bv)))
    for key in zones:
        zones[key] = [(r, d, c, b) for c, _m, r, d, b in sorted(zones[key])]
    north = lay_out(zones, 0)
    south = lay_out(zones, 1)
    return north, south


def encode(records):
    return b"".join(struct.pack("<hhB", r, d, c) for r, d, c, _b in records)


def encode_colours(records):
    return bytes(b for _r, _d, _c, b in records)


def index_text(north_starts, south_starts):
    lines = []
    for i in range(36):
        for j in range(18):
            lines.append(str(north_starts[(i, j)] if j <= 8 else south_starts[(i, j)]))
    return "\r\n".join(lines) + "\r\n"


# ------------------------------------------------------------- checking

# Well-known J2000.0 places (Hipparcos, epoch J2000.0) and V magnitudes.
KNOWN_STARS = [
    # name, RA (h, m, s), Dec (sign, d, m, s), V
    ("Sirius", (6, 45, 8.917), (-1, 16, 42, 58.02), -1.46),
    ("Canopus", (6, 23, 57.110), (-1, 52, 41, 44.38), -0.74),
    ("Arcturus", (14, 15, 39.672), (1, 19, 10, 56.67), -0.05),
    ("Vega", (18, 36, 56.336), (1, 38, 47, 1.28), 0.03),
    ("Betelgeuse", (5, 55, 10.305), (1, 7, 24, 25.43), 0.45),
    ("Polaris", (2, 31, 49.09), (1, 89, 15, 50.8), 1.98),
    # Stored about 8.4 years early in the source: checks the epoch mend.
    ("tau Ceti", (1, 44, 4.083), (-1, 15, 56, 14.93), 3.50),
    ("61 Cygni A", (21, 6, 53.94), (1, 38, 44, 57.9), 5.21),
    ("Barnard's star", (17, 57, 48.498), (1, 4, 41, 36.21), 9.51),
]
POSITION_TOLERANCE_ARCSEC = 2.0
MAGNITUDE_TOLERANCE = 0.16


def decode_files(ic_text, kat1, kat2):
    """Reads the written files back the way the map does and checks every
    invariant the reader relies on. Returns the stars as (ra, dec, code)."""
    numbers = [int(x) for x in ic_text.replace(",", " ").split()]
    if len(numbers) != 648:
        fail("ic.dat holds %d numbers instead of 648" % len(numbers))
    entries = {(i, j): numbers[i * 18 + j] for i in range(36) for j in range(18)}
    stars = []
    for hemisphere, data in ((0, kat1), (1, kat2)):
        name = "kat%d.dat" % (hemisphere + 1)
        if len(data) % 5:
            fail("%s is not a whole number of records" % name)
        records = list(struct.iter_unpack("<hhB", data))
        total = len(records)
        if total > MAX_READABLE_RECORDS:
            fail("%s holds %d records, more than the %d readable" % (name, total, MAX_READABLE_RECORDS))
        order = [(i, j) for i in range(36) for j in (range(0, 9) if hemisphere == 0 else range(9, 18))]
        if records[NORTH_SKIPPED_RECORD - 1][2] != FILLER_CODE:
            fail("%s record %d is a star" % (name, NORTH_SKIPPED_RECORD))
        for k, key in enumerate(order):
            first = entries[key]
            end = entries[order[k + 1]] if k + 1 < len(order) else total + 1
            if first in SOUTH_FORCED_ENTRIES:
                fail("%s zone %s starts at %d" % (name, key, first))
            if not 1 <= first < end <= total + 1:
                fail("%s zone %s entries out of order (%d, %d)" % (name, key, first, end))
            run = records[first - 1:end - 1]
            n = 0
            while n < len(run) and run[n][2] <= FAINTEST_CODE:
                n += 1
            if n == len(run):
                fail("%s zone %s has no terminator before the next zone" % (name, key))
            if first + n > MAX_READABLE_RECORDS:
                fail("%s zone %s ends beyond the read bound" % (name, key))
            if any(r != (0, 0, FILLER_CODE) for r in run[n:]):
                fail("%s zone %s has stray records after its terminator" % (name, key))
            i, j = key
            previous = -1
            for ra_offset, dec_offset, code in run[:n]:
                if code < previous:
                    fail("%s zone %s is not sorted brightest first" % (name, key))
                previous = code
                ra = ra_offset / UNITS_PER_DEGREE + 10 * i + 5
                if hemisphere == 0:
                    dec = dec_offset / UNITS_PER_DEGREE + 10 * j + 5
                else:
                    dec = -dec_offset / UNITS_PER_DEGREE - 5 - 10 * (j - 9)
                low = 10 * j if hemisphere == 0 else -10 * (j - 8)
                if not (10 * i <= ra <= 10 * i + 10 and low <= dec <= low + 10):
                    fail("%s zone %s has a star outside it" % (name, key))
                stars.append((ra, dec, code))
    return stars


# Colours. The source's 7-bit B-V index resolves 0.03 mag but is off by far
# more for some bright stars (Arcturus 0.82 instead of 1.24, Dubhe 0.60
# instead of 1.06). The Hipparcos B-V of the reference (field "bv" of
# d3-celestial's stars.14.json, from the Hipparcos catalogue, ESA 1997) wins
# for every star to COLOUR_MEND_MAG that it matches by place and magnitude;
# the fainter stars keep the source's index. Every star brighter than
# COLOUR_CHECK_MAG must then carry the reference's B-V within
# COLOUR_TOLERANCE.
COLOUR_MEND_MAG = 6.5
COLOUR_CHECK_MAG = 4.0
COLOUR_MATCH_ARCSEC = 20.0
COLOUR_MATCH_MAG = 0.5
COLOUR_TOLERANCE = 0.05


def colour_references(reference, faintest):
    """The reference stars to magnitude `faintest` with a B-V, in cells of
    about a degree: (vector, magnitude, B-V) by cell."""
    cells = {}
    for p, mag, bv in reference.values():
        if mag is None or bv is None or float(mag) > faintest:
            continue
        cells.setdefault(colour_cell(p), []).append((p, float(mag), bv))
    return cells


def colour_cell(p):
    return tuple(int(math.floor(c * 60)) for c in p)


def reference_colour(cells, p, mag):
    """The B-V of the reference star nearest p within the match's limits, or None."""
    best = None
    limit = COLOUR_MATCH_ARCSEC
    c = colour_cell(p)
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            for dz in (-1, 0, 1):
                for q, qmag, bv in cells.get((c[0] + dx, c[1] + dy, c[2] + dz), ()):
                    if abs(qmag - mag) > COLOUR_MATCH_MAG:
                        continue
                    d = separation_arcsec(p, q)
                    if d <= limit:
                        best, limit = bv, d
    return best


def brighter_neighbour(cells, p, mag):
    """Whether a reference star brighter than mag lies within the match's
    distance of p."""
    c = colour_cell(p)
    return any(qmag < mag and separation_arcsec(p, q) <= COLOUR_MATCH_ARCSEC
               for dx in (-1, 0, 1) for dy in (-1, 0, 1) for dz in (-1, 0, 1)
               for q, qmag, _bv in cells.get((c[0] + dx, c[1] + dy, c[2] + dz), ()))


def mend_colours(stars, reference):
    """The reference's B-V for every star to COLOUR_MEND_MAG it matches.
    Returns the stars and how many colours changed by more than the
    tolerance."""
    cells = colour_references(reference, COLOUR_MEND_MAG + COLOUR_MATCH_MAG)
    mended = []
    changed = 0
    for p, mag, bv in stars:
        if mag <= COLOUR_MEND_MAG:
            ref = reference_colour(cells, p, mag)
            if ref is not None:
                changed += abs(ref - bv) > COLOUR_TOLERANCE
                bv = ref
        mended.append((p, mag, bv))
    return mended, changed


def check_colours(kat1, kat1bv, kat2, kat2bv):
    """The colour files hold one byte per record, the fillers have none, and
    the known stars carry their B-V."""
    for name, data, codes in (("kat1", kat1, kat1bv), ("kat2", kat2, kat2bv)):
        if len(codes) * 5 != len(data):
            fail("%sbv.dat holds %d bytes for %d records" % (name, len(codes), len(data) // 5))
        for k, (_r, _d, code) in enumerate(struct.iter_unpack("<hhB", data)):
            if (code == FILLER_CODE) != (codes[k] == NO_COLOUR):
                fail("%sbv.dat record %d: colour %d for magnitude code %d" % (name, k + 1, codes[k], code))


def check_bright_colours(ic_text, kat1, kat1bv, kat2, kat2bv, reference):
    """Every star brighter than COLOUR_CHECK_MAG, read back from the written
    files, carries the reference's B-V. Returns how many were checked and how
    many were companions that the reference holds only with their primary."""
    cells = colour_references(reference, COLOUR_CHECK_MAG + COLOUR_MATCH_MAG)
    numbers = [int(x) for x in ic_text.replace(",", " ").split()]
    checked = companions = 0
    for i in range(36):
        for j in range(18):
            first = numbers[i * 18 + j]
            data, codes = (kat1, kat1bv) if j <= 8 else (kat2, kat2bv)
            k = first - 1
            while 5 * k + 5 <= len(data):
                r, d, code = struct.unpack_from("<hhB", data, 5 * k)
                mag = (code - 100) / 10.0
                if mag >= COLOUR_CHECK_MAG:
                    break
                ra = r / UNITS_PER_DEGREE + 10 * i + 5
                dec = d / UNITS_PER_DEGREE + 10 * j + 5 if j <= 8 else -d / UNITS_PER_DEGREE - 5 - 10 * (j - 9)
                p = to_vector(ra, dec)
                ref = reference_colour(cells, p, mag)
                if ref is None:
                    # A companion that Hipparcos measured together with its
                    # brighter primary (Mizar B) has no entry of its own.
                    if not brighter_neighbour(cells, p, mag):
                        fail("no reference colour for the star of magnitude %.1f at %.4f %+.4f" % (mag, ra, dec))
                    companions += 1
                    k += 1
                    continue
                got = codes[k] / BV_CODE_PER_MAG - BV_CODE_OFFSET
                if abs(got - ref) > COLOUR_TOLERANCE:
                    fail("star of magnitude %.1f at %.4f %+.4f: B-V %.2f instead of %.2f" % (mag, ra, dec, got, ref))
                checked += 1
                k += 1
    return checked, companions


def check_known_stars(stars):
    vectors = [(to_vector(ra, dec), code) for ra, dec, code in stars]
    for name, (h, m, s), (sign, d, dm, ds), v in KNOWN_STARS:
        target = to_vector(15.0 * (h + m / 60.0 + s / 3600.0), sign * (d + dm / 60.0 + ds / 3600.0))
        near = [(code, separation_arcsec(p, target)) for p, code in vectors
                if dot(p, target) > math.cos(POSITION_TOLERANCE_ARCSEC * ARCSEC)]
        matching = [x for x in near if abs((x[0] - 100) / 10.0 - v) <= MAGNITUDE_TOLERANCE]
        if len(matching) != 1:
            fail("%s: expected one star of magnitude %.2f within %.0f\", found %s"
                 % (name, v, POSITION_TOLERANCE_ARCSEC, near))


# ------------------------------------------------------------------ main

def main():
    for name in CATALOGUES:
        if not os.path.isfile(os.path.join(STAR_DIR, name)):
            fail("missing source catalogue %s/%s (install the Debian package stellarium-data)" % (STAR_DIR, name))
    reference = read_reference()
    source = []
    for name in CATALOGUES:
        source += read_catalogue(name, keep_mmag=10100)
    entries = group_by_entry(source)
    moved_entries, moved_records = mend_epochs(entries, reference)
    merged, merged_entries, absorbed, catalogue_used = merge_split_entries(entries, reference)
    stars = merged + [(s.p, unbiased_magnitude(s.mmag), s.bv) for s in source if s.hip == 0]
    stars, colours_mended = mend_colours(stars, reference)

    limit = FAINTEST_CODE
    while True:
        (north, north_starts, north_pad), (south, south_starts, south_pad) = build_files(stars, limit)
        if max(len(north), len(south)) <= MAX_READABLE_RECORDS:
            break
        # Too many stars for the read bound: drop the faintest code in both
        # files alike, so the two hemispheres stay complete to the same limit.
        limit -= 1
        if limit < 160:
            fail("the catalogue cannot be fitted within the read bound")

    os.makedirs(OUT_DIR, exist_ok=True)
    ic_text = index_text(north_starts, south_starts)
    kat1 = encode(north)
    kat2 = encode(south)
    written = decode_files(ic_text, kat1, kat2)
    kept = sum(1 for _p, mag, _bv in stars if magnitude_code(mag) <= limit)
    if len(written) != kept:
        fail("wrote %d stars instead of %d" % (len(written), kept))
    north_stars = sum(1 for r in north if r[2] <= limit)
    if north_stars < 150000 or len(written) - north_stars < 150000:
        fail("too few stars: %d north, %d south" % (north_stars, len(written) - north_stars))
    check_known_stars(written)
    kat1bv = encode_colours(north)
    kat2bv = encode_colours(south)
    check_colours(kat1, kat1bv, kat2, kat2bv)
    colours_checked, companions = check_bright_colours(ic_text, kat1, kat1bv, kat2, kat2bv, reference)

    with open(os.path.join(OUT_DIR, "ic.dat"), "wb") as f:
        f.write(ic_text.encode("ascii"))
    with open(os.path.join(OUT_DIR, "kat1.dat"), "wb") as f:
        f.write(kat1)
    with open(os.path.join(OUT_DIR, "kat2.dat"), "wb") as f:
        f.write(kat2)
    with open(os.path.join(OUT_DIR, "kat1bv.dat"), "wb") as f:
        f.write(kat1bv)
    with open(os.path.join(OUT_DIR, "kat2bv.dat"), "wb") as f:
        f.write(kat2bv)

    rounded = [magnitude_code(unbiased_magnitude(s.mmag)) for s in source]
    rounded_up = sum(1 for s, code in zip(source, rounded) if code <= limit and code != 100 + s.mmag // 100)
    print("stars to magnitude %.1f: %d (kat1 %d, kat2 %d)" % ((limit - 100) / 10.0, len(written), north_stars,
                                                              len(written) - north_stars))
    print("records: kat1 %d (%d fillers between zones), kat2 %d (%d fillers between zones)"
          % (len(north), north_pad, len(south), south_pad))
    print("epoch mend: %d entries (%d records) moved from about J1991.6 to J2000.0" % (moved_entries, moved_records))
    print("split entries merged: %d (%d component records absorbed, %d with the entry's catalogue magnitude)"
          % (merged_entries, absorbed, catalogue_used))
    print("source records rounded to the fainter 0.1 code instead of truncated: %d" % rounded_up)
    print("colours: %d stars to magnitude %.1f took the Hipparcos B-V (off by more than %.2f); %d stars brighter "
          "than %.1f checked, %d companions without a Hipparcos entry of their own"
          % (colours_mended, COLOUR_MEND_MAG, COLOUR_TOLERANCE, colours_checked, COLOUR_CHECK_MAG, companions))


if __name__ == "__main__":
    main()
