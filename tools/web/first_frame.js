// The first frame of the web build on the phone's 4G profile, as the browser
// test takes it, for benchmarks: a new visitor on a 390x844 screen at pixel
// ratio 3, Chromium's network at 20 Mbit/s (40 ms latency) and its processor
// throttled 4x, the site served with its compressed forms.
//   node tools/web/first_frame.js BUILD-WEB [RUNS] [--resources] [--profile FILE]
// Prints each run's first-frame time (the page's own clock from the start
// of its load) with the load average, then the median. --resources lists
// when each fetched file arrived; --profile writes the first run's CPU
// profile up to the first frame (open it in Chromium's DevTools) and prints
// the functions that took most of it.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {sendFile} = require('./send_file');

const args = process.argv.slice(2);
const flag = (name) => {
  const k = args.indexOf(name);
  if (k < 0) return null;
  args.splice(k, 1);
  return true;
};
const option = (name) => {
  const k = args.indexOf(name);
  if (k < 0) return null;
  const value = args[k + 1];
  args.splice(k, 2);
  return value;
};
const resources = flag('--resources');
const profileFile = option('--profile');
const [site, runsArg] = args;
const runs = Number(runsArg || 5);
if (!site || !(runs > 0)) {
  console.error('usage: node first_frame.js BUILD-WEB [RUNS] [--resources] [--profile FILE]');
  process.exit(2);
}
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(site, path.normalize(url === '/' ? '/index.html' : url));
  let bytes = null;
  try {
    bytes = fs.readFileSync(file);
  } catch (e) {}
  sendFile(req, res, file, bytes);
});

// Self time per function of a CPU profile, the largest first.
function heaviest(profile, count) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const n = byId.get(profile.samples[i]);
    const f = n.callFrame;
    const name = (f.functionName || '(anonymous)') + (f.url ? ' ' + path.basename(f.url) : '');
    self.set(name, (self.get(name) || 0) + (dt[i] || 0) / 1000);
  }
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, count);
}

async function oneRun(browser, base, profile) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8});
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    if (profile) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', {interval: 200});
      await cdp.send('Profiler.start');
    }
    await page.goto(`${base}/index.html?today=2026-12-24`);
    await page.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 180000, polling: 100});
    const ms = await page.evaluate(() => window.vizura.firstFrameMs);
    const result = {seconds: ms / 1000, load: os.loadavg()[0]};
    if (profile) result.profile = (await cdp.send('Profiler.stop')).profile;
    if (resources) {
      result.resources = await page.evaluate(() => performance.getEntriesByType('resource').map((r) => ({
        name: r.name.replace(/^.*\//, ''), start: r.startTime, end: r.responseEnd, bytes: r.encodedBodySize})));
      result.marks = await page.evaluate(() => performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
    }
    return result;
  } finally {
    await context.close();
  }
}

(async () => {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--use-gl=swiftshader'],
  });
  const times = [];
  try {
    for (let k = 0; k < runs; k++) {
      const r = await oneRun(browser, base, profileFile && k === 0);
      times.push(r.seconds);
      console.log(`run ${k + 1}: first frame ${r.seconds.toFixed(2)} s (load ${r.load.toFixed(2)})`);
      for (const x of r.resources || [])
        console.log(`    ${x.name.padEnd(36)} ${(x.start / 1000).toFixed(2)} -> ${(x.end / 1000).toFixed(2)} s  ${x.bytes} B`);
      for (const [name, t] of r.marks || []) console.log(`    mark ${name.padEnd(31)} ${(t / 1000).toFixed(2)} s`);
      if (r.profile) {
        fs.writeFileSync(profileFile, JSON.stringify(r.profile));
        for (const [name, ms] of heaviest(r.profile, 25)) console.log(`    ${ms.toFixed(0).padStart(6)} ms  ${name}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  const sorted = [...times].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  console.log(`median of ${runs}: ${median.toFixed(2)} s`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
