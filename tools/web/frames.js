// Frame time of the web build in headless Chromium: opens the page at
// 1920x1080 with ?today=2026-12-24&frames=N (the clock running in the horizon
// strip) and prints the page's own "frames=N median_ms=M". For one core:
//   taskset -c 0 node tools/web/frames.js build-web 600
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, framesArg] = process.argv.slice(2);
const frames = Number(framesArg || 300);
if (!site || !(frames > 0)) {
  console.error('usage: node frames.js BUILD-WEB [FRAMES]');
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
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?today=2026-12-24&frames=${frames}`);
    await page.waitForFunction(() => document.title.startsWith('frames='), {timeout: 0, polling: 500});
    console.log(await page.title());
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
