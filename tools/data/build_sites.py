#!/usr/bin/env python3
"""Builds dataSk/udaje.dat, the first settings file: five Slovak observing
sites (Bratislava in use), the panorama record and the spare record.

Coordinates are packed d.mmss (degrees, two digits of minutes, two of
seconds), east and north positive, rounded to the whole second. The file is
written exactly as the program writes it back: CR LF line ends, texts in
double quotes, numbers in their shortest form of at most 7 significant
digits, so that saving unchanged settings changes no byte.
"""
import os

from skylib import OUT_DIR, f32, fail

OUT_FILE = os.path.join(OUT_DIR, "udaje.dat")

# (name, latitude, longitude in decimal degrees, source)
SITES = [
    ("Bratislava", 48.14815902709961, 17.106740951538086,
     "Stellarium base_locations (stellarium-data): Bratislava"),
    ("Kosice", 48.713951110839844, 21.258079528808594,
     "Stellarium base_locations (stellarium-data): Kosice"),
    ("Skalnate Pleso", 49.18938064575195, 20.23381805419922,
     "Stellarium base_locations (stellarium-data): Skalnate Pleso Observatory"),
    ("Hurbanovo", 47.873333, 18.194444,
     "SHMU climate station 11858 Hurbanovo, in the grounds of the Slovak Central Observatory"),
    ("Banska Bystrica", 48.73945999145508, 19.15349006652832,
     "Stellarium base_locations (stellarium-data): Banska Bystrica"),
]
SELECTED = "Bratislava"
ZONE, ZONE_NAME, SUMMER_ZONE_NAME = 1, "SEC", "SELC"
PANORAMA = ("obzor", 0, 0)
SPARE = ("rezerva", 0, 0)

# Slovakia lies within these bounds; a site outside them is a typing error.
LAT_RANGE = (47.7, 49.7)
LON_RANGE = (16.8, 22.6)


def packed(deg):
    """Decimal degrees to packed d.mmss, rounded to the whole second."""
    sign = -1 if deg < 0 else 1
    total = round(abs(deg) * 3600)
    d, rest = divmod(total, 3600)
    m, s = divmod(rest, 60)
    return sign * (d + m / 100 + s / 10000)


def unpacked(p):
    """Packed d.mmss back to degrees (digits taken from the 4-decimal text)."""
    sign = -1 if p < 0 else 1
    text = "%.4f" % abs(p)
    d, frac = text.split(".")
    return sign * (int(d) + int(frac[:2]) / 60 + int(frac[2:]) / 3600)


def single_text(x):
    """A single value as the program writes it: 7 significant digits,
    trailing zeros and point dropped."""
    t = "%.7g" % f32(x)
    if "e" in t:
        fail("value %r needs an exponent" % x)
    if "." in t:
        t = t.rstrip("0").rstrip(".")
    return t


def quoted(text, limit):
    if len(text) > limit or '"' in text or "," in text or not text.isascii():
        fail("text %r does not fit its field" % text)
    return '"%s"' % text


def main():
    if sum(1 for s in SITES if s[0] == SELECTED) != 1 or len(SITES) != 5:
        fail("need five sites with the selected one among them")
    lines = []
    for name, lat, lon, _source in SITES:
        if not (LAT_RANGE[0] <= lat <= LAT_RANGE[1] and LON_RANGE[0] <= lon <= LON_RANGE[1]):
            fail("%s lies outside Slovakia" % name)
        plon, plat = packed(lon), packed(lat)
        for p, deg in ((plon, lon), (plat, lat)):
            back = unpacked(f32(float(single_text(p))))
            if abs(back - deg) * 3600 > 0.5 + 1e-6:
                fail("%s: packed %s reads back as %.6f, not %.6f" % (name, p, back, deg))
        lines.append(",".join([quoted(name, 20), single_text(plon), single_text(plat), str(ZONE),
                               quoted(ZONE_NAME, 5), quoted(SUMMER_ZONE_NAME, 5),
                               "1" if name == SELECTED else "0"]))
    lines.append(",".join([quoted(PANORAMA[0], 64), str(PANORAMA[1]), str(PANORAMA[2])]))
    lines.append(",".join([quoted(SPARE[0], 64), str(SPARE[1]), str(SPARE[2])]))
    text = "".join(line + "\r\n" for line in lines)
    records = text.split("\r\n")[:-1]
    if len(records) != 7 or sum(r.endswith(",1") for r in records[:5]) != 1:
        fail("seven records with one selected site expected")
    os.makedirs(os.path.dirname(OUT_FILE), exist_ok=True)
    with open(OUT_FILE, "w", newline="") as f:
        f.write(text)
    print("udaje.dat: %d records, %s in use" % (len(records), SELECTED))


if __name__ == "__main__":
    main()
