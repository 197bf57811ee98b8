#!/usr/bin/env python3
"""Builds dataSk/showers.tab, the meteor shower table, from the IMO list in
tools/data/meteor_showers.csv (its sources are named in its source column
and in dataSk/SOURCES.md).

Layout of the file: a first line with the three group sizes and a title;
then line 0 (the column header of the list), the showers of group 1 (IMO
2026 working list), group 2 (further showers from recent IMO lists) followed
by one marker line, group 3 (tested for activity only), and a closing line.
Every shower line has fixed columns:

  1-20 name (Slovak, no diacritics, at most 19 characters; a two-digit
       number stands for a Greek letter drawn from the glyph strip: 01 alpha
       .. 24 omega; a number from 10 on starts the name, since a blank before
       it would make its first digit read as a glyph of its own)
  21-23 code, 25-27/29-30 begin month/day, 32-34/36-37 end, 39-41/43-44
  maximum, 46-51 solar longitude of the maximum (J2000, degrees), 53-55 RA,
  57-59 Dec of the radiant (degrees), 61-64 / 66-69 drift in RA / Dec
  (degrees per day), 71-72 entry speed (km/s), 74-76 ZHR ("var" when
  variable), 78-80 population index, 81-82 colour index.

The script reads its own output back with those column rules and checks
every value, the glyph positions and the number of showers active per day.
"""
import math
import os

from skylib import HERE, OUT_DIR, fail, read_csv_rows

SOURCE = os.path.join(HERE, "meteor_showers.csv")
OUT_FILE = os.path.join(OUT_DIR, "showers.tab")

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
CUMULATIVE = [0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334]
GREEK = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa",
         "lambda", "mu", "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi",
         "chi", "psi", "omega"]

# Slovak names; "{g}" is where the glyph number of the Greek letter goes.
NAMES = {
    "QUA": "Kvadrantidy", "GUM": "{g} Ursae Minoridy", "ACE": "{g} Kentauridy",
    "GNO": "{g} Normidy", "LYR": "Aprilove Lyridy", "PPU": "{g} Puppidy",
    "ETA": "{g} Akvaridy", "ELY": "{g} Lyridy", "TAH": "{g} Herkulidy",
    "ARI": "Denne Arietidy", "JBO": "Junove Bootidy", "JPE": "Julove Pegazidy",
    "PAU": "Piscis Austrinidy", "GDR": "Julove {g} Drakonidy", "SDA": "Juzne {g} Akvaridy",
    "CAP": "{g} Kaprikornidy", "ERI": "{g} Eridanidy", "PER": "Perzeidy",
    "KCG": "{g} Cygnidy", "AUR": "Aurigidy", "SPE": "Sept. {g} Perzeidy",
    "SLY": "Septembrove Lyncidy", "DSX": "Denne Sextantidy", "OCT": "Okt.Kamelopardalidy",
    "DRA": "Drakonidy", "DAU": "{g} Aurigidy", "EGE": "{g} Geminidy", "ORI": "Orionidy",
    "LMI": "Leonis Minoridy", "STA": "Juzne Tauridy", "NTA": "Severne Tauridy",
    "LEO": "Leonidy", "AMO": "{g} Monocerotidy", "NOO": "Novembrove Orionidy",
    "PHO": "Phoenicidy", "PUP": "Puppidy-Velidy", "MON": "Dec. Monocerotidy",
    "HYD": "{g} Hydridy", "GEM": "Geminidy", "DLM": "Dec.Leonis Minoridy",
    "URS": "Ursidy", "COM": "Comae Berenicidy",
}

# Group 2: showers of recent IMO lists that the 2026 working list leaves out.
# Group 3: DLM, whose radiant and track the 2026 list gives to COM; it is
# still tested for activity but not drawn twice.
GROUP2 = ["GNO", "TAH", "PAU", "DAU"]
GROUP3 = ["DLM"]
DAYTIME = {"ARI", "DSX"}

# radiantColours indices: 4 gold for the major showers, 3 green for medium,
# 2 blue for minor, 5 violet for variable rates, 7 teal for the daytime
# (radio) showers, 6 orange for group 2. 0 and 8 are the program's own.
MAJOR_ZHR, MEDIUM_ZHR = 50, 10
MAX_ACTIVE = 12


def solar_longitude_j2000(year, month, day):
    """Geometric solar longitude (degrees, equinox J2000) at 0h TT of a date;
    the low-precision solar theory of the Astronomical Almanac, good to
    about 0.01 degree."""
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jd = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045 - 0.5
    T = (jd - 2451545.0) / 36525.0
    L0 = 280.46646 + 36000.76983 * T + 0.0003032 * T * T
    M = math.radians(357.52911 + 35999.05029 * T - 0.0001537 * T * T)
    C = ((1.914602 - 0.004817 * T - 0.000014 * T * T) * math.sin(M)
         + (0.019993 - 0.000101 * T) * math.sin(2 * M) + 0.000289 * math.sin(3 * M))
    lon_of_date = L0 + C
    return (lon_of_date - 1.396971 * T) % 360.0  # precession back to J2000


def number_field(value, width, decimals):
    """value right-aligned in width characters with as many of `decimals`
    as fit; a leading zero before the point is dropped when that keeps a
    decimal (-.19 rather than -0.2)."""
    for d in range(decimals, -1, -1):
        t = "%.*f" % (d, value)
        if len(t) > width and t.startswith(("0.", "-0.")):
            t = t.replace("0.", ".", 1)
        if len(t) <= width:
            if t in ("-0", "-.0", "-.00", "-0.0", "-0.00"):
                t = t.replace("-", "")
            return t.rjust(width)
    fail("number %r does not fit %d columns" % (value, width))


def signed_field(value, width):
    t = "%+d" % value
    if len(t) > width:
        fail("number %r does not fit %d columns" % (value, width))
    return t.rjust(width)


def colour_index(row, group):
    if group == 2:
        return 6
    if row["code"] in DAYTIME:
        return 7
    if row["zhr"] == "":
        return 5
    zhr = float(row["zhr"])
    return 4 if zhr >= MAJOR_ZHR else 3 if zhr >= MEDIUM_ZHR else 2


def shower_name(row):
    template = NAMES.get(row["code"])
    if template is None:
        fail("no Slovak name for shower " + row["code"])
    greek = row["greek_letter"]
    if ("{g}" in template) != bool(greek):
        fail("%s: Greek letter and name disagree" % row["code"])
    name = template.replace("{g}", "%02d" % (GREEK.index(greek) + 1)) if greek else template
    # 19 characters at most, so that a blank parts the name from the code
    if len(name) > 19 or not name.isascii() or "," in name or '"' in name:
        fail("%s: name %r does not fit the name columns" % (row["code"], name))
    return name


def shower_line(row, group):
    lam = row["max_solar_longitude_deg"]
    lam = float(lam) if lam else solar_longitude_j2000(
        2026, int(row["max_month"]), int(row["max_day"]))
    fields = [
        shower_name(row).ljust(20) + row["code"],
        MONTHS[int(row["begin_month"]) - 1], "%2d" % int(row["begin_day"]),
        MONTHS[int(row["end_month"]) - 1], "%2d" % int(row["end_day"]),
        MONTHS[int(row["max_month"]) - 1], "%2d" % int(row["max_day"]),
        number_field(lam, 6, 2),
        "%3d" % round(float(row["ra_deg"])),
        signed_field(round(float(row["dec_deg"])), 3),
        number_field(float(row["drift_ra_deg_per_day"]), 4, 2),
        number_field(float(row["drift_dec_deg_per_day"]), 4, 2),
        "%2d" % round(float(row["v_inf_km_s"])),
        "%3d" % round(float(row["zhr"])) if row["zhr"] else "var",
        number_field(float(row["r"]), 3, 1),
    ]
    return " ".join(fields) + "%2d" % colour_index(row, group)


def header_line():
    cells = [(1, "Roj"), (21, "Kod"), (25, "Od"), (32, "Do"), (39, "Max"), (50, "Ls"),
             (53, " RA"), (57, "Dec"), (61, "dRA"), (66, "dDec"), (71, " V"), (74, "ZHR"),
             (80, "r")]
    line = ""
    for col, text in cells:
        line = line.ljust(col - 1) + text
    return line


# ---------------------------------------------------------------------------
# Reading back with the program's column rules

def leading_number(text):
    """The number a field begins with (after blanks), else 0."""
    t = text.lstrip(" \t")
    i = 0
    if i < len(t) and t[i] in "+-":
        i += 1
    start_digits = i
    while i < len(t) and t[i].isdigit():
        i += 1
    if i < len(t) and t[i] == ".":
        i += 1
        while i < len(t) and t[i].isdigit():
            i += 1
    body = t[:i]
    if not any(c.isdigit() for c in body[start_digits:]):
        return 0.0
    return float(body)


def cols(line, first, last):
    return line[first - 1:last]


def month_number(text):
    return MONTHS.index(text) + 1 if text in MONTHS else 0


def day_of_year(line, mcol, dcol):
    m = month_number(cols(line, mcol, mcol + 2))
    return int(round(leading_number(cols(line, dcol, dcol + 1)))) + CUMULATIVE[m]


def parse_line(line):
    return {
        "name": cols(line, 1, 20), "code": cols(line, 21, 23),
        "begin": day_of_year(line, 25, 29), "end": day_of_year(line, 32, 36),
        "max": day_of_year(line, 39, 43),
        "maxDayOfMonth": leading_number(cols(line, 43, 44)),
        "maxMonth": month_number(cols(line, 39, 41)),
        "lambda": leading_number(cols(line, 46, 51)),
        "ra": leading_number(cols(line, 53, 55)), "dec": leading_number(cols(line, 57, 59)),
        "driftRa": leading_number(cols(line, 61, 64)),
        "driftDec": leading_number(cols(line, 66, 69)),
        "colour": leading_number(cols(line, 81, 82)),
    }


def glyph_at(line):
    """(column, glyph) of the first two characters in the name columns that
    read as a non-zero number, as the list drawing finds them."""
    for c in range(1, 21):
        g = round(leading_number(cols(line, c, c + 1)))
        if g != 0:
            return c, g
    return 0, 0


def is_active(r, d):
    if r["begin"] <= r["end"]:
        return r["begin"] <= d <= r["end"]
    return d >= r["begin"] or d <= r["end"]


def check(text, groups):
    lines = text.split("\n")
    if lines[-1] != "":
        fail("file must end with a line end")
    lines = lines[:-1]
    head = lines[0].split(",")
    n1, n2, n3 = (int(v) for v in head[:3])
    if [n1, n2, n3] != [len(groups[1]), len(groups[2]) + 1, len(groups[3])]:
        fail("group counts %s disagree with the groups" % head[:3])
    if n1 + n2 + n3 > 59:
        fail("more than 59 showers")
    # the list panel holds rows 7 .. n1 + n2 + 8 inside pixel row 747
    if 14 * (n1 + n2 + 8) > 747:
        fail("the list does not fit its panel")
    body = lines[1:]
    if len(body) != n1 + n2 + n3 + 2:
        fail("%d lines after the counts, %d expected" % (len(body), n1 + n2 + n3 + 2))
    for i, line in enumerate(body):
        if len(line) > 82 or "," in line or '"' in line or not line.isascii() or \
                line != line.lstrip(" \t"):
            fail("line %d breaks the line rules: %r" % (i, line))
    expected = {}
    for g in (1, 2, 3):
        for row in groups[g]:
            expected[row["code"]] = (row, g)
    numbers = list(range(1, n1 + 1)) + list(range(n1 + 1, n1 + n2)) + \
        list(range(n1 + n2 + 1, n1 + n2 + n3 + 1))
    if len(numbers) != len(expected):
        fail("shower lines and source rows differ in number")
    for i in numbers:
        line = body[i]
        rec = parse_line(line)
        row, g = expected.pop(rec["code"], (None, None))
        if row is None:
            fail("line %d: unexpected code %r" % (i, rec["code"]))
        want_group = 1 if i <= n1 else 2 if i <= n1 + n2 else 3
        if g != want_group:
            fail("%s stands in group %d, belongs in %d" % (rec["code"], want_group, g))
        doy = lambda m, d: int(row[d]) + CUMULATIVE[int(row[m])]
        checks = [
            ("begin", doy("begin_month", "begin_day")), ("end", doy("end_month", "end_day")),
            ("max", doy("max_month", "max_day")), ("maxDayOfMonth", int(row["max_day"])),
            ("maxMonth", int(row["max_month"])), ("ra", float(row["ra_deg"])),
            ("dec", float(row["dec_deg"])),
        ]
        for key, want in checks:
            if rec[key] != want:
                fail("%s: %s reads %r, source %r" % (rec["code"], key, rec[key], want))
        lam = row["max_solar_longitude_deg"]
        if lam and abs(rec["lambda"] - float(lam)) > 0.005:
            fail("%s: solar longitude reads %r" % (rec["code"], rec["lambda"]))
        # the maximum date and its solar longitude must agree (within a day)
        computed = solar_longitude_j2000(2026, int(row["max_month"]), int(row["max_day"]) + 0.5)
        if abs((rec["lambda"] - computed + 180) % 360 - 180) > 1.2:
            fail("%s: solar longitude %.2f far from its date (%.2f)"
                 % (rec["code"], rec["lambda"], computed))
        for key, col in (("driftRa", "drift_ra_deg_per_day"), ("driftDec", "drift_dec_deg_per_day")):
            if abs(rec[key] - float(row[col])) > 0.0051:
                fail("%s: %s reads %r, source %s" % (rec["code"], key, rec[key], row[col]))
        if not (0 <= rec["ra"] < 360 and -90 <= rec["dec"] <= 90 and 0 <= rec["colour"] <= 9):
            fail("%s: value out of range" % rec["code"])
        col, glyph = glyph_at(line)
        greek = row["greek_letter"]
        want = (rec["name"].index("%02d" % (GREEK.index(greek) + 1)) + 1,
                GREEK.index(greek) + 1) if greek else (0, 0)
        if (col, glyph) != want:
            fail("%s: glyph found at %s, meant %s" % (rec["code"], (col, glyph), want))
    if expected:
        fail("showers missing from the file: " + ", ".join(sorted(expected)))
    # at most MAX_ACTIVE radiants on any day (the program holds twelve)
    records = [parse_line(body[i]) for i in numbers]
    for d in range(1, 366):
        active = sum(1 for r in records if is_active(r, d))
        if active > MAX_ACTIVE:
            fail("%d showers active on day %d" % (active, d))
    return n1, n2, n3


def main():
    rows = read_csv_rows(SOURCE)
    codes = [r["code"] for r in rows]
    if len(set(codes)) != len(codes):
        fail("duplicate shower codes")
    for c in GROUP2 + GROUP3:
        if c not in codes:
            fail("group code %s not in the source" % c)
    groups = {1: [r for r in rows if r["code"] not in GROUP2 + GROUP3],
              2: [r for c in GROUP2 for r in rows if r["code"] == c],
              3: [r for c in GROUP3 for r in rows if r["code"] == c]}
    groups[2].sort(key=lambda r: (int(r["max_month"]), int(r["max_day"])))
    lines = ['%d,%d,%d,"Meteoricke roje IMO 2026"'
             % (len(groups[1]), len(groups[2]) + 1, len(groups[3]))]
    lines.append(header_line())
    lines += [shower_line(r, 1) for r in groups[1]]
    lines += [shower_line(r, 2) for r in groups[2]]
    lines.append("--- dalej len pre vypocet aktivity ---")
    lines += [shower_line(r, 3) for r in groups[3]]
    lines.append("Zdroj: IMO Meteor Shower Calendar 2026 a IMO Working List")
    text = "\n".join(lines) + "\n"
    n1, n2, n3 = check(text, groups)
    os.makedirs(os.path.dirname(OUT_FILE), exist_ok=True)
    with open(OUT_FILE, "w", newline="\n") as f:
        f.write(text)
    print("showers.tab: groups %d + %d + %d (one marker line), %d lines" % (
        n1, n2 - 1, n3, len(lines)))


if __name__ == "__main__":
    main()
