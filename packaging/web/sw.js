// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The service worker keeps the site's files in the browser, so that the game starts
// and plays with no network once it has been played. It keeps nothing else: the
// record lives in the page's IndexedDB, which it never touches.

// Every file of the site with the hash of its content, and the site's version,
// written by prepare-site.py when the site is made. A new site is a new worker,
// which the browser installs on the next visit.
const site = {"version":"unprepared","files":{}};

const cachePrefix = 'smistanumi-';
const cacheName = cachePrefix + site.version;
const scopePath = new URL(self.registration.scope).pathname;

// All the files of this version, checked against their hashes, or none: a file
// that a cache on the way kept from an older site fails its check, and the worker
// is not installed, so the site in use stays whole.
self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await Promise.all(Object.entries(site.files).map(async ([name, hash]) => {
      const response = await fetch(name, { cache: 'no-cache', integrity: hash });
      if (!response.ok)
        throw new Error(`${name}: ${response.status} ${response.statusText}`);
      await cache.put(name, response);
    }));
    // The new site takes over at once; the page reloads itself into it if the
    // player has not started yet.
    await self.skipWaiting();
  })());
});

// The files of older versions go.
self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(cachePrefix) && name !== cacheName)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's files come from the cache, whole and of one version; anything else
// goes to the network as usual.
self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin
      || !url.pathname.startsWith(scopePath))
    return;
  let name = url.pathname.slice(scopePath.length);
  if (name === '' && request.mode === 'navigate')
    name = 'index.html';
  if (!Object.hasOwn(site.files, name))
    return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return await cache.match(name, { ignoreVary: true }) ?? fetch(request);
  })());
});
