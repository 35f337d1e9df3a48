// The offline worker. It keeps the page's own files, the answers the page fetched
// lately, and the week of charts the page asks for (the shown place, the shown day
// and six more). Requests go to the network first; when it fails, or is slow and a
// kept answer exists, the kept answer is given.

// @BUILD@ is the hash of this build's page files (gen_page_files puts it in): a new
// build is a new shell, and the files under /b/@BUILD@/ never change.
const kShell = 'quillby-page-@BUILD@';
const kBuildDir = '/b/@BUILD@/';
const kWeek = 'quillby-week';
const kRecent = 'quillby-recent';
const kRecentMax = 60;        // answers kept besides the week
const kSlowMs = 4000;         // a kept answer is given after this long without the network
const kRangeKey = '/kept-range';   // the first and last day of the week kept (a record of our own)

const kShellFiles = ['/', ...['style.css', 'app.js', 'state.js', 'cursor.js', 'search.js', 'chart_model.js', 'draw.js',
                            'format.js', 'places.js', 'messages.js', 'manifest.webmanifest', 'icon.svg']
  .map((f) => kBuildDir + f)];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kShell).then((c) => c.addAll(kShellFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('quillby-page-') && name !== kShell) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// An answer's address without the program build's name the page asks it under
// (/v/<build>/chart.png?... is /chart.png?..., the same question).
function plain_url(href) {
  const url = new URL(href, self.location.origin);
  url.pathname = url.pathname.replace(/^\/v\/[^/]+(?=\/)/, '');
  return url;
}

function is_answer(url) {
  return ['/chart.png', '/api/predict', '/events.csv', '/api/nearest-station', '/calendar.ics', '/tides.csv']
    .includes(plain_url(url).pathname);
}

// The kept answer to a request: its own, else the same question kept under another
// build's name or none (after an upgrade, until the new build's are kept; a
// download by its plain address of a kept chart).
async function kept_answer(request) {
  const own = await caches.match(request, { ignoreVary: true });
  if (own) return own;
  const want = plain_url(request.url).href;
  for (const name of [kWeek, kRecent]) {
    const cache = await caches.open(name);
    for (const key of await cache.keys()) {
      if (plain_url(key.url).href === want) return cache.match(key, { ignoreVary: true });
    }
  }
  return undefined;
}

async function remember(cache_name, request, response, max = 0) {
  const cache = await caches.open(cache_name);
  await cache.put(request, response);
  if (max > 0) {
    const keys = await cache.keys();
    for (let i = 0; i < keys.length - max; ++i) await cache.delete(keys[i]);
  }
}

// The network's answer, or the kept one (`find_kept`) when the network fails or is slow.
async function network_first(event, find_kept, store) {
  const from_net = fetch(event.request).then((res) => {
    if (res.ok && store) event.waitUntil(store(res.clone()));
    return res;
  });
  from_net.catch(() => {});   // a failure is handled below, or moot once a kept answer was given
  let kept = null;
  const look = () => (kept ??= find_kept());
  let timer;
  const slow = new Promise((resolve) => { timer = setTimeout(resolve, kSlowMs); });
  try {
    const first = await Promise.race([from_net, slow.then(look)]);
    if (first) return first;
    return await from_net;
  } catch (e) {
    const k = await look();
    if (k) return k;
    throw e;
  } finally {
    clearTimeout(timer);
  }
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The page asks the server's clock this way: never from a cache.
  if (req.cache === 'no-store') return;

  if (req.mode === 'navigate') {
    // Any address of the page is the same page; its state is in the query.
    event.respondWith(network_first(event, () => caches.match('/', { ignoreVary: true }), (res) => remember(kShell, '/', res)));
  } else if (url.pathname.startsWith(kBuildDir)) {
    // A file of this build: the kept copy is the same bytes.
    event.respondWith(caches.match(url.pathname).then((kept) => kept ?? fetch(req).then((res) => {
      if (res.ok) event.waitUntil(remember(kShell, url.pathname, res.clone()));
      return res;
    })));
  } else if (is_answer(url)) {
    event.respondWith(network_first(event, () => kept_answer(req), (res) => remember(kRecent, req, res, kRecentMax)));
  }
});

// {type: 'keep', urls, first, last}: fetch and keep exactly these answers (the week of
// one place); what was kept for another place or week is let go.
let keeping = Promise.resolve();   // one keep at a time, in the order asked

self.addEventListener('message', (event) => {
  const m = event.data;
  if (m?.type !== 'keep' || !Array.isArray(m.urls)) return;
  keeping = keeping.then(() => keep(event, m)).catch(() => {});
  event.waitUntil(keeping);
});

async function keep(event, m) {
  const cache = await caches.open(kWeek);
  const wanted = new Set(m.urls.map((u) => new URL(u, self.location.origin).href));
  let kept = 0, failed = 0;
  await Promise.all(m.urls.map(async (u) => {
    try {
      const have = await cache.match(u, { ignoreVary: true });
      if (have) { ++kept; return; }
      const res = await fetch(u);
      if (!res.ok) throw new Error(String(res.status));
      await cache.put(u, res);
      ++kept;
    } catch {
      ++failed;
    }
  }));
  // Without signal the days kept before stay as they are, and so does their range.
  let range = { first: m.first, last: m.last };
  if (failed === 0) {
    for (const key of await cache.keys()) {
      if (!wanted.has(key.url) && !key.url.endsWith(kRangeKey)) await cache.delete(key);
    }
    await cache.put(kRangeKey, new Response(JSON.stringify(range)));
  } else {
    const had = await cache.match(kRangeKey);
    if (had) range = await had.json();
  }
  event.source?.postMessage({ type: 'kept', kept, failed, first: range.first, last: range.last });
}
