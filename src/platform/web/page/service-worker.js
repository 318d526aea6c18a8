// Offline play: every file of the game is kept in the browser's cache at the
// first visit. Requests go to the network first, so a new version arrives as
// soon as it is published, and to the cache when the network fails.
// Whatever it serves carries the headers that isolate the page (the finer
// clock of an isolated page), so that from the second visit on the page is
// isolated even where the host does not send them.
"use strict";

const CacheName = "keldoran";
const GameFiles = ["./", "index.html", "page.css", "page.js", "archive.js", "keldoran-data.js", "keldoran.data",
                   "keldoran.js", "keldoran.wasm", "keldoran-mixer.wasm", "manifest.webmanifest", "icon.svg"];

const IsolationHeaders = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"};

function isolated(response) {
  if (response.type === "opaque" || response.type === "opaqueredirect" || response.status === 0) return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(IsolationHeaders)) headers.set(name, value);
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(GameFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return isolated(response);
    } catch (error) {
      const cached = await cache.match(request, {ignoreSearch: true});
      if (cached) return isolated(cached);
      throw error;
    }
  })());
});
