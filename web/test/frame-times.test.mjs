// ?frame-times=1: window.salon.frameTimes() gives the microseconds of each stage of every
// frame drawn so far, as the CSV text that --frame-times writes, with the drawing column.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openPhone, firstFrame, until } from '../tools/browser.mjs';

let site, browser, page, errors;

before(async () => {
  site = await serve();
  browser = await launch();
  ({ page, errors } = await openPhone(browser));
  await page.goto(site.url + '?scene=1&frame-times=1');
  await firstFrame(page);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test('every drawn frame has a row of its stages, drawing included', async () => {
  const rows = await until(async () => {
    const lines = (await page.evaluate(() => window.salon.frameTimes())).trim().split('\n');
    return lines.length > 20 ? lines : null;
  });
  assert.equal(rows[0], 'frame,time,input,start,physics,update,routines,tweens,late_update,destruction,draw');
  const frames = rows.slice(1).map((row) => row.split(',').map(Number));
  for (const [i, values] of frames.entries()) {
    assert.equal(values.length, 11);
    assert.ok(values.every((v) => Number.isFinite(v) && v >= 0), rows[i + 1]);
    if (i > 0) assert.equal(values[0], frames[i - 1][0] + 1);
  }
  assert.deepEqual(errors, []);
});
