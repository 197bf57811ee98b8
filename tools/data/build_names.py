#!/usr/bin/env python3
"""Builds dataSk/nazvy.dat, the names of the stars and deep-sky objects and
the table that tells which constellation a point of the sky lies in.

Sources
- HIP numbers: the Hipparcos entries of Stellarium's star catalogues (Debian
  stellarium-data, GPL-2+), stars_0..2_0v0_8.cat. The catalogue stars of
  kat1.dat/kat2.dat are rebuilt here exactly as build_stars.py places them
  (same epoch mend, same merge of split entries), so each Hipparcos star is
  found at its record's place to the unit of the files (1/6550 degree).
- Proper names: Stellarium's skycultures/western/star_names.fab (the first
  name given for a HIP number); Slovak names from Stellarium's Slovak sky
  culture catalogue (translations/stellarium-skycultures/sk.qm) where it
  gives a different form (Polaris -> Polárka).
- Bayer and Flamsteed designations and the constellation of each named star:
  d3-celestial (npm, BSD-3-Clause) data/starnames.json; genitives of the
  constellation names from its data/constellations.json.
- Deep-sky objects: the Messier objects of dataSk/mes.dat and the bright list
  of d3-celestial (dsos.bright.json), with NGC numbers, common names and
  places from OpenNGC (CC-BY-SA-4.0, Debian kstars-data, OpenNGC.kscat) and
  Slovak names from Stellarium's Slovak sky culture catalogue.
- Constellation of a point: Stellarium's data/constellations_spans.dat, the
  boundary table of Roman (1987, PASP 99, 695; VizieR VI/42), B1875.0.

Format: one record a line, comma-separated, texts in double quotes; Slovak
texts in the marked form of const.txt ("," before a letter for an acute
accent, "." for a caron; letters without such a form lose their mark).
  S,ra,dec,mag,hip                                   a Hipparcos star
  S,ra,dec,mag,hip,"name","slovak","bayer","flam","con"   a named one
      ra, dec: J2000 degrees as the star's record in kat1.dat/kat2.dat gives
      them (5 decimals); mag: the record's magnitude; bayer: the Greek
      letter as a three-letter abbreviation (alf, bet, ...), a component
      digit after it (kap1); con: the IAU abbreviation
  D,"messier","ngc","name","slovak",kind,ra,dec,mag,size
      kind as in mes.dat (g galaxy, o open cluster, h globular cluster,
      d diffuse nebula, p planetary nebula); size: larger axis, arcmin
  G,"con","genitive"
  B,"con",raLow,raHigh,decLow
      Roman's rows in his order: B1875.0 hours, hours, degrees
  E,count
      the last line: the number of records before it, so that a file cut
      short is known as such
"""
import json
import math
import os
import sqlite3
import struct
import unicodedata

import skylib
from skylib import fail

import build_stars
import build_constellations

STAR_NAMES = "/usr/share/stellarium/skycultures/western/star_names.fab"
SLOVAK = "/usr/share/stellarium/translations/stellarium-skycultures/sk.qm"
SPANS = "/usr/share/stellarium/data/constellations_spans.dat"
OPENNGC = "/usr/share/kstars/OpenNGC.kscat"
HIP_CATALOGUES = ["stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat"]
OUT = "nazvy.dat"

GREEK = {"α": "alf", "β": "bet", "γ": "gam", "δ": "del", "ε": "eps", "ζ": "zet",
         "η": "eta", "θ": "the", "ι": "iot", "κ": "kap", "λ": "lam", "μ": "mu",
         "ν": "nu", "ξ": "ksi", "ο": "omi", "π": "pi", "ρ": "rho", "σ": "sig",
         "τ": "tau", "υ": "ups", "φ": "phi", "χ": "chi", "ψ": "psi", "ω": "ome"}
BRIGHT_KINDS = {"oc": "o", "gc": "h", "g": "g", "s": "g", "i": "g", "e": "g",
                "en": "d", "bn": "d", "rn": "d", "sfr": "d", "snr": "d", "pn": "p"}
# Known places that the file must give (HIP, name) for the checks below.
MUST_HAVE = [(27989, "Betelgeuse", "alf", "58", "Ori"), (32349, "Sirius", "alf", "9", "CMa"),
             (11767, "Polaris", "alf", "1", "UMi"), (91262, "Vega", "alf", "3", "Lyr")]


def marked(text):
    acute = build_constellations.ACUTE
    caron = build_constellations.CARON
    plain = {"ä": "a", "ô": "o", "Ä": "A", "Ô": "O"}
    out = []
    for ch in text:
        if ch in acute:
            out.append("," + acute[ch])
        elif ch in caron:
            out.append("." + caron[ch])
        elif ch in plain:
            out.append(plain[ch])
        elif ch.isascii() and ch not in '",.':
            out.append(ch)
        elif ch in ",.":
            out.append(" ")
        else:
            return None
    return " ".join("".join(out).split())


def quoted(text):
    if '"' in text:
        fail("a quote in %r" % text)
    return '"' + text + '"'


def catalogue_stars():
    """(i, j, raOffset, decOffset) -> magnitude code of every record of the
    star files, read the way the map reads them."""
    ic = open(os.path.join(skylib.OUT_DIR, "ic.dat")).read()
    entries = [int(x) for x in ic.replace(",", " ").split()]
    if len(entries) != 648:
        fail("ic.dat is not complete; run build_stars.py first")
    stars = {}
    for hemisphere in (0, 1):
        data = open(os.path.join(skylib.OUT_DIR, "kat%d.dat" % (hemisphere + 1)), "rb").read()
        records = list(struct.iter_unpack("<hhB", data))
        for i in range(36):
            for j in (range(0, 9) if hemisphere == 0 else range(9, 18)):
                k = entries[i * 18 + j] - 1
                while 0 <= k < len(records) and records[k][2] <= build_stars.FAINTEST_CODE:
                    r, d, code = records[k]
                    stars[(i, j, r, d)] = code
                    k += 1
    return stars


def record_place(key):
    i, j, r, d = key
    ra = r / build_stars.UNITS_PER_DEGREE + 10 * i + 5
    if j <= 8:
        dec = d / build_stars.UNITS_PER_DEGREE + 10 * j + 5
    else:
        dec = -d / build_stars.UNITS_PER_DEGREE - 5 - 10 * (j - 9)
    return ra, dec


def hipparcos_places():
    """HIP number -> list of kat keys of its stars, brightest first, placed
    as build_stars.py places them."""
    reference = build_stars.read_reference()
    source = []
    for name in HIP_CATALOGUES:
        source += build_stars.read_catalogue(name, keep_mmag=10100)
    entries = build_stars.group_by_entry(source)
    build_stars.mend_epochs(entries, reference)
    places = {}
    for hip in sorted(entries):
        remaining = list(entries[hip])
        while remaining:
            head = remaining[0]
            sep = build_stars.separation_arcsec
            remaining = [s for s in remaining if sep(head.p, s.p) > build_stars.MERGE_RADIUS_ARCSEC]
            ra, dec = build_stars.to_radec(head.p)
            places.setdefault(hip, []).append(build_stars.zone_of(ra, dec))
    return places


def proper_names():
    names = {}
    for line in open(skylib.require_file(STAR_NAMES, "Debian package stellarium-data"), encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#") or "|" not in line:
            continue
        hip, rest = line.split("|", 1)
        if '_("' not in rest:
            continue
        name = rest.split('_("', 1)[1].split('")', 1)[0]
        names.setdefault(int(hip), name)
    return names


def bayer_text(letter):
    if not letter:
        return ""
    greek = GREEK.get(letter[0])
    if greek is None:
        return ""
    suffix = letter[1:]
    return greek + (suffix if suffix.isdigit() else "")


def star_records(slovak):
    kat = catalogue_stars()
    places = hipparcos_places()
    names = proper_names()
    designations = skylib.d3_json("starnames.json")
    lines = []
    found = {}
    for hip in sorted(places):
        for n, key in enumerate(places[hip]):
            if key not in kat:
                continue  # fainter than the files go
            ra, dec = record_place(key)
            mag = (kat[key] - 100) / 10.0
            fields = ["S", "%.5f" % ra, "%.5f" % dec, "%.1f" % mag, str(hip)]
            d = designations.get(str(hip), {}) if n == 0 else {}
            name = names.get(hip, "") if n == 0 else ""
            sk = ""
            if name:
                translated = slovak.get(name, "")
                if translated and translated != name:
                    sk = marked(translated) or ""
                name = marked(name) or ""
            bayer = bayer_text(d.get("bayer", ""))
            flam = d.get("flam", "") if str(d.get("flam", "")).isdigit() else ""
            con = d.get("c", "") if (bayer or flam or name) else ""
            if name or bayer or flam:
                fields += [quoted(name), quoted(sk), quoted(bayer), quoted(flam), quoted(con)]
                found[hip] = (name, bayer, flam, con)
            lines.append(",".join(fields))
    for hip, name, bayer, flam, con in MUST_HAVE:
        if found.get(hip) != (name, bayer, flam, con):
            fail("HIP %d: expected %s, got %s" % (hip, (name, bayer, flam, con), found.get(hip)))
    return lines, len(found)


def openngc_rows():
    path = skylib.require_file(OPENNGC, "Debian package kstars-data")
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    rows = db.execute("select catalog_identifier, name, long_name, ra, dec, magnitude, major_axis from cat").fetchall()
    db.close()
    return rows


def ngc_text(identifier):
    """NGC0224 -> NGC 224, IC0434 -> IC 434."""
    for prefix in ("NGC", "IC"):
        if identifier.startswith(prefix) and identifier[len(prefix):].isdigit():
            return "%s %d" % (prefix, int(identifier[len(prefix):]))
    return ""


def common_name(long_name, slovak):
    """The first plain name of OpenNGC's list, and its Slovak form."""
    english = ""
    for part in (long_name or "").split(","):
        part = part.strip()
        if not part or any(part.startswith(p) for p in ("NGC", "IC ", "PGC", "UGC", "MCG", "ESO", "Cr ", "Mel")):
            continue
        if marked(part) is None:
            continue
        if not english:
            english = part
        if part in slovak:
            return marked(part), marked(slovak[part]) or ""
    return (marked(english) or "") if english else "", ""


def deep_sky_records(slovak):
    rows = openngc_rows()
    by_messier = {}
    by_ngc = {}
    for ident, name, long_name, ra, dec, mag, major in rows:
        if name and name.startswith("M ") and name[2:].isdigit():
            by_messier.setdefault(int(name[2:]), (ident, long_name, ra, dec, mag, major))
        text = ngc_text(ident)
        if text:
            by_ngc.setdefault(text, (ident, name, long_name, ra, dec, mag, major))
    lines = []
    done = set()
    for line in open(os.path.join(skylib.OUT_DIR, "mes.dat")):
        parts = line.strip().split(",")
        number = int(parts[0])
        ra, dec = math.degrees(float(parts[1])), math.degrees(float(parts[2]))
        size = 2 * float(parts[3]) * 180 * 60 / math.pi / 6000 * 1.0
        mag = float(parts[5])
        kind = parts[6].strip('"')
        ngc, english, sk = "", "", ""
        if number in by_messier:
            ident, long_name, _ra, _dec, _mag, _major = by_messier[number]
            ngc = ngc_text(ident)
            english, sk = common_name(long_name, slovak)
        done.add(ngc)
        lines.append(",".join(["D", quoted("M %d" % number), quoted(ngc), quoted(english), quoted(sk), kind,
                               "%.4f" % ra, "%.4f" % dec, "%.1f" % mag, "%.1f" % size]))
    bright = skylib.d3_json("dsos.bright.json")["features"]
    for feature in bright:
        ident = feature["id"]
        if not ident.startswith("NGC ") or ident in done:
            continue
        kind = BRIGHT_KINDS.get(feature["properties"].get("type", ""))
        if kind is None or ident not in by_ngc:
            continue
        _i, _name, long_name, ra, dec, mag, major = by_ngc[ident]
        english, sk = common_name(long_name, slovak)
        mag = feature["properties"].get("mag") or mag or 0.0
        size = float(major or feature["properties"].get("dim") or 0)
        lines.append(",".join(["D", quoted(""), quoted(ident), quoted(english), quoted(sk), kind,
                               "%.4f" % ra, "%.4f" % dec, "%.1f" % float(mag), "%.1f" % size]))
        done.add(ident)
    if not any(l.startswith('D,"M 42","NGC 1976"') for l in lines):
        fail("M 42 without its NGC number")
    return lines


def constellation_records():
    lines = []
    for feature in skylib.d3_json("constellations.json")["features"]:
        p = feature["properties"]
        genitive = unicodedata.normalize("NFKD", p["gen"]).encode("ascii", "ignore").decode()
        lines.append(",".join(["G", quoted(p["desig"]), quoted(genitive)]))
    count = 0
    for line in open(skylib.require_file(SPANS, "Debian package stellarium-data")):
        parts = line.split()
        if len(parts) != 4:
            continue
        h1, h2 = (sum(float(x) / 60 ** k for k, x in enumerate(t.split(":"))) for t in parts[:2])
        d = parts[2]
        sign = -1.0 if d.startswith("-") else 1.0
        dd = sum(float(x) / 60 ** k for k, x in enumerate(d.lstrip("+-").split(":")))
        lines.append(",".join(["B", quoted(parts[3]), "%.6f" % h1, "%.6f" % h2, "%.4f" % (sign * dd)]))
        count += 1
    if count < 350:
        fail("only %d rows in %s" % (count, SPANS))
    return lines


def main():
    slovak = build_constellations.read_qm(SLOVAK)
    stars, named = star_records(slovak)
    deep = deep_sky_records(slovak)
    cons = constellation_records()
    records = stars + deep + cons
    skylib.write_text(OUT, records + ["E,%d" % len(records)])
    print("nazvy.dat: %d Hipparcos stars (%d with names), %d deep-sky objects, %d constellation rows"
          % (len(stars), named, len(deep), len(cons)))


if __name__ == "__main__":
    main()
