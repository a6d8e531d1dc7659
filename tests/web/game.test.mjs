// The game in a phone's browser: a run played by touch from the menu to the game-over screen and
// back, and runs flown by the autopilot with a reload after them. The steps of each part share
// one page, as one player's session would.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { animationFrames, buttonCentre, setHidden, canvasBox, colourVariety, decodePng, drag, keepPicture, launch, MENU, openGame, shows, standOutShare, START, startRun, state, T, tap, tapButton, touch, waitForState, gameFrames } from './lib.mjs';

const GAME_OVER = /GameOver/i;
const END_BUTTONS = /GameOver\/(NoThanks|Continue)\/|ChestRoom\/Panel\/(Buttons\/(NoThanks|Continue)\/|Picks\/)/;

// Roll in degrees, the shorter way round.
const turn = (a, b) => {
  const d = (((b - a) % 360) + 540) % 360 - 180;
  return Math.abs(d);
};

// A run started by touch on a page of its own, with the seed pinned: the first ring is more than
// five seconds of game time ahead, so a check made at once ends before any wall can be met.
const FRESH_RUN = 'seed=3';
async function freshRun(env) {
  const page = await openGame(env, { query: FRESH_RUN });
  const { started } = await startRun(page);
  return { page, started };
}

const stillFlying = (started, now) =>
  `the run ended ${(now.gameTime - started.gameTime).toFixed(2)} s after it started, before the check was done`;

describe('a run played by touch', () => {
  let env, page;
  before(async () => {
    env = await launch();
    page = await openGame(env);
  });
  after(async () => { await env?.close(); });

  test('the page loads and shows the main menu', async () => {
    const st = await waitForState(page, (s) => s.scene === 'Game' && shows(s, MENU), 'the main menu', T(60000));
    assert.equal(st.kind, 'phone');
    assert.equal(st.running, false);
    assert.ok(st.firstFrameMs > 0);
    assert.notEqual(buttonCentre(st, START), null, `no start button among ${JSON.stringify(st.buttons)}`);
    await page.locator('#overlay').waitFor({ state: 'hidden', timeout: T(5000) });
  });

  test('a tap on start begins a run', async () => {
    await tapButton(page, START, 'the start button');
    // The menu slides away as the plane takes off.
    await waitForState(page, (s) => s.running === true && !shows(s, MENU), 'the run to start and the menu to go');
  });

  test('a sideways drag rolls the plane', async () => {
    const before = await state(page);
    const box = await canvasBox(page);
    const y = box.y + box.height * 0.7;
    await drag(page, box.x + box.width * 0.3, y, box.width * 0.35);
    const rolled = await waitForState(page, (s) => !s.running || turn(before.rigRoll, s.rigRoll) > 5,
      'the rig to roll', T(10000));
    assert.ok(turn(before.rigRoll, rolled.rigRoll) > 5, `roll ${before.rigRoll} -> ${rolled.rigRoll}`);
  });

  test('a screenshot of the run shows the rings', async () => {
    const box = await canvasBox(page);
    const png = await page.screenshot({ clip: box });
    const st = await state(page);
    assert.equal(st?.scene, 'Game');
    await keepPicture('run-by-touch.png', png);
    const img = await decodePng(png);
    // The tunnel's middle: rings with their openings against the sky. Empty sky there is one
    // colour with a few specks; a ring covers a good part of it in its own colour.
    const w = img.width, h = img.height;
    const [x0, y0, x1, y1] = [w * 0.15, h * 0.3, w * 0.85, h * 0.7];
    const mid = colourVariety(img, x0, y0, x1, y1);
    assert.ok(mid.colours >= 12, `only ${mid.colours} colours in the tunnel`);
    assert.ok(mid.brightnessSpread >= 8, `flat picture: spread ${mid.brightnessSpread}`);
    const ring = standOutShare(img, x0, y0, x1, y1);
    assert.ok(ring >= 0.05, `no ring stands out from the sky (${(ring * 100).toFixed(1)}% of the middle)`);
  });

  test('a second finger is ignored while the first is down', async () => {
    const { page: run, started } = await freshRun(env);
    const box = await canvasBox(run);
    const y = box.y + box.height * 0.7;
    const x1 = box.x + box.width * 0.5, x2 = box.x + box.width * 0.2;
    const settled = await waitForState(run, (s) => Math.abs(s.rollToGo ?? 0) < 0.2, 'the plane at rest');
    await touch(run, 'touchStart', [{ x: x1, y, id: 1 }]);
    await touch(run, 'touchStart', [{ x: x1, y, id: 1 }, { x: x2, y, id: 2 }]);
    for (let i = 1; i <= 10; ++i) {
      await animationFrames(run, 1);
      await touch(run, 'touchMove', [{ x: x1, y, id: 1 }, { x: x2 + i * 20, y, id: 2 }]);
    }
    await gameFrames(run, 20);  // long enough for any roll to show
    const still = await state(run);
    await touch(run, 'touchEnd', [{ x: x1, y, id: 1 }]);
    await touch(run, 'touchEnd', []);
    await run.close();
    assert.ok(still.running, stillFlying(started, still));
    assert.ok(turn(settled.rigRoll, still.rigRoll) < 2, `the second finger rolled: ${settled.rigRoll} -> ${still.rigRoll}`);
  });

  test('a pause with the finger down does not yank the plane when the run resumes', async () => {
    const { page: run, started } = await freshRun(env);
    const box = await canvasBox(run);
    const x = box.x + box.width * 0.5, y = box.y + box.height * 0.7;
    await touch(run, 'touchStart', [{ x, y }]);
    for (let i = 1; i <= 5; ++i) {
      await animationFrames(run, 1);
      await touch(run, 'touchMove', [{ x: x + i * 2, y }]);
    }
    const held = await waitForState(run, (s) => Math.abs(s.rollToGo ?? 0) < 0.2, 'the held roll to settle');
    await setHidden(run, true);
    await waitForState(run, (s) => s.paused, 'the pause');
    await setHidden(run, false);
    await touch(run, 'touchEnd', []);
    await tap(run, box.x + box.width / 2, box.y + box.height * 0.4);  // resumes
    const resumed = await waitForState(run, (s) => !s.paused && s.gameTime > held.gameTime + 0.3, 'the run again');
    await run.close();
    assert.ok(resumed.running, stillFlying(started, resumed));
    assert.ok(turn(held.rigRoll, resumed.rigRoll) < 20, `the plane was yanked: ${held.rigRoll} -> ${resumed.rigRoll}`);
  });

  test('a death shows the game-over screen', async () => {
    // Left alone the plane meets a wall sooner or later.
    const st = await waitForState(page, (s) => shows(s, GAME_OVER), 'the game-over screen', T(120000));
    assert.equal(st.running, false);
  });

  test('the end screens are passed by touch and the menu comes back', async () => {
    const deadline = Date.now() + T(60000);
    let st = await state(page);
    while (!(shows(st, MENU) && !shows(st, GAME_OVER)) && Date.now() < deadline) {
      // A long enough run levels up, and the chest room comes between the result and the menu:
      // open chests while there are picks, then leave it as from the result screens.
      const next = buttonCentre(st, END_BUTTONS, await canvasBox(page));
      if (next) {
        await tap(page, next.x, next.y);
        // One tap per screen: wait for that button to go before looking again.
        await waitForState(page, (s) => !(s.buttons || []).some((b) => b.path === next.path && b.interactable),
          `${next.path} to go`, T(15000)).catch(() => {});
      }
      st = await waitForState(page, (s) => buttonCentre(s, END_BUTTONS) !== null ||
        (shows(s, MENU) && !shows(s, GAME_OVER)), 'the next end-screen button or the menu', T(30000));
    }
    assert.ok(shows(st, MENU), `no menu: ${JSON.stringify(st.screens)}`);
    assert.equal(st.running, false);
  });
});

describe('a run flown by the autopilot', () => {
  // The autopilot plays through the same input layer as a finger (pointer events on the
  // canvas's event system), well enough to pass ring after ring.
  let env, page, flown;
  const GEMS = 7;  // a balance from earlier visits
  before(async () => {
    env = await launch();
    page = await env.context.newPage();
    await page.goto(env.url + 'icon.svg');
    await page.evaluate((gems) => localStorage.setItem('korvanta._totalGems', `i:${gems}`), GEMS);
    await page.close();
    page = await openGame(env, { query: 'autopilot=0.6&seed=1' });
  });
  after(async () => { await env?.close(); });

  test('the score rises ring by ring', async () => {
    const menu = await waitForState(page, (s) => s.scene === 'Game' && s.frame > 0, 'the game', T(60000));
    assert.equal(menu.gems, GEMS, 'the stored balance was not read');
    const seen = [];
    flown = await waitForState(page, (s) => {
      if (s.running && seen[seen.length - 1] !== s.score) seen.push(s.score);
      return s.running && s.score >= 3;
    }, 'three rings passed', T(120000));
    // One point per ring, counted up as each is passed (rings come seconds apart; the state is
    // read every 50 ms).
    assert.deepEqual(seen.slice(-3), [1, 2, 3]);
    assert.ok(flown.highScore >= flown.score);
  });

  test('a reload keeps the high score and the gem balance', async () => {
    assert.ok(flown, 'no run to reload after');
    // The same page without the autopilot, as the player would open it again.
    await page.goto(env.url, { waitUntil: 'load' });
    const st = await waitForState(page, (s) => s.scene === 'Game' && s.frame > 2 && shows(s, MENU),
      'the menu after the reload', T(60000));
    assert.ok(st.highScore >= flown.highScore, `high score ${flown.highScore} before, ${st.highScore} after`);
    assert.ok(st.highScore >= 3);
    assert.equal(st.gems, flown.gems);
    assert.ok(st.gems >= GEMS, `gems lost: ${GEMS} at the start, ${st.gems} now`);
  });
});
