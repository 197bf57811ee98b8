#!/usr/bin/env python3
"""Builds dataSk/planet.dat, the planet theory read by computePlanets.

The model is a truncated form of the VSOP87 elliptic-element solution
(Bretagnon & Francou 1988): eight mean longitudes, then per body (Earth-Moon
barycentre first, then Mercury .. Neptune) the secular a, lambda, k, h, q, p
and the periodic terms in a, lambda, k, h with eight integer multipliers.
The terms come ranked by weight in planet_terms_vsop87.csv; this script keeps
the rows whose weight reaches the threshold of their body and writes them in
the order the program reads them.

The output is checked by reading it back the way the program does, running
the same algorithm in Python and comparing with planet_reference_positions.csv
(full VSOP87). `--measure` also samples 1900-2100 densely against the full
VSOP87B series that the Debian package kstars-data ships, and prints the
maximum error per body (the table in dataSk/SOURCES.md).

Usage: build_planets.py [--measure] [--step DAYS] [--out PATH]
"""
import argparse
import decimal
import math
import os

from skylib import HERE, OUT_DIR, f32, fail, orbit_vectors, read_csv_rows

TERMS_CSV = os.path.join(HERE, "planet_terms_vsop87.csv")
SECULAR_CSV = os.path.join(HERE, "planet_secular_vsop87.csv")
REFERENCE_CSV = os.path.join(HERE, "planet_reference_positions.csv")
OUT_FILE = os.path.join(OUT_DIR, "planet.dat")
VSOP87B_DIR = "/usr/share/kstars"  # kstars-data: full VSOP87B, only for --measure

BODIES = ["Earth", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"]
PLANETS = ["Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"]
UNIT = {"Earth": 1e-7, "Mercury": 1e-7, "Venus": 1e-7, "Mars": 1e-7, "Jupiter": 1e-7,
        "Saturn": 1e-6, "Uranus": 1e-6, "Neptune": 1e-6}

# Weight threshold (radians, the weight column of the terms table): a term is
# kept when its largest effect on the geocentric direction reaches it. 5e-6
# leaves Uranus and Saturn at the 10" edge heliocentrically; 2e-6 keeps every
# body within 8" heliocentric and the geocentric error near the floor set by
# the barycentre standing in for the Earth, for 640 terms.
THRESHOLD = {b: 2e-6 for b in BODIES}

OBLIQUITY_J2000 = 0.40909281  # the program's obliquityJ2000 (single)
ARCSEC = math.pi / 180 / 3600
HELIO_LIMIT = 10.0  # arcsec, heliocentric direction
GEO_LIMIT = 35.0    # arcsec, geocentric direction (the "Earth" is the barycentre)


def f32_text(x):
    """Shortest decimal text that reads back to the same single value."""
    v = f32(x)
    for digits in range(1, 10):
        t = "%.*g" % (digits, v)
        if f32(float(t)) == v:
            return tidy(t)
    return tidy("%.9g" % v)


def tidy(t):
    """Plain positional decimal: readers need not know exponents."""
    t = format(decimal.Decimal(t), "f")
    if "." in t:
        t = t.rstrip("0").rstrip(".")
    return "0" if t in ("-0", "") else t


def double_text(x):
    """Decimal text that reads back to the same double."""
    return tidy(repr(x))


def amp_text(x):
    """Amplitude with at most two decimals, no trailing zeros."""
    t = "%.2f" % x
    t = t.rstrip("0").rstrip(".")
    return "0" if t in ("-0", "") else t


# ---------------------------------------------------------------------------
# Sources

def load_sources():
    secular = read_csv_rows(SECULAR_CSV)
    lam = {}
    sec = {b: {} for b in BODIES}
    for r in secular:
        if r["record"] == "LAMBDA":
            lam[r["body"]] = (float(r["c0_f32"]), float(r["c1_f32"]))
        elif r["record"] == "SECULAR":
            if r["element"] == "lambda":
                sec[r["body"]]["lambda"] = (float(r["c0"]), float(r["c1"]), float(r["c2"]))
            else:
                sec[r["body"]][r["element"]] = (float(r["c0_f32"]), float(r["c1_f32"]),
                                                float(r["c2_f32"]))
    if sorted(lam) != sorted(PLANETS):
        fail("planet_secular_vsop87.csv lacks mean longitudes")
    for b in BODIES:
        if sorted(sec[b]) != ["a", "h", "k", "lambda", "p", "q"]:
            fail("planet_secular_vsop87.csv lacks elements of " + b)
    terms = {b: [] for b in BODIES}
    for r in read_csv_rows(TERMS_CSV):
        b = r["body"]
        if b not in terms:
            fail("unknown body in terms table: " + b)
        terms[b].append(r)
    for b in BODIES:
        terms[b].sort(key=lambda r: int(r["rank"]))
        if not terms[b]:
            fail("no terms for " + b)
    return lam, sec, terms


# ---------------------------------------------------------------------------
# Writing

def term_line(r):
    mixed = r["mixed"] == "1"
    m = [int(r["m%d" % k]) for k in range(1, 9)]
    amps = [float(r[c]) for c in ("Sa", "Ca", "Sl", "Cl", "Sk", "Ck", "Sh", "Ch")]
    sl = amps[2]
    if mixed:
        # a fractional S-lambda is what marks a term growing with time
        sl = round(sl, 2)
        if sl == math.floor(sl):
            sl += 0.01 if sl >= 0 else -0.01
        sl_text = amp_text(sl)
        if float(sl_text) == math.floor(float(sl_text)):
            fail("mixed term lost its fractional S-lambda")
    else:
        sl_text = str(int(round(sl)))
    texts = [amp_text(a) for a in amps]
    texts[2] = sl_text
    return ",".join([str(v) for v in m] + texts)


def build_text(lam, sec, terms):
    out = []
    for p in PLANETS:
        out.append(f32_text(lam[p][0]) + "," + f32_text(lam[p][1]))
    counts = {}
    for b in BODIES:
        rows = [r for r in terms[b] if float(r["weight_rad"]) >= THRESHOLD[b]]
        counts[b] = len(rows)
        s = sec[b]
        q = list(s["q"])
        p = list(s["p"])
        if b == "Earth" and abs(q[0]) < 1e-9 and abs(p[0]) < 1e-9:
            # The J2000 ecliptic is the barycentre's own orbit plane, so q and
            # p vanish at T = 0; a tiny p keeps atan(p/q) away from 0/0.
            p[0] = 1e-9
        out.append(str(len(rows)))
        out.append(b)
        out.append(f32_text(s["a"][0]))
        out.append(",".join(double_text(v) for v in s["lambda"]))
        for coeffs in (s["k"], s["h"], q, p):
            out.append(",".join(f32_text(v) for v in coeffs))
        for r in rows:
            out.append(term_line(r))
    return "\n".join(out) + "\n", counts


# ---------------------------------------------------------------------------
# Reading back and evaluating, as computePlanets does

def split_items(text):
    """Items separated by commas or line ends; quoted texts lose their quotes."""
    items = []
    for line in text.replace("\r\n", "\n").split("\n"):
        if line == "":
            continue
        for item in line.split(","):
            item = item.strip()
            if len(item) >= 2 and item[0] == '"' and item[-1] == '"':
                item = item[1:-1]
            items.append(item)
    return items


def parse_model(text):
    items = split_items(text)
    pos = 0

    def take():
        nonlocal pos
        if pos >= len(items):
            fail("planet.dat ends early")
        pos += 1
        return items[pos - 1]

    def single():
        return f32(float(take()))

    lam = [(single(), single()) for _ in range(8)]
    bodies = []
    for b in BODIES:
        n = int(take())
        name = take()
        if name != b:
            fail("body %s found where %s belongs" % (name, b))
        rec = {"name": name, "a0": single()}
        rec["L"] = [float(take()) for _ in range(3)]
        for e in ("k", "h", "q", "p"):
            rec[e] = [single() for _ in range(3)]
        rec["terms"] = []
        for _ in range(n):
            m = [single() for _ in range(8)]
            amps = [single() for _ in range(8)]
            if any(v != math.floor(v) for v in m):
                fail("%s: multiplier not whole" % b)
            rec["terms"].append((m, amps))
        bodies.append(rec)
    if pos != len(items):
        fail("planet.dat has %d items after its last body" % (len(items) - pos))
    return lam, bodies


def evaluate(model, T):
    """Heliocentric equatorial vectors of the eight bodies at T (Julian
    centuries TT from J2000), index 0 the Earth (barycentre)."""
    lam, bodies = model
    L = [l0 + l1 * T for l0, l1 in lam]
    eps = f32(OBLIQUITY_J2000)
    out = []
    for b, rec in enumerate(bodies):
        s = UNIT[rec["name"]]
        lmb = rec["L"][0] + rec["L"][1] * T + rec["L"][2] * T * T
        k, h, q, p = (f32(c[0] + c[1] * T + c[2] * T * T)
                      for c in (rec["k"], rec["h"], rec["q"], rec["p"]))
        da = dl = dk = dh = 0.0
        for m, A in rec["terms"]:
            phi = sum(mk * Lk for mk, Lk in zip(m, L))
            f = 1.0 if A[2] == math.floor(A[2]) else T
            sp, cp = math.sin(phi), math.cos(phi)
            da = f32(da + (A[0] * sp + A[1] * cp) * f * s)
            dl = f32(dl + (A[2] * sp + A[3] * cp) * f * s)
            dk = f32(dk + (A[4] * sp + A[5] * cp) * f * s)
            dh = f32(dh + (A[6] * sp + A[7] * cp) * f * s)
        if b in (4, 5):
            psi = 2 * L[4] - 5 * L[5]
            if b == 4:
                q += (-75 * math.sin(psi) + 41 * math.cos(psi)) * 1e-7
                p += (-33 * math.sin(psi) - 78 * math.cos(psi)) * 1e-7
            else:
                q += (182 * math.sin(psi) - 97 * math.cos(psi)) * 1e-7
                p += (87 * math.sin(psi) + 187 * math.cos(psi)) * 1e-7
        a = rec["a0"] + da
        lmb += dl
        k += dk
        h += dh
        e = math.sqrt(k * k + h * h)
        peri = math.atan(h / k) + (math.pi if k < 0 else 0.0)
        inc = 2 * math.asin(math.sqrt(q * q + p * p))
        node = math.atan(p / q) + (math.pi if q < 0 else 0.0)
        lmb -= 2 * math.pi * math.floor(lmb / (2 * math.pi))
        M = lmb - peri
        E = M
        for _ in range(30):
            E = M + e * math.sin(E)
        P, Q = orbit_vectors(peri - node, node, inc, eps)
        x = a * (math.cos(E) - e)
        y = a * math.sqrt(1 - e * e) * math.sin(E)
        out.append(tuple(x * P[i] + y * Q[i] for i in range(3)))
    return out


def angle(u, v):
    """Angle between two vectors, arcsec (robust for tiny angles)."""
    cx = u[1] * v[2] - u[2] * v[1]
    cy = u[2] * v[0] - u[0] * v[2]
    cz = u[0] * v[1] - u[1] * v[0]
    dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2]
    return math.atan2(math.sqrt(cx * cx + cy * cy + cz * cz), dot) / ARCSEC


def sub(u, v):
    return tuple(a - b for a, b in zip(u, v))


def add(u, v):
    return tuple(a + b for a, b in zip(u, v))


def from_radec(ra_deg, dec_deg, dist):
    ra, dec = math.radians(ra_deg), math.radians(dec_deg)
    return (dist * math.cos(dec) * math.cos(ra), dist * math.cos(dec) * math.sin(ra),
            dist * math.sin(dec))


# ---------------------------------------------------------------------------
# Checks

def check_reference(model):
    """Largest errors against the full-VSOP87 columns of the reference table:
    {body: (helio, geo)} in arcsec, index 0 meaning the Sun."""
    rows = read_csv_rows(REFERENCE_CSV)
    names = ["Sun"] + BODIES[1:]
    by_date = {}
    for r in rows:
        by_date.setdefault(float(r["T"]), {})[r["body"]] = r
    worst = {n: [0.0, 0.0] for n in names}
    for T, group in sorted(by_date.items()):
        if sorted(group) != sorted(names):
            fail("reference table incomplete at T = %s" % T)
        sun = group["Sun"]
        earth_true = tuple(-c for c in from_radec(float(sun["vsop87_ra_deg"]),
                                                   float(sun["vsop87_dec_deg"]),
                                                   float(sun["vsop87_r_au"])))
        vec = evaluate(model, T)
        for b, n in enumerate(names):
            r = group[n]
            if b == 0:
                helio = angle(vec[0], earth_true)
                geo = helio
            else:
                ref_geo = from_radec(float(r["vsop87_ra_deg"]), float(r["vsop87_dec_deg"]),
                                     float(r["vsop87_delta_au"]))
                helio = angle(vec[b], add(ref_geo, earth_true))
                geo = angle(sub(vec[b], vec[0]), ref_geo)
            worst[n][0] = max(worst[n][0], helio)
            worst[n][1] = max(worst[n][1], geo)
    return worst


def check_output(text, counts):
    model = parse_model(text)
    for b, rec in zip(BODIES, model[1]):
        if len(rec["terms"]) != counts[b]:
            fail("%s: %d terms read back, %d written" % (b, len(rec["terms"]), counts[b]))
        if not 0.3 < rec["a0"] < 31:
            fail("%s: semi-major axis %g out of range" % (b, rec["a0"]))
        for m, A in rec["terms"]:
            if max(abs(v) for v in A) > 1e7:
                fail("%s: amplitude out of range" % b)
    worst = check_reference(model)
    for n, (helio, geo) in worst.items():
        if helio > HELIO_LIMIT or geo > GEO_LIMIT:
            fail('%s: %.1f" heliocentric, %.1f" geocentric against VSOP87' % (n, helio, geo))
    return model, worst


# ---------------------------------------------------------------------------
# Dense measurement against full VSOP87B (kstars-data)

def load_vsop87b(planet, cut):
    """Series of one planet as {(coord, alpha): [(A, B, C)]}; terms whose size
    over 1900-2100 (A * 0.1^alpha) is below `cut` are left out."""
    series = {}
    for coord in "LBR":
        for alpha in range(6):
            path = os.path.join(VSOP87B_DIR, "%s.%s%d.vsop" % (planet.lower(), coord, alpha))
            if not os.path.exists(path):
                if alpha == 0:
                    fail("missing %s (Debian package kstars-data)" % path)
                continue
            rows = []
            with open(path) as f:
                for line in f:
                    parts = line.split()
                    if len(parts) == 3:
                        A, B, C = (float(v) for v in parts)
                        if A * 0.1 ** alpha >= cut:
                            rows.append((A, B, C))
            series[(coord, alpha)] = rows
    return series


def vsop87b_vector(series, tau):
    val = {}
    for coord in "LBR":
        total = 0.0
        for alpha in range(6):
            rows = series.get((coord, alpha))
            if not rows:
                continue
            part = 0.0
            for A, B, C in rows:
                part += A * math.cos(B + C * tau)
            total += part * tau ** alpha
        val[coord] = total
    L, B, R = val["L"], val["B"], val["R"]
    x = R * math.cos(B) * math.cos(L)
    y = R * math.cos(B) * math.sin(L)
    z = R * math.sin(B)
    ce, se = math.cos(OBLIQUITY_J2000), math.sin(OBLIQUITY_J2000)
    return (x, y * ce - z * se, y * se + z * ce)


def measure(model, step_days, first_year=1900, last_year=2100):
    series = {p: load_vsop87b(p, 1e-9) for p in PLANETS}
    jd0 = 2451545.0 + (first_year - 2000) * 365.25
    jd1 = 2451545.0 + (last_year - 2000) * 365.25
    names = ["Sun"] + BODIES[1:]
    worst = {n: [0.0, 0.0] for n in names}
    jd = jd0
    while jd <= jd1:
        T = (jd - 2451545.0) / 36525.0
        vec = evaluate(model, T)
        earth = vsop87b_vector(series["Earth"], T / 10)
        e0 = angle(vec[0], earth)
        worst["Sun"][0] = max(worst["Sun"][0], e0)
        worst["Sun"][1] = max(worst["Sun"][1], e0)
        for b in range(1, 8):
            ref = vsop87b_vector(series[BODIES[b]], T / 10)
            worst[names[b]][0] = max(worst[names[b]][0], angle(vec[b], ref))
            worst[names[b]][1] = max(worst[names[b]][1],
                                     angle(sub(vec[b], vec[0]), sub(ref, earth)))
        jd += step_days
    return worst


def print_table(title, worst, counts=None):
    print(title)
    print("  %-8s %6s %10s %10s" % ("body", "terms", "helio(\")", "geo(\")"))
    for n, (helio, geo) in worst.items():
        c = counts.get("Earth" if n == "Sun" else n, "") if counts else ""
        print("  %-8s %6s %10.1f %10.1f" % (n, c, helio, geo))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--measure", action="store_true",
                    help="also sample 1900-2100 against full VSOP87B from kstars-data")
    ap.add_argument("--step", type=float, default=2.0, help="sampling step in days for --measure")
    ap.add_argument("--from-year", type=int, default=1900)
    ap.add_argument("--to-year", type=int, default=2100)
    ap.add_argument("--out", default=OUT_FILE)
    args = ap.parse_args()

    lam, sec, terms = load_sources()
    text, counts = build_text(lam, sec, terms)
    model, worst = check_output(text, counts)
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w", newline="\n") as f:
        f.write(text)
    print("planet.dat: %d terms (%s), %d bytes" % (
        sum(counts.values()), ", ".join("%s %d" % (b, counts[b]) for b in BODIES), len(text)))
    print_table("reference dates (largest error against full VSOP87):", worst)
    if args.measure:
        dense = measure(model, args.step, args.from_year, args.to_year)
        print_table("%d-%d every %g days against full VSOP87B (kstars-data):"
                    % (args.from_year, args.to_year, args.step), dense, counts)


if __name__ == "__main__":
    main()
