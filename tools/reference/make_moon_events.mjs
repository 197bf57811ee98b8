// Writes tests/fixtures/astro/moonevents.csv: every moonrise and moonset of
// the local civil day at sites from 80 deg S to 80 deg N, found by
// astronomy-engine's searches (the Moon's upper limb with standard
// refraction, topocentric), against which the day scan of the rise/set
// routines is measured.
//
//   cd tools/reference && npm ci && node make_moon_events.mjs
//
// Each site gets runs of consecutive days (so that at the polar sites the
// Moon's weeks above and below the horizon and the grazing days between
// them appear), and two days that once went wrong: Tromso 2025-06-21 (a rise
// while the Moon's lowest altitude of the day is -2 deg) and Longyearbyen
// 2027-07-10 (the Moon culminates near the horizon).
//
// The last column is how close the day comes to an ambiguous event: the
// smallest distance, in degrees, between the horizon and the altitude of the
// Moon's centre at any turning point of the day. Where it is below the
// program's Moon error plus the spread of the Moon's semidiameter, an event
// may honestly exist for one model and not for the other.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as Astronomy from 'astronomy-engine';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.join(here, '..', '..', 'tests', 'fixtures', 'astro', 'moonevents.csv');
const SITE_HEIGHT = 568;  // metres, as the program assumes for every site
const MOON_RADIUS_KM = 1737.4;

const sites = [
  { name: 'Bratislava', lat: 48.1486, lon: 17.1077, zone: 1, start: [2026, 12, 10] },
  { name: 'Santiago', lat: -33.4489, lon: -70.6693, zone: -4, start: [2031, 4, 2] },
  { name: 'Quito', lat: -0.1807, lon: -78.4678, zone: -5, start: [2029, 9, 14] },
  { name: 'Tromso', lat: 69.6492, lon: 18.9553, zone: 2, start: [2025, 6, 8] },
  { name: 'Longyearbyen', lat: 78.2232, lon: 15.6267, zone: 2, start: [2027, 6, 28] },
  { name: 'North80', lat: 80.0, lon: -40.0, zone: -3, start: [2030, 1, 5] },
  { name: 'South80', lat: -80.0, lon: 120.0, zone: 8, start: [2028, 3, 20] },
  { name: 'South60', lat: -60.0, lon: -45.0, zone: -3, start: [2033, 8, 1] },
];
const RUN_DAYS = 24;

const f = (v, n) => v.toFixed(n);

function dayRow(site, observer, year, month, day) {
  const midnight = new Date(Date.UTC(year, month - 1, day, 0, 0, 0) - site.zone * 3600000);
  const end = midnight.getTime() + 86400000;
  const events = (direction) => {
    const found = [];
    let from = midnight;
    for (;;) {
      const t = Astronomy.SearchRiseSet(Astronomy.Body.Moon, observer, direction, from, 2);
      if (!t || t.date.getTime() >= end) break;
      found.push((t.date.getTime() - midnight.getTime()) / 3600000);
      from = new Date(t.date.getTime() + 60000);
    }
    return found;
  };
  // The Moon's centre against the horizon of its upper limb, every five
  // minutes; its turning points give the day's margin.
  const samples = [];
  for (let m = -10; m <= 24 * 60 + 10; m += 5) {
    const time = Astronomy.MakeTime(new Date(midnight.getTime() + m * 60000));
    const eq = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
    const h = Astronomy.Horizon(time, observer, eq.ra, eq.dec, null);
    const radius = Math.asin(MOON_RADIUS_KM / (eq.dist * Astronomy.KM_PER_AU)) * 180 / Math.PI;
    samples.push(h.altitude + 34 / 60 + radius);
  }
  let margin = 90;
  for (let i = 1; i + 1 < samples.length; i++) {
    const d0 = samples[i] - samples[i - 1], d1 = samples[i + 1] - samples[i];
    if (d0 * d1 <= 0) margin = Math.min(margin, Math.abs(samples[i]));
  }
  const list = (xs) => xs.map((x) => f(x, 5)).join(' ');
  return [site.name, site.lat, site.lon, site.zone, year, month, day,
    list(events(+1)), list(events(-1)), f(margin, 3)].join(',');
}

const lines = [
  '# Moonrise and moonset of the local civil day; made by tools/reference/make_moon_events.mjs (astronomy-engine 2.1.19).',
  '# site,lat_deg,lon_deg_east,zone_hours,year,month,day,rises,sets (local civil hours, blank-separated, empty none),margin_deg',
];
for (const site of sites) {
  const observer = new Astronomy.Observer(site.lat, site.lon, SITE_HEIGHT);
  const [y, m, d] = site.start;
  for (let k = 0; k < RUN_DAYS; k++) {
    const date = new Date(Date.UTC(y, m - 1, d + k));
    lines.push(dayRow(site, observer, date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()));
  }
}
const tromso = sites.find((s) => s.name === 'Tromso');
const longyear = sites.find((s) => s.name === 'Longyearbyen');
for (const row of [dayRow(tromso, new Astronomy.Observer(tromso.lat, tromso.lon, SITE_HEIGHT), 2025, 6, 21),
  dayRow(longyear, new Astronomy.Observer(longyear.lat, longyear.lon, SITE_HEIGHT), 2027, 7, 10)]) {
  if (!lines.includes(row)) lines.push(row);  // the runs may hold them already
}

fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`wrote ${lines.length - 2} rows to ${path.relative(process.cwd(), out)}`);

// Rising, culmination and setting as the info box gives them: the rise of
// the clock's civil day, then the first culmination and set after it within
// two days; on a day without a rise, the day's first culmination and set.
// Sun and Moon by their upper limb, the planets by their centre, all with
// standard refraction, topocentric (astronomy-engine's SearchRiseSet and
// SearchHourAngle).
const bodyOut = path.join(path.dirname(out), 'bodyevents.csv');
const bodies = ['Sun', 'Moon', 'Mercury', 'Venus', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune'];
const bodyLines = [
  '# Rise, culmination, set of the Sun, Moon and planets; made by tools/reference/make_moon_events.mjs (astronomy-engine 2.1.19).',
  '# site,lat_deg,lon_deg_east,zone_hours,year,month,day,body,rise,transit,set (hours from 0h local civil time of the day, -1 none)',
];
const boxSites = [
  { name: 'Bratislava', lat: 48.1486, lon: 17.1077, zone: 1, days: [[2026, 12, 24], [2027, 3, 14], [2026, 6, 30]] },
  { name: 'Santiago', lat: -33.4489, lon: -70.6693, zone: -4, days: [[2028, 9, 2], [2030, 1, 19]] },
];
for (const site of boxSites) {
  const observer = new Astronomy.Observer(site.lat, site.lon, SITE_HEIGHT);
  for (const [year, month, day] of site.days) {
    const midnight = new Date(Date.UTC(year, month - 1, day, 0, 0, 0) - site.zone * 3600000);
    const hours = (t) => (t.date.getTime() - midnight.getTime()) / 3600000;
    for (const body of bodies) {
      const firstAfter = (search, from, until) => {
        const t = search(new Date(midnight.getTime() + from * 3600000));
        return t && hours(t) < until ? hours(t) : -1;
      };
      const riseOf = (d) => Astronomy.SearchRiseSet(body, observer, +1, d, 3);
      const setOf = (d) => Astronomy.SearchRiseSet(body, observer, -1, d, 3);
      const transitOf = (d) => Astronomy.SearchHourAngle(body, observer, 0, d).time;
      const rise = firstAfter(riseOf, 0, 24);
      const from = rise >= 0 ? rise : 0, until = rise >= 0 ? 48 : 24;
      bodyLines.push([site.name, site.lat, site.lon, site.zone, year, month, day, body.toLowerCase(),
        f(rise, 5), f(firstAfter(transitOf, from, until), 5), f(firstAfter(setOf, from, until), 5)].join(','));
    }
  }
}
fs.writeFileSync(bodyOut, bodyLines.join('\n') + '\n');
console.log(`wrote ${bodyLines.length - 2} rows to ${path.relative(process.cwd(), bodyOut)}`);
