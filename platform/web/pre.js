// The page's side of the browser backend (platform/backend_web.cpp), run
// before the program starts: the canvas and the input queue the program
// polls, the data folder fetched into the in-memory file system, and the
// folder of the files the program writes, kept in the browser's IndexedDB.

// The data folder (data/, its list data/files.txt) is fetched by the page
// itself from its first moment (index.html: window.vizuraData), while this
// script and the program are still on their way.
const VIZURA_DATA_URL = vizuraData.url;
const VIZURA_AFTER_FIRST_FRAME = vizuraData.afterFirstFrame;
const VIZURA_DATA_DIR = '/data/';
const VIZURA_USER_DIR = '/user/';

Module.vizuraDeferredPending = new Set();
Module.vizuraInput = {keys: [], x: 0, y: 0, wheel: 0, buttons: 0, pressed: 0, wheelRest: 0};
Module.canvas = document.getElementById('canvas');

function vizuraNotice(text) {
  const line = document.getElementById('loading');
  if (!line) return;
  line.textContent = text;
  line.style.display = text ? '' : 'none';
}

// The picture takes the window's size in the screen's own pixels when the
// program starts (on a phone, three for each of the page's pixels), and
// again whenever the window settles at another size (a resized browser
// window, a phone turned): the program then draws anew at that size, as the
// desktop window does. Until it has, the canvas is scaled to the window
// (index.html).
function vizuraWindowPixels() {
  const ratio = window.devicePixelRatio || 1;
  return [Math.max(320, Math.round(window.innerWidth * ratio)), Math.max(200, Math.round(window.innerHeight * ratio))];
}

// (A canvas given its width or height anew is cleared and made anew, even
// at the same size: only a new size is set.)
function vizuraSizeCanvas(width, height) {
  const c = Module.canvas;
  if (c.width !== width) c.width = width;
  if (c.height !== height) c.height = height;
}

Module.vizuraCanvasSize = function () {
  vizuraSizeCanvas(...vizuraWindowPixels());
  return [Module.canvas.width, Module.canvas.height];
};

// The screen's pixels to one of the page's, rounded: the program enlarges
// its text and menus as much (1 to 3), so that they keep their size on the
// page (about 2.3 mm a text row on a phone).
Module.vizuraPixelRatio = function () {
  return Math.min(3, Math.max(1, Math.round(window.devicePixelRatio || 1)));
};

window.addEventListener('resize', () => {
  clearTimeout(Module.vizuraResizeTimer);
  Module.vizuraResizeTimer = setTimeout(() => {
    const [w, h] = vizuraWindowPixels();
    const c = Module.canvas;
    if (w !== c.width || h !== c.height) Module.vizuraInput.resize = [w, h];
  }, 150);
});

// Night mode: a red arrow for the pointer, the browser's own otherwise.
Module.vizuraNightPointer = function (on) {
  const arrow = '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">' +
    '<path d="M0 0 L0 13 L4 10 L7 16 L9 15 L6 9 L11 9 Z" fill="#c80000" stroke="#000"/></svg>';
  Module.canvas.style.cursor = on ? 'url("data:image/svg+xml,' + encodeURIComponent(arrow) + '") 0 0, crosshair' : '';
};

Module.vizuraShowPage = function (imageData) {
  vizuraSizeCanvas(imageData.width, imageData.height);
  if (!Module.vizuraContext) Module.vizuraContext = Module.canvas.getContext('2d', {alpha: false});
  Module.vizuraContext.putImageData(imageData, 0, 0);
  if (!Module.vizuraShown) {
    performance.mark('vizura-shown');
    Module.vizuraShown = true;
    vizuraNotice('');
  }
};

// Offline after the first visit: a service worker (sw.js) keeps the page, the
// program and the whole data folder. It is registered once the first frame
// and the catalogues read after it are in, so that filling its copy never
// competes with the first start's fetches. A new build takes over at once
// and a page that ran the old one starts again.
Module.vizuraLateDataRead = function () { vizuraKeepOffline(); };

function vizuraKeepOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const hadController = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (hadController) location.reload();
  });
  navigator.serviceWorker.register('sw.js').catch(e => console.error('vizura: no offline copy (' + e.message + ')'));
}

// --- keyboard and mouse, in the forms the SDL window gives -----------------

// A key as the program reads it: a character below 256, 256 + the scan code
// of a special key, or 65536 + the code point of a letter beyond ASCII (the
// program keeps the Slovak ones); -1 for keys the program does not take.
function vizuraKeyCode(e) {
  switch (e.key) {
    case 'Escape': return 27;
    case 'Enter': return 13;
    case 'Tab': return 9;
    case 'Backspace': return 8;
    case 'ArrowLeft': return 256 + 75;
    case 'ArrowRight': return 256 + 77;
    case 'ArrowUp': return 256 + 72;
    case 'ArrowDown': return 256 + 80;
    case 'F1': return e.ctrlKey ? 256 + 94 : -1;
    case 'F3': return 256 + 61;
  }
  const command = (e.ctrlKey || e.metaKey) && !e.altKey;  // AltGr comes as Ctrl+Alt
  if (command) return e.ctrlKey && (e.key === 'f' || e.key === 'F') ? 6 : -1;
  if (e.key.length === 1) {
    const c = e.key.charCodeAt(0);
    if (c >= 32 && c <= 126) return c;
    if (c >= 160 && c < 2048) return 65536 + c;
  }
  return -1;
}

window.addEventListener('keydown', e => {
  const code = vizuraKeyCode(e);
  if (code < 0) return;
  Module.vizuraInput.keys.push(code);
  e.preventDefault();
});

// The pointer in the picture's pixels; the canvas is shown scaled to fit the
// window with its proportions kept, so the bands beside it map to its edge.
function vizuraPointer(e) {
  const c = Module.canvas;
  const box = c.getBoundingClientRect();
  const scale = Math.min(box.width / c.width, box.height / c.height) || 1;
  const left = box.left + (box.width - c.width * scale) / 2;
  const top = box.top + (box.height - c.height * scale) / 2;
  const m = Module.vizuraInput;
  m.x = Math.min(c.width - 1, Math.max(0, Math.floor((e.clientX - left) / scale)));
  m.y = Math.min(c.height - 1, Math.max(0, Math.floor((e.clientY - top) / scale)));
}

// Left 1, right 2, middle 4, as the SDL backend numbers them.
function vizuraButtonBit(button) {
  return button === 0 ? 1 : button === 2 ? 2 : button === 1 ? 4 : 0;
}

Module.canvas.addEventListener('mousemove', vizuraPointer);
Module.canvas.addEventListener('mousedown', e => {
  vizuraPointer(e);
  const bit = vizuraButtonBit(e.button);
  Module.vizuraInput.buttons |= bit;
  Module.vizuraInput.pressed |= bit;  // a click between two passes still counts
  e.preventDefault();
});
window.addEventListener('mouseup', e => {
  if (e.target === Module.canvas) vizuraPointer(e);
  Module.vizuraInput.buttons &= ~vizuraButtonBit(e.button);
});
Module.canvas.addEventListener('contextmenu', e => e.preventDefault());

// One step per notch, away from the user counting up. Touchpads send many
// small pixel deltas: those add up to a step per 50 pixels.
Module.canvas.addEventListener('wheel', e => {
  e.preventDefault();
  const m = Module.vizuraInput;
  const away = -e.deltaY;
  if (away === 0) return;
  if (e.deltaMode !== 0 || Math.abs(away) >= 50) {
    m.wheel += Math.sign(away);
    m.wheelRest = 0;
    return;
  }
  if (Math.sign(m.wheelRest) === -Math.sign(away)) m.wheelRest = 0;
  m.wheelRest += away;
  if (Math.abs(m.wheelRest) >= 50) {
    m.wheel += Math.sign(m.wheelRest);
    m.wheelRest = 0;
  }
}, {passive: false});

// --- touch -------------------------------------------------------------------

// A phone has no mouse: the gestures become the mouse input the program
// already understands, so the desktop's rules hold unchanged.
//  - a tap is a left click;
//  - a press held still for 500 ms is a right click ("what is that?");
//  - one finger dragged turns the view with it: every 32 of the page's
//    pixels of travel, a left click on the sky point the travel has brought
//    to the centre re-centres the view there (the left click's own rule);
//  - two fingers pinched apart or together zoom as the wheel does, a notch
//    per quarter of change in their distance, the pointer between them.
const VIZURA_TOUCH = {moveSlop: 10, longPressMs: 500, dragStep: 32, pinchStep: 1.25};
Module.vizuraTouch = {mode: 'none', startX: 0, startY: 0, anchorX: 0, anchorY: 0, timer: 0, spread: 0};

// The program takes one click and one wheel step a pass (two in one pass
// would count once), so the gestures' clicks and notches wait in a queue
// and go in one a pass (Module.vizuraPass takes the next).
Module.vizuraGestures = [];

function vizuraClickAt(x, y, bit) {
  Module.vizuraGestures.push({x, y, bit});
}

function vizuraWheelSteps(n) {
  for (let k = 0; k < Math.abs(n); k++) Module.vizuraGestures.push({wheel: Math.sign(n)});
}

function vizuraNextGesture() {
  const g = Module.vizuraGestures.shift();
  if (!g) return false;
  const m = Module.vizuraInput;
  if (g.wheel) {
    m.wheel += g.wheel;
    return true;
  }
  m.x = g.x;
  m.y = g.y;
  m.pressed |= g.bit;  // pressed and released between two passes: one click
  return true;
}

// The touch's place in the picture's pixels, through the mouse's mapping.
function vizuraTouchPoint(t) {
  vizuraPointer(t);
  return [Module.vizuraInput.x, Module.vizuraInput.y];
}

function vizuraTouchSpread(list) {
  return Math.hypot(list[0].clientX - list[1].clientX, list[0].clientY - list[1].clientY);
}

function vizuraTouchCancelTimer() {
  const t = Module.vizuraTouch;
  if (t.timer) clearTimeout(t.timer);
  t.timer = 0;
}

Module.canvas.addEventListener('touchstart', e => {
  e.preventDefault();
  vizuraShowToolbar();
  const t = Module.vizuraTouch;
  vizuraTouchCancelTimer();
  if (e.touches.length >= 2) {
    t.mode = 'pinch';
    t.spread = vizuraTouchSpread(e.touches) || 1;
    return;
  }
  const [x, y] = vizuraTouchPoint(e.touches[0]);
  t.mode = 'press';
  t.startX = t.anchorX = x;
  t.startY = t.anchorY = y;
  t.timer = setTimeout(() => {
    t.timer = 0;
    if (t.mode !== 'press') return;
    t.mode = 'done';
    vizuraClickAt(t.startX, t.startY, 2);
  }, VIZURA_TOUCH.longPressMs);
}, {passive: false});

Module.canvas.addEventListener('touchmove', e => {
  e.preventDefault();
  const t = Module.vizuraTouch, c = Module.canvas;
  if (t.mode === 'pinch' && e.touches.length >= 2) {
    const spread = vizuraTouchSpread(e.touches);
    vizuraPointer({clientX: (e.touches[0].clientX + e.touches[1].clientX) / 2,
                   clientY: (e.touches[0].clientY + e.touches[1].clientY) / 2});
    while (spread >= t.spread * VIZURA_TOUCH.pinchStep) { vizuraWheelSteps(1); t.spread *= VIZURA_TOUCH.pinchStep; }
    while (spread <= t.spread / VIZURA_TOUCH.pinchStep) { vizuraWheelSteps(-1); t.spread /= VIZURA_TOUCH.pinchStep; }
    return;
  }
  if (t.mode !== 'press' && t.mode !== 'drag') return;
  const [x, y] = vizuraTouchPoint(e.touches[0]);
  // Distances in the page's pixels: the picture has ratio times as many.
  const ratio = Module.vizuraPixelRatio();
  if (t.mode === 'press' && Math.hypot(x - t.startX, y - t.startY) < VIZURA_TOUCH.moveSlop * ratio) return;
  vizuraTouchCancelTimer();
  t.mode = 'drag';
  const dx = x - t.anchorX, dy = y - t.anchorY;
  if (Math.max(Math.abs(dx), Math.abs(dy)) < VIZURA_TOUCH.dragStep * ratio) return;
  // The centre moves against the finger; the click stays on the sky, below
  // the menu bar's rows (enlarged as much as the text) and inside the frame.
  const cx = Math.min(c.width - 9, Math.max(8, Math.floor(c.width / 2) - dx));
  const cy = Math.min(c.height - 9, Math.max(46 * ratio, Math.floor(c.height / 2) - dy));
  vizuraClickAt(cx, cy, 1);
  t.anchorX = x;
  t.anchorY = y;
}, {passive: false});

function vizuraTouchEnd(e) {
  e.preventDefault();
  const t = Module.vizuraTouch;
  if (e.touches.length > 0) return;  // the last finger ends the gesture
  vizuraTouchCancelTimer();
  if (t.mode === 'press') vizuraClickAt(t.startX, t.startY, 1);
  t.mode = 'none';
}
Module.canvas.addEventListener('touchend', vizuraTouchEnd, {passive: false});
Module.canvas.addEventListener('touchcancel', e => {
  vizuraTouchCancelTimer();
  Module.vizuraTouch.mode = 'none';
  e.preventDefault();
}, {passive: false});

// --- the toolbar for touch screens -------------------------------------------

// Keys a phone has not got: find (a real text field, so that the phone's
// keyboard opens and typed Slovak letters arrive), names, night light, the
// clock's run and stop, help. Shown on touch screens only, so the desktop
// page stays as it is.
function vizuraQueueKeys(codes) {
  for (const code of codes) Module.vizuraInput.keys.push(code);
}

function vizuraShowToolbar() {
  const bar = document.getElementById('toolbar');
  if (bar) bar.style.display = '';
}

function vizuraSetUpToolbar() {
  const bar = document.getElementById('toolbar');
  if (!bar) return;
  const keys = {names: 'a', night: 'v', clock: 'm', help: 'h'};
  for (const button of bar.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', e => {
      e.preventDefault();
      vizuraQueueKeys([keys[button.dataset.key].charCodeAt(0)]);
    });
  }
  const form = document.getElementById('find');
  const field = document.getElementById('find-text');
  form.addEventListener('submit', e => {
    e.preventDefault();
    const text = field.value.trim();
    field.blur();
    if (!text) return;
    const codes = [256 + 61];  // F3 opens the find prompt; the typed name follows
    for (const ch of text) {
      const c = ch.codePointAt(0);
      if (c >= 32 && c <= 126) codes.push(c);
      else if (c >= 160 && c < 2048) codes.push(65536 + c);
    }
    codes.push(13);
    vizuraQueueKeys(codes);
    field.value = '';
  });
  // Keys typed into the field are the field's, not the sky's.
  field.addEventListener('keydown', e => e.stopPropagation());
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) vizuraShowToolbar();
}
vizuraSetUpToolbar();

// --- files -------------------------------------------------------------------

// The fetched files into /data/. A file the server did not give is left
// out, as if missing from a desktop's data folder: the program then reports
// it on its status line.
async function vizuraLoadData() {
  const files = await vizuraData.fetched;
  performance.mark('vizura-data-fetched');
  if (!files) return;
  FS.mkdir(VIZURA_DATA_DIR);
  for (const file of files) {
    const name = file[0], bytes = file[1];  // (the build's JavaScript tools take no pattern here)
    if (bytes) {
      FS.writeFile(VIZURA_DATA_DIR + name, bytes, {canOwn: true});  // kept, not copied
    } else {
      // Present but empty until needed, so that the start-up check finds it.
      FS.writeFile(VIZURA_DATA_DIR + name, new Uint8Array(0));
      Module.vizuraDeferredPending.add(VIZURA_DATA_DIR + name);
    }
  }
}

// Brings in a deferred file the first time the program reads it: true when
// it came in now. A failed fetch leaves the file missing.
Module.vizuraFetching = {};
function vizuraFetchBytes(name) {
  if (!Module.vizuraFetching[name]) {
    Module.vizuraFetching[name] = fetch(VIZURA_DATA_URL + name).then(answer => {
      if (!answer.ok) throw new Error('HTTP ' + answer.status);
      return answer.arrayBuffer();
    });
  }
  return Module.vizuraFetching[name];
}

Module.vizuraFetchDeferred = async function (path) {
  if (!Module.vizuraDeferredPending.has(path)) return false;
  Module.vizuraDeferredPending.delete(path);
  const name = path.substring(VIZURA_DATA_DIR.length);
  vizuraNotice('Načítavam ' + name + ' …');
  try {
    FS.writeFile(path, new Uint8Array(await vizuraFetchBytes(name)), {canOwn: true});
    delete Module.vizuraFetching[name];
  } catch (e) {
    console.error('vizura: cannot fetch ' + VIZURA_DATA_URL + name + ' (' + e.message + ')');
    try { FS.unlink(path); } catch (ignored) {}
  }
  vizuraNotice('');
  return true;
};

// Stores /user/ in IndexedDB after a write; writes close together share one
// store. A failure is shown on the page: the settings would be lost on leaving.
// A chart the program wrote, handed to the user as a download.
Module.vizuraOfferFile = function (path) {
  const bytes = FS.readFile(path);
  FS.unlink(path);  // the download is the user's copy; the page's storage keeps none
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
  link.download = path.split('/').pop();
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
};

Module.vizuraPersist = function () {
  if (Module.vizuraPersistQueued) return;
  Module.vizuraPersistQueued = true;
  // The first visit's panorama mask (7 MB) is stored once the first frame is
  // on the page, not before it.
  if (!Module.vizuraFramed) return;
  setTimeout(() => {
    Module.vizuraPersistQueued = false;
    if (!Module.vizuraUserMount) return;  // no IndexedDB: nothing to store in
    IDBFS.syncfs(Module.vizuraUserMount, false, err => {
      if (!err) return;
      console.error('vizura: cannot store ' + VIZURA_USER_DIR + ' in IndexedDB (' + err + ')');
      vizuraNotice('Nastavenia sa nepodarilo uložiť v prehliadači.');
    });
  }, 0);
};

// The program makes each file it writes durable with fsync, which here
// would wait until the whole of /user/ is stored in IndexedDB: on the first
// visit, the 7 MB panorama mask, seconds on a phone before the first frame.
// The store follows every write anyway (vizuraPersist), so fsync returns at
// once; only the start's read from IndexedDB and vizuraPersist's store go
// through to IDBFS.
function vizuraUserFs() {
  return Object.assign({}, IDBFS, {
    syncfs: (mount, populate, done) => {
      if (populate) return IDBFS.syncfs(mount, populate, done);
      Module.vizuraPersist();
      done(null);
    },
  });
}

// The program starts as soon as it is compiled, without waiting for the
// data folder or the stored settings: it takes its memory for the picture
// first, then waits for both (jsAwaitData, Module.vizuraReady).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(VIZURA_USER_DIR);
  const userRead = new Promise(resolve => {
    try {
      Module.vizuraUserMount = FS.mount(vizuraUserFs(), {}, VIZURA_USER_DIR).mount;
      FS.syncfs(true, err => {
        if (err) console.error('vizura: cannot read the stored settings (' + err + ')');
        resolve();
      });
    } catch (e) {
      console.error('vizura: no IndexedDB; settings last only while the page is open (' + e + ')');
      resolve();
    }
  });
  Module.vizuraReady = Promise.all([userRead, vizuraLoadData()]);
});

// The page's parameters: ?today=YYYY-MM-DD and ?frames=N.
Module.vizuraParameter = function (name) {
  return new URLSearchParams(window.location.search).get(name) || '';
};

// passMs is how long the pass took (from performance.now). A benchmark that
// reaches its view first and then times it (tools/web/frames.js) sets
// Module.vizuraPassLog to [] and finds there the time of every pass that
// drew a frame from then on.
Module.vizuraPass = function (passes, framesDrawn, idle, passMs) {
  if (!idle && Module.vizuraPassLog) Module.vizuraPassLog.push(passMs);
  if (framesDrawn >= 1 && !Module.vizuraFramed) {
    Module.vizuraFramed = true;
    // When the first frame was on the page, from the start of the page's load.
    Module.vizuraFirstFrameMs = performance.now();
    performance.mark('vizura-first-frame');
    // All at once, while the program reads the first of them.
    for (const name of VIZURA_AFTER_FIRST_FRAME)
      if (Module.vizuraDeferredPending.has(VIZURA_DATA_DIR + name)) vizuraFetchBytes(name);
    // A second later, so that the frame is painted first.
    if (Module.vizuraPersistQueued) {
      setTimeout(() => {
        Module.vizuraPersistQueued = false;
        Module.vizuraPersist();
      }, 1000);
    }
  }
  // A gesture handed in now is the next pass's work: not idle yet.
  const handed = vizuraNextGesture();
  window.vizura = {passes: passes, framesDrawn: framesDrawn, idle: idle && !handed,
                   firstFrameMs: Module.vizuraFirstFrameMs || 0};
};

Module.vizuraEnded = function () {
  vizuraNotice('Vizura skončila. Znovu ju spustí obnovenie stránky.');
};
