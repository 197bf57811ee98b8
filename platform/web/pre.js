// The page's side of the browser backend (platform/backend_web.cpp), run
// before the program starts: the canvas and the input queue the program
// polls, the data folder fetched into the in-memory file system, and the
// folders of the files the program writes, kept in the browser's IndexedDB.

// The data folder (data/, its list data/files.txt) is fetched by the page
// itself from its first moment (index.html: window.vizuraData), while this
// script and the program are still on their way.
const VIZURA_DATA_URL = vizuraData.url;
const VIZURA_AFTER_FIRST_FRAME = vizuraData.afterFirstFrame;
const VIZURA_DATA_DIR = '/data/';
const VIZURA_USER_DIR = '/user/';
const VIZURA_CACHE_DIR = '/cache/';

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

// --- the files the program writes, kept in IndexedDB --------------------------

// Two folders, each with a store of its own, so that a saved site never
// waits behind the panorama's mask:
//  - /user/, the user's own files (udaje.dat with the sites and its .bak,
//    nastavenia.txt), a few kB, kept in emscripten's IDBFS database; each
//    file is stored the moment the program has written it
//    (vizuraStoreUserFile);
//  - /cache/, what the program makes from the data and could make again
//    (the panorama's mask and horizon profile), kept by the page itself
//    (vizuraStoreCache) and stored only after the first frame.
// Chromium commits a page's stores one after another, whatever database
// they are in, so the mask is kept packed (its 7 MB of two colours take
// some 20 kB): its store holds up a save for a moment at most.
let vizuraUserMount = null;

// One file of /user/, or its removal, put into IDBFS's database in the form
// IDBFS reads back at the next start, in a transaction started at once: it
// is in the browser's hands before the program goes on, so a tab closed
// right after a save keeps it. (Every file the program writes there comes
// through writeFileAtomic, which calls this; a whole-folder IDBFS store
// would first list what the database holds, a round trip later.)
function vizuraStoreUserFile(path) {
  if (!vizuraUserMount) return;  // no IndexedDB: nothing to store in
  const failed = err => {
    console.error('vizura: cannot store ' + path + ' in IndexedDB (' + err + ')');
    vizuraNotice('Nastavenia sa nepodarilo uložiť v prehliadači.');
  };
  IDBFS.getDB(vizuraUserMount.mountpoint, (err, db) => {
    if (err) return failed(err);
    try {
      let entry = null;
      if (FS.analyzePath(path).exists) {
        IDBFS.loadLocalEntry(path, (e, loaded) => {
          if (e) throw e;
          entry = loaded;
        });
      }
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.onabort = () => failed(transaction.error);
      const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      if (entry) files.put(entry, path);
      else files.delete(path);
    } catch (e) {
      failed(e);
    }
  });
}

// The packed form of a cache file: counts (7 bits a byte, low first, the
// high bit set in all but the last), an even count 2n followed by n bytes
// taken as they are, an odd count 2n+1 standing for n bytes each equal to
// the byte three before it (a pixel repeated, in a 24-bit picture). Null
// when packing does not halve the file: it is then kept as it is.
function vizuraPackRuns(bytes) {
  const n = bytes.length;
  let out = new Uint8Array(4096), at = 0, taken = 0;
  const room = k => {
    if (at + k <= out.length) return;
    const bigger = new Uint8Array(Math.max(2 * out.length, at + k));
    bigger.set(out.subarray(0, at));
    out = bigger;
  };
  const count = v => {
    room(5);
    for (; v >= 128; v = Math.floor(v / 128)) out[at++] = (v % 128) | 128;
    out[at++] = v;
  };
  const takeUpTo = end => {
    if (end === taken) return;
    count(2 * (end - taken));
    room(end - taken);
    out.set(bytes.subarray(taken, end), at);
    at += end - taken;
  };
  for (let i = 3; i < n;) {
    if (bytes[i] !== bytes[i - 3]) {
      i++;
      continue;
    }
    let j = i + 1;
    while (j < n && bytes[j] === bytes[j - 3]) j++;
    if (j - i >= 8) {  // shorter repeats stay with the bytes around them
      takeUpTo(i);
      count(2 * (j - i) + 1);
      taken = j;
    }
    i = j;
  }
  takeUpTo(n);
  return 2 * at <= n ? out.slice(0, at) : null;
}

function vizuraUnpackRuns(packed, size) {
  const out = new Uint8Array(size);
  let at = 0;
  for (let i = 0; i < packed.length;) {
    let v = 0, scale = 1, b;
    do {
      b = packed[i++];
      v += (b % 128) * scale;
      scale *= 128;
    } while (b >= 128);
    const k = Math.floor(v / 2);
    if (at + k > size || (v % 2 ? at < 3 : i + k > packed.length)) throw new Error('damaged');
    if (v % 2) {
      // The three bytes before, then all repeated so far, copied on: the
      // copy doubles each time.
      const from = at - 3, end = at + k;
      while (at < end) {
        const n = Math.min(at - from, end - at);
        out.copyWithin(at, from, from + n);
        at += n;
      }
    } else {
      out.set(packed.subarray(i, i + k), at);
      i += k;
      at += k;
    }
  }
  if (at !== size) throw new Error('damaged');
  return out;
}

// /cache/ in its own database, a record per file: {mtime, bytes} or, packed,
// {mtime, size, runs: true, bytes}. `stored` holds each stored file's time.
const VIZURA_CACHE_DB = 'vizura-cache';
const vizuraCache = {db: null, stored: new Map(), waiting: false, timer: 0, running: false, again: false};

function vizuraRequest(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function vizuraReadCache() {
  const c = vizuraCache;
  try {
    const opening = indexedDB.open(VIZURA_CACHE_DB, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore('files');
    c.db = await vizuraRequest(opening);
    const files = c.db.transaction('files').objectStore('files');
    const [names, records] = await Promise.all([vizuraRequest(files.getAllKeys()), vizuraRequest(files.getAll())]);
    for (let k = 0; k < names.length; k++) {
      const path = VIZURA_CACHE_DIR + names[k], r = records[k];
      try {
        FS.writeFile(path, r.runs ? vizuraUnpackRuns(r.bytes, r.size) : r.bytes, {canOwn: true});
        FS.utime(path, r.mtime, r.mtime);
        c.stored.set(names[k], r.mtime);
      } catch (e) {
        // Left out, so made again; the next store replaces the record.
        console.error('vizura: ' + path + ' from IndexedDB left out (' + e.message + ')');
        try { FS.unlink(path); } catch (ignored) {}
        c.stored.set(names[k], -1);
      }
    }
  } catch (e) {
    console.error('vizura: ' + VIZURA_CACHE_DIR + ' lasts only while the page is open (' + e + ')');
    c.db = null;
  }
}

// Stores what changed in /cache/ since the last store, packed.
async function vizuraStoreCache() {
  const c = vizuraCache;
  clearTimeout(c.timer);
  c.timer = 0;
  c.waiting = false;
  if (!c.db) return;
  if (c.running) {
    c.again = true;
    return;
  }
  c.running = true;
  try {
    const changed = [], present = new Set();
    for (const name of FS.readdir(VIZURA_CACHE_DIR)) {
      const path = VIZURA_CACHE_DIR + name;
      const st = FS.stat(path);
      if (!FS.isFile(st.mode)) continue;
      present.add(name);
      const mtime = st.mtime.getTime();
      if (c.stored.get(name) === mtime) continue;
      const bytes = FS.readFile(path);
      const runs = vizuraPackRuns(bytes);
      changed.push({name, record: runs ? {mtime, size: bytes.length, runs: true, bytes: runs} : {mtime, bytes}});
    }
    const gone = [...c.stored.keys()].filter(name => !present.has(name));
    if (changed.length || gone.length) {
      const transaction = c.db.transaction('files', 'readwrite');
      const files = transaction.objectStore('files');
      for (const file of changed) files.put(file.record, file.name);
      for (const name of gone) files.delete(name);
      await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onabort = () => reject(transaction.error);
      });
      for (const file of changed) c.stored.set(file.name, file.record.mtime);
      for (const name of gone) c.stored.delete(name);
    }
  } catch (e) {
    console.error('vizura: cannot store ' + VIZURA_CACHE_DIR + ' in IndexedDB (' + e + ')');
  }
  c.running = false;
  if (c.again) {
    c.again = false;
    vizuraStoreCache();
  }
}

// Called after each file the program wrote or removed there.
Module.vizuraPersist = function (path) {
  path = PATH.normalize(path);
  if (path.startsWith(VIZURA_USER_DIR)) {
    vizuraStoreUserFile(path);
  } else if (path.startsWith(VIZURA_CACHE_DIR)) {
    // The first visit's mask, made and packed once the first frame is on
    // the page, not before it (vizuraPass); writes close together (the mask
    // and its profile) share one store.
    vizuraCache.waiting = true;
    if (Module.vizuraFramed && !vizuraCache.timer) vizuraCache.timer = setTimeout(vizuraStoreCache, 0);
  }
};

// A page hidden (a phone's last sure moment: the user may not come back)
// or left stores the cache at once.
function vizuraStoreBeforeLeaving() {
  if (vizuraCache.waiting) vizuraStoreCache();
}
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') vizuraStoreBeforeLeaving();
});
window.addEventListener('pagehide', vizuraStoreBeforeLeaving);

// The program makes each file it writes durable with fsync, which here
// would wait until the whole of /user/ is stored in IndexedDB. Each write
// is stored anyway (vizuraPersist), so fsync returns at once; only the
// start's read from IndexedDB goes through to IDBFS.
function vizuraUserFs() {
  return Object.assign({}, IDBFS, {
    syncfs: (mount, populate, done) => {
      if (populate) return IDBFS.syncfs(mount, populate, done);
      done(null);
    },
  });
}

// The program starts as soon as it is compiled, without waiting for the
// data folder or the stored files: it takes its memory for the picture
// first, then waits for them (jsAwaitData, Module.vizuraReady).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(VIZURA_USER_DIR);
  FS.mkdir(VIZURA_CACHE_DIR);
  const userRead = new Promise(resolve => {
    try {
      vizuraUserMount = FS.mount(vizuraUserFs(), {}, VIZURA_USER_DIR).mount;
      IDBFS.syncfs(vizuraUserMount, true, err => {
        if (err) console.error('vizura: cannot read the stored settings (' + err + ')');
        resolve();
      });
    } catch (e) {
      console.error('vizura: no IndexedDB; settings last only while the page is open (' + e + ')');
      resolve();
    }
  });
  Module.vizuraReady = Promise.all([userRead, vizuraReadCache(), vizuraLoadData()]);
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
    if (vizuraCache.waiting && !vizuraCache.timer) vizuraCache.timer = setTimeout(vizuraStoreCache, 1000);
  }
  // A gesture handed in now is the next pass's work: not idle yet.
  const handed = vizuraNextGesture();
  window.vizura = {passes: passes, framesDrawn: framesDrawn, idle: idle && !handed,
                   firstFrameMs: Module.vizuraFirstFrameMs || 0};
};

Module.vizuraEnded = function () {
  vizuraNotice('Vizura skončila. Znovu ju spustí obnovenie stránky.');
};
