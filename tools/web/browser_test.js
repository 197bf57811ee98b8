// The browser test of the web build: Debian's Chromium, headless, driven by
// puppeteer-core, against the batch runner's shots of the same script.
//   node tools/web/browser_test.js BUILD-WEB VIZURA-BATCH
// Each step is done in the page and in vizura-batch, and the canvas must be
// pixel for pixel the batch runner's shot. Ends with "N passed, M failed"
// and a non-zero exit code when a check failed.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {sendFile} = require('./send_file');
const {settle, stepPlayer, wheelSteps, moonCloseUp} = require('./page_steps');

const [site, batch] = process.argv.slice(2);
if (!site || !batch) {
  console.error('usage: node browser_test.js BUILD-WEB VIZURA-BATCH');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const WIDTH = 1920, HEIGHT = 1080;
// A phone upright (CSS pixels, three screen pixels each), and where its
// gestures fall.
const PHONE = {w: 390, h: 844, ratio: 3, tap: [120, 300], hold: [260, 520], pinch: [195, 560]};
const START = 'size 1920 1080\ntoday 2026-12-24\n';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vizura-web-'));
let passed = 0, failed = 0;

function check(name, ok, detail) {
  if (ok) {
    passed++;
    console.log('ok   ' + name);
  } else {
    failed++;
    console.log('FAIL ' + name + (detail ? ': ' + detail : ''));
  }
}

// --- the served folders ------------------------------------------------------

// The broken data folder: const.txt missing, planet.dat cut short.
const MISSING = 'const.txt', SHORT = 'planet.dat', SHORT_BYTES = 700;
function brokenFile(name, bytes) {
  if (name === MISSING) return null;
  return name === SHORT ? bytes.subarray(0, SHORT_BYTES) : bytes;
}

// A data folder for the batch runner with the files the page is served.
function dataCopy(name, broken) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  for (const file of fs.readFileSync(path.join(site, 'data', 'files.txt'), 'utf8').split('\n')) {
    if (!file) continue;
    let bytes = fs.readFileSync(path.join(site, 'data', file));
    if (broken) bytes = brokenFile(file, bytes);
    if (bytes) fs.writeFileSync(path.join(dir, file), bytes);
  }
  return dir;
}

// "/" the site, "/broken/" the site with the broken data folder, "/ref/" the
// batch runner's shots.
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  let file, broken = false;
  if (url.startsWith('/ref/')) {
    file = path.join(work, path.basename(url));
  } else {
    broken = url.startsWith('/broken/');
    const rest = broken ? url.substring('/broken'.length) : url;
    file = path.join(site, path.normalize(rest === '/' ? '/index.html' : rest));
  }
  let bytes = null;
  try {
    bytes = fs.readFileSync(file);
  } catch (e) {}
  // The broken folder has no start.bin (the start's files in one): the page
  // then asks for each file on its own and meets the missing and short ones.
  if (bytes && broken && url.startsWith('/broken/data/'))
    bytes = path.basename(file) === 'start.bin' ? null : brokenFile(path.basename(file), bytes);
  // The compressed form build.sh put beside the file (not for the broken
  // folder, whose files are cut here).
  sendFile(req, res, file, bytes, !broken);
});

// --- the batch runner -------------------------------------------------------

function batchShots(script, dataDir, prefix, start = START) {
  let text = start + 'data ' + dataDir + '\n';
  let shot = 0;
  for (const line of script) {
    if (line === 'shot') text += 'shot ' + path.join(work, prefix + ++shot + '.png') + '\n';
    else text += line + '\n';
  }
  execFileSync(batch, ['-'], {input: text, stdio: ['pipe', 'ignore', 'pipe']});
}

// Whether two of the batch runner's shots differ: each step must change the
// picture, or matching it would prove nothing.
function shotsDiffer(a, b) {
  return !fs.readFileSync(path.join(work, a)).equals(fs.readFileSync(path.join(work, b)));
}

// --- the page ---------------------------------------------------------------

// Compares the canvas with a reference PNG in the page itself, from pixel
// row `fromRow` down.
async function compare(page, ref, fromRow = 0) {
  return page.evaluate(async (url, fromRow) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const canvas = document.getElementById('canvas');
    const w = canvas.width, h = canvas.height;
    if (img.width !== w || img.height !== h) return {differ: -1, detail: `sizes ${img.width}x${img.height} and ${w}x${h}`};
    const scratch = document.createElement('canvas');
    scratch.width = w;
    scratch.height = h;
    const sctx = scratch.getContext('2d');
    sctx.drawImage(img, 0, 0);
    const want = sctx.getImageData(0, 0, w, h).data;
    const got = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    let differ = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let i = fromRow * w; i < w * h; i++) {
      const k = 4 * i;
      if (want[k] !== got[k] || want[k + 1] !== got[k + 1] || want[k + 2] !== got[k + 2]) {
        differ++;
        const x = i % w, y = Math.floor(i / w);
        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
    }
    return {differ, onePoint: differ === 2 && x1 - x0 === 1 && y1 === y0,
            detail: differ ? `${differ} pixels differ within (${x0},${y0})-(${x1},${y1})` : ''};
  }, ref, fromRow);
}

async function expectShot(page, name, ref, fromRow = 0) {
  const r = await compare(page, ref, fromRow);
  check(name, r.differ === 0, r.detail);
}

// The same, but a single star one pixel aside passes: the page's sine and
// cosine (emscripten's C library, built into the program) and the desktop's
// may differ in the last bit, which moves a star lying on a pixel's edge.
async function expectShotBesidesAnEdge(page, name, ref) {
  const r = await compare(page, ref);
  if (r.onePoint) console.log(`     ${name}: ${r.detail} (one point on a pixel's edge)`);
  check(name, r.differ === 0 || r.onePoint, r.detail);
}

async function openPage(browser, url, log) {
  const context = await browser.createBrowserContext();  // its own IndexedDB
  const page = await context.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.setViewport({width: WIDTH, height: HEIGHT});
  await page.goto(url);
  return page;
}

// Touch events through the DevTools protocol: several fingers at once.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent',
                 {type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 1, radiusY: 1, force: 1}))});
}

async function phoneChecks(browser, base) {
  const P = PHONE;
  const log = [];
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.setViewport({width: P.w, height: P.h, deviceScaleFactor: P.ratio, isMobile: true, hasTouch: true});
  const cdp = await page.createCDPSession();
  await page.goto(`${base}/index.html?today=2026-12-24`);
  await page.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
  await settle(page);
  await expectShot(page, 'phone: the first frame', '/ref/phone1.png');

  await touch(cdp, 'touchStart', [P.tap]);
  await touch(cdp, 'touchEnd', []);
  await settle(page);
  await expectShot(page, 'phone: a tap is a left click', '/ref/phone2.png');
  check('phone: the toolbar shows on a touch screen',
        await page.evaluate(() => document.getElementById('toolbar').style.display !== 'none'));

  await touch(cdp, 'touchStart', [P.hold]);
  await new Promise((r) => setTimeout(r, 800));
  await touch(cdp, 'touchEnd', []);
  await settle(page);
  await expectShot(page, 'phone: a long press identifies as the right button', '/ref/phone3.png');
  await page.keyboard.press('Escape');
  await settle(page);

  // The finger from the centre 80 pixels to the right, in two steps of 40.
  const cy = P.h / 2;
  await touch(cdp, 'touchStart', [[P.w / 2, cy]]);
  for (const dx of [40, 80]) {
    await touch(cdp, 'touchMove', [[P.w / 2 + dx, cy]]);
    await settle(page);
  }
  await touch(cdp, 'touchEnd', []);
  await settle(page);
  await expectShotBesidesAnEdge(page, 'phone: a drag turns the view with the finger', '/ref/phone4.png');

  // Two fingers 100 pixels apart spread to 160: two notches in.
  const [px, py] = P.pinch;
  await touch(cdp, 'touchStart', [[px - 50, py], [px + 50, py]]);
  await touch(cdp, 'touchMove', [[px - 80, py], [px + 80, py]]);
  await touch(cdp, 'touchEnd', []);
  await settle(page);
  await expectShot(page, 'phone: a pinch zooms as the wheel does', '/ref/phone5.png');

  await page.focus('#find-text');
  await page.keyboard.type('Polárka', {delay: 20});
  await page.keyboard.press('Enter');
  await settle(page);
  await expectShot(page, 'phone: a name typed into the find field', '/ref/phone6.png');

  await page.setViewport({width: P.h, height: P.w, deviceScaleFactor: P.ratio, isMobile: true, hasTouch: true});
  await page.waitForFunction((w) => document.getElementById('canvas').width === w, {timeout: 60000}, P.h * P.ratio);
  await settle(page);
  await expectShot(page, 'phone: turned to landscape, the page is laid out anew', '/ref/phone7.png');
  await page.setViewport({width: P.w, height: P.h, deviceScaleFactor: P.ratio, isMobile: true, hasTouch: true});

  // Offline: once the service worker holds the build, a reload without the
  // network starts the page and draws.
  const kept = await page.evaluate(async () => {
    const ready = await navigator.serviceWorker.ready;
    const names = (await (await fetch('data/files.txt')).text()).split('\n').filter((n) => n);
    for (let i = 0; i < 600; i++) {
      const keys = await caches.keys();
      if (ready.active && keys.length === 1) {
        const cache = await caches.open(keys[0]);
        const held = await Promise.all(names.map((n) => cache.match('data/' + n)));
        if (held.every((r) => r)) return names.length;
      }
      await new Promise((r) => setTimeout(r, 200));
    }
    return 0;
  });
  check('phone: the service worker keeps the whole data folder', kept > 0, `${kept} files`);
  await page.setOfflineMode(true);
  const offlineLog = log.length;
  await page.reload();
  await page.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
  // Chromium replays its last pointer place after a reload, so the pointer
  // readout (rows 1-4, of the interface at the phone's scale) may stand
  // elsewhere: the sky below it must match.
  await settle(page);
  await expectShot(page, 'phone: offline, the page starts from its own copy', '/ref/phone1.png', 4 * 14 * P.ratio);
  check('phone: nothing failed to load offline', !log.slice(offlineLog).some((l) => /cannot fetch|no data folder/.test(l)),
        log.slice(offlineLog).join(' | '));
  check('phone: no page errors', !log.some((l) => l.startsWith('page error')), log.join(' | '));
  await context.close();

  // The first frame on a 4G profile: 20 Mbit/s, 4x slower processor, a new
  // visitor (no offline copy yet).
  const slowContext = await browser.createBrowserContext();
  const slow = await slowContext.newPage();
  await slow.setViewport({width: P.w, height: P.h, deviceScaleFactor: P.ratio, isMobile: true, hasTouch: true});
  const slowCdp = await slow.createCDPSession();
  await slowCdp.send('Network.enable');
  await slowCdp.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8});
  await slowCdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await slow.goto(`${base}/index.html?today=2026-12-24`);
  await slow.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 180000, polling: 100});
  // The page's own clock, from the start of its load: the poll above may
  // come late while the catalogues that follow the first frame are read.
  const seconds = (await slow.evaluate(() => window.vizura.firstFrameMs)) / 1000;
  const load = os.loadavg()[0].toFixed(2);
  // 3 s is aimed at; machines differ in speed and this one may be shared,
  // so the time is reported, and fails only beyond twice that (its
  // benchmark, tools/web/first_frame.js, takes medians of several runs).
  console.log(`     first frame on the 4G profile: ${seconds.toFixed(2)} s (load ${load})`);
  check('phone: the first frame on the 4G profile within twice the 3 s aimed at', seconds > 0 && seconds <= 6,
        `${seconds.toFixed(2)} s at load ${load}`);
  await slowContext.close();
}

// The Moon's picture close up, reached as tools/bench/sky_views.sh reaches
// it. The page works its samples out four at a time with WebAssembly SIMD,
// the batch runner with AVX2 (or one at a time): every pixel must agree.
// Each session is one page and one batch script, its views in turn.
const MOON_SESSIONS = [
  {today: '2026-03-03', views: [
    {name: 'the eclipsed Moon\'s photograph close up (every picture row, the umbra\'s reddening)',
     steps: moonCloseUp(18)},
    {name: 'the eclipsed Moon\'s map', steps: ['key p', 'pass']},
  ]},
  // Librations of 6.4 and 5.9 degrees, the night side shown.
  {today: '2026-06-23', views: [
    {name: 'the photograph at a libration extreme, the disc larger than the page', steps: moonCloseUp(20)},
    {name: 'the map at a libration extreme, every other picture row', steps: ['key p', 'pass', ...wheelSteps(20, 14)]},
  ]},
];

function moonBatchShots() {
  const data = dataCopy('moon', false);
  MOON_SESSIONS.forEach((session, k) => {
    const script = session.views.flatMap((view) => [...view.steps, 'shot']);
    batchShots(script, data, `moon${k}-`, `size ${WIDTH} ${HEIGHT}\ntoday ${session.today}\n`);
    for (let v = 1; v < session.views.length; v++)
      check(`Moon session ${k + 1}, view ${v + 1} changes the picture`, shotsDiffer(`moon${k}-${v}.png`, `moon${k}-${v + 1}.png`));
  });
}

async function moonChecks(browser, base) {
  for (const [k, session] of MOON_SESSIONS.entries()) {
    const log = [];
    const page = await openPage(browser, `${base}/index.html?today=${session.today}`, log);
    await page.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
    await settle(page);
    const play = stepPlayer(page);
    for (const [v, view] of session.views.entries()) {
      await play(view.steps);
      await expectShot(page, view.name, `/ref/moon${k}-${v + 1}.png`);
    }
    check(`Moon session ${k + 1}: no page errors`, !log.some((l) => l.startsWith('page error')), log.join(' | '));
    await page.browserContext().close();
  }
}

async function main() {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;

  // The batch runner's view of the same steps.
  const steps = [
    'pass 2', 'shot',                                           // the first frame and the pointer readout
    'key h', 'pass', 'shot',                                    // help
    'key h', 'pass',
    'mouse 651 19', 'pass', 'mouse 651 19 1', 'pass', 'mouse 651 19 0', 'pass', 'shot',  // "Zobraz"
    'mouse 651 33', 'pass', 'mouse 651 47', 'pass', 'mouse 651 47 1', 'pass', 'mouse 651 47 0', 'pass',
    'shot',                                                     // its second switch
    'mouse 960 600', 'pass', 'wheel 1', 'pass', 'pass', 'shot', // a wheel turn away from the user
    'mouse 748 20', 'pass', 'mouse 748 91', 'pass', 'mouse 748 91 1', 'pass', 'mouse 748 91 0', 'pass',
    'key p', 'pass', 'shot',                                    // locked on the Moon, its photograph
    'key F3', 'line Sirius', 'pass', 'pass', 'shot',            // a name typed into the find prompt
    'key F3', 'line Malý medveď x', 'pass', 'pass', 'shot',     // Slovak letters, echoed when not found
    'key v', 'pass', 'key z', 'pass', 'key j', 'pass', 'shot',  // night light, a frame, tonight's list
  ];
  batchShots(steps, dataCopy('data', false), 'step');
  batchShots(['pass 2', 'shot'], dataCopy('broken', true), 'broken');
  // A phone held upright: the gestures' mouse equivalents, in the screen's
  // pixels, with the interface enlarged as the page's pixel ratio asks.
  const P = PHONE, R = PHONE.ratio;
  const at = ([x, y]) => `${x * R} ${y * R}`;
  const phoneSteps = [
    'pass 2', 'shot',                                                       // the first frame
    `mouse ${at(P.tap)} 1`, 'pass', `mouse ${at(P.tap)} 0`, 'pass', 'shot',  // a tap
    `mouse ${at(P.hold)} 2`, 'pass', `mouse ${at(P.hold)} 0`, 'pass', 'shot',  // held
    'key Esc', 'pass',
    ...[1, 2].flatMap(() => [`mouse ${at([P.w / 2 - 40, P.h / 2])} 1`, 'pass', `mouse ${at([P.w / 2 - 40, P.h / 2])} 0`, 'pass']),
    'shot',                                                                 // a drag of 80 pixels to the right
    `mouse ${at(P.pinch)}`, 'pass', 'wheel 1', 'pass', 'wheel 2', 'pass', 'shot',  // a pinch
    'key F3', 'line Polárka', 'pass', 'pass', 'shot',                     // typed into the find field
    `resize ${P.h * R} ${P.w * R}`, 'pass', 'shot',                         // the phone turned
  ];
  batchShots(phoneSteps, dataCopy('phone', false), 'phone', `size ${P.w * R} ${P.h * R}\nscale ${R}\ntoday 2026-12-24\n`);
  for (let k = 1; k < 7; k++)
    check(`phone step ${k + 1} changes the picture`, shotsDiffer(`phone${k}.png`, `phone${k + 1}.png`));
  for (let k = 1; k < 9; k++)
    check(`batch step ${k + 1} changes the picture`, shotsDiffer(`step${k}.png`, `step${k + 1}.png`));
  check('the broken data folder changes the picture', shotsDiffer('step1.png', 'broken1.png'));
  moonBatchShots();

  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--use-gl=swiftshader', `--window-size=${WIDTH},${HEIGHT}`],
  });
  try {
    const log = [];
    const page = await openPage(browser, `${base}/index.html?today=2026-12-24`, log);
    await page.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
    await settle(page);
    await expectShot(page, 'first frame as vizura-batch draws it', '/ref/step1.png');

    await page.keyboard.press('h');
    await settle(page);
    await expectShot(page, 'key h shows the help', '/ref/step2.png');
    await page.keyboard.press('h');
    await settle(page);

    const click = async (x, y) => {
      await page.mouse.move(x, y);
      await settle(page);
      await page.mouse.click(x, y);
      await settle(page);
    };
    await click(651, 19);
    await expectShot(page, 'a click on "Zobraz" opens its menu', '/ref/step3.png');
    await page.mouse.move(651, 33);
    await settle(page);
    await page.mouse.move(651, 47);
    await settle(page);
    await click(651, 47);
    await expectShot(page, 'a display switch redraws the sky', '/ref/step4.png');

    await page.mouse.move(960, 600);
    await settle(page);
    await page.mouse.wheel({deltaY: -100});
    await settle(page);
    await expectShot(page, 'a wheel turn zooms', '/ref/step5.png');

    const moonBytes = () => page.evaluate(() => Module.FS.stat('/data/mesiac1.bmp').size);
    check('the Moon photograph is not fetched for the first frame', (await moonBytes()) === 0);
    await page.mouse.move(748, 20);
    await settle(page);
    await click(748, 91);
    await page.keyboard.press('p');
    await settle(page);
    await expectShot(page, 'the Moon photograph, fetched at its first use', '/ref/step6.png');
    check('the Moon photograph is in memory now', (await moonBytes()) > 0);

    // The keys queue up in the page while the prompt waits for them.
    await page.keyboard.press('F3');
    await page.keyboard.type('Sirius', {delay: 20});
    await page.keyboard.press('Enter');
    await settle(page);
    await expectShot(page, 'the line entry takes a typed name', '/ref/step7.png');

    // Slovak letters come as the keys a Slovak keyboard gives (one keydown
    // per letter, its key the letter itself).
    await page.keyboard.press('F3');
    await page.evaluate((text) => {
      for (const key of [...text, 'Enter'])
        window.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
    }, 'Malý medveď x');
    await settle(page);
    await expectShot(page, 'the line entry takes Slovak letters and the answer echoes them', '/ref/step8.png');
    for (const key of ['v', 'z', 'j']) {
      await page.keyboard.press(key);
      await settle(page);
    }
    await expectShot(page, 'red night light, a field-of-view frame and tonight\'s list', '/ref/step9.png');

    // What the program wrote was stored in IndexedDB: the preferences (the
    // night light and frame above) among the user's files, the mask and
    // horizon profile made at the first start in the cache, the mask packed
    // there. After a reload they come from there as they were.
    const written = () => page.evaluate(() => {
      const listed = (dir) => Module.FS.readdir(dir).filter((n) => n[0] !== '.').map((n) => dir + '/' + n);
      const files = {};
      for (const path of [...listed('/user'), ...listed('/cache')].sort()) {
        const bytes = Module.FS.readFile(path);
        let sum = 0;
        for (let i = 0; i < bytes.length; i++) sum = (sum * 31 + bytes[i]) % 1000000007;
        files[path] = bytes.length + ':' + sum;
      }
      return files;
    });
    const before = await written();
    await page.reload();
    await page.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
    const after = await written();
    const wanted = ['/user/nastavenia.txt', '/cache/obzorc.bmp', '/cache/obzorl.dat'];
    check('the files the program wrote are kept across a reload, each where it belongs',
          wanted.every((p) => before[p]) && JSON.stringify(after) === JSON.stringify(before),
          JSON.stringify(before) + ' then ' + JSON.stringify(after));
    check('no page errors', !log.some((l) => l.startsWith('page error')), log.join(' | '));

    // Missing and short data files: the start the desktop makes of them.
    const brokenLog = [];
    const broken = await openPage(browser, `${base}/broken/index.html?today=2026-12-24`, brokenLog);
    await broken.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
    await settle(broken);
    await expectShot(broken, 'missing const.txt and short planet.dat as on the desktop', '/ref/broken1.png');
    check('the missing file is told on the console',
          brokenLog.some((l) => l.includes('missing /data/' + MISSING)), brokenLog.join(' | '));

    // A new visitor aligns the horizon (Ctrl+F1, up, Enter: udaje.dat saved)
    // right after the first frame, while the panorama's mask is made and
    // stored, and the tab is closed the moment the file is written: opened
    // again, the page has it.
    const savedLog = [];
    const saving = await openPage(browser, `${base}/index.html?today=2026-12-24`, savedLog);
    await saving.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
    await saving.keyboard.down('Control');
    await saving.keyboard.press('F1');
    await saving.keyboard.up('Control');
    await saving.keyboard.press('ArrowUp');
    await saving.keyboard.press('Enter');
    const readSaved = (p) => p.evaluate(() => Module.FS.analyzePath('/user/udaje.dat').exists ?
                                        new TextDecoder().decode(Module.FS.readFile('/user/udaje.dat')) : '');
    await saving.waitForFunction(() => Module.FS.analyzePath('/user/udaje.dat').exists, {timeout: 60000, polling: 10});
    const saved = await readSaved(saving);
    const savingContext = saving.browserContext();
    await saving.close();
    const reopened = await savingContext.newPage();
    await reopened.goto(`${base}/index.html?today=2026-12-24`);
    await reopened.waitForFunction(() => window.vizura && window.vizura.framesDrawn >= 1, {timeout: 120000});
    const kept = await readSaved(reopened);
    check('a site saved just before the tab is closed is there when it is opened again', saved && kept === saved,
          JSON.stringify(saved) + ' then ' + JSON.stringify(kept));
    await savingContext.close();

    // frames=N: the page's own timing, on the console and in the title.
    const timedLog = [];
    const timed = await openPage(browser, `${base}/index.html?today=2026-12-24&frames=60`, timedLog);
    await timed.waitForFunction(() => document.title.startsWith('frames='), {timeout: 180000});
    const title = await timed.title();
    console.log('     ' + title);
    check('frames=60 reports its median pass time', /^frames=60 median_ms=[0-9.]+$/.test(title) &&
          timedLog.includes(title), title + ' | ' + timedLog.join(' | '));

    await moonChecks(browser, base);
    await phoneChecks(browser, base);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().then(() => {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}, (e) => {
  console.error(e);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
