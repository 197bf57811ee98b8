// The page's side of the browser backend (platform/backend_web.cpp), run
// before the program starts: the canvas and the input queue the program
// polls, the data folder fetched into the in-memory file system, and the
// folder of the files the program writes, kept in the browser's IndexedDB.

// Served beside the page; data/files.txt names its files, one a line.
const VIZURA_DATA_URL = 'data/';
// Fetched when the program first needs them, so that the first frame waits
// only for the small files and the panorama.
const VIZURA_DEFERRED = new Set(['mesiac1.bmp', 'mesiac2.bmp']);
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

// The picture's size is fixed when the program starts: the window's size
// then. Afterwards the canvas is scaled to the window (see index.html).
Module.vizuraCanvasSize = function () {
  const c = Module.canvas;
  c.width = Math.max(320, Math.floor(window.innerWidth));
  c.height = Math.max(200, Math.floor(window.innerHeight));
  return [c.width, c.height];
};

// Night mode: a red arrow for the pointer, the browser's own otherwise.
Module.vizuraNightPointer = function (on) {
  const arrow = '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">' +
    '<path d="M0 0 L0 13 L4 10 L7 16 L9 15 L6 9 L11 9 Z" fill="#c80000" stroke="#000"/></svg>';
  Module.canvas.style.cursor = on ? 'url("data:image/svg+xml,' + encodeURIComponent(arrow) + '") 0 0, crosshair' : '';
};

Module.vizuraShowPage = function (imageData) {
  if (!Module.vizuraContext) Module.vizuraContext = Module.canvas.getContext('2d', {alpha: false});
  Module.vizuraContext.putImageData(imageData, 0, 0);
  if (!Module.vizuraShown) {
    Module.vizuraShown = true;
    vizuraNotice('');
  }
};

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

// --- files -------------------------------------------------------------------

function vizuraPlainName(name) { return /^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name); }

// Every file of data/files.txt into /data/. A file the server does not give
// is left out, as if missing from a desktop's data folder: the program then
// reports it on its status line. Without the list there is no data folder.
async function vizuraLoadData() {
  let names;
  try {
    const list = await fetch(VIZURA_DATA_URL + 'files.txt', {cache: 'no-cache'});
    if (!list.ok) throw new Error('HTTP ' + list.status);
    names = (await list.text()).split('\n').map(s => s.trim()).filter(vizuraPlainName);
  } catch (e) {
    console.error('vizura: no data folder at ' + VIZURA_DATA_URL + ' (' + e.message + ')');
    return;
  }
  FS.mkdir(VIZURA_DATA_DIR);
  await Promise.all(names.map(async name => {
    try {
      const deferred = VIZURA_DEFERRED.has(name);
      const answer = await fetch(VIZURA_DATA_URL + name, {method: deferred ? 'HEAD' : 'GET'});
      if (!answer.ok) throw new Error('HTTP ' + answer.status);
      if (deferred) {
        // Present but empty until needed, so that the start-up check finds it.
        FS.writeFile(VIZURA_DATA_DIR + name, new Uint8Array(0));
        Module.vizuraDeferredPending.add(VIZURA_DATA_DIR + name);
      } else {
        FS.writeFile(VIZURA_DATA_DIR + name, new Uint8Array(await answer.arrayBuffer()));
      }
    } catch (e) {
      console.error('vizura: cannot fetch ' + VIZURA_DATA_URL + name + ' (' + e.message + ')');
    }
  }));
}

// Brings in a deferred file the first time the program reads it. A failed
// fetch leaves the file missing.
Module.vizuraFetchDeferred = async function (path) {
  if (!Module.vizuraDeferredPending.has(path)) return;
  Module.vizuraDeferredPending.delete(path);
  const name = path.substring(VIZURA_DATA_DIR.length);
  vizuraNotice('Načítavam ' + name + ' …');
  try {
    const answer = await fetch(VIZURA_DATA_URL + name);
    if (!answer.ok) throw new Error('HTTP ' + answer.status);
    FS.writeFile(path, new Uint8Array(await answer.arrayBuffer()));
  } catch (e) {
    console.error('vizura: cannot fetch ' + VIZURA_DATA_URL + name + ' (' + e.message + ')');
    try { FS.unlink(path); } catch (ignored) {}
  }
  vizuraNotice('');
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
  setTimeout(() => {
    Module.vizuraPersistQueued = false;
    FS.syncfs(false, err => {
      if (!err) return;
      console.error('vizura: cannot store ' + VIZURA_USER_DIR + ' in IndexedDB (' + err + ')');
      vizuraNotice('Nastavenia sa nepodarilo uložiť v prehliadači.');
    });
  }, 0);
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(VIZURA_USER_DIR);
  addRunDependency('vizura-user');
  try {
    FS.mount(IDBFS, {}, VIZURA_USER_DIR);
    FS.syncfs(true, err => {
      if (err) console.error('vizura: cannot read the stored settings (' + err + ')');
      removeRunDependency('vizura-user');
    });
  } catch (e) {
    console.error('vizura: no IndexedDB; settings last only while the page is open (' + e + ')');
    removeRunDependency('vizura-user');
  }
  addRunDependency('vizura-data');
  vizuraLoadData().then(() => removeRunDependency('vizura-data'));
});

// The page's parameters: ?today=YYYY-MM-DD and ?frames=N.
Module.vizuraParameter = function (name) {
  return new URLSearchParams(window.location.search).get(name) || '';
};

Module.vizuraPass = function (passes, framesDrawn, idle) {
  window.vizura = {passes: passes, framesDrawn: framesDrawn, idle: idle};
};

Module.vizuraEnded = function () {
  vizuraNotice('Vizura skončila. Znovu ju spustí obnovenie stránky.');
};
