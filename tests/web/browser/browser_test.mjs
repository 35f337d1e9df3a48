// The page in a real browser: Debian's chromium, headless, driven by playwright-core,
// against the real quillby-web on a free loopback port. Every chart, table cell and
// download is compared with what quillby-predict gives for the same request.
//
//   node browser_test.mjs --server build/quillby-web --tool build/quillby-predict --out DIR
//
// The browser is never downloaded: QB_CHROMIUM, or chromium on PATH.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

async function need(name) {
  try {
    return await import(name);
  } catch {
    throw new Error(`${name} is missing: run scripts/install-deps (npm ci in tests/web/browser)`);
  }
}
const { chromium } = await need('playwright-core');
const pngjs = (await need('pngjs')).default;

const { values: opt } = parseArgs({
  options: { server: { type: 'string' }, tool: { type: 'string' }, out: { type: 'string' } },
});
assert.ok(opt.server && opt.tool, 'usage: browser_test.mjs --server QUILLBY_WEB --tool QUILLBY_PREDICT [--out DIR]');
const out_dir = opt.out ?? fs.mkdtempSync(path.join(os.tmpdir(), 'quillby-browser-'));
fs.mkdirSync(out_dir, { recursive: true });
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'quillby-browser-tool-'));

const kZone = 'America/New_York';   // the browser's clock: zone 5 with daylight time
const kWait = 15000;                // ms for any one thing the page does

function find_chromium() {
  if (process.env.QB_CHROMIUM) return process.env.QB_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  }
  throw new Error('chromium not found on PATH (scripts/install-deps installs Debian\'s), or set QB_CHROMIUM');
}

// ---- the batch tool ----

const tool_env = { ...process.env };
delete tool_env.TZ;   // the server runs with the same default zone rule

function tool(args) {
  return execFileSync(opt.tool, args, { env: tool_env, maxBuffer: 1 << 26 });
}
let files = 0;
function tool_file(args, flag_args) {   // runs the tool with an output file and returns its bytes
  const f = path.join(tmp, `out${++files}`);
  tool([...args, ...flag_args(f)]);
  return fs.readFileSync(f);
}
const tool_png = (args) => tool_file(args, (f) => ['--png', f]);
const tool_json = (args) => JSON.parse(tool([...args, '--format', 'json']).toString());

// ---- the server ----

async function free_port() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

let server = null;
let base = '';

// Starts a quillby-web on a free loopback port and waits until it answers.
async function launch_server(env) {
  const port = await free_port();
  const url = `http://127.0.0.1:${port}`;
  const child = spawn(opt.server, ['--listen', `127.0.0.1:${port}`], { env, stdio: ['ignore', 'inherit', 'inherit'] });
  process.once('exit', () => child.kill('SIGKILL'));   // never left running, however the test ends
  for (let i = 0; i < 200; ++i) {   // up to 10 s
    if (child.exitCode !== null) throw new Error(`quillby-web exited with ${child.exitCode}`);
    try {
      const res = await fetch(`${url}/api/printers`);
      if (res.ok) return { child, url };
    } catch { /* not yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  child.kill('SIGKILL');
  throw new Error('quillby-web did not answer within 10 s');
}

async function start_server() {
  ({ child: server, url: base } = await launch_server(tool_env));
}

async function stop_server() {
  if (!server || server.exitCode !== null) return;
  const done = new Promise((r) => server.once('exit', r));
  server.kill('SIGTERM');
  const timer = setTimeout(() => server.kill('SIGKILL'), 5000);
  await done;
  clearTimeout(timer);
}

// ---- the browser ----

let browser = null;
let desk = null;   // the desktop context and page that most tests share
let page = null;
const faults = [];   // page errors, CSP violations and console errors of every page

async function new_page(context_options = {}) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 }, timezoneId: kZone, locale: 'en-US',
    acceptDownloads: true, serviceWorkers: 'allow', ...context_options,
  });
  context.setDefaultTimeout(kWait);
  const p = await context.newPage();
  await p.addInitScript(() => {
    document.addEventListener('securitypolicyviolation',
      (e) => console.error(`CSP violation: ${e.violatedDirective} ${e.blockedURI}`));
  });
  p.on('pageerror', (e) => faults.push(`page error: ${e.message}`));
  p.on('console', (m) => {
    // A chart that is not kept offline fails to load on purpose in the offline test.
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) faults.push(m.text());
  });
  return { context, page: p };
}

const year_of_page = async (p) => p.inputValue('#year');

// Waits until the page shows the chart of `query` (its URL's query) and returns the
// bytes of the PNG the page fetched for it.
async function chart_shown(p, expect_query) {
  await p.waitForFunction((q) => {
    const img = document.getElementById('chart');
    return location.search === `?${q}` && !document.getElementById('chart-frame').hidden &&
      img.complete && img.naturalWidth > 0 && img.getAttribute('src') === `/chart.png?${q}` &&
      !document.getElementById('chart-frame').hasAttribute('aria-busy');
  }, expect_query);
}

// The pixels the page shows (its <img> drawn at its own size) as RGBA bytes.
async function shown_pixels(p) {
  const b64 = await p.evaluate(() => {
    const img = document.getElementById('chart');
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode(...d.subarray(i, i + 0x8000));
    return { w: c.width, h: c.height, data: btoa(s) };
  });
  return { width: b64.w, height: b64.h, data: Buffer.from(b64.data, 'base64') };
}

function assert_same_pixels(shown, png_bytes, what) {
  const want = pngjs.PNG.sync.read(png_bytes);
  assert.equal(`${shown.width}x${shown.height}`, `${want.width}x${want.height}`, `${what}: size`);
  if (!shown.data.equals(want.data)) {
    let i = 0;
    while (shown.data[i] === want.data[i]) ++i;
    const px = Math.floor(i / 4);
    assert.fail(`${what}: pixel (${px % want.width}, ${Math.floor(px / want.width)}) differs from the batch tool's`);
  }
}

// The chart the page shows is the batch tool's: the bytes it fetched and the pixels drawn.
async function assert_chart(p, query, tool_args, fetched = null) {
  await chart_shown(p, query);
  const want = tool_png(tool_args);
  const got = fetched ?? Buffer.from(await p.evaluate(async (src) => {
    const b = new Uint8Array(await (await fetch(src)).arrayBuffer());
    return Array.from(b);
  }, `/chart.png?${query}`));
  assert.ok(got.equals(want), `${query}: the PNG bytes differ from quillby-predict --png`);
  assert_same_pixels(await shown_pixels(p), want, query);
}

// Types into the search box and chooses the suggestion holding `option_text`, by the
// pointer or by the keys alone (Down to it, Enter).
async function pick(p, text, option_text, { keys = false } = {}) {
  await p.fill('#search', '');
  await p.locator('#search').pressSequentially(text, { delay: 30 });
  const option = p.locator('#suggestions [role=option]', { hasText: option_text }).first();
  await option.waitFor();
  if (!keys) return option.click();
  const id = await option.getAttribute('id');
  for (let i = 0; i < 20 && (await p.getAttribute('#search', 'aria-activedescendant')) !== id; ++i) {
    await p.keyboard.press('ArrowDown');
  }
  assert.equal(await p.getAttribute('#search', 'aria-activedescendant'), id, `${option_text} reached by Down`);
  await p.keyboard.press('Enter');
}

// The page offers the tide station that quillby-predict --nearest-station names for
// the place, with its distance as the tool gives it, or says as the tool does that
// none is near; returns the tool's answer.
async function assert_nearest(p, place_args) {
  const text = tool([...place_args, '--nearest-station']).toString();
  const want = JSON.parse(text);
  if (want.station === null) {
    await p.locator('#nearest').waitFor();
    assert.equal((await p.textContent('#nearest')).replace(/\s+/g, ' '),
                 `No tide station near: none within ${want.within_km} km (the nearest is ` +
                 `${Math.round(want.nearest_km)} km away).`);
    return want;
  }
  const [, km] = text.match(/"distance_km": ([0-9.]+)/);
  const [, miles] = text.match(/"distance_miles": ([0-9.]+)/);
  await p.locator('#nearest').waitFor();
  assert.equal((await p.textContent('#nearest')).replace(/\s+/g, ' '),
               `Nearest tide station: ${want.name}, ${km} km (${miles} miles) away`);
  return want;
}

async function set_date(p, mmdd) {
  await p.fill('#date', mmdd);
  await p.press('#date', 'Enter');
}

before(async () => {
  await start_server();
  browser = await chromium.launch({
    executablePath: find_chromium(),
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  });
  ({ context: desk, page } = await new_page());
});

after(async () => {
  await browser?.close();
  await stop_server();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// ---- the tests, in order: they share the desktop page ----

let year = '';
const harrisburg = ['--place-id', '7,4,6'];
const hq = (date) => `place-id=7,4,6&date=${date}&year=${year}`;

test('the page starts on today of the server clock, under its content security policy', async () => {
  const res = await page.goto(`${base}/`);
  assert.equal(res.headers()['content-security-policy'], "default-src 'self'; frame-ancestors 'none'");
  const now = new Date();
  const parts = Object.fromEntries(new Intl.DateTimeFormat('en-US', {
    timeZone: kZone, year: 'numeric', month: '2-digit', day: '2-digit',
  }).formatToParts(now).map((x) => [x.type, x.value]));
  assert.equal(await page.inputValue('#date'), `${parts.month}-${parts.day}`);
  assert.equal(await page.inputValue('#year'), parts.year);
  year = await year_of_page(page);
  for (const id of ['search', 'date', 'year', 'kind', 'tide', 'printer']) {   // every control has a label
    assert.ok(await page.locator(`label[for="${id}"]`).count() === 1, `label for #${id}`);
  }
});

test('Harris -> Harrisburg, 06-21: the chart is the batch tool\'s picture', async () => {
  await pick(page, 'Harris', 'Dauphin G-H', { keys: true });
  const fetched = page.waitForResponse((r) => r.url().endsWith(`/chart.png?${hq('06-21')}`));
  await set_date(page, '06-21');
  const body = await (await fetched).body();
  await assert_chart(page, hq('06-21'), [...harrisburg, '--date', '06-21', '--year', year], body);
  await page.screenshot({ path: path.join(out_dir, 'desktop-1280x800.png') });
});

test('the pointer and the keys move the time cursor over the columns', async () => {
  const got = tool_json([...harrisburg, '--date', '06-21', '--year', year, '--what', 'labels,activity']);
  const readout = () => page.textContent('#readout');
  const box = await page.locator('#chart').boundingBox();
  for (const c of [1, 100, 321, 637]) {
    await page.mouse.move(box.x + ((c + 0.5) * box.width) / 640, box.y + box.height / 2);
    const level = Math.round((100 * Math.trunc(got.activity[c])) / 366);
    assert.equal((await readout()).replace(/\s+/g, ' '), `${got.labels[c - 1]} · activity ${level}%`, `column ${c}`);
  }
  // From a column, the keys pressed, and the column where the cursor then is (638: no time).
  const moves = [
    [100, ['ArrowRight'], 101], [100, ['ArrowLeft'], 99], [100, ['Control+ArrowRight'], 110],
    [12, ['Control+ArrowLeft'], 2], [11, ['Control+ArrowLeft'], 11], [1, ['ArrowLeft'], 1],
    [627, ['Control+ArrowRight'], 637], [628, ['Control+ArrowRight'], 628],
    [637, ['ArrowRight'], 638], [637, ['ArrowRight', 'ArrowRight', 'ArrowLeft'], 637],
  ];
  await page.focus('#chart-frame');
  for (const [from, keys, to] of moves) {
    await page.mouse.move(box.x + ((from + 0.5) * box.width) / 640, box.y + 10);
    for (const k of keys) await page.keyboard.press(k);
    const text = await readout();
    if (to === 638) assert.equal(text, '', `${from} ${keys}: no time at column 638`);
    else assert.ok(text.startsWith(got.labels[to - 1]), `${from} ${keys} -> ${to}: ${text}`);
  }
});

test('the events table shows the batch tool\'s times', async () => {
  const got = tool_json([...harrisburg, '--date', '06-21', '--year', year]);
  const table = await page.$$eval('#events tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  const row = (name) => table.find((r) => r[0] === name).slice(1);
  for (const [name, key] of [['Sunrise', 'sunrise_text'], ['Sunset', 'sunset_text'],
                             ['Moonrise', 'moonrise_text'], ['Moonset', 'moonset_text']]) {
    assert.deepEqual(row(name), got.events.map((e) => e[key] ?? '—'), name);
  }
  const selected = await page.textContent('#events tbody tr:first-child td.selected');
  assert.equal(selected, got.events[1].sunrise_text, 'the chosen day is marked');
});

test('far north the events table says which body stays up or down all day', async () => {
  const { context, page: p } = await new_page();
  const query = 'at=7117,15647&zone=9&date=06-21&year=2026';   // midnight sun; the Moon rises and sets
  await p.goto(`${base}/?${query}`);
  await chart_shown(p, query);
  const got = tool_json(['--at', '7117,15647,9', '--date', '06-21', '--year', '2026']);
  const table = await p.$$eval('#events tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  const row = (name) => table.find((r) => r[0] === name).slice(1);
  assert.deepEqual(row('Sunrise'), ['up all day', 'up all day', 'up all day', 'up all day']);
  assert.deepEqual(row('Sunset'), ['up all day', 'up all day', 'up all day', 'up all day']);
  assert.deepEqual(row('Moonrise'), got.events.map((e) => e.moonrise_text ?? '—'));
  await context.close();
});

test('the best times, solunar periods and rating are the batch tool\'s', async () => {
  const got = tool_json([...harrisburg, '--date', '06-21', '--year', year, '--what', 'periods']).periods;
  const table = await page.$$eval('#periods tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  const best = got.best.map((b) => ['Best time', b.start_text, b.end_text, `${b.peak_text} · ${Math.round(b.value)}%`]);
  const want = [
    ...(best.length ? best : [['Best time', 'none today']]),
    ...got.solunar.map((s) => [`${s.kind === 'major' ? 'Major' : 'Minor'}, ${s.event}`, s.start_text, s.end_text, s.at_text]),
  ];
  assert.deepEqual(table, want);
  assert.equal(await page.textContent('#rating'), `Day rating ${got.rating} of 5`);
});

test('the downloads are the batch tool\'s bytes', async () => {
  const args = [...harrisburg, '--date', '06-21', '--year', year];
  const model = await page.$eval('#printer',
    (s) => [...s.options].find((o) => o.textContent.endsWith(' HP LaserJet')).value);
  await page.selectOption('#printer', model);
  const cases = [
    ['#dl-png', () => tool_png(args)],
    ['#dl-csv', () => tool([...args, '--format', 'csv'])],
    ['#dl-json', () => tool([...args, '--what', 'events,labels,activity,periods'])],
    ['#dl-ics', () => tool([...harrisburg, '--date', '01-01..12-31', '--year', year, '--format', 'ics'])],
    ['#dl-print', () => tool_file(args, (f) => ['--print', model, '--out', f])],
  ];
  for (const [link, want] of cases) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(link)]);
    const got = fs.readFileSync(await download.path());
    assert.ok(got.equals(want()), `${link}: ${got.length} bytes differ from the batch tool's`);
  }
});

test('bad dates and years are refused with a message and change nothing', async () => {
  const url = page.url();
  const cases = [['#date', '13-01'], ['#date', '02-30'], ['#date', 'June'], ['#year', '2101'], ['#year', '1899']];
  for (const [field, text] of cases) {
    await page.fill(field, text);
    await page.press(field, 'Enter');
    await page.locator('#date-error').waitFor();
    assert.notEqual((await page.textContent('#date-error')).trim(), '', `${text}: a message`);
    assert.equal(page.url(), url, `${text}: the state is unchanged`);
    await page.fill('#date', '06-21');
    await page.fill('#year', year);
  }
  await page.press('#year', 'Enter');
  await page.locator('#date-error').waitFor({ state: 'hidden' });
});

test('a change is a history entry: Back returns to the previous chart', async () => {
  await page.click('#next-day');
  await assert_chart(page, hq('06-22'), [...harrisburg, '--date', '06-22', '--year', year]);
  await page.selectOption('#kind', '1');
  await assert_chart(page, `${hq('06-22')}&kind=1`, [...harrisburg, '--date', '06-22', '--year', year, '--kind', '1']);
  await page.goBack();
  await assert_chart(page, hq('06-22'), [...harrisburg, '--date', '06-22', '--year', year]);
  await page.goBack();
  await assert_chart(page, hq('06-21'), [...harrisburg, '--date', '06-21', '--year', year]);
  assert.equal(await page.inputValue('#date'), '06-21');
});

test('a link opens its chart', async () => {
  const { context, page: p } = await new_page();
  await p.goto(`${base}/?place-id=7,4,6&date=12-31&year=2026&kind=0`);
  await assert_chart(p, 'place-id=7,4,6&date=12-31&year=2026&kind=0',
                     [...harrisburg, '--date', '12-31', '--year', '2026', '--kind', '0']);
  await p.click('#next-day');   // into the next year
  await assert_chart(p, 'place-id=7,4,6&date=01-01&year=2027&kind=0',
                     [...harrisburg, '--date', '01-01', '--year', '2027', '--kind', '0']);
  // A link the server refuses shows the server's own message.
  const bad = 'place-id=99,0,0&date=06-21&year=2026';
  const { error } = await (await fetch(`${base}/api/predict?${bad}`)).json();
  await p.goto(`${base}/?${bad}`);
  await p.locator('#status[data-kind="error"]').waitFor();
  assert.equal(await p.textContent('#status'), error);
  assert.equal(await p.isHidden('#chart-frame'), true);
  await context.close();
});

test('T toggles the tide at a station', async () => {
  const { context, page: p } = await new_page();
  await p.goto(`${base}/`);
  const y = await year_of_page(p);
  const station = ['--station', 'Reedy Point', '--date', '06-21', '--year', y];
  const q = `station=Reedy%20Point&date=06-21&year=${y}`;
  await set_date(p, '06-21');
  await pick(p, 'Reedy', 'Reedy Point');
  await assert_chart(p, q, station);
  assert.equal(await p.isChecked('#tide'), true);
  await p.focus('#chart-frame');
  await p.keyboard.press('t');
  await assert_chart(p, `${q}&tide=off`, [...station, '--tide', 'off']);
  assert.equal(await p.isChecked('#tide'), false);
  await p.keyboard.press('T');
  await assert_chart(p, q, station);
  // At a place without a tide, T changes nothing.
  await pick(p, 'Harris', 'Dauphin G-H');
  await assert_chart(p, `place-id=7,4,6&date=06-21&year=${y}`, [...harrisburg, '--date', '06-21', '--year', y]);
  await p.focus('#chart-frame');
  await p.keyboard.press('t');
  assert.equal(new URL(p.url()).search, `?place-id=7,4,6&date=06-21&year=${y}`);
  await context.close();
});

test('a place offers its nearest tide station, whose link opens that station\'s chart', async () => {
  const { context, page: p } = await new_page();
  const hq26 = 'place-id=7,4,6&date=06-21&year=2026';
  await p.goto(`${base}/?${hq26}`);
  await chart_shown(p, hq26);
  const near = await assert_nearest(p, harrisburg);
  const station = ['--station-id', String(near.id), '--date', '06-21', '--year', '2026'];
  const q = `station-id=${near.id}&date=06-21&year=2026`;
  assert.equal(await p.getAttribute('#nearest-link', 'href'), `/?${q}`, 'a link that works without the page too');
  await p.click('#nearest-link');
  await assert_chart(p, q, station);
  assert.equal(await p.textContent('#chart-title'), `${near.name} · Sun 21 June 2026`);
  assert.equal(await p.isHidden('#nearest'), true, 'no offer at a station');
  await p.focus('#chart-frame');
  await p.keyboard.press('t');
  await assert_chart(p, `${q}&tide=off`, [...station, '--tide', 'off']);
  await p.goBack();
  await p.goBack();
  await assert_chart(p, hq26, [...harrisburg, '--date', '06-21', '--year', '2026']);
  await assert_nearest(p, harrisburg);
  // A station of the tide database from the search, after the place of the same name.
  await pick(p, 'Sandy Hook', 'Sandy Hook, NJ');
  await assert_chart(p, 'station-id=noaa/8531680&date=06-21&year=2026',
                     ['--station-id', 'noaa/8531680', '--date', '06-21', '--year', '2026']);
  assert.equal(await p.isChecked('#tide'), true);
  await context.close();
});

// Types a name as people write it and takes the first suggestion with Enter.
async function type_and_enter(p, text) {
  await p.fill('#search', '');
  await p.locator('#search').pressSequentially(text, { delay: 30 });
  await p.locator('#suggestions [role=option]').first().waitFor();
  await p.keyboard.press('Enter');
}

test('towns as people write them: "Lancaster PA" opens the database\'s Lancaster, "Miami FL" Miami with its nearest station, a town far from the sea none', async () => {
  const { context, page: p } = await new_page();
  const hq26 = 'place-id=7,4,6&date=06-21&year=2026';
  await p.goto(`${base}/?${hq26}`);
  await chart_shown(p, hq26);
  // A town of Pennsylvania that the place database holds is that place.
  await type_and_enter(p, 'Lancaster PA');
  await assert_chart(p, 'place-id=11,4,1&date=06-21&year=2026', ['--place-id', '11,4,1', '--date', '06-21', '--year', '2026']);
  assert.equal(await p.textContent('#chart-title'), 'Lancaster, Lancaster L-M · Sun 21 June 2026');
  // A town of the world in its own zone, with the station nearest it.
  await type_and_enter(p, 'Miami FL');
  const miami = ['--town-id', 'miami-florida-us'];
  await assert_chart(p, 'town=miami-florida-us&date=06-21&year=2026', [...miami, '--date', '06-21', '--year', '2026']);
  assert.equal(await p.textContent('#chart-title'), 'Miami, Florida · Sun 21 June 2026');
  const near = await assert_nearest(p, miami);
  assert.ok(near.distance_km < 100, 'Miami\'s station is near');
  // London: the tide database holds stations of the English coast within reach.
  await type_and_enter(p, 'London');
  await chart_shown(p, 'town=london-england-gb&date=06-21&year=2026');
  const london = await assert_nearest(p, ['--town-id', 'london-england-gb']);
  assert.ok(london.station === undefined && london.distance_km <= 100, 'a station within reach of London');
  // Denver: none within reach, and the page says so.
  await type_and_enter(p, 'Denver, Colorado');
  await chart_shown(p, 'town=denver-colorado-us&date=06-21&year=2026');
  const denver = await assert_nearest(p, ['--town-id', 'denver-colorado-us']);
  assert.equal(denver.station, null);
  assert.match(await p.textContent('#nearest'), /^No tide station near/);
  await context.close();
});

test('"Use my location" charts the browser\'s position in the browser\'s own zone', async () => {
  // On 03-20 New York keeps daylight time and Berlin not yet: each chart has its
  // zone's own rule, where Berlin's zone hours (-1) alone would take the US one.
  const cases = [
    // position, the browser's zone, the at= of the chart
    [{ latitude: 40.2667, longitude: -76.8833 }, 'America/New_York', '4016,7653'],
    [{ latitude: 52.52, longitude: 13.405 }, 'Europe/Berlin', '5231,-1324'],
    [{ latitude: 64.8378, longitude: -147.7164 }, 'America/Anchorage', '6450,14743'],
    [{ latitude: 13.4443, longitude: 144.7937 }, 'Pacific/Guam', '1327,-14448'],
    [{ latitude: 89.9999, longitude: 0 }, 'UTC', '8959,0'],
  ];
  const at_berlin = ['--at', '5231,-1324', '--date', '03-20', '--year', '2026'];
  const by_hours = ['--at', '5231,-1324,-1', '--date', '03-20', '--year', '2026'];
  assert.ok(!tool_png([...at_berlin, '--tz', 'Europe/Berlin']).equals(tool_png(by_hours)),
            'the day\'s chart differs between the two rules');
  for (const [position, zone, at] of cases) {
    const { context, page: p } = await new_page({ geolocation: position, permissions: ['geolocation'], timezoneId: zone });
    await p.goto(`${base}/?place-id=7,4,6&date=03-20&year=2026`);
    await chart_shown(p, 'place-id=7,4,6&date=03-20&year=2026');
    await p.click('#locate');
    await assert_chart(p, `at=${at}&tz=${zone}&date=03-20&year=2026`,
                       ['--at', at, '--tz', zone, '--date', '03-20', '--year', '2026']);
    assert.match(await p.textContent('#chart-title'), /^My location/);
    await assert_nearest(p, ['--at', at, '--tz', zone]);
    // The worker keeps the position's week in its zone, as a place's.
    const week = ['03-20', '03-21', '03-22', '03-23', '03-24', '03-25', '03-26']
      .map((d) => `${base}/chart.png?at=${at}&tz=${zone}&date=${d}&year=2026`);
    const week_kept = () => p.evaluate(async (want) => {
      const kept = new Set((await (await caches.open('quillby-week')).keys()).map((r) => r.url));
      return want.every((u) => kept.has(u));
    }, week);
    for (let i = 0; i < kWait / 100 && !(await week_kept()); ++i) await new Promise((r) => setTimeout(r, 100));
    assert.ok(await week_kept(), `the worker keeps the week of at=${at}&tz=${zone}`);
    await context.close();
  }
});

test('"Use my location" falls back to the zone hours of the clock where the server lacks the browser\'s zone', async () => {
  // A server whose zone database is an empty folder knows no zone but UTC.
  const no_zones = fs.mkdtempSync(path.join(os.tmpdir(), 'quillby-browser-tzdir-'));
  const { child, url } = await launch_server({ ...tool_env, TZDIR: no_zones });
  const { context, page: p } = await new_page({ geolocation: { latitude: 52.52, longitude: 13.405 },
                                                permissions: ['geolocation'], timezoneId: 'Europe/Berlin' });
  try {
    assert.equal((await fetch(`${url}/api/nearest-station?at=5231,-1324&tz=Europe/Berlin`)).status, 400);
    await p.goto(`${url}/?place-id=7,4,6&date=03-20&year=2026`);
    await chart_shown(p, 'place-id=7,4,6&date=03-20&year=2026');
    await p.click('#locate');
    await assert_chart(p, 'at=5231,-1324&zone=-1&date=03-20&year=2026',
                       ['--at', '5231,-1324,-1', '--date', '03-20', '--year', '2026']);
  } finally {
    await context.close();
    child.kill('SIGTERM');
    fs.rmSync(no_zones, { recursive: true, force: true });
  }
});

test('on a 360-pixel phone: readable, and a finger moves the cursor', async () => {
  const { context, page: p } = await new_page({ viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true });
  await p.goto(`${base}/?${hq('06-21')}`);
  await chart_shown(p, hq('06-21'));
  const width = await p.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 360, `no sideways scrolling (${width} px wide)`);
  const box = await p.locator('#chart').boundingBox();
  assert.ok(box.width >= 300, 'the chart takes the width of the screen');
  const got = tool_json([...harrisburg, '--date', '06-21', '--year', year, '--what', 'labels']);
  await p.touchscreen.tap(box.x + (200.5 * box.width) / 640, box.y + box.height / 2);
  assert.ok((await p.textContent('#readout')).startsWith(got.labels[199]), 'the time under the finger');
  await p.screenshot({ path: path.join(out_dir, 'phone-360x740.png') });
  await p.screenshot({ path: path.join(out_dir, 'phone-360x740-full.png'), fullPage: true });
  await context.close();
});

test('without the server, a reload still shows the place\'s charts of the next seven days', async () => {
  await page.goto(`${base}/?${hq('06-21')}`);
  await chart_shown(page, hq('06-21'));
  await page.locator('#offline[data-kept="all"]').waitFor();
  await stop_server();
  // Only what the worker kept may answer: the browser's HTTP cache is emptied.
  const cdp = await desk.newCDPSession(page);
  await cdp.send('Network.clearBrowserCache');
  await cdp.detach();
  await page.reload();
  const dates = ['06-21', '06-22', '06-23', '06-24', '06-25', '06-26', '06-27'];
  for (const [i, date] of dates.entries()) {
    if (i > 0) await page.click('#next-day');
    await assert_chart(page, hq(date), [...harrisburg, '--date', date, '--year', year]);
    const sunrise = await page.textContent('#events tbody tr:first-child td.selected');
    assert.equal(sunrise, tool_json([...harrisburg, '--date', date, '--year', year]).events[1].sunrise_text);
  }
  await assert_nearest(page, harrisburg);
  await set_date(page, '09-01');   // never shown nor kept
  await page.locator('#status[data-kind="error"]').waitFor();
  assert.match(await page.textContent('#status'), /[Oo]ffline/);
});

test('no page error, console error or content security policy violation', () => {
  assert.deepEqual(faults, []);
});
