// Writes tests/fixtures/astro/minorbodies.csv and the element lines it was
// made from (minorbodies_mpcorb.txt, minorbodies_comets.txt): astrometric
// J2000 places of Ceres, Vesta and 2P/Encke by two-body motion from the
// shipped elements (dataSk/MPCORB.DAT, dataSk/CometEls.txt), every 10 days
// over +-60 days of their epoch, and 2P also over +-20 days of perihelion.
//
//   cd tools/reference && npm ci && node make_minor_fixture.mjs
//
// Reference: astronomia's elliptic.Elements.position (Meeus, ch. 33: Kepler's
// equation, light time, VSOP87B Earth). The Earth's heliocentric J2000
// equatorial vector of each instant is written beside the place, so the test
// measures the two-body and light-time step alone.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { elliptic, planetposition, solarxyz } from 'astronomia';
import vsop87Bearth from 'astronomia/data/vsop87Bearth';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..');
const fixtures = path.join(root, 'tests', 'fixtures', 'astro');
const DEG = Math.PI / 180;
const K = 0.01720209895;
const earth = new planetposition.Planet(vsop87Bearth);

const col = (line, from, to) => line.slice(from - 1, to).trim();
function julian(year, month, day) {  // Gregorian calendar, day with fraction, 0h = .5
  if (month <= 2) { year -= 1; month += 12; }
  const a = Math.floor(year / 100);
  const b = 2 - a + Math.floor(a / 4);
  return Math.floor(365.25 * (year + 4716)) + Math.floor(30.6001 * (month + 1)) + day + b - 1524.5;
}
const B62 = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
function packedEpoch(p) {
  const year = (18 + 'IJKL'.indexOf(p[0])) * 100 + Number(p.slice(1, 3));
  return julian(year, B62.indexOf(p[3]), B62.indexOf(p[4]));
}

function asteroid(line) {
  const a = Number(col(line, 93, 103));
  const e = Number(col(line, 71, 79));
  const m = Number(col(line, 27, 35)) * DEG;
  const epoch = packedEpoch(col(line, 21, 25));
  const n = K / (a * Math.sqrt(a));
  return {
    epoch,
    elements: new elliptic.Elements(a, e, Number(col(line, 60, 68)) * DEG, Number(col(line, 38, 46)) * DEG,
      Number(col(line, 49, 57)) * DEG, epoch - m / n),
  };
}

function comet(line) {
  const q = Number(col(line, 31, 39));
  const e = Number(col(line, 42, 49));
  const tp = julian(Number(col(line, 15, 18)), Number(col(line, 20, 21)), Number(col(line, 23, 29)));
  const ep = col(line, 82, 89);
  return {
    epoch: julian(Number(ep.slice(0, 4)), Number(ep.slice(4, 6)), Number(ep.slice(6, 8))),
    perihelion: tp,
    elements: new elliptic.Elements(q / (1 - e), e, Number(col(line, 72, 79)) * DEG, Number(col(line, 52, 59)) * DEG,
      Number(col(line, 62, 69)) * DEG, tp),
  };
}

const mpcorb = fs.readFileSync(path.join(root, 'dataSk', 'MPCORB.DAT'), 'utf8').split('\n');
const cometEls = fs.readFileSync(path.join(root, 'dataSk', 'CometEls.txt'), 'utf8').split('\n');
const ceres = mpcorb.find((l) => l.startsWith('00001 '));
const vesta = mpcorb.find((l) => l.startsWith('00004 '));
const encke = cometEls.find((l) => l.startsWith('0002P'));
fs.writeFileSync(path.join(fixtures, 'minorbodies_mpcorb.txt'), `${ceres}\n${vesta}\n`);
fs.writeFileSync(path.join(fixtures, 'minorbodies_comets.txt'), `${encke}\n`);

const rows = ['# body,jd_tt,earth_x,earth_y,earth_z,ra_deg,dec_deg (astronomia elliptic, J2000, light time)'];
function add(name, body, jd) {
  const sun = solarxyz.positionJ2000(earth, jd);  // the Sun from the Earth
  const c = body.elements.position(jd, earth);
  rows.push([name, jd.toFixed(5), (-sun.x).toFixed(12), (-sun.y).toFixed(12), (-sun.z).toFixed(12),
    (c.ra / DEG).toFixed(9), (c.dec / DEG).toFixed(9)].join(','));
}
const bodies = [['Ceres', asteroid(ceres)], ['Vesta', asteroid(vesta)], ['2P', comet(encke)]];
for (const [name, body] of bodies)
  for (let d = -60; d <= 60; d += 10) add(name, body, body.epoch + d);
const enckeOrbit = bodies[2][1];
for (let d = -20; d <= 20; d += 5) add('2P', enckeOrbit, enckeOrbit.perihelion + d + 0.25);
fs.writeFileSync(path.join(fixtures, 'minorbodies.csv'), rows.join('\n') + '\n');
console.log(`minorbodies.csv: ${rows.length - 1} places`);
