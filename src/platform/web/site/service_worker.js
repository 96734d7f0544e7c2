// Keeps every file of one build under that build's name, so the game starts and plays with no
// network. A new build's worker waits until the page lets it take over (at the main menu).
const kCache = "spadetricks-@VERSION@";
const kFiles = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
      caches.keys()
          .then((names) => Promise.all(
                    names.filter((n) => n.startsWith("spadetricks-") && n !== kCache).map((n) => caches.delete(n))))
          .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "update now") self.skipWaiting();
});

// The page's address carries its options (?seed=…): the file is the same whatever they are.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
                        .then((kept) => kept || fetch(event.request)));
});
