// A picture of the game in a phone's browser (390 x 844, pixel ratio 2, headless chromium),
// with the bot playing: node web/tools/phone-screenshot.mjs OUT.png [SCENE] [SEED] [GAME_S]
// (day 1, seed 1, at 35 s of game time by default). Serves build/web-fast or build/web.
import { serve, launch, openPhone, firstFrame, snapshot, until } from './browser.mjs';

const [out, scene = '1', seed = '1', at = '35'] = process.argv.slice(2);
if (!out) {
  console.error('usage: node web/tools/phone-screenshot.mjs OUT.png [SCENE] [SEED] [GAME_S]');
  process.exit(2);
}
const site = await serve();
const browser = await launch();
try {
  const { page } = await openPhone(browser);
  await page.goto(`${site.url}?scene=${scene}&seed=${seed}&autoplay=1&sound=0`);
  await firstFrame(page);
  // The bot plays in game time, however slowly the software GPU draws.
  await until(async () => (await snapshot(page)).t >= Number(at), 600000, 250);
  await page.screenshot({ path: out });
  console.log(`${out}: day ${scene}, seed ${seed}, at ${at} s of game time`);
} finally {
  await browser.close();
  await site.close();
}
