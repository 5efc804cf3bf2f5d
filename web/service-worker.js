// Kickstand's service worker: the first visit keeps the whole build in a
// cache named after the build, so the game starts offline after it; a new
// build (a new name below, written by web/build-site.mjs) is kept whole
// before the old one is dropped.
"use strict";
const CACHE = "kickstand-__KICKSTAND_VERSION__";
const FILES = __KICKSTAND_FILES__;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith("kickstand-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") {
    return;
  }
  // The page's own parameters (?level=3) name the same page.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request)));
});
