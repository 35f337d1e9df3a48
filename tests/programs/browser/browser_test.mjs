// The page in a real browser: Debian's chromium, headless, driven by playwright-core,
// against the real quillby-web on a free loopback port. Every chart, table cell and
// download is compared with what quillby-predict gives for the same request.
//
//   node browser_test.mjs --server build/quillby-web --tool build/quillby-predict --out DIR
//
// The browser is never downloaded: QB_CHROMIUM, or chromium on PATH.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { find_chromium, launch_server as launch, need, stop } from './support.mjs';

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

let server = null;
let base = '';

const launch_server = (env) => launch(opt.server, env);

async function start_server() {
  ({ child: server, url: base } = await launch_server(tool_env));
}

async function stop_server() {
  await stop(server);
}

// ---- the browser ----

let browser = null;
let desk = null;   // the desktop context and page that most tests share
let page = null;
const faults = [];   // page errors, CSP violations and console errors of every page

// A page of a new context; `clock24` keeps the 24-hour clock the API writes, so
// that the page's times read as the tool's.
async function new_page(context_options = {}, { clock24 = true } = {}) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 }, timezoneId: kZone, locale: 'en-US',
    acceptDownloads: true, serviceWorkers: 'allow', ...context_options,
  });
  context.setDefaultTimeout(kWait);
  const p = await context.newPage();
  await p.addInitScript((c24) => {
    document.addEventListener('securitypolicyviolation',
      (e) => console.error(`CSP violation: ${e.violatedDirective} ${e.blockedURI}`));
    if (c24 && !localStorage.getItem('quillby.clock')) localStorage.setItem('quillby.clock', '24');
  }, clock24);
  p.on('pageerror', (e) => faults.push(`page error: ${e.message}`));
  p.on('console', (m) => {
    // A chart that is not kept offline fails to load on purpose in the offline test.
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) faults.push(m.text());
  });
  return { context, page: p };
}

const api_query = (q) => q.replace(/&(view=[a-z]+|chart=classic)/g, '');

// Waits until the page shows the view of `expect_query` (its URL's query).
async function view_shown(p, expect_query) {
  await p.waitForFunction((q) => {
    if (location.search !== `?${q}`) return false;
    const view = new URLSearchParams(q).get('view') ?? 'day';
    const box = document.getElementById(`${view}-view`);
    if (box.hidden) return false;
    if (view !== 'day') return true;
    if (new URLSearchParams(q).get('chart') === 'classic') {
      // Asked under the program's build, as the server names it in the page.
      const build = document.querySelector('meta[name="quillby-program"]').content;
      const img = document.getElementById('chart');
      return img.complete && img.naturalWidth > 0 &&
        img.getAttribute('src') === `/v/${build}/chart.png?${q.replace('&chart=classic', '')}`;
    }
    return !document.getElementById('drawn').hasAttribute('aria-busy') &&
      document.querySelector('#chart-svg .activity') !== null;
  }, expect_query);
}
const chart_shown = view_shown;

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

// The page shows the chart of `query`; the classic chart of the same query is the
// batch tool's picture, byte for byte (and, shown, pixel for pixel).
async function assert_chart(p, query, tool_args, fetched = null) {
  await view_shown(p, query);
  const want = tool_png(tool_args);
  const got = fetched ?? Buffer.from(await p.evaluate(async (src) => {
    const b = new Uint8Array(await (await fetch(src)).arrayBuffer());
    return Array.from(b);
  }, `/chart.png?${api_query(query)}`));
  assert.ok(got.equals(want), `${query}: the PNG bytes differ from quillby-predict --png`);
  if (query.includes('chart=classic')) assert_same_pixels(await shown_pixels(p), want, query);
}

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

async function set_date(p, mmdd, year) {
  await p.fill('#date', `${year}-${mmdd}`);
}

const readout = (p) => p.textContent('#readout');

// Every text of the drawn chart with its box in the chart's own pixels.
const svg_labels = (p) => p.$$eval('#chart-svg text', (ts) => ts.map((t) => {
  const b = t.getBBox();
  return { text: t.textContent, cls: t.getAttribute('class'), x: b.x, y: b.y, w: b.width, h: b.height,
           data: { ...t.dataset } };
}));

function overlaps(labels) {
  const out = [];
  for (let i = 0; i < labels.length; ++i) {
    for (let k = i + 1; k < labels.length; ++k) {
      const a = labels[i], b = labels[k];
      if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) out.push(`"${a.text}" / "${b.text}"`);
    }
  }
  return out;
}

// The column a point of the drawn chart is at (the plot runs from 2 px to 2 px
// short of the right edge, 638 columns).
async function drawn_column_x(p, c) {
  const box = await p.locator('#chart-svg').boundingBox();
  return { x: box.x + 2 + ((c - 1) / 637) * (box.width - 4), y: box.y + box.height / 2 };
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
  assert.equal(await page.inputValue('#date'), `${parts.year}-${parts.month}-${parts.day}`);
  year = parts.year;
  for (const id of ['search', 'date', 'kind', 'tide', 'printer', 'clock', 'units', 'classic-toggle']) {
    assert.ok(await page.locator(`label[for="${id}"]`).count() === 1, `label for #${id}`);
  }
});

test('Harris -> Harrisburg, 06-21: the drawn chart, and the classic one is the batch tool\'s picture', async () => {
  await pick(page, 'Harris', 'Dauphin G-H', { keys: true });
  await set_date(page, '06-21', year);
  await assert_chart(page, hq('06-21'), [...harrisburg, '--date', '06-21', '--year', year]);
  await page.screenshot({ path: path.join(out_dir, 'desktop-1280x800.png') });
  const fetched = page.waitForResponse((r) => r.url().endsWith(`/chart.png?${hq('06-21')}`));
  await page.check('#classic-toggle');
  const response = await fetched;
  assert.match(new URL(response.url()).pathname, /^\/v\/[0-9a-f]{12}\/chart\.png$/, 'asked under the program\'s build');
  assert.equal(response.headers()['cache-control'], 'public, max-age=31536000, immutable');
  const body = await response.body();
  await assert_chart(page, `${hq('06-21')}&chart=classic`, [...harrisburg, '--date', '06-21', '--year', year], body);
});

test('the classic chart\'s pointer and keys move its cursor over the columns', async () => {
  const got = tool_json([...harrisburg, '--date', '06-21', '--year', year, '--what', 'labels,activity']);
  const box = await page.locator('#chart').boundingBox();
  for (const c of [1, 100, 321, 637]) {
    await page.mouse.move(box.x + ((c + 0.5) * box.width) / 640, box.y + box.height / 2);
    const level = Math.round((100 * Math.trunc(got.activity[c])) / 366);
    assert.equal((await readout(page)).replace(/\s+/g, ' '), `${got.labels[c - 1]} · activity ${level}%`, `column ${c}`);
  }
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
    const text = await readout(page);
    if (to === 638) assert.equal(text, '', `${from} ${keys}: no time at column 638`);
    else assert.ok(text.startsWith(got.labels[to - 1]), `${from} ${keys} -> ${to}: ${text}`);
  }
  await page.uncheck('#classic-toggle');
  await view_shown(page, hq('06-21'));
});

test('the drawn chart\'s cursor: the pointer, every key of the slider, the readout from the start', async () => {
  const got = tool_json([...harrisburg, '--date', '06-21', '--year', year, '--what', 'labels,activity']);
  const level = (c) => Math.round((100 * Math.trunc(got.activity[c])) / 366);
  // From the start at the date's highest activity (06-21 is not today).
  let peak = 81;
  for (let c = 81; c <= 320; ++c) if (got.activity[c] > got.activity[peak]) peak = c;
  assert.equal(await readout(page), `${got.labels[peak - 1]} · activity ${level(peak)}%`);
  for (const c of [1, 200, 450, 638]) {
    const { x, y } = await drawn_column_x(page, c);
    await page.mouse.move(x, y);
    assert.equal(await readout(page), `${got.labels[c - 1]} · activity ${level(c)}%`, `column ${c}`);
  }
  const moves = [
    [100, 'ArrowRight', 101], [100, 'ArrowLeft', 99], [100, 'Control+ArrowRight', 110], [100, 'Control+ArrowLeft', 90],
    [5, 'Control+ArrowLeft', 1], [635, 'Control+ArrowRight', 638], [1, 'ArrowLeft', 1], [638, 'ArrowRight', 638],
    [100, 'ArrowUp', 101], [100, 'ArrowDown', 99], [100, 'PageUp', 340], [500, 'PageUp', 638], [300, 'PageDown', 60],
    [100, 'PageDown', 1], [300, 'Home', 1], [300, 'End', 638],
  ];
  for (const [from, key, to] of moves) {
    const { x, y } = await drawn_column_x(page, from);
    await page.mouse.move(x, y);
    await page.focus('#chart-slider');
    await page.keyboard.press(key);
    assert.equal(await page.getAttribute('#chart-slider', 'aria-valuenow'), String(to), `${from} ${key}`);
    assert.equal(await readout(page), `${got.labels[to - 1]} · activity ${level(to)}%`, `${from} ${key}`);
  }
  assert.match(await page.getAttribute('#chart-slider', 'aria-valuetext'), /^\d+:\d\d, activity \d+ percent$/);
});

test('the events table shows the batch tool\'s times', async () => {
  const got = tool_json([...harrisburg, '--date', '06-21', '--year', year]);
  const table = await page.$$eval('#events tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  const row = (name) => table.find((r) => r[0] === name).slice(1);
  for (const [name, key] of [['Sunrise', 'sunrise_text'], ['Sunset', 'sunset_text'],
                             ['Moonrise', 'moonrise_text'], ['Moonset', 'moonset_text']]) {
    assert.deepEqual(row(name), got.events.map((e) => e[key] ?? '—'), name);
  }
  assert.deepEqual(row('Moon lit'), got.events.map((e) => `${Math.round(e.illumination * 10) / 10}%`), 'to a tenth');
  const selected = await page.textContent('#events tbody tr:first-child td.selected');
  assert.equal(selected, got.events[1].sunrise_text, 'the chosen day is marked');
});

test('far north the events table says which body stays up or down all day', async () => {
  const { context, page: p } = await new_page();
  const query = 'at=7117,15647&zone=9&date=06-21&year=2026';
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

test('the drawn chart\'s highs and lows, rise and set times and best times are the API\'s', async () => {
  const { context, page: p } = await new_page();
  const q = 'station-id=noaa/8413320&date=06-21&year=2026';
  const got = tool_json(['--station-id', 'noaa/8413320', '--date', '06-21', '--year', '2026', '--what', 'events,periods,tide,labels']);
  await p.goto(`${base}/?${q}`);
  await view_shown(p, q);
  const labels = await svg_labels(p);
  // Rise and set: every one drawn is the API's, and the date's are all drawn at this width.
  const events = labels.filter((l) => l.data.event);
  for (const l of events) {
    const row = got.events.find((e) => e.date === l.data.date);
    assert.equal(l.text, row[`${l.data.event}_text`], `${l.data.event} of ${l.data.date}`);
  }
  for (const key of ['sunrise', 'sunset', 'moonrise', 'moonset']) {
    if (got.events[1][`${key}_text`]) {
      assert.ok(events.some((l) => l.data.event === key && l.data.date === got.date), `the date's ${key} is drawn`);
    }
  }
  // The best times' shading spans the API's best times.
  const best = await p.$$eval('#chart-svg rect.best', (rs) => rs.map((r) => [r.dataset.start, r.dataset.end]));
  assert.deepEqual(best, got.periods.best.map((b) => [b.start_text, b.end_text]));
  // Each high and low of the chart's four days is the API's tide table's, placed at its column.
  const tables = tool_json(['--station-id', 'noaa/8413320', '--date', '06-20..06-23', '--year', '2026', '--what', 'tides']);
  const extremes = tables.flatMap((d) => d.tides.extremes.map((e) => ({ ...e, date: d.date })));
  const turns = labels.filter((l) => l.data.kind);
  const on_chart = extremes.filter((e) => turns.some((t) => t.data.time === e.time && t.data.kind === e.type));
  assert.ok(turns.length >= 8, `${turns.length} highs and lows over the chart`);
  for (const t of turns) {
    const e = extremes.find((x) => x.time === t.data.time && x.type === t.data.kind);
    assert.ok(e, `${t.data.kind} ${t.data.time}: one of the API's`);
    assert.equal(Number(t.data.height), e.height, `${t.data.kind} ${t.data.time}: its height`);
    assert.equal(t.text, `${e.time}${e.height.toFixed(1)} ft`);
    const c = Number(t.data.column);
    assert.ok(clock_near(got.labels[c - 1], e.time, 3), `${e.time} drawn at the column of ${got.labels[c - 1]}`);
  }
  const date_extremes = extremes.filter((e) => e.date === got.date);
  assert.deepEqual(on_chart.filter((e) => e.date === got.date), date_extremes, 'every one of the date drawn');
  const table = await p.$$eval('#turns li', (ls) => ls.map((l) => l.textContent.replace(/\s+/g, ' ')));
  assert.deepEqual(table, date_extremes.map((e) => `${e.type === 'high' ? 'High' : 'Low'} ${e.time} ${e.height.toFixed(1)} ft`));
  // The readout gives the tide's height and whether it is rising.
  assert.match(await readout(p), /^\d+:\d\d · activity \d+% · tide −?\d+\.\d ft (rising|falling)$/);
  await context.close();
});

function minutes(text) {
  const [h, m] = text.split(':').map(Number);
  return h * 60 + m;
}

// Whether two clock texts are within `tolerance` minutes, across midnight too.
function clock_near(a, b, tolerance) {
  const d = Math.abs(minutes(a) - minutes(b));
  return Math.min(d, 1440 - d) <= tolerance;
}


test('a zone the browser has no name for is named as the API\'s tide table names it', async () => {
  const { context, page: p } = await new_page();
  const q = 'station-id=ticon/tokyo-ma15-jpn-jodc_jma&date=06-21&year=2026';
  const got = tool_json(['--station-id', 'ticon/tokyo-ma15-jpn-jodc_jma', '--date', '06-21', '--year', '2026', '--what', 'tides']);
  await p.goto(`${base}/?${q}`);
  await view_shown(p, q);
  assert.equal(await p.textContent('#zone-note'), `Times in ${got.tides.extremes[0].zone}.`);
  await context.close();
});

test('no two labels of the drawn chart overlap: far north and south, big and small tides, every screen', async () => {
  const { context, page: p } = await new_page();
  const sites = [
    'station-id=noaa/9455920', 'station-id=noaa/8413320', 'station-id=noaa/8729840', 'station-id=noaa/9494935',
    'station-id=noaa/9457292', 'station-id=kartverket/BRJ',
    'at=7117,15647&zone=9', 'at=7813,-1539&tz=Arctic/Longyearbyen', 'at=-7751,-16640&tz=Antarctica/McMurdo',
    'at=-5448,6818&tz=America/Argentina/Ushuaia', 'place-id=7,4,6',
  ];
  const sizes = [[320, 640], [360, 740], [740, 360], [1280, 800]];
  let charts = 0;
  for (const site of sites) {
    for (const date of ['06-21', '12-21', '11-01']) {
      const q = `${site}&date=${date}&year=2026`;
      await p.setViewportSize({ width: 1280, height: 800 });
      await p.goto(`${base}/?${q}`);
      await view_shown(p, q);
      for (const [w, h] of sizes) {
        await p.setViewportSize({ width: w, height: h });
        await p.waitForFunction((width) => Math.abs(document.getElementById('chart-svg').width.baseVal.value -
          document.getElementById('drawn').getBoundingClientRect().width) < 1.5, w);
        const labels = await svg_labels(p);
        const size = await p.$eval('#chart-svg', (s) => [s.width.baseVal.value, s.height.baseVal.value]);
        assert.deepEqual(overlaps(labels), [], `${q} at ${w}x${h}`);
        for (const l of labels) {
          assert.ok(l.x >= 0 && l.y >= 0 && l.x + l.w <= size[0] + 0.5 && l.y + l.h <= size[1] + 0.5,
                    `${q} at ${w}x${h}: "${l.text}" inside the chart`);
        }
        assert.ok(labels.some((l) => l.cls.startsWith('day-label')), `${q} at ${w}x${h}: a day named`);
        ++charts;
      }
    }
  }
  assert.equal(charts, sites.length * 3 * sizes.length);
  await context.close();
});

test('the downloads are the batch tool\'s bytes; the print job is named for the place, date and model', async () => {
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
    if (link === '#dl-print') assert.equal(download.suggestedFilename(), `Harrisburg-${year}-06-21-HP-LaserJet.prn`);
  }
});

test('a link in words and a link by ids open the same chart', async () => {
  const words = await page.getAttribute('#link-words', 'href');
  const ids = await page.getAttribute('#link-ids', 'href');
  assert.equal(words, `/?place=Harrisburg,%20Dauphin%20G-H&date=06-21&year=${year}`);
  assert.equal(ids, `/?${hq('06-21')}`);
  assert.equal(await page.textContent('#link-words'), `/?place=Harrisburg, Dauphin G-H&date=06-21&year=${year}`);
  const { context, page: p } = await new_page();
  await p.goto(`${base}${words}`);
  await view_shown(p, words.slice(2));
  assert.equal(await p.textContent('#chart-title'), await page.textContent('#chart-title'));
  assert.deepEqual(await svg_labels(p), await svg_labels(page));
  await context.close();
});

test('a town of the world from the search: its link in words and the one by its id open the same chart', async () => {
  const { context, page: p } = await new_page();
  await p.goto(`${base}/?place-id=7,4,6&date=06-21&year=2026`);
  await view_shown(p, 'place-id=7,4,6&date=06-21&year=2026');
  await pick(p, 'Lancaster', 'England');
  const q = 'town=lancaster-england-gb&date=06-21&year=2026';
  await assert_chart(p, q, ['--town', 'lancaster-england-gb', '--date', '06-21', '--year', '2026']);
  assert.equal(await p.textContent('#chart-title'), 'Lancaster, England · Sun 21 June 2026');
  assert.match(await p.textContent('#zone-note'), /^Times in BST\./);
  const got = tool_json(['--town', 'lancaster-england-gb', '--date', '06-21', '--year', '2026']);
  assert.equal(await p.getAttribute('#link-words', 'href'), `/?${q}`);
  assert.equal(await p.getAttribute('#link-ids', 'href'), `/?town=${got.place.town_id}&date=06-21&year=2026`);
  const labels = await svg_labels(p);
  await p.goto(`${base}/?town=${got.place.town_id}&date=06-21&year=2026`);
  await view_shown(p, `town=${got.place.town_id}&date=06-21&year=2026`);
  assert.equal(await p.textContent('#chart-title'), 'Lancaster, England · Sun 21 June 2026');
  assert.deepEqual(await svg_labels(p), labels, 'the same chart');
  await context.close();
});

test('bad years are refused with a message and change nothing', async () => {
  const url = page.url();
  for (const text of ['2101-01-01', '1899-12-31']) {
    await page.fill('#date', text);
    await page.locator('#date-error').waitFor();
    assert.equal((await page.textContent('#date-error')).trim(), 'The year must be 1900 to 2100.', text);
    assert.equal(page.url(), url, `${text}: the state is unchanged`);
  }
  await page.fill('#date', `${year}-06-21`);
  await page.locator('#date-error').waitFor({ state: 'hidden' });
});

test('a day\'s step keeps the history entry; a change of view, chart or kind is a new one', async () => {
  await page.click('#next-day');
  await assert_chart(page, hq('06-22'), [...harrisburg, '--date', '06-22', '--year', year]);
  await page.check('#classic-toggle');
  await page.selectOption('#kind', '1');
  await assert_chart(page, `${hq('06-22')}&kind=1&chart=classic`,
                     [...harrisburg, '--date', '06-22', '--year', year, '--kind', '1']);
  await page.goBack();
  await assert_chart(page, `${hq('06-22')}&chart=classic`, [...harrisburg, '--date', '06-22', '--year', year]);
  await page.goBack();
  await assert_chart(page, hq('06-22'), [...harrisburg, '--date', '06-22', '--year', year]);
  await page.click('#prev-day');
  await view_shown(page, hq('06-21'));
  assert.equal(await page.inputValue('#date'), `${year}-06-21`);
});

test('a link opens its chart; a refused link says so in the page\'s words under a heading of what was asked', async () => {
  const { context, page: p } = await new_page();
  await p.goto(`${base}/?place-id=7,4,6&date=12-31&year=2026&kind=0&chart=classic`);
  await assert_chart(p, 'place-id=7,4,6&date=12-31&year=2026&kind=0&chart=classic',
                     [...harrisburg, '--date', '12-31', '--year', '2026', '--kind', '0']);
  await p.click('#next-day');
  await assert_chart(p, 'place-id=7,4,6&date=01-01&year=2027&kind=0&chart=classic',
                     [...harrisburg, '--date', '01-01', '--year', '2027', '--kind', '0']);
  for (const [bad, words] of [['place-id=99,0,0&date=06-21&year=2026', /^This link names no place the page knows\./],
                              ['place-id=7,4,6&date=02-30&year=2026', /^This link's date is not one the page can show\./]]) {
    await p.goto(`${base}/?${bad}`);
    await p.locator('#status[data-kind="error"]').waitFor();
    const text = await p.textContent('#status');
    assert.match(text, words);
    assert.doesNotMatch(text, /--/, 'no option of the batch tool');
    assert.equal(await p.isHidden('#day-view'), true);
    assert.match(await p.textContent('#chart-title'), bad.includes('02-30') ? /30 February 2026|2 March 2026|February/ : /21 June 2026/);
  }
  await context.close();
});

test('T toggles the tide at a station', async () => {
  const { context, page: p } = await new_page();
  await p.goto(`${base}/`);
  const station = ['--station', 'Reedy Point', '--date', '06-21', '--year', year];
  const q = `station=Reedy%20Point&date=06-21&year=${year}`;
  await set_date(p, '06-21', year);
  await pick(p, 'Reedy', 'Reedy Point');
  await assert_chart(p, q, station);
  assert.equal(await p.isChecked('#tide'), true);
  assert.equal(await p.locator('#chart-svg path.tide').count(), 1);
  await p.focus('#chart-slider');
  await p.keyboard.press('t');
  await assert_chart(p, `${q}&tide=off`, [...station, '--tide', 'off']);
  assert.equal(await p.isChecked('#tide'), false);
  assert.equal(await p.locator('#chart-svg path.tide').count(), 0);
  await p.keyboard.press('T');
  await assert_chart(p, q, station);
  await pick(p, 'Harris', 'Dauphin G-H');
  await assert_chart(p, `place-id=7,4,6&date=06-21&year=${year}`, [...harrisburg, '--date', '06-21', '--year', year]);
  await p.focus('#chart-slider');
  await p.keyboard.press('t');
  assert.equal(new URL(p.url()).search, `?place-id=7,4,6&date=06-21&year=${year}`);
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
  await p.focus('#chart-slider');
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
  const cases = [
    [{ latitude: 40.2667, longitude: -76.8833 }, 'America/New_York', '4016,7653', 'EDT'],
    [{ latitude: 52.52, longitude: 13.405 }, 'Europe/Berlin', '5231,-1324', 'CET'],
    [{ latitude: 64.8378, longitude: -147.7164 }, 'America/Anchorage', '6450,14743', 'AKDT'],
    [{ latitude: 13.4443, longitude: 144.7937 }, 'Pacific/Guam', '1327,-14448', '(ChST|UTC\\+10)'],
    [{ latitude: 89.9999, longitude: 0 }, 'UTC', '8959,0', 'UTC'],
  ];
  const at_berlin = ['--at', '5231,-1324', '--date', '03-20', '--year', '2026'];
  const by_hours = ['--at', '5231,-1324,-1', '--date', '03-20', '--year', '2026'];
  assert.ok(!tool_png([...at_berlin, '--tz', 'Europe/Berlin']).equals(tool_png(by_hours)),
            'the day\'s chart differs between the two rules');
  for (const [position, zone, at, abbreviation] of cases) {
    const { context, page: p } = await new_page({ geolocation: position, permissions: ['geolocation'], timezoneId: zone });
    await p.goto(`${base}/?place-id=7,4,6&date=03-20&year=2026`);
    await chart_shown(p, 'place-id=7,4,6&date=03-20&year=2026');
    await p.click('#locate');
    await assert_chart(p, `at=${at}&tz=${zone}&date=03-20&year=2026`,
                       ['--at', at, '--tz', zone, '--date', '03-20', '--year', '2026']);
    assert.match(await p.textContent('#chart-title'), /^My location/);
    assert.match(await p.textContent('#zone-note'), new RegExp(`^Times in ${abbreviation}`), zone);
    await assert_nearest(p, ['--at', at, '--tz', zone]);
    const build = await p.evaluate(() => document.querySelector('meta[name="quillby-program"]').content);
    const week = ['03-20', '03-21', '03-22', '03-23', '03-24', '03-25', '03-26']
      .map((d) => `${base}/v/${build}/chart.png?at=${at}&tz=${zone}&date=${d}&year=2026`);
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

test('the clock and the units are settings the browser keeps; a favourite is kept across a reload', async () => {
  const { context, page: p } = await new_page({}, { clock24: false });
  const q = 'station-id=noaa/8413320&date=06-21&year=2026';
  await p.goto(`${base}/?${q}`);
  await view_shown(p, q);
  assert.equal(await p.inputValue('#clock'), '12', 'en-US: a 12-hour clock at first');
  assert.match(await readout(p), /^\d+:\d\d [ap]m · activity \d+% · tide \d+\.\d ft (rising|falling)$/);
  await p.selectOption('#units', 'm');
  await view_shown(p, q);
  await p.waitForFunction(() => / m (rising|falling)$/.test(document.getElementById('readout').textContent));
  const turn = await p.$eval('#chart-svg text[data-kind]', (t) => t.textContent);
  assert.match(turn, /^\d+:\d\d [ap]m−?\d+\.\d\d m$/);
  await p.selectOption('#clock', '24');
  assert.equal(await p.isHidden('#favourite'), false);
  await p.click('#favourite');
  assert.equal(await p.getAttribute('#favourite', 'aria-pressed'), 'true');
  await p.reload();
  await view_shown(p, q);
  assert.equal(await p.inputValue('#units'), 'm');
  assert.equal(await p.inputValue('#clock'), '24');
  assert.match(await readout(p), /^\d+:\d\d · activity \d+% · tide −?\d+\.\d\d m (rising|falling)$/);
  assert.equal(await p.getAttribute('#favourite', 'aria-pressed'), 'true', 'still a favourite');
  assert.deepEqual(await p.$$eval('#favourites a', (as) => as.map((a) => a.textContent)), ['Bar Harbor']);
  await p.goto(`${base}/?place-id=7,4,6&date=06-21&year=2026`);
  await view_shown(p, 'place-id=7,4,6&date=06-21&year=2026');
  await p.click('#favourites a');
  await view_shown(p, q);
  await context.close();
});

test('the week and the month show the API\'s ratings, best times, highs and lows, sunrise and sunset', async () => {
  const { context, page: p } = await new_page();
  const q = 'station-id=noaa/8413320&date=06-28&year=2026';
  await p.goto(`${base}/?${q}&view=week`);
  await view_shown(p, `${q}&view=week`);
  const days = tool_json(['--station-id', 'noaa/8413320', '--date', '06-28..07-04', '--year', '2026', '--what', 'events,periods,tides']);
  const cards = await p.$$eval('#week li', (ls) => ls.map((l) => ({
    date: l.dataset.date, href: l.querySelector('a').getAttribute('href'),
    ...Object.fromEntries([...l.querySelectorAll('dd')].map((d) => [d.dataset.key, d.textContent])),
  })));
  assert.equal(cards.length, 7);
  cards.forEach((c, k) => {
    const d = days[k];
    assert.equal(c.date, d.date);
    assert.equal(c.rating, `${d.periods.rating} of 5`);
    assert.equal(c.best, d.periods.best.map((b) => `${b.start_text}–${b.end_text}`).join(', ') || 'none');
    assert.equal(c.sunrise, d.events[1].sunrise_text);
    assert.equal(c.sunset, d.events[1].sunset_text);
    assert.equal(c.href, `/?station-id=noaa/8413320&date=${d.date.slice(5)}&year=2026`);
    assert.equal(c.tides, d.tides.extremes.map((e) => `${e.type === 'high' ? 'High' : 'Low'} ${e.time} ${e.height.toFixed(1)} ft`)
      .join(', '), `${d.date}: the API's highs and lows`);
  });
  await p.screenshot({ path: path.join(out_dir, 'week-1280x800.png') });
  // The month: each day's rating, each a link to its chart.
  await p.click('label[for="view-month"]');
  await view_shown(p, `${q}&view=month`);
  const month = tool_json(['--station-id', 'noaa/8413320', '--date', '06-01..06-30', '--year', '2026', '--what', 'periods']);
  const cells = await p.$$eval('#month td a', (as) => as.map((a) => ({
    date: a.dataset.date, rating: a.querySelector('.rating').textContent, href: a.getAttribute('href') })));
  assert.deepEqual(cells.map((c) => [c.date, c.rating]), month.map((d) => [d.date, String(d.periods.rating)]));
  assert.equal(await p.$eval('#month tbody tr td:nth-child(2) a', (a) => a.dataset.date), '2026-06-01', 'June 1 is a Monday');
  await p.click('#month a[data-date="2026-06-12"]');
  await view_shown(p, 'station-id=noaa/8413320&date=06-12&year=2026');
  await context.close();
});

test('printed: one page, black on white: the chart, the tides, the best times, sun and moon', async () => {
  const { context, page: p } = await new_page();
  const q = 'station-id=noaa/8413320&date=06-21&year=2026';
  await p.goto(`${base}/?${q}`);
  await view_shown(p, q);
  await p.emulateMedia({ media: 'print' });
  const look = await p.evaluate(() => {
    const style = (sel) => getComputedStyle(document.querySelector(sel));
    const shown = (sel) => style(sel).display !== 'none';
    return {
      background: style('body').backgroundColor, colour: style('body').color,
      shown: ['#chart-svg', '.turns', '.periods', '.events'].map(shown),
      hidden: ['.controls', '.downloads', '.places', '.settings', '.top'].map((s) => !shown(s)),
    };
  });
  assert.deepEqual(look, { background: 'rgb(255, 255, 255)', colour: 'rgb(0, 0, 0)', shown: [true, true, true, true],
                           hidden: [true, true, true, true, true] });
  for (const format of ['Letter', 'A4']) {
    const pdf = await p.pdf({ format, printBackground: true });
    const pages = pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) ?? [];
    assert.equal(pages.length, 1, `${format}: one page`);
    if (format === 'Letter') fs.writeFileSync(path.join(out_dir, 'print-letter.pdf'), pdf);
  }
  await context.close();
});

test('on a phone: the chart, best times and tides on the first screen, a finger moves the cursor, no sideways scrolling at 320 px with text at 200%', async () => {
  const { context, page: p } = await new_page({ viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true });
  const q = 'station-id=noaa/8413320&date=06-21&year=2026';
  await p.goto(`${base}/?${q}`);
  await view_shown(p, q);
  const bottom = async (sel) => (await p.locator(sel).boundingBox()).y + (await p.locator(sel).boundingBox()).height;
  assert.ok(await bottom('#chart-svg') <= 740, 'the chart on the first screen');
  assert.ok(await bottom('#turns li:first-child') <= 740, 'the first high or low too');
  assert.ok(await bottom('#periods tbody tr:first-child') <= 740, 'and the first best time');
  const got = tool_json(['--station-id', 'noaa/8413320', '--date', '06-21', '--year', '2026', '--what', 'labels']);
  const { x, y } = await drawn_column_x(p, 200);
  await p.touchscreen.tap(x, y);
  assert.ok((await readout(p)).startsWith(`${got.labels[199]} `), 'the time under the finger');
  await p.screenshot({ path: path.join(out_dir, 'phone-360x740.png') });
  await p.screenshot({ path: path.join(out_dir, 'phone-360x740-full.png'), fullPage: true });
  await p.setViewportSize({ width: 740, height: 360 });
  await p.waitForTimeout(300);
  const svg = await p.locator('#chart-svg').boundingBox();
  assert.ok(svg.y >= 0 && svg.y + svg.height <= 360, `landscape: the whole chart on the screen (${svg.y}+${svg.height})`);
  // 320 px wide, the text twice its size, every view.
  await p.setViewportSize({ width: 320, height: 640 });
  await p.evaluate(() => { document.documentElement.style.fontSize = '200%'; });
  for (const view of ['', '&view=week', '&view=month']) {
    await p.goto(`${base}/?${q}${view}`);
    await p.evaluate(() => { document.documentElement.style.fontSize = '200%'; });
    await view_shown(p, `${q}${view}`);
    const width = await p.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 320, `${view || 'day'}: no sideways scrolling (${width} px wide)`);
    const locate = await p.locator('#locate').boundingBox();
    assert.ok(locate.x >= 0 && locate.x + locate.width <= 320, '"Use my location" on the screen');
  }
  await context.close();
});

// The build the page asks its answers under, and the builds of the kept week's.
const page_build = (p) => p.evaluate(() => document.querySelector('meta[name="quillby-program"]').content);
const kept_builds = (p) => p.evaluate(async () => [...new Set((await (await caches.open('quillby-week')).keys())
  .map((r) => /^\/v\/([^/]+)\//.exec(new URL(r.url).pathname)?.[1]).filter(Boolean))]);

test('after an upgrade of the program (its page unchanged) the page asks the new build\'s answers and keeps its week anew', async () => {
  await page.goto(`${base}/?${hq('06-21')}`);
  await chart_shown(page, hq('06-21'));
  await page.locator('#offline[data-kept="all"]').waitFor();
  const before = await page_build(page);
  assert.deepEqual(await kept_builds(page), [before]);
  // Another program on the same address: a copy with a byte more at its end.
  await stop_server();
  const copy = path.join(tmp, 'quillby-web-upgraded');
  fs.copyFileSync(opt.server, copy);
  fs.appendFileSync(copy, '\n');
  fs.chmodSync(copy, 0o755);
  ({ child: server } = await launch(copy, tool_env, new URL(base).port));
  await page.reload();
  await chart_shown(page, hq('06-21'));
  const after = await page_build(page);
  assert.notEqual(after, before, 'the new program\'s build');
  await page.locator('#offline[data-kept="all"]').waitFor();
  assert.deepEqual(await kept_builds(page), [after], 'the week kept again under the new build');
});

test('without the server: the kept week, its week and month views, the printers and the search of kept places', async () => {
  await page.goto(`${base}/?${hq('06-21')}`);
  await chart_shown(page, hq('06-21'));
  await page.locator('#offline[data-kept="all"]').waitFor();
  await stop_server();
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
  assert.equal(await page.locator('#printer option').count(), 124, 'the printers kept');
  // The year's best times, kept with the week.
  const [ics] = await Promise.all([page.waitForEvent('download'), page.click('#dl-ics')]);
  assert.ok(fs.readFileSync(await ics.path()).equals(
    tool([...harrisburg, '--date', '01-01..12-31', '--year', year, '--format', 'ics'])), 'the calendar kept');
  await set_date(page, '09-01', year);   // never shown nor kept
  await page.locator('#status[data-kind="error"]').waitFor();
  const weekday = new Intl.DateTimeFormat('en-US', { weekday: 'short', timeZone: 'UTC' }).format(Date.UTC(+year, 8, 1));
  assert.equal(await page.textContent('#status'),
               `Offline: ${weekday} 1 September ${year} was not kept for use without signal. The days kept are 06-21 to 06-27.`);
  assert.match(await page.textContent('#chart-title'), new RegExp(`1 September ${year}`), 'the heading names the day asked');
  // The search finds the kept place.
  await set_date(page, '06-21', year);
  await view_shown(page, hq('06-21'));
  await page.fill('#search', '');
  await page.locator('#search').pressSequentially('Harris', { delay: 30 });
  const option = page.locator('#suggestions [role=option]', { hasText: 'Harrisburg' }).first();
  await option.waitFor();
  assert.match(await page.textContent('#suggestions'), /Offline: places kept in this browser/);
  await option.click();
  await view_shown(page, hq('06-21'));
  // The week and the month kept with the place.
  await page.click('label[for="view-week"]');
  await view_shown(page, `${hq('06-21')}&view=week`);
  assert.equal(await page.locator('#week li').count(), 7);
  await page.click('label[for="view-month"]');
  await view_shown(page, `${hq('06-21')}&view=month`);
  assert.equal(await page.locator('#month td a').count(), 30);
});

test('no page error, console error or content security policy violation', () => {
  assert.deepEqual(faults, []);
});
