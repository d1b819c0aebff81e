// Keeps the page working offline once it has been opened: its few files are cached on install
// and served from the cache first. The cache's name changes with every build.
const cacheName = 'sonicle2-@VERSION@';
// The installed page's manifest and icons too: installed, it starts offline.
const files = ['./', 'index.html', 'sonicle2.js', 'sonicle2.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

// The files come from the server, never from the browser's HTTP cache: a server that sends old
// files without caching headers lets the browser keep them for days, and the new build's cache
// would hold the old script under the new name for good.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// An address with a query (a link from a mail, "?from=mail") is the same page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.match(event.request, { ignoreSearch: true }).then((hit) => hit ?? fetch(event.request)),
  );
});
