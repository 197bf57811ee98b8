#!/usr/bin/python3
"""Writes tests/fixtures/astro/iss_topocentric.csv: the ISS seen from
Bratislava, computed with Debian's python3-sgp4 (WGS-72, improved mode) and a
plain TEME -> horizon turn written here: Greenwich mean sidereal time (IAU
1982) of the UT instant, UT1 = UTC, polar motion ignored, the site on the
WGS-84 ellipsoid.

    /usr/bin/python3 tools/reference/satellite_reference.py

The elements are the ISS set of Debian's gpredict data (epoch 2018-01-20),
the same set the shipped default file holds. Instants: every 20 s through
the passes above 5 degrees within a day of the epoch, and a few below the
horizon.
"""
import math
import os

from sgp4.api import Satrec, WGS72

LINE1 = "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992"
LINE2 = "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614"
LAT, LON, HEIGHT_KM = 48.1486, 17.1077, 0.14  # Bratislava, geodetic degrees

A, F = 6378.137, 1 / 298.257223563
E2 = F * (2 - F)


def gmst(jd_ut):
    t = (jd_ut - 2451545.0) / 36525.0
    sec = 67310.54841 + (876600 * 3600 + 8640184.812866) * t + 0.093104 * t * t - 6.2e-6 * t ** 3
    return math.radians((sec % 86400.0) / 240.0)


def look(sat, jd):
    e, r, _ = sat.sgp4(jd, 0.0)
    if e:
        return None
    g = gmst(jd)
    # site in the inertial (TEME) frame: turn the Earth-fixed vector by +gmst
    phi, lam = math.radians(LAT), math.radians(LON)
    n = A / math.sqrt(1 - E2 * math.sin(phi) ** 2)
    theta = lam + g
    site = ((n + HEIGHT_KM) * math.cos(phi) * math.cos(theta),
            (n + HEIGHT_KM) * math.cos(phi) * math.sin(theta),
            (n * (1 - E2) + HEIGHT_KM) * math.sin(phi))
    d = [r[i] - site[i] for i in range(3)]
    rng = math.sqrt(sum(x * x for x in d))
    # topocentric right ascension and declination, then hour angle
    ra = math.atan2(d[1], d[0])
    dec = math.asin(d[2] / rng)
    h = theta - ra
    alt = math.asin(math.sin(phi) * math.sin(dec) + math.cos(phi) * math.cos(dec) * math.cos(h))
    az_north = math.atan2(-math.cos(dec) * math.sin(h),
                          math.sin(dec) * math.cos(phi) - math.cos(dec) * math.sin(phi) * math.cos(h))
    return math.degrees(alt), math.degrees(az_north) % 360.0, rng


def main():
    sat = Satrec.twoline2rv(LINE1, LINE2, WGS72)
    epoch = sat.jdsatepoch + sat.jdsatepochF
    rows = []
    below = 0
    t = epoch
    while t < epoch + 1.0:
        res = look(sat, t)
        if res and res[0] > 5.0:
            rows.append((t, *res))
        elif res and below < 4 and res[0] < -20.0 and int((t - epoch) * 4320) % 500 == 0:
            rows.append((t, *res))
            below += 1
        t += 20.0 / 86400.0
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, '..', '..', 'tests', 'fixtures', 'astro', 'iss_topocentric.csv')
    with open(out, 'w') as f:
        f.write('# ISS from Bratislava (lat %.4f, lon %.4f, %.2f km); python3-sgp4 + IAU 1982 GMST\n'
                % (LAT, LON, HEIGHT_KM))
        f.write('# tle1,%s\n# tle2,%s\n' % (LINE1, LINE2))
        f.write('jd_ut,altitude_deg,azimuth_north_deg,range_km\n')
        for jd, alt, az, rng in rows:
            f.write('%.9f,%.6f,%.6f,%.4f\n' % (jd, alt, az, rng))
    print(len(rows), 'rows')


main()
