// The page's offline copy. Installing takes the page, the program, the
// start's data in one file (data/start.bin) and every file of
// data/files.txt into a cache named after this build (tools/web/
// build.sh writes the build's digest below), so a phone under the sky starts
// with no network. A new build is a new service worker: it fills its own
// cache, takes over, and the caches of older builds are deleted.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'vizura-' + VERSION;
const CORE = ['./', 'index.html', 'vizura.js', 'vizura.wasm', 'manifest.webmanifest', 'icon-256.png',
              'icon-512.png', 'data/files.txt', 'data/start.bin'];

function plainName(name) { return /^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name); }

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(CORE);
    const list = await (await cache.match('data/files.txt')).text();
    const names = list.split('\n').map((s) => s.trim()).filter(plainName);
    await cache.addAll(names.map((n) => 'data/' + n));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('vizura-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// Cache first for what this build holds (the page's own query parameters
// do not make another page); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' && request.method !== 'HEAD') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, {ignoreSearch: true, ignoreMethod: true});
    if (hit) return request.method === 'HEAD' ? new Response(null, {status: hit.status, headers: hit.headers}) : hit;
    return fetch(request);
  })());
});
