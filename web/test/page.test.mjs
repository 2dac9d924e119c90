// The page on a phone: it loads with no console error and draws, a tap starts day 1, a
// touch drag walks the player, and a phone turned sideways shows the "turn your phone"
// overlay and pauses the game. One page load for all of it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPhone, firstFrame, snapshot, until } from '../tools/browser.mjs';

let site, browser, page, errors, cdp;

const component = (snap, type) => {
  for (const object of snap.objects) if (object.components[type]) return { object, fields: object.components[type] };
  return null;
};

before(async () => {
  site = await serve();
  browser = await launch();
  ({ page, errors } = await openPhone(browser));
  cdp = await page.context().newCDPSession(page);
  await page.goto(site.url + '?scene=1&seed=3');
  await firstFrame(page);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test('the page loads with no console error and draws a first frame', async () => {
  const drawn = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return { width: canvas.width, height: canvas.height,
             loading: document.getElementById('loading').hidden };
  });
  // The canvas fills the phone's 390 x 844 at its pixel ratio of 2.
  assert.deepEqual([drawn.width, drawn.height], [780, 1688]);
  assert.equal(drawn.loading, true);
  assert.equal((await snapshot(page)).scene, 'Level01');
  assert.deepEqual(errors, []);
});

test('a tap starts day 1', async () => {
  assert.equal(component(await snapshot(page), 'UIManager').fields.gameStarted, false);
  await page.touchscreen.tap(195, 500);
  await until(async () => component(await snapshot(page), 'UIManager').fields.gameStarted);
});

test('a touch drag walks the player', async () => {
  const playerAt = async () => component(await snapshot(page), 'PlayerController').object.position;
  // The player may move a moment after the day starts.
  await until(async () => (await snapshot(page)).t > 2);
  const start = await playerAt();
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await touch('touchStart', 195, 700);
  for (let step = 1; step <= 5; ++step) await touch('touchMove', 195, 700 - step * 16);
  // Held up-screen until the player has walked a little, however slow the frames are.
  const moved = await until(async () => {
    await touch('touchMove', 195, 620);
    const now = await playerAt();
    return Math.hypot(now[0] - start[0], now[2] - start[2]) > 0.5 ? now : null;
  }, 60000, 200);
  await touch('touchEnd');
  assert.ok(moved, 'the player walked');
  assert.deepEqual(errors, []);
});

test('a hint learnt is stored when the page is put away', async () => {
  // The walk taught the first lesson; it waits for the next save, or for the page to go.
  const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem('salon.prefs') || '{}'));
  await until(async () => JSON.parse(await page.evaluate(() => window.salon.prefs())).FirstMoveDone);
  assert.equal((await stored()).FirstMoveDone, undefined);
  const putAway = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await putAway(true);
  assert.equal((await stored()).FirstMoveDone, 1);
  await putAway(false);
  assert.equal(await page.evaluate(() => window.salon.paused()), false);
  assert.deepEqual(errors, []);
});

test('a page put away while it still loads is no trouble', async () => {
  const { context, page: other, errors: otherErrors } = await openPhone(browser);
  // Put away again and again from the first moment on, before the game has started (when
  // there is nothing to write) and after.
  await other.addInitScript(() => {
    const every = setInterval(() => window.dispatchEvent(new Event('pagehide')), 5);
    setTimeout(() => clearInterval(every), 3000);
  });
  await other.goto(site.url + '?scene=1');
  await firstFrame(other);
  await other.waitForTimeout(500);
  assert.deepEqual(otherErrors, []);
  await context.close();
});

test('a phone turned sideways shows the overlay and pauses the game', async () => {
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForSelector('#turn-phone:not([hidden])');
  assert.equal(await page.evaluate(() => window.salon.paused()), true);
  const frame = (await snapshot(page)).frame;
  await page.waitForTimeout(500);
  assert.equal((await snapshot(page)).frame, frame, 'no frames while turned');
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForSelector('#turn-phone', { state: 'hidden' });
  await until(async () => (await snapshot(page)).frame > frame);
  assert.deepEqual(errors, []);
});

test('an address with a flag the game does not know says so plainly', async () => {
  const { context, page: other } = await openPhone(browser);
  await other.goto(site.url + '?scene=2&nosuch=1');
  await other.waitForSelector('#failure:not([hidden])');
  assert.match(await other.textContent('#failure'), /nosuch/);
  await context.close();
});

test('a browser without WebGL2 gets a message, not a blank page', async () => {
  const { context, page: other } = await openPhone(browser);
  await other.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await other.goto(site.url);
  await other.waitForSelector('#failure:not([hidden])');
  assert.match(await other.textContent('#failure'), /WebGL2/);
  await context.close();
});
