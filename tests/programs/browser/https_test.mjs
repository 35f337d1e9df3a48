// The page over HTTPS, as a phone at home reaches it: Debian's chromium (headless,
// playwright-core) asks quillby-web --tls-cert/--tls-key by a name that is not the
// machine's own (quillby.test, mapped to 127.0.0.1), so that only TLS makes the page
// a secure context. The certificate is made for the test by openssl and trusted by
// its key's hash alone (--ignore-certificate-errors-spki-list). Over plain HTTP by
// that name the browser offers neither the position nor the offline worker; over
// HTTPS "Use my location" charts the position and a reload without the server shows
// the kept week. Charts are compared with quillby-predict's bytes.
//
//   node https_test.mjs --server build/quillby-web --tool build/quillby-predict
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { find_chromium, free_port, need, stop } from './support.mjs';

const { chromium } = await need('playwright-core');

const { values: opt } = parseArgs({ options: { server: { type: 'string' }, tool: { type: 'string' } } });
assert.ok(opt.server && opt.tool, 'usage: https_test.mjs --server QUILLBY_WEB --tool QUILLBY_PREDICT');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'quillby-https-'));
const kHost = 'quillby.test';
const kWait = 15000;
const env = { ...process.env };
delete env.TZ;   // the server and the tool on the same default zone rule

// The certificate for quillby.test and the base64 SHA-256 of its public key.
function make_certificate() {
  const key = path.join(tmp, 'test.key'), crt = path.join(tmp, 'test.crt');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes',
    '-days', '2', '-subj', `/CN=${kHost}`, '-addext', `subjectAltName=DNS:${kHost}`,
    '-keyout', key, '-out', crt], { stdio: 'ignore' });
  const spki = execFileSync('openssl', ['pkey', '-in', key, '-pubout', '-outform', 'DER']);
  const hash = execFileSync('openssl', ['dgst', '-sha256', '-binary'], { input: spki }).toString('base64');
  return { key, crt, hash };
}

// quillby-web on a free loopback port with `args`, once it says it listens.
async function launch(args) {
  const port = await free_port();
  const child = spawn(opt.server, ['--listen', `127.0.0.1:${port}`, ...args], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  process.once('exit', () => child.kill('SIGKILL'));
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('quillby-web did not start within 10 s')), 10000);
    child.stdout.on('data', (d) => { if (d.toString().includes('listening on')) { clearTimeout(timer); resolve(); } });
    child.once('exit', (code) => reject(new Error(`quillby-web exited with ${code}`)));
  });
  return { child, port };
}

const tool_png = (args) => {
  const f = path.join(tmp, 'chart.png');
  execFileSync(opt.tool, [...args, '--png', f], { env });
  return fs.readFileSync(f);
};

let cert, secure, plain, browser;
const faults = [];

before(async () => {
  cert = make_certificate();
  secure = await launch(['--tls-cert', cert.crt, '--tls-key', cert.key]);
  plain = await launch([]);
  browser = await chromium.launch({
    executablePath: find_chromium(),
    args: [`--host-resolver-rules=MAP ${kHost} 127.0.0.1`, `--ignore-certificate-errors-spki-list=${cert.hash}`,
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
});

after(async () => {
  await browser?.close();
  for (const s of [secure, plain]) if (s) await stop(s.child);
  fs.rmSync(tmp, { recursive: true, force: true });
});

async function new_page(options = {}) {
  const context = await browser.newContext({ timezoneId: 'America/New_York', locale: 'en-US', serviceWorkers: 'allow', ...options });
  context.setDefaultTimeout(kWait);
  const page = await context.newPage();
  page.on('pageerror', (e) => faults.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) faults.push(m.text());
  });
  return { context, page };
}

// Waits until the page shows its drawn chart of `query`, and checks the classic
// chart's bytes of the same query against the tool's.
async function assert_chart(page, query, tool_args) {
  await page.waitForFunction((q) => location.search === `?${q}` && !document.getElementById('day-view').hidden &&
    !document.getElementById('drawn').hasAttribute('aria-busy') && document.querySelector('#chart-svg .activity') !== null,
  query);
  const got = Buffer.from(await page.evaluate(async (src) => Array.from(new Uint8Array(
    await (await fetch(src)).arrayBuffer())), `/chart.png?${query}`));
  assert.ok(got.equals(tool_png(tool_args)), `${query}: the PNG differs from quillby-predict --png`);
}

test('over plain HTTP by a name not the machine\'s own, the page is not a secure context', async () => {
  const { context, page } = await new_page();
  await page.goto(`http://${kHost}:${plain.port}/`);
  assert.deepEqual(await page.evaluate(() => [window.isSecureContext, 'serviceWorker' in navigator]), [false, false]);
  await context.close();
});

const https_base = () => `https://${kHost}:${secure.port}`;

test('over HTTPS with the test certificate, "Use my location" charts the position', async () => {
  const { context, page } = await new_page({ geolocation: { latitude: 40.2667, longitude: -76.8833 },
                                             permissions: ['geolocation'] });
  await page.goto(`${https_base()}/?place-id=7,4,6&date=03-20&year=2026`);
  assert.equal(await page.evaluate(() => window.isSecureContext), true);
  await assert_chart(page, 'place-id=7,4,6&date=03-20&year=2026', ['--place-id', '7,4,6', '--date', '03-20', '--year', '2026']);
  await page.click('#locate');
  await assert_chart(page, 'at=4016,7653&tz=America/New_York&date=03-20&year=2026',
                     ['--at', '4016,7653', '--tz', 'America/New_York', '--date', '03-20', '--year', '2026']);
  assert.match(await page.textContent('#chart-title'), /^My location/);
  await context.close();
});

test('over HTTPS, a reload without the server shows the week the worker kept', async () => {
  const { context, page } = await new_page();
  const q = (date) => `place-id=7,4,6&date=${date}&year=2026`;
  await page.goto(`${https_base()}/?${q('06-21')}`);
  await assert_chart(page, q('06-21'), ['--place-id', '7,4,6', '--date', '06-21', '--year', '2026']);
  await page.locator('#offline[data-kept="all"]').waitFor();
  await stop(secure.child);
  const cdp = await context.newCDPSession(page);   // only what the worker kept may answer
  await cdp.send('Network.clearBrowserCache');
  await cdp.detach();
  await page.reload();
  await assert_chart(page, q('06-21'), ['--place-id', '7,4,6', '--date', '06-21', '--year', '2026']);
  await page.click('#next-day');
  await assert_chart(page, q('06-22'), ['--place-id', '7,4,6', '--date', '06-22', '--year', '2026']);
  await context.close();
});

test('no page error or console error', () => {
  assert.deepEqual(faults, []);
});
