#!/usr/bin/env python3
"""Builds dataSk/ngcic.dat, every NGC and IC object.

Sources
- OpenNGC (CC-BY-SA-4.0, Mattia Verga), release v20210306 as converted by
  KStars: Debian kstars-data, /usr/share/kstars/OpenNGC.kscat (an SQLite
  table): places, magnitudes, axes, position angles, the KStars object type,
  the Messier number and the common names OpenNGC lists.
- Common names: Stellarium's nebulae/default/names.dat (Debian
  stellarium-data, GPL-2+) where it names the object (OpenNGC as converted
  calls IC 434 the "Flame Nebula"), else OpenNGC's; their Slovak
  forms from Stellarium's Slovak catalogues (translations/stellarium/sk.qm
  and translations/stellarium-skycultures/sk.qm).

Format: one record a line, comma-separated, texts in double quotes, Slovak
texts in the marked form of const.txt:
  id,type,ra,dec,mag,major,minor,pa,messier,"name","slovak"
  id "NGC 891" or "IC 434"; type OpenNGC's code (G, GPair, GGroup, OCl, GCl,
  PN, Neb, SNR, DrkN, *Ass, **, *, Other); ra, dec J2000 degrees; mag V (or
  B where OpenNGC has no V); major, minor arcminutes; pa degrees from north
  through east; messier the Messier number; an empty number is unknown.
"""
import os
import re
import sqlite3

import skylib
from skylib import fail

import build_constellations
import build_names

OPENNGC = "/usr/share/kstars/OpenNGC.kscat"
STELLARIUM_NAMES = "/usr/share/stellarium/nebulae/default/names.dat"
SLOVAK_CATALOGUES = ["/usr/share/stellarium/translations/stellarium/sk.qm",
                     "/usr/share/stellarium/translations/stellarium-skycultures/sk.qm"]
OUT = "ngcic.dat"

# KStars' object types of the converted table -> OpenNGC's codes.
TYPES = {0: "*", 1: "*", 3: "OCl", 4: "GCl", 5: "Neb", 6: "PN", 7: "SNR", 8: "G", 13: "*Ass",
         14: "GGroup", 15: "DrkN", 17: "**", 255: "Other"}


def stellarium_names():
    """'NGC 7000' -> first English name Stellarium gives it."""
    names = {}
    pattern = re.compile(r'^(NGC|IC)\s+(\d+)\s+_\("([^"]+)"\)')
    for line in open(skylib.require_file(STELLARIUM_NAMES, "Debian package stellarium-data"), encoding="utf-8"):
        m = pattern.match(line)
        if m:
            names.setdefault("%s %d" % (m.group(1), int(m.group(2))), m.group(3))
    return names


def slovak_table():
    table = {}
    for path in SLOVAK_CATALOGUES:
        if os.path.exists(path):
            for k, v in build_constellations.read_qm(path).items():
                table.setdefault(k, v)
    return table


def number(value, decimals):
    return "" if value is None else skylib.num(float(value), decimals)


def main():
    path = skylib.require_file(OPENNGC, "Debian package kstars-data")
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    rows = db.execute("select catalog_identifier, name, long_name, type, ra, dec, magnitude, major_axis, "
                      "minor_axis, position_angle from cat order by catalog_identifier").fetchall()
    db.close()
    extra = stellarium_names()
    slovak = slovak_table()
    lines = []
    seen = set()
    for ident, name, long_name, kind, ra, dec, mag, major, minor, pa in rows:
        text = build_names.ngc_text(ident)
        if not text or text in seen:
            continue  # lettered parts (NGC 5194A) stay with their main entry
        seen.add(text)
        if kind not in TYPES:
            fail("%s: unknown object type %r" % (ident, kind))
        messier = ""
        if name and name.startswith("M ") and name[2:].isdigit():
            messier = name[2:]
        # Stellarium's curated name first (OpenNGC, as converted, gives IC 434
        # the name of NGC 2024), then OpenNGC's.
        english, sk = "", ""
        if text in extra and build_names.marked(extra[text]):
            english = build_names.marked(extra[text])
        else:
            english, sk = build_names.common_name(long_name, slovak)
        if english and not sk:
            for key in (extra.get(text), english):
                if key and key in slovak and build_names.marked(slovak[key]):
                    sk = build_names.marked(slovak[key])
                    break
        if sk == english:
            sk = ""
        if not (0 <= float(ra) < 360 and -90 <= float(dec) <= 90):
            fail("%s: place out of range" % ident)
        lines.append(",".join([text, TYPES[kind], skylib.num(float(ra), 5), skylib.num(float(dec), 5),
                               "" if not mag else number(mag, 2), number(major, 2), number(minor, 2),
                               number(pa, 0), messier, build_names.quoted(english), build_names.quoted(sk)]))
    checks = {"NGC 891": ",G,", "NGC 7000": "North America", "IC 434": "Horsehead", "NGC 224": ",31,"}
    for ident, expected in checks.items():
        line = next((l for l in lines if l.startswith(ident + ",")), "")
        if expected not in line:
            fail("%s: expected %r in %r" % (ident, expected, line))
    if len(lines) < 13000:
        fail("only %d objects" % len(lines))
    skylib.write_text(OUT, lines)
    named = sum(1 for l in lines if not l.endswith(',"",""'))
    print("%s: %d objects, %d with a common name" % (OUT, len(lines), named))


if __name__ == "__main__":
    main()
