// Sound in the page: as on a phone, the page's sound may start only with a gesture, so the
// first tap opens it, with the music already playing under the day; ?sound=0 opens none.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPhone, until } from '../tools/browser.mjs';

let site, browser;

before(async () => {
  site = await serve();
  // A desktop chromium lets a page start its sound at once; phones wait for a gesture.
  browser = await launch(['--autoplay-policy=document-user-activation-required']);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// Reads the page without lending it a user gesture (page.evaluate would, and a gesture is
// what lets the page's sound start).
async function reader(page) {
  const cdp = await page.context().newCDPSession(page);
  return async (expression) =>
    (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
}
const sound = async (read) => JSON.parse(await read('JSON.stringify(window.salon.sound())'));
const drawn = (read) => until(() => read('window.salonFirstFrame !== undefined'), 60000);

test('the first tap opens the sound and the music plays', async () => {
  const { context, page, errors } = await openPhone(browser);
  const read = await reader(page);
  await page.goto(site.url + '?scene=1');
  await drawn(read);
  assert.deepEqual(await sound(read), { context: 'suspended', music: true });
  await page.touchscreen.tap(195, 500);
  await until(async () => (await sound(read)).context === 'running');
  assert.equal((await sound(read)).music, true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('?sound=0 plays without sound', async () => {
  const { context, page, errors } = await openPhone(browser);
  const read = await reader(page);
  await page.goto(site.url + '?scene=1&sound=0');
  await drawn(read);
  await page.touchscreen.tap(195, 500);
  assert.deepEqual(await sound(read), { context: 'none', music: false });
  assert.deepEqual(errors, []);
  await context.close();
});
