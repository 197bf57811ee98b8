// Writes tests/fixtures/astro/tonight.csv: rising, culmination (time and
// altitude) and setting of three objects from Bratislava in the night after
// 2027-01-15, by astronomy-engine's searches, against which the tonight
// list's times are measured.
//
//   cd tools/reference && npm ci && node make_tonight_fixture.mjs
//
// The site is udaje.dat's Bratislava (17°06'24" E, 48°08'53" N, 568 m);
// times are local civil hours (UT + 1) counted from midnight before the
// evening, so 25.5 is 01:30 the next morning. Rising and setting: the
// centre with standard refraction (the Moon's upper limb, topocentric);
// culmination: hour angle 0, altitude without refraction.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as Astronomy from 'astronomy-engine';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.join(here, '..', '..', 'tests', 'fixtures', 'astro', 'tonight.csv');

const observer = new Astronomy.Observer(48 + 8 / 60 + 53 / 3600, 17 + 6 / 60 + 24 / 3600, 568);
const zone = 1;
const noon = Astronomy.MakeTime(new Date(Date.UTC(2027, 0, 15, 12 - zone, 0, 0)));
const midnightBefore = Date.UTC(2027, 0, 15, -zone, 0, 0);
const hours = (t) => (t.date.getTime() - midnightBefore) / 3600000;

// M 42 as nazvy.dat places it (J2000).
Astronomy.DefineStar(Astronomy.Body.Star1, 83.85 / 15, -5.45, 1000);
const objects = [
  ['M 42', Astronomy.Body.Star1],
  ['Jupiter', Astronomy.Body.Jupiter],
  ['Moon', Astronomy.Body.Moon],
];
const lines = ['# name,rise,transit,transit_altitude_deg,set (local civil hours from midnight before 2027-01-15 evening)'];
for (const [name, body] of objects) {
  const rise = Astronomy.SearchRiseSet(body, observer, +1, noon, 1);
  const set = Astronomy.SearchRiseSet(body, observer, -1, noon, 1);
  const transit = Astronomy.SearchHourAngle(body, observer, 0, noon);
  const fmt = (t) => (t ? hours(t).toFixed(4) : 'nan');
  lines.push([name, fmt(rise), fmt(transit.time), transit.hor.altitude.toFixed(4), fmt(set)].join(','));
}
fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`wrote ${out}`);
