// What the browser tests share: Debian's chromium found on PATH (never downloaded),
// a quillby-web on a free loopback port, and a module that must be installed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

export async function need(name) {
  try {
    return await import(name);
  } catch {
    throw new Error(`${name} is missing: run scripts/install-deps (npm ci in tests/programs/browser)`);
  }
}

export function find_chromium() {
  if (process.env.QB_CHROMIUM) return process.env.QB_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  }
  throw new Error('chromium not found on PATH (scripts/install-deps installs Debian\'s), or set QB_CHROMIUM');
}

export async function free_port() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// Starts `server` (quillby-web) on `port` of the loopback (by default a free one)
// and waits until it answers.
export async function launch_server(server, env, port = null) {
  port ??= await free_port();
  const url = `http://127.0.0.1:${port}`;
  const child = spawn(server, ['--listen', `127.0.0.1:${port}`], { env, stdio: ['ignore', 'inherit', 'inherit'] });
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

// Stops a server started by launch_server: SIGTERM, SIGKILL after 5 s.
export async function stop(child) {
  if (!child || child.exitCode !== null) return;
  const done = new Promise((r) => child.once('exit', r));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await done;
  clearTimeout(timer);
}
