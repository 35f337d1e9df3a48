// The page audited in Debian's chromium against the real quillby-web: Lighthouse
// (desktop and mobile) scores 100 in each of its categories for the day, week and
// month views, and axe finds no violation in any view at 360x740, 740x360 and
// 1280x800, of which it leaves a screenshot each in the --out folder.
//
//   node audit.mjs --server build/quillby-web --out DIR
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { find_chromium, launch_server, need, stop } from './support.mjs';

const { chromium } = await need('playwright-core');
const { default: AxeBuilder } = await need('@axe-core/playwright');
const lighthouse = await need('lighthouse');
const chrome_launcher = await need('chrome-launcher');

const { values: opt } = parseArgs({ options: { server: { type: 'string' }, out: { type: 'string' } } });
assert.ok(opt.server, 'usage: audit.mjs --server QUILLBY_WEB [--out DIR]');
const out_dir = opt.out ?? fs.mkdtempSync(path.join(os.tmpdir(), 'quillby-audit-'));
fs.mkdirSync(out_dir, { recursive: true });
const root = process.getuid?.() === 0;

const env = { ...process.env };
delete env.TZ;
let server = null;
let base = '';

// Every view of the page: [name, query].
const kViews = [
  ['station-day', 'station-id=noaa/8413320&date=06-21&year=2026'],
  ['place-day', 'place-id=7,4,6&date=06-21&year=2026'],
  ['far-north-day', 'at=7117,15647&zone=9&date=06-21&year=2026'],
  ['week', 'station-id=noaa/8413320&date=06-21&year=2026&view=week'],
  ['month', 'place-id=7,4,6&date=06-21&year=2026&view=month'],
  ['classic', 'station-id=noaa/8413320&date=06-21&year=2026&chart=classic'],
  ['refused-link', 'place-id=99,0,0&date=06-21&year=2026'],
  ['start', ''],
];
const kSizes = [[360, 740], [740, 360], [1280, 800]];

before(async () => {
  ({ child: server, url: base } = await launch_server(opt.server, env));
});

after(async () => {
  await stop(server);
});

test('axe: no violation in any view, on a phone either way up and a laptop', async () => {
  const browser = await chromium.launch({ executablePath: find_chromium(), args: root ? ['--no-sandbox'] : [] });
  const found = [];
  try {
    for (const [w, h] of kSizes) {
      const context = await browser.newContext({ viewport: { width: w, height: h }, locale: 'en-US',
                                                 timezoneId: 'America/New_York', isMobile: w < 800, hasTouch: w < 800 });
      const page = await context.newPage();
      for (const [name, query] of kViews) {
        await page.goto(`${base}/?${query}`);
        await page.waitForFunction(() => {
          const busy = document.getElementById('drawn').hasAttribute('aria-busy');
          const shown = ['day-view', 'week-view', 'month-view'].some((v) => !document.getElementById(v).hidden);
          return !busy && (shown || document.getElementById('status').dataset.kind === 'error' || location.search === '');
        });
        const result = await new AxeBuilder({ page }).analyze();
        for (const v of result.violations) {
          found.push(`${name} ${w}x${h}: ${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
        }
        await page.screenshot({ path: path.join(out_dir, `${name}-${w}x${h}.png`) });
      }
      await context.close();
    }
  } finally {
    await browser.close();
  }
  assert.deepEqual(found, []);
});

test('Lighthouse: 100 in every category, desktop and mobile, for the day, the week and the month', async () => {
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', ...(root ? ['--no-sandbox'] : [])];
  const chrome = await chrome_launcher.launch({ chromePath: find_chromium(), chromeFlags: flags });
  const scores = [];
  try {
    for (const [form, config] of [['desktop', lighthouse.desktopConfig], ['mobile', lighthouse.defaultConfig]]) {
      for (const [name, query] of kViews.filter(([n]) => ['station-day', 'week', 'month'].includes(n))) {
        const run = await lighthouse.default(`${base}/?${query}`, { port: chrome.port, output: 'json', logLevel: 'error' },
                                             config);
        const categories = Object.values(run.lhr.categories);
        for (const c of categories) {
          const failing = Object.values(run.lhr.audits)
            .filter((a) => c.auditRefs.some((r) => r.id === a.id && r.weight > 0) && a.score !== null && a.score < 1)
            .map((a) => `${a.id} ${a.score}`);
          scores.push({ score: Math.round(c.score * 100),
                        text: `${form} ${name} ${c.id} ${Math.round(c.score * 100)}${failing.length ? ` (below 1: ${failing.join(', ')})` : ''}` });
        }
        fs.writeFileSync(path.join(out_dir, `lighthouse-${form}-${name}.json`), run.report);
      }
    }
  } finally {
    chrome.kill();
  }
  const all = scores.map((s) => s.text).join('\n');
  fs.writeFileSync(path.join(out_dir, 'lighthouse-scores.txt'), `${all}\n`);
  assert.deepEqual(scores.filter((s) => s.score < 100).map((s) => s.text), [], all);
  assert.equal(scores.length, 2 * 3 * 4, 'four categories of three views, desktop and mobile');
});
