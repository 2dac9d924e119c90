// Browser benchmark: how soon the page shows its first frame, and the game's own CPU time
// per frame on day 10, in Debian's headless chromium on a phone's shape (390 x 844, pixel
// ratio 2). Run after tools/build-web.sh:
//   node web/bench/first-frame.mjs [--loads N] [--seconds S] [--marks]
// First frame: from navigation start to the frame after the game's first draw (when it is
// on screen), median of N fresh loads (no cache, no service worker), of the page as players
// open it and of day 1 opened directly (?scene=1); --marks prints each load's stages. CPU: the engine's frame
// and the renderer's gathering, without the GL calls, over S seconds of the bot playing
// day 10. Figures only: the script judges nothing but prints the targets beside them.
import { fileURLToPath } from 'node:url';
import { serve, launch, openPhone, until, snapshot } from '../tools/browser.mjs';

// The size-optimised site, as players get it.
const siteDir = process.env.SALON_WEB_SITE || fileURLToPath(new URL('../../build/web', import.meta.url));

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const loads = option('--loads', 5);
const seconds = option('--seconds', 20);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((t) => t.toFixed(0)).join(', ');

const site = await serve(siteDir);
const browser = await launch();
console.log(`site: ${siteDir}`);
// The page as players open it (the opening first), then a day opened directly.
for (const [address, what] of [['', 'the page'], ['?scene=1', '?scene=1 (day 1 first)']]) {
  const drawn = [], shown = [];
  for (let i = 0; i < loads; ++i) {
    const { page, context } = await openPhone(browser, { serviceWorkers: 'block' });
    await page.addInitScript(() => {
      document.addEventListener('salon-first-frame', () =>
        requestAnimationFrame(() => { window.salonOnScreen = performance.now(); }));
    });
    await page.goto(site.url + address);
    await page.waitForFunction(() => window.salonOnScreen !== undefined, null, { timeout: 60000 });
    const [first, onScreen, marks] = await page.evaluate(() => [window.salonFirstFrame,
      window.salonOnScreen, performance.getEntriesByType('mark').map((m) => `${m.name} ${m.startTime.toFixed(0)}`)]);
    // The start's stages: files, wasm compiled, runtime, engine and scene, renderer,
    // first engine frame, first frame gathered.
    if (process.argv.includes('--marks')) console.log('  ' + marks.join(', '), 'drawn', first.toFixed(0));
    drawn.push(first);
    shown.push(onScreen);
    await context.close();
  }
  console.log(`${what}: first frame drawn median ${median(drawn).toFixed(0)} ms of ${loads} loads (${list(drawn)})`);
  console.log(`${what}: first frame on screen median ${median(shown).toFixed(0)} ms (target 500 ms) (${list(shown)})`);
}

const { page, context } = await openPhone(browser, { serviceWorkers: 'block' });
await page.goto(site.url + '?scene=10&seed=1&autoplay=1');
// Customers in the salon before counting.
await until(async () => (await page.evaluate(() => !!window.salon && window.salonFirstFrame !== undefined)) &&
                       (await snapshot(page)).t > 15, 180000, 500);
await page.evaluate(() => window.salon.frameCost(true));
await page.waitForTimeout(seconds * 1000);
const cost = await page.evaluate(() => window.salon.frameCost(false));
console.log(`day 10, the game's own CPU per frame (draws excluded): mean ${cost.meanMs.toFixed(2)} ms, ` +
            `longest ${cost.maxMs.toFixed(2)} ms over ${cost.frames} frames (target under 4 ms)`);
await context.close();
await browser.close();
await site.close();
