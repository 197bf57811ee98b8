#!/usr/bin/env python3
"""Builds dataSk/satelity.tle, the default satellites, from the element sets
shipped in Debian's gpredict package (data/satdata/satellites.dat, elements
of January 2018) and its "Brightest" list (visual.cat), with the ISS and the
Hubble Space Telescope first.

No Debian or npm package holds current elements, so these are old: the
program marks them "staré elementy" and reads a user's fresh file instead
(README: how to get one). The package is fetched with `apt-get download`
and unpacked here; nothing is installed.

    python3 tools/data/build_satellites.py
"""
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'dataSk', 'satelity.tle')
FIRST = ['25544', '20580']  # ISS, HST


def checksum(line):
    return sum(int(c) if c.isdigit() else (1 if c == '-' else 0) for c in line[:68]) % 10


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(['apt-get', 'download', 'gpredict'], cwd=tmp, check=True,
                       stdout=subprocess.DEVNULL)
        deb = glob.glob(os.path.join(tmp, 'gpredict_*.deb'))[0]
        subprocess.run(['dpkg-deb', '-x', deb, os.path.join(tmp, 'x')], check=True)
        base = os.path.join(tmp, 'x', 'usr', 'share', 'gpredict', 'data', 'satdata')
        sets = {}
        with open(os.path.join(base, 'satellites.dat'), encoding='utf-8') as f:
            number = None
            entry = {}
            for raw in f:
                line = raw.rstrip('\n')
                if line.startswith('[') and line.endswith(']'):
                    number = line[1:-1]
                    entry = sets.setdefault(number, {})
                elif number and '=' in line:
                    key, value = line.split('=', 1)
                    entry[key] = value
        with open(os.path.join(base, 'visual.cat'), encoding='utf-8') as f:
            wanted = [l.strip() for l in f.readlines()[1:] if l.strip()]
    order = FIRST + [n for n in wanted if n not in FIRST]
    out = []
    for n in order:
        e = sets.get(n)
        if not e or 'TLE1' not in e or 'TLE2' not in e:
            continue
        l1, l2 = e['TLE1'].rstrip(), e['TLE2'].rstrip()
        if len(l1) != 69 or len(l2) != 69 or int(l1[68]) != checksum(l1) or int(l2[68]) != checksum(l2):
            print('skipped', n, file=sys.stderr)
            continue
        name = e.get('NAME', n).strip()[:24]
        out.append('%s\n%s\n%s\n' % (name, l1, l2))
    with open(OUT, 'w', encoding='ascii', newline='\n') as f:
        f.writelines(out)
    print(len(out), 'element sets ->', os.path.normpath(OUT))


main()
