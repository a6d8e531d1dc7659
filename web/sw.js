// Keeps the page's files for playing with no network. Every build names its files and their
// SHA-256 below (written by web/site.mjs), and keeps them in a cache of its own, filled whole or
// not at all: a file that does not match is a half-deployed site, and this worker is dropped
// until the next visit. A page is served by one worker from start to end, so its script and its
// module always come from the same build; a new build waits until no window runs the old one and
// is taken on the next start. Old builds' caches go when the new one takes over.
'use strict';

const BUILD = /* build */ { id: 'unbuilt', files: {} };

const PREFIX = 'korvanta-';
const CACHE = PREFIX + BUILD.id;
const SCOPE = new URL(self.registration.scope);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name, hash) {
  const url = new URL(name, SCOPE);
  // The browser's HTTP cache first; when what it holds is of another build, the server.
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(url, { cache: mode, credentials: 'same-origin' });
    if (!response.ok) throw new Error(`HTTP ${response.status} for ${name}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === hash) {
      // Stored as decoded bytes: the length is the file's, whatever encoding it travelled in.
      return [url, new Response(body, {
        headers: {
          'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
          'Content-Length': String(body.byteLength),
        },
      })];
    }
  }
  throw new Error(`${name} on the server is not the one of build ${BUILD.id}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const entries = await Promise.all(Object.entries(BUILD.files).map(([name, hash]) => fetchChecked(name, hash)));
      const cache = await caches.open(CACHE);
      await Promise.all(entries.map(([url, response]) => cache.put(url, response)));
    } catch (err) {
      await caches.delete(CACHE);
      throw err;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
  })());
});

// A page that finds this build waiting asks for it when it is the only window: nothing of the old
// build is loading anywhere, and the page reloads at once onto this one.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'take-over') return;
  const reply = event.ports[0];
  event.waitUntil((async () => {
    const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    const alone = windows.filter((w) => w.url.startsWith(SCOPE.href)).length <= 1;
    if (reply) reply.postMessage(alone);
    if (alone) await self.skipWaiting();
  })());
});

// The page's files by their name in the folder; the page itself under its folder's address,
// whatever the query (?seed=3).
function fileFor(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  let name = url.pathname.slice(SCOPE.pathname.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  return Object.prototype.hasOwnProperty.call(BUILD.files, name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = fileFor(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(new URL(name, SCOPE));
    // Missing only if the browser dropped part of the storage: the network, as with no worker.
    return hit || fetch(event.request);
  })());
});
