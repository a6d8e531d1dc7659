// The drag's feel on a phone: real touch events through the browser's input pipeline at 390 x 844,
// the roll read from the page's own probe. The same distance dragged in 0.15 s or in 1.5 s rolls
// the plane by the same amount, and a drag across the screen rolls it about one turn. Prints the
// table of drags that docs/run-input.md quotes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { canvasBox, gameFrames, launch, openGame, startRun, state, touch } from './lib.mjs';

// Follows the probe's roll every displayed frame, unwrapped, so turns of more than half a turn
// (and more than one) count in full.
async function followRoll(page) {
  await page.evaluate(() => {
    const f = { total: 0, last: null };
    window.krvRoll = f;
    const tick = () => {
      const s = window.korvanta.state();
      if (typeof s.rigRoll === 'number') {
        if (f.last !== null) f.total += ((((s.rigRoll - f.last) % 360) + 540) % 360) - 180;
        f.last = s.rigRoll;
      }
      f.running = s.running;
      f.toGo = s.rollToGo;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

// The roll turned so far, and where the plane will settle: what it has still to turn is added, so
// a measurement ends soon after the finger lifts, before the next ring comes.
const rolled = (page) => page.evaluate(() => {
  const f = window.krvRoll;
  return { total: f.total, settled: f.total + (f.toGo ?? 0), running: f.running };
});

// A drag of dx CSS pixels in `seconds`, a touch movement every 20 ms (a slow drag every 100 ms);
// the roll it gives once the plane has settled. The page answers a touch only after its next
// frame, so on a software-rendered page seventy-five moves drew a 1.5 s drag out to five seconds,
// into the first ring.
async function dragRoll(page, x0, y, dx, seconds) {
  const start = (await rolled(page)).total;
  const moves = Math.max(1, Math.round(seconds / Math.max(0.02, seconds / 15)));
  const t0 = Date.now();
  await touch(page, 'touchStart', [{ x: x0, y }]);
  for (let i = 1; i <= moves; ++i) {
    const wait = t0 + (seconds * 1000 * i) / moves - Date.now();
    if (wait > 0) await page.waitForTimeout(wait);
    await touch(page, 'touchMove', [{ x: x0 + (dx * i) / moves, y }]);
  }
  await touch(page, 'touchEnd', []);
  await gameFrames(page, 6);
  const end = await rolled(page);
  return end.running ? end.settled - start : NaN;  // NaN: the run ended during the drag
}

describe('the drag on a phone', () => {
  let env;
  before(async () => { env = await launch(); });
  after(async () => { await env?.close(); });

  test('rolls the plane by the distance dragged, briskly or slowly', async () => {
    const cases = [10, 20, 40, 60, 0.9 * 390];
    const rows = [];
    // A fresh run for every drag, with the seed pinned so that every run is the same tunnel. The
    // first ring is five seconds of game time ahead of the start, so a drag begun at once is
    // measured in the open; game time never runs ahead of the clock.
    async function measure(px, seconds) {
      const page = await openGame(env, { query: 'seed=1' });
      const { started } = await startRun(page);
      const box = await canvasBox(page);
      await followRoll(page);
      const roll = await dragRoll(page, box.x + 20, box.y + box.height * 0.7, px, seconds);
      const end = await state(page);
      await page.close();
      assert.ok(!Number.isNaN(roll) && end.score === 0,
        `${px} px in ${seconds} s: measured ${(end.gameTime - started.gameTime).toFixed(2)} s into the run, ` +
        `score ${end.score}, running ${end.running}; the drag should end before the first ring`);
      return roll;
    }
    for (const px of cases) rows.push({ px, fast: await measure(px, 0.15), slow: await measure(px, 1.5) });
    console.log('drag        0.15 s   1.5 s');
    for (const r of rows) {
      const name = r.px === cases.at(-1) ? '90% width' : `${r.px} px`;
      console.log(`${name.padEnd(10)} ${r.fast.toFixed(0).padStart(6)}° ${r.slow.toFixed(0).padStart(6)}°`);
    }
    for (const { px, fast, slow } of rows) {
      assert.ok(Math.abs(slow / fast - 1) <= 0.2, `${px} px: ${fast}° in 0.15 s, ${slow}° in 1.5 s`);
      // One turn for the whole width (360 points); the first 3 points of a press are no drag yet.
      const points = (px * 360) / 390;
      assert.ok(Math.abs(fast - (points - 1.5)) <= 1.5 + 0.08 * points, `${px} px rolled ${fast}°`);
    }
  });
});
