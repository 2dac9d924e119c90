// Offline and blocked storage: a second visit with the network cut starts from the service
// worker's copy, and a browser that refuses localStorage still plays, keeping progress in
// memory with a warning.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPhone, firstFrame, snapshot, until } from '../tools/browser.mjs';

let site, browser;

before(async () => {
  site = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test('a second load with the network cut plays from the service worker cache', async () => {
  const { context, page, errors } = await openPhone(browser);
  await page.goto(site.url + '?scene=1');
  await firstFrame(page);
  // Installed once every file is kept.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  const served = site.requests.length;
  await page.goto(site.url + '?scene=2');
  await firstFrame(page);
  await until(async () => (await snapshot(page)).scene === 'Level02');
  await page.touchscreen.tap(195, 500);
  await until(async () => (await snapshot(page)).objects.some((o) => o.components.UIManager?.gameStarted));
  assert.equal(site.requests.length, served, 'nothing reached the server');
  assert.deepEqual(errors, []);
  await context.close();
});

test('blocked storage plays on with progress in memory and a warning', async () => {
  const { context, page, errors } = await openPhone(browser);
  await page.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  await page.goto(site.url + '?scene=1');
  await firstFrame(page);
  await page.touchscreen.tap(195, 500);
  await until(async () => (await snapshot(page)).objects.some((o) => o.components.UIManager?.gameStarted));
  assert.ok(warnings.some((w) => w.includes('cannot be reached; progress is kept only until the page closes')));
  assert.equal(typeof JSON.parse(await page.evaluate(() => window.salon.prefs())), 'object');
  assert.deepEqual(errors, []);
  await context.close();
});
