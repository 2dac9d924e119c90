// A whole day in the page: ?autoplay=1 plays day 1 to its success screen, the phone is
// asked to vibrate for the success, and the progress (day 2) is still there after a reload.
// The bot plays in game time; however slow the frames, the test only waits.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPhone, smallPhone, firstFrame, snapshot, until } from '../tools/browser.mjs';

let site, browser, page, errors;
const logs = [];

const component = (snap, type) => snap.objects.find((o) => o.components[type])?.components[type];
const activeAt = (snap, path) => snap.objects.find((o) => o.path === path)?.active;

before(async () => {
  site = await serve();
  browser = await launch();
  ({ page, errors } = await openPhone(browser, smallPhone));
  page.on('console', (m) => logs.push(m.text()));
  // Every vibration the game asks for, whether or not this browser could play it.
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
  });
  await page.goto(site.url + '?scene=1&seed=2&autoplay=1&days=2');
  await firstFrame(page);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test('?autoplay=1 plays day 1 to its success screen, with a vibration for the success', async () => {
  const success = await until(async () => {
    const snap = await snapshot(page);
    const ui = component(snap, 'UIManager');
    return snap.scene === 'Level01' && ui?.gameEnd && activeAt(snap, ui.successUI) ? snap : null;
  }, 600000, 500);
  assert.equal(component(success, 'GameManager').finishedCustomer,
               component(success, 'GameManager').customerSpawnAmount);
  const vibrations = await page.evaluate(() => window.vibrations);
  assert.ok(vibrations.length >= 1, 'a vibration was requested');
  assert.ok(success.feedback.haptics.some((h) => h.type === 'Success'));
  assert.deepEqual(errors, []);
});

test('the progress survives a reload', async () => {
  // The bot presses the next-level button: day 2 is stored and opens.
  await until(async () => (await snapshot(page)).scene === 'Level02', 120000, 500);
  assert.equal(JSON.parse(await page.evaluate(() => window.salon.prefs())).GameLevel, 2);
  await page.goto(site.url);
  await firstFrame(page);
  const reopened = await until(async () => {
    const snap = await snapshot(page);
    return snap.scene === 'Level02' ? snap : null;
  }, 60000);
  assert.equal(component(reopened, 'LevelManager').currentLevel, 2);
  assert.ok(logs.some((line) => / I LevelManager: Current Level 2$/.test(line)));
  assert.deepEqual(errors, []);
});
