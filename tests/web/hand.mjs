// Not a test: the record sizes of daily tries flown by touch at a player's pace (a drag of a few
// frames, then the finger resting or lifted for a while) rather than the browser test's drags in
// a row. Prints one line a try with its steps, score and record bytes (in base64 too, to look
// into its inputs).
//   node tests/web/hand.mjs [--tries N]
import { canvasBox, drag, animationFrames, launch, openGame, startRun, state, T, waitForState } from './lib.mjs';

const args = process.argv.slice(2);
const tries = Number(args[args.indexOf('--tries') + 1] || 3);
const DAY = '2027-01-02';
const env = await launch();
try {
  for (let t = 0; t < tries; ++t) {
    const page = await openGame(env, { query: `daily=${DAY}&seed=${t + 1}` });
    await startRun(page, { menu: (s) => s.dailyDate === DAY, menuWhat: "the day's screen" });
    const box = await canvasBox(page);
    let seed = 12345 + t * 777;
    const next = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    while ((await state(page)).running) {
      const dx = (next(2) ? 1 : -1) * (20 + next(160));
      await drag(page, box.x + box.width / 2, box.y + box.height * 0.7, dx, 0, 3 + next(10));
      await animationFrames(page, 10 + next(50));
    }
    await waitForState(page, (s) => !s.running, 'the crash', T(120000));
    const b64 = await page.evaluate(() => window.korvanta.lastTry());
    const onPage = await page.evaluate((r) => window.korvanta.replay(r), b64);
    const bytes = Buffer.from(b64, 'base64').length;
    console.log(`try ${t + 1}: ${onPage.steps} steps (${(onPage.steps / 50).toFixed(1)} s), score ${onPage.score}, ` +
      `${bytes} bytes, ${Math.round(bytes / (onPage.steps / 3000))} bytes per minute, ${b64}`);
    await page.close();
  }
} finally {
  await env.close();
}
