// Keeps the game's own files so that the page starts without a network (added to a phone's home
// screen, or reloaded offline). Each of them is fetched from the network first, so a new build is
// taken as soon as it is reachable, and the kept copy answers when it is not. Everything else (the
// house-ad catalogue, its videos) goes to the network alone: offline, the game shows its embedded
// catalogue, as it does on a phone without a connection.
"use strict";

const KEPT = "railstrike-files";
const FILES = ["railstrike.html", "railstrike.js", "railstrike.wasm", "railstrike.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png"];

function isGameFile(url) {
  const here = new URL(self.registration.scope);
  if (url.origin !== here.origin || !url.pathname.startsWith(here.pathname)) return false;
  const name = url.pathname.slice(here.pathname.length) || "railstrike.html";
  return FILES.includes(name);
}

self.addEventListener("install", (event) => {
  // A file missing from the build (no .data without preloaded files) does not stop the rest.
  event.waitUntil(caches.open(KEPT).then((cache) =>
    Promise.all(FILES.map((name) => cache.add(name).catch(() => undefined)))));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (!isGameFile(url)) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(KEPT).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.open(KEPT).then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((kept) => kept || Response.error())));
});
