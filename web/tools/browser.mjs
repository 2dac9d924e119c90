// What the browser tests share: a static server for the built site, Debian's chromium
// driven by playwright-core in a phone's shape, and waits that never assume a frame rate.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
// The site under test: SALON_WEB_SITE, else the tests' quick build, else the full one.
export const siteDir = resolve(process.env.SALON_WEB_SITE ||
  [join(here, '../../build/web-fast'), join(here, '../../build/web')].find((d) => existsSync(d)) ||
  join(here, '../../build/web-fast'));

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain', '.json': 'application/json',
};

// Serves dir on 127.0.0.1 (a free port unless one is given); returns {url, close, requests}.
export async function serve(dir = siteDir, port = 0) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(path);
    let file = normalize(join(dir, path));
    if (!file.startsWith(dir)) return res.writeHead(403).end();
    try {
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                           'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }),
  };
}

// Debian's chromium: SALON_CHROMIUM, else the first chromium on PATH. Never downloads one.
export function chromiumPath() {
  if (process.env.SALON_CHROMIUM) return process.env.SALON_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(dir, name))) return join(dir, name);
  return '/usr/bin/chromium';
}

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                       isMobile: true, hasTouch: true };
// The same phone at half the size, for tests that play long and look at no pixel: the
// software GPU then draws each frame about twice as fast (on CI's two cores, a whole day in
// two minutes instead of four).
export const smallPhone = { viewport: { width: 195, height: 422 } };

// args: more of chromium's switches.
export async function launch(args = []) {
  return chromium.launch({ executablePath: chromiumPath(), args: ['--no-sandbox', ...args] });
}

// A page of a fresh phone context, with every console error and page error collected.
export async function openPhone(browser, options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, errors };
}

// Waits until the game has drawn its first frame.
export async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.salonFirstFrame !== undefined, null, { timeout });
}

// The current snapshot, parsed.
export async function snapshot(page) {
  return JSON.parse(await page.evaluate(() => window.salon.snapshot()));
}

export function findObject(snap, path) {
  return snap.objects.find((o) => o.path === path);
}

// Polls fn (async, on the test side) until it returns something truthy; no frame rate
// assumed, only a time limit.
export async function until(fn, timeout = 120000, every = 250) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting');
    await new Promise((ok) => setTimeout(ok, every));
  }
}
