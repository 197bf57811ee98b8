// Writes tests/fixtures/astro/reference.csv: independent positions of the Sun
// and the Moon and rising and setting times, against which the astronomy
// tests measure their error.
//
//   cd tools/reference && npm ci && node make_astro_fixture.mjs
//
// It also writes tests/fixtures/astro/phases.csv: the phase angle and the
// illuminated fraction of Mercury and Venus (astronomy-engine's Illumination,
// light-time corrected) on three dates chosen to give crescents and gibbous
// discs of both.
//
// Sun: VSOP87B Earth (astronomia), geometric, J2000 ecliptic turned to the
// J2000 equator. Moon: ELP/MPP02 fitted to DE405 (astronomia, full series),
// geometric, J2000. Both at TT = UT + 67 s, the difference the program uses.
// Rising and setting: astronomy-engine's searches (Sun and Moon upper limb
// with standard refraction, topocentric), for the local civil day.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { planetposition, elp } from 'astronomia';
import vsop87Bearth from 'astronomia/data/vsop87Bearth';
import elpMppDeFull from 'astronomia/data/elpMppDeFull';
import * as Astronomy from 'astronomy-engine';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.join(here, '..', '..', 'tests', 'fixtures', 'astro', 'reference.csv');

const DELTA_T_DAYS = 67 / 86400;
const EPS = (84381.448 / 3600) * Math.PI / 180;  // obliquity of J2000 (IAU 1976)
const DEG = 180 / Math.PI;
const SITE_HEIGHT = 568;  // metres, as the program assumes for every site

function eclipticToEquatorial(x, y, z) {
  return [x, y * Math.cos(EPS) - z * Math.sin(EPS), y * Math.sin(EPS) + z * Math.cos(EPS)];
}

function raDec([x, y, z]) {
  let ra = Math.atan2(y, x) * DEG;
  if (ra < 0) ra += 360;
  return [ra, Math.atan2(z, Math.hypot(x, y)) * DEG, Math.hypot(x, y, z)];
}

const jdOfDate = (d) => d.getTime() / 86400000 + 2440587.5;
const f = (v, n) => v.toFixed(n);

const earth = new planetposition.Planet(vsop87Bearth);
const moon = new elp.Moon(elpMppDeFull);

const lines = [
  '# Independent reference for the astronomy tests; made by tools/reference/make_astro_fixture.mjs.',
  '# sun|moon,year,month,day,hour,minute,second (UT),ra_deg,dec_deg,distance (sun AU, moon km): geometric geocentric J2000',
  '# event,site,lat_deg,lon_deg_east,zone_hours,year,month,day,sunrise,sunset,moonrise,moonset (local civil hours, -1 none)',
];

// Forty instants spread over 1950-2050, at whole minutes.
const start = Date.UTC(1950, 0, 1, 0, 0, 0);
for (let k = 0; k < 40; k++) {
  const days = k * 913.1 + ((k * 0.37) % 1);
  const t = new Date(Math.round((start + days * 86400000) / 60000) * 60000);
  const jde = jdOfDate(t) + DELTA_T_DAYS;
  const stamp = [t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate(), t.getUTCHours(),
    t.getUTCMinutes(), t.getUTCSeconds()].join(',');

  const e = earth.position2000(jde);  // heliocentric, J2000 ecliptic
  const sun = raDec(eclipticToEquatorial(
    -e.range * Math.cos(e.lat) * Math.cos(e.lon),
    -e.range * Math.cos(e.lat) * Math.sin(e.lon),
    -e.range * Math.sin(e.lat)));
  lines.push(`sun,${stamp},${f(sun[0], 7)},${f(sun[1], 7)},${f(sun[2], 9)}`);

  const m = moon.positionXYZ(jde);  // km, J2000 ecliptic
  const mo = raDec(eclipticToEquatorial(m.x, m.y, m.z));
  lines.push(`moon,${stamp},${f(mo[0], 7)},${f(mo[1], 7)},${f(mo[2], 3)}`);
}

// Rising and setting on twelve days at each of two sites.
const sites = [
  { name: 'Bratislava', lat: 48.1486, lon: 17.1077, zone: 1 },
  { name: 'Santiago', lat: -33.4489, lon: -70.6693, zone: -4 },
];
for (const site of sites) {
  const observer = new Astronomy.Observer(site.lat, site.lon, SITE_HEIGHT);
  for (let k = 0; k < 12; k++) {
    const year = 2000 + 4 * k + (site.zone < 0 ? 2 : 0);
    const month = ((5 * k + (site.zone < 0 ? 3 : 0)) % 12) + 1;
    const day = 1 + ((7 * k + 3) % 27);
    const midnight = new Date(Date.UTC(year, month - 1, day, 0, 0, 0) - site.zone * 3600000);
    const hours = (body, direction) => {
      const t = Astronomy.SearchRiseSet(body, observer, direction, midnight, 1);
      if (!t) return '-1';
      const h = (t.date.getTime() - midnight.getTime()) / 3600000;
      return h < 24 ? f(h, 5) : '-1';
    };
    lines.push(['event', site.name, site.lat, site.lon, site.zone, year, month, day,
      hours(Astronomy.Body.Sun, +1), hours(Astronomy.Body.Sun, -1),
      hours(Astronomy.Body.Moon, +1), hours(Astronomy.Body.Moon, -1)].join(','));
  }
}

fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`wrote ${lines.length - 3} rows to ${path.relative(process.cwd(), out)}`);

const phasesOut = path.join(path.dirname(out), 'phases.csv');
const phases = [
  '# Phases of Mercury and Venus; made by tools/reference/make_astro_fixture.mjs (astronomy-engine Illumination).',
  '# body,year,month,day,hour,minute,second (UT),phase_angle_deg,illuminated_fraction',
];
for (const stamp of [[2026, 12, 24, 19, 0, 0], [2025, 3, 10, 0, 0, 0], [2025, 11, 12, 0, 0, 0]]) {
  const t = new Date(Date.UTC(stamp[0], stamp[1] - 1, stamp[2], stamp[3], stamp[4], stamp[5]));
  for (const body of [Astronomy.Body.Mercury, Astronomy.Body.Venus]) {
    const il = Astronomy.Illumination(body, t);
    phases.push([body.toLowerCase(), ...stamp, f(il.phase_angle, 4), f(il.phase_fraction, 5)].join(','));
  }
}
fs.writeFileSync(phasesOut, phases.join('\n') + '\n');
console.log(`wrote ${phases.length - 2} rows to ${path.relative(process.cwd(), phasesOut)}`);

// Horizontal places at Bratislava, 1950-2050: five bright stars given by
// their J2000.0 places (the same numbers the test feeds the program, so only
// the turn from J2000.0 to the horizon is compared) and the topocentric Moon.
// astronomy-engine: the J2000.0 vector turned to the true equator of date
// (precession and nutation), then Horizon without refraction. Azimuth as
// astronomy-engine counts it (from north through east).
const horizonOut = path.join(path.dirname(out), 'horizon.csv');
const stars = [
  ['Sirius', 101.287155, -16.716116], ['Vega', 279.234735, 38.783689],
  ['Capella', 79.172328, 45.997991], ['Arcturus', 213.915300, 19.182410],
  ['Polaris', 37.954560, 89.264109],
];
const brat = { lat: 48.1486, lon: 17.1077 };
const bratObserver = new Astronomy.Observer(brat.lat, brat.lon, SITE_HEIGHT);
const horizon = [
  '# Horizontal places at Bratislava; made by tools/reference/make_astro_fixture.mjs (astronomy-engine).',
  `# site,lat_deg,lon_deg_east: ${brat.lat},${brat.lon}`,
  '# body,year,month,day,hour,minute,second (UT),ra_j2000_deg,dec_j2000_deg,azimuth_deg (from north, east),altitude_deg (no refraction)',
];
for (let k = 0; k < 21; k++) {
  const t = new Date(Date.UTC(1950 + 5 * k, (k * 5) % 12, 1 + (k * 11) % 27, (k * 7) % 24, (k * 13) % 60, 0));
  const stamp = [t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate(), t.getUTCHours(),
    t.getUTCMinutes(), t.getUTCSeconds()].join(',');
  const time = Astronomy.MakeTime(t);
  const rot = Astronomy.Rotation_EQJ_EQD(time);
  for (const [name, ra, dec] of stars) {
    const v = new Astronomy.Vector(
      Math.cos(dec / DEG) * Math.cos(ra / DEG), Math.cos(dec / DEG) * Math.sin(ra / DEG), Math.sin(dec / DEG), time);
    const sph = Astronomy.EquatorFromVector(Astronomy.RotateVector(rot, v));
    const h = Astronomy.Horizon(time, bratObserver, sph.ra, sph.dec, null);
    horizon.push([name.toLowerCase(), stamp, f(ra, 6), f(dec, 6), f(h.azimuth, 5), f(h.altitude, 5)].join(','));
  }
  const moonEq = Astronomy.Equator(Astronomy.Body.Moon, time, bratObserver, true, false);
  const mh = Astronomy.Horizon(time, bratObserver, moonEq.ra, moonEq.dec, null);
  horizon.push(['moon', stamp, '', '', f(mh.azimuth, 5), f(mh.altitude, 5)].join(','));
}
fs.writeFileSync(horizonOut, horizon.join('\n') + '\n');
console.log(`wrote ${horizon.length - 3} rows to ${path.relative(process.cwd(), horizonOut)}`);
