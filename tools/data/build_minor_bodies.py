#!/usr/bin/env python3
"""Builds dataSk/MPCORB.DAT and dataSk/CometEls.txt, the default asteroids,
dwarf planets and comets, in the Minor Planet Center's own one-line formats
(so that a fresh file from the MPC simply replaces them), from the newest
orbital-element snapshots a Debian package holds: kstars-data's
asteroids.dat (JPL Small-Body Database query, epoch 2022-08-09) and
cometels.json.gz (the MPC's comet elements, epoch 2022-08-24).

Kept: the numbered asteroids with H <= 11 (and Pluto, which is fainter by H
only in name); the numbered periodic comets, the other periodic ones, and
the comets with a perihelion from 2020 on.

    python3 tools/data/build_minor_bodies.py
"""
import gzip
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import skylib  # noqa: E402

KSTARS = '/usr/share/kstars'
H_LIMIT = 11.0
RECENT_PERIHELION_YEAR = 2020
GAUSS_K = 0.01720209895
B62 = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'


def packed_number(n):
    if n < 100000:
        return '%05d' % n
    if n < 620000:
        return B62[n // 10000] + '%04d' % (n % 10000)
    n -= 620000
    out = ''
    for _ in range(4):
        out = B62[n % 62] + out
        n //= 62
    return '~' + out


def packed_date(year, month, day):
    return 'IJKL'[year // 100 - 18] + '%02d' % (year % 100) + B62[month] + B62[day]


def civil_from_mjd(mjd):
    z = int(mjd) + 2400001 + 0  # JD of the noon after 0h of the MJD's day
    a = z + 32044
    b = (4 * a + 3) // 146097
    c = a - 146097 * b // 4
    d = (4 * c + 3) // 1461
    e = c - 1461 * d // 4
    m = (5 * e + 2) // 153
    day = e - (153 * m + 2) // 5 + 1
    month = m + 3 - 12 * (m // 10)
    year = 100 * b + d - 4800 + m // 10
    return year, month, day


def asteroid_line(number, name, h, g, epoch_mjd, m, w, node, inc, e, a):
    y, mo, d = civil_from_mjd(epoch_mjd)
    n = math.degrees(GAUSS_K / a ** 1.5)
    readable = '(%d) %s' % (number, name) if name else '(%d)' % number
    line = ('%-7s %5.2f %5.2f %s %9.5f  %9.5f  %9.5f  %9.5f  %9.7f %11.8f %11.7f'
            % (packed_number(number), h, g, packed_date(y, mo, d), m, w, node, inc, e, n, a))
    line = line.ljust(105) + '  ' + 'JPL SBDB'.ljust(9)  # columns 108-116: the reference
    return line.ljust(166) + readable.ljust(28)


def comet_line(c):
    num = c.get('Comet_num')
    prov = c.get('Provisional_packed_desig', '') or ''
    if prov.islower() and len(prov) <= 2:
        prov = prov.rjust(7)  # a numbered comet's fragment letters close the field: "0073P      bu"
    epoch = ('%04d%02d%02d' % (c['Epoch_year'], c['Epoch_month'], c['Epoch_day'])
             if 'Epoch_year' in c else '')
    line = ('%4s%1s%-7s  %4d %02d %7.4f %9.6f  %8.6f  %8.4f  %8.4f  %8.4f  %8s  %4.1f %4.1f  %-56s'
            % ('%04d' % num if num else '', c['Orbit_type'], prov, c['Year_of_perihelion'],
               c['Month_of_perihelion'], c['Day_of_perihelion'], c['Perihelion_dist'], c['e'],
               c['Peri'], c['Node'], c['i'], epoch,
               c.get('H') if c.get('H') is not None else 99.0, c.get('G') if c.get('G') is not None else 4.0,
               c['Designation_and_name']))
    return line + ' ' + (c.get('Ref') or '')[:9]


def main():
    skylib.require_file(os.path.join(KSTARS, 'asteroids.dat'), 'apt-get install kstars-data')
    with open(os.path.join(KSTARS, 'asteroids.dat'), encoding='utf-8') as f:
        data = json.load(f)
    col = {k: i for i, k in enumerate(data['fields'])}
    lines = []
    for row in data['data']:
        full = row[col['full_name']].strip()
        m = re.match(r'^(\d+)\s*(.*?)\s*(\(.*\))?$', full)
        if not m or row[col['H']] is None:
            continue
        number = int(m.group(1))
        name = m.group(2).strip()
        h = float(row[col['H']])
        if h > H_LIMIT and name != 'Pluto':
            continue
        g = float(row[col['G']]) if row[col['G']] is not None else 0.15
        e = float(row[col['e']])
        if e >= 1.0:
            continue
        lines.append((number, asteroid_line(number, name, h, g, float(row[col['epoch_mjd']]),
                                            float(row[col['ma']]), float(row[col['w']]),
                                            float(row[col['om']]), float(row[col['i']]), e,
                                            float(row[col['a']]))))
    lines.sort()
    skylib.write_text('MPCORB.DAT', [l for _, l in lines])
    print('MPCORB.DAT: %d asteroids' % len(lines))

    with gzip.open(os.path.join(KSTARS, 'cometels.json.gz'), 'rt', encoding='utf-8') as f:
        comets = json.load(f)
    kept = [c for c in comets
            if c.get('Comet_num') or c['Orbit_type'] == 'P' or c['Year_of_perihelion'] >= RECENT_PERIHELION_YEAR]
    kept.sort(key=lambda c: (0 if c.get('Comet_num') else 1, c.get('Comet_num') or 0, c['Designation_and_name']))
    out = [comet_line(c) for c in kept if c['Designation_and_name'].isascii()]
    skylib.write_text('CometEls.txt', out)
    print('CometEls.txt: %d comets' % len(out))


if __name__ == '__main__':
    main()
