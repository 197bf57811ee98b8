#!/usr/bin/env python3
"""Builds dataSk/komety.dat, the comet list, from the orbital elements in
tools/data/comets.csv (MPC elements; sources in its source column and in
dataSk/SOURCES.md).

Which comets: every comet of the table is followed through 2026-2027 with
the program's own two-body algorithm (ellipse with Kepler's equation below
e = 0.98, the cubic near-parabolic solution from there on) and its total
magnitude m = H + 5 log10(delta) + kappa log10(r). The ten that become
brightest are written, in the order of the dates at which they are
brightest, so that the comet list reads as a calendar.

Record: name, kind "q", q (AU), e, i, node, argument of perihelion (degrees,
ecliptic and equinox J2000), time of perihelion (JD), H, kappa. Names are cut
to the eight characters the comet list leaves before its distance columns.
"""
import math
import os

from skylib import HERE, OUT_DIR, fail, orbit_vectors, read_csv_rows

SOURCE = os.path.join(HERE, "comets.csv")
OUT_FILE = os.path.join(OUT_DIR, "komety.dat")

MAX_COMETS = 10
NAME_WIDTH = 8
FIRST_JD = 2461041.5  # 2026-01-01.0
LAST_JD = 2461771.5   # 2028-01-01.0
STEP_DAYS = 1.0
OBLIQUITY_J2000 = 0.40909281


def short_name(full):
    """Eight characters at most: number and discoverer ("2P/Encke") when they
    fit, else the designation alone ("161P", "C/2025Y1")."""
    if full.startswith(("C/", "P/")):
        name = full.split(" (")[0].replace(" ", "")
    else:
        number, _, discoverer = full.partition("/")
        name = number + "/" + discoverer.split("-")[0]
        if len(name) > NAME_WIDTH:
            name = number
    if len(name) > NAME_WIDTH or "," in name or '"' in name or not name.isascii():
        fail("no short name for " + full)
    return name


def earth_heliocentric(jd):
    """Earth's heliocentric equatorial J2000 vector (AU) from the
    low-precision solar theory of the Astronomical Almanac (about 0.01
    degree), plenty for choosing comets by brightness."""
    T = (jd - 2451545.0) / 36525.0
    L0 = 280.46646 + 36000.76983 * T
    M = math.radians(357.52911 + 35999.05029 * T)
    e = 0.016708634 - 0.000042037 * T
    C = (1.914602 - 0.004817 * T) * math.sin(M) + 0.019993 * math.sin(2 * M) \
        + 0.000289 * math.sin(3 * M)
    lon = math.radians(L0 + C - 1.396971 * T + 180.0)  # Earth = Sun + 180, J2000
    nu = M + math.radians(C)
    r = 1.000001018 * (1 - e * e) / (1 + e * math.cos(nu))
    x, y = r * math.cos(lon), r * math.sin(lon)
    ce, se = math.cos(OBLIQUITY_J2000), math.sin(OBLIQUITY_J2000)
    return (x, y * ce, y * se)


def comet_state(c, jd):
    """(r, delta, m, ok) of one comet record at jd, following the program's
    two branches; ok is False where the near-parabolic root is negative."""
    q, e = c["q"], c["e"]
    inc, node, peri = (math.radians(c[k]) for k in ("i", "node", "peri"))
    ok = True
    if e < 0.98:
        a = q / (1 - e)
        M = math.radians(0.98560767 * a ** -1.5) * (jd - c["tp"])
        E = M
        for _ in range(30):
            E = M + e * math.sin(E)
        P, Q = orbit_vectors(peri, node, inc, OBLIQUITY_J2000)
        x, y = a * (math.cos(E) - e), a * math.sqrt(1 - e * e) * math.sin(E)
    else:
        W = 0.0121637208 * (jd - c["tp"]) / q ** 1.5
        lam = (1 - e) / 2
        s = W
        for _ in range(10):
            s -= (s ** 3 / 3 + s - W) / (s * s + 1)
        root = (1 - lam) * (1 - lam * s * s)
        if root < 0:
            ok, root = False, 0.0
        P, Q = orbit_vectors(peri, node, inc, OBLIQUITY_J2000)
        x, y = q * (1 - s * s), 2 * q * s * math.sqrt(root)
    v = tuple(x * P[k] + y * Q[k] for k in range(3))
    g = tuple(v[k] - earth_heliocentric(jd)[k] for k in range(3))
    r = math.sqrt(sum(t * t for t in v))
    delta = math.sqrt(sum(t * t for t in g))
    m = c["H"] + 5 * math.log10(delta) + c["kappa"] * math.log10(r)
    return r, delta, m, ok


def brightest(c):
    best = (99.0, 0.0)
    jd = FIRST_JD
    while jd < LAST_JD:
        r, delta, m, ok = comet_state(c, jd)
        if not ok:
            fail("%s: near-parabolic root negative in 2026-2027" % c["name"])
        if m < best[0]:
            best = (m, jd)
        jd += STEP_DAYS
    return best


def calendar_date(jd):
    z = int(jd + 0.5)
    a = int((z - 1867216.25) / 36524.25)
    b = z + 1 + a - a // 4 + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e)
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return "%04d-%02d-%02d" % (year, month, day)


def record_line(c):
    return ",".join(['"%s"' % c["short"], '"q"', c["q_text"], c["e_text"], c["i_text"],
                     c["node_text"], c["peri_text"], c["tp_text"], c["H_text"], c["kappa_text"]])


def parse_back(text):
    """Reads komety.dat as the program does: values separated by commas or
    line ends, quoted texts without their quotes."""
    items = []
    for line in text.split("\n"):
        if line:
            items += [t.strip() for t in line.split(",")]
    n = int(items[0])
    comets = []
    pos = 1
    for _ in range(min(n, MAX_COMETS)):
        f = items[pos:pos + 10]
        pos += 10
        if len(f) != 10:
            fail("komety.dat ends inside a record")
        comets.append({"name": f[0].strip('"'), "kind": f[1].strip('"'), "q": float(f[2]),
                       "e": float(f[3]), "i": float(f[4]), "node": float(f[5]),
                       "peri": float(f[6]), "tp": float(f[7]), "H": float(f[8]),
                       "kappa": float(f[9])})
    if pos != len(items):
        fail("komety.dat has items after its last comet")
    return n, comets


def main():
    rows = read_csv_rows(SOURCE)
    comets = []
    for r in rows:
        c = {"name": r["name"], "short": short_name(r["name"])}
        for key, col in (("q", "q_au"), ("e", "e"), ("i", "i_deg"), ("node", "node_deg"),
                         ("peri", "peri_deg"), ("tp", "tp_jd"), ("H", "H"),
                         ("kappa", "k_coeff")):
            text = r[col].strip()
            try:
                c[key] = float(text)
            except ValueError:
                fail("%s: %s is not a number" % (r["name"], col))
            c[key + "_text"] = text
        if not (0 < c["q"] < 50 and 0 <= c["e"] < 1.1 and 0 <= c["i"] <= 180
                and 0 <= c["node"] < 360 and 0 <= c["peri"] < 360
                and 2400000 < c["tp"] < 2500000):
            fail("%s: element out of range" % r["name"])
        c["best_m"], c["best_jd"] = brightest(c)
        comets.append(c)
    chosen = sorted(comets, key=lambda c: c["best_m"])[:MAX_COMETS]
    chosen.sort(key=lambda c: c["best_jd"])
    if len({c["short"] for c in chosen}) != len(chosen):
        fail("two comets share a short name")
    text = "%d\n" % len(chosen) + "".join(record_line(c) + "\n" for c in chosen)

    n, back = parse_back(text)
    if n != len(chosen) or len(back) != len(chosen):
        fail("count read back differs")
    for c, b in zip(chosen, back):
        if b["name"] != c["short"] or b["kind"] != "q":
            fail("%s: name or kind read back wrong" % c["name"])
        for key in ("q", "e", "i", "node", "peri", "tp", "H", "kappa"):
            if b[key] != c[key]:
                fail("%s: %s read back as %r" % (c["name"], key, b[key]))
        m = comet_state(b, c["best_jd"])[2]
        if abs(m - c["best_m"]) > 1e-9:
            fail("%s: read-back comet gives another magnitude" % c["name"])

    os.makedirs(os.path.dirname(OUT_FILE), exist_ok=True)
    with open(OUT_FILE, "w", newline="\n") as f:
        f.write(text)
    print("komety.dat: %d comets" % len(chosen))
    for c in chosen:
        print("  %-8s brightest %5.1f on %s  (%s)" % (c["short"], c["best_m"],
                                                   calendar_date(c["best_jd"]), c["name"]))
    left = [c for c in comets if c not in chosen]
    for c in left:
        print("  left out: %s, brightest %.1f" % (c["name"], c["best_m"]))


if __name__ == "__main__":
    main()
