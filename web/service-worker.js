// Keeps the served page's files in the browser, so that a return visit, and one without a
// network, draws without asking the server. The build writes in its files, each named by
// its content's hash but the page, and its version, the page's hash: a new build is a new
// worker, which the browser finds on a visit and installs with its own files beside the
// old ones; it answers from the next visit on (the page says so, offline.js).
const VERSION = '@VERSION@';
const FILES = '@FILES@'.split(' ');
const CACHE_PREFIX = 'function-graphs-';
const CACHE = CACHE_PREFIX + VERSION;

self.addEventListener('install', (event) => {
    // From the server, not from the browser's own cache, which may hold an older page.
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(names
        .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
        .map((name) => caches.delete(name)))));
});

// The kept files, and the page for its folder's address; anything else from the server.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') {
        return;
    }
    const folder = request.mode === 'navigate' && new URL(request.url).pathname.endsWith('/');
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(folder ? 'index.html' : request))
        .then((kept) => kept ?? fetch(request)));
});
