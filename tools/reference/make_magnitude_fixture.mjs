// Writes tests/fixtures/astro/magnitudes.csv: astronomy-engine's Illumination
// of the Sun and the seven planets on 20 dates over 2000-2050, with the
// heliocentric and geocentric J2000 equatorial vectors it used, so that the
// magnitude routine is tested on the same geometry.
//
//   cd tools/reference && npm ci && node make_magnitude_fixture.mjs
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as Astronomy from 'astronomy-engine';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.join(here, '..', '..', 'tests', 'fixtures', 'astro', 'magnitudes.csv');
const bodies = ['Sun', 'Mercury', 'Venus', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune'];

const lines = [
  '# Magnitudes from astronomy-engine Illumination; made by tools/reference/make_magnitude_fixture.mjs.',
  '# body index (0 Sun .. 7 Neptune),centuries TT from J2000,helio x,y,z,geo x,y,z (AU, J2000 equatorial),magnitude,phase_angle_deg,ring_tilt_deg',
];
for (let k = 0; k < 20; k++) {
  // Spread over fifty years, shifted by a few weeks each step so that the
  // inner planets' phases vary.
  const t = new Date(Date.UTC(2000, 0, 1) + (k * 50 * 365.25 / 20 + k * 17.3) * 86400000);
  const time = Astronomy.MakeTime(t);
  bodies.forEach((body, index) => {
    const il = Astronomy.Illumination(body, time);
    const v = (p) => [p.x, p.y, p.z].map((x) => x.toFixed(9));
    const helio = body === 'Sun' ? ['0', '0', '0'] : v(il.hc);
    lines.push([index, (time.tt / 36525).toFixed(9), ...helio, ...v(il.gc), il.mag.toFixed(4),
                il.phase_angle.toFixed(4), (il.ring_tilt ?? 0).toFixed(4)].join(','));
  });
}
fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`wrote ${lines.length - 2} rows to ${path.relative(process.cwd(), out)}`);
