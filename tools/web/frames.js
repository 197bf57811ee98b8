// Frame time of the web build in headless Chromium at 1920x1080, the page's
// own "frames=N median_ms=M" (the median time of one pass that drew a frame).
//   taskset -c 0 node tools/web/frames.js build-web 600 [VIEW]
// VIEW strip (the default): ?today=2026-12-24&frames=N, the clock running in
// the horizon strip from the start. VIEW moon or eclipse: the Moon's
// photograph close up as tools/bench/sky_views.sh reaches it (2026-03-10 or
// the eclipse of 2026-03-03, locked on the Moon at 12:33, 18 wheel notches
// in), then the clock started (key M) and N frames timed after 100 more.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {settle, stepPlayer, moonCloseUp} = require('./page_steps');

const [site, framesArg, view = 'strip'] = process.argv.slice(2);
const frames = Number(framesArg || 300);
const MOON_DAYS = {moon: '2026-03-10', eclipse: '2026-03-03'};
if (!site || !(frames > 0) || !(view === 'strip' || view in MOON_DAYS)) {
  console.error('usage: node frames.js BUILD-WEB [FRAMES] [strip|moon|eclipse]');
  process.exit(2);
}
const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(site, path.normalize(url === '/' ? '/index.html' : url));
  fs.readFile(file, (err, bytes) => {
    if (err) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    res.end(req.method === 'HEAD' ? undefined : bytes);
  });
});

(async () => {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=1920,1080'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1920, height: 1080});
    const base = `http://127.0.0.1:${server.address().port}/index.html`;
    if (view === 'strip') {
      await page.goto(`${base}?today=2026-12-24&frames=${frames}`);
      await page.waitForFunction(() => document.title.startsWith('frames='), {timeout: 0, polling: 500});
      console.log(await page.title());
      return;
    }
    await page.goto(`${base}?today=${MOON_DAYS[view]}`);
    await page.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 0});
    await settle(page);
    await stepPlayer(page)(moonCloseUp(18));
    // V8 compiles a hot function's optimised code in the background, late
    // on a busy core: the first passes are not timed.
    const WARM = 100;
    await page.evaluate(() => { Module.vizuraPassLog = []; });
    await page.keyboard.press('m');
    await page.waitForFunction((n) => Module.vizuraPassLog.length >= n, {timeout: 0, polling: 500}, WARM + frames);
    await page.keyboard.press('m');
    const ms = (await page.evaluate(() => Module.vizuraPassLog)).slice(WARM, WARM + frames).sort((a, b) => a - b);
    const median = frames % 2 ? ms[(frames - 1) / 2] : (ms[frames / 2 - 1] + ms[frames / 2]) / 2;
    console.log(`frames=${frames} median_ms=${median.toFixed(3)} view=${view}`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
