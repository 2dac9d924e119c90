// The browser's navigation (the WebAssembly build of Recast/Detour) against the desktop's on
// every shipped level: the same probe (path lengths between nine points of the floor, and
// nine agents' walking times) run in the page and by the desktop's tests, whose figures
// (build/dev/navigation-probe.json, written by NavigationProbeTest) are read here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPhone, smallPhone, firstFrame, until } from '../tools/browser.mjs';

const nativeFile = process.env.SALON_NATIVE_PROBE ||
  fileURLToPath(new URL('../../build/dev/navigation-probe.json', import.meta.url));
// How closely the two must agree: a path within 1% (or 2 cm), a walk within 5% (or 0.1 s).
const close = (a, b, relative, absolute) => Math.abs(a - b) <= Math.max(absolute, relative * Math.abs(b));

let site, browser, page, errors;

before(async () => {
  site = await serve();
  browser = await launch();
  ({ page, errors } = await openPhone(browser, smallPhone));
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test('paths and walking times agree with the desktop build on every level',
     { skip: !existsSync(nativeFile) && `no desktop figures at ${nativeFile} (run ctest first)` },
     async (t) => {
  const native = JSON.parse(readFileSync(nativeFile, 'utf8'));
  let worstPath = 0, worstWalk = 0;
  for (const [scene, expected] of Object.entries(native)) {
    await page.goto(site.url + '?scene=' + Number(scene.replace('Level', '')));
    await firstFrame(page);
    const probe = await until(() => page.evaluate(() => window.salon.navigationProbe()), 60000);
    assert.equal(probe.paths.length, expected.paths.length, scene);
    probe.paths.forEach((length, i) => {
      const want = expected.paths[i];
      assert.ok(close(length, want, 0.01, 0.02), `${scene} path ${i}: ${length} here, ${want} on the desktop`);
      if (want > 0) worstPath = Math.max(worstPath, Math.abs(length - want) / want);
    });
    probe.arrivals.forEach((seconds, i) => {
      const want = expected.arrivals[i];
      assert.ok(close(seconds, want, 0.05, 0.1), `${scene} walk ${i}: ${seconds} s here, ${want} s on the desktop`);
      if (want > 0) worstWalk = Math.max(worstWalk, Math.abs(seconds - want));
    });
  }
  t.diagnostic(`largest difference: paths ${(worstPath * 100).toFixed(3)}%, walks ${worstWalk.toFixed(3)} s`);
  assert.deepEqual(errors, []);
});
