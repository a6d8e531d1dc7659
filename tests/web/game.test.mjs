// The game played by touch in a phone's browser, from the menu through a run to the game-over
// screen and a reload. The steps share one page, as one player's session would.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { buttonCentre, canvasBox, colourVariety, decodePng, drag, launch, openGame, state, T, tap, waitForState } from './lib.mjs';

const MENU = /MainMenu/i;
const START = /MainMenu\/.*(Start|Play)/i;
const GAME_OVER = /GameOver/i;

const shows = (st, pattern) => (st.screens || []).some((s) => pattern.test(s));
// Roll in degrees, the shorter way round.
const turn = (a, b) => {
  const d = (((b - a) % 360) + 540) % 360 - 180;
  return Math.abs(d);
};

async function tapButton(page, pattern, what) {
  const st = await waitForState(page, (s) => buttonCentre(s, pattern) !== null, what);
  const c = buttonCentre(st, pattern, await canvasBox(page));
  await tap(page, c.x, c.y);
  return c.path;
}

describe('a session on a phone', () => {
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
    const st = await waitForState(page, (s) => s.running === true, 'the run to start');
    assert.equal(shows(st, MENU), false, `menu still shown: ${JSON.stringify(st.screens)}`);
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
    await waitForState(page, (s) => s.running && s.gameTime > 1, 'a second of flight');
    const box = await canvasBox(page);
    const img = await decodePng(await page.screenshot({ clip: box }));
    // The tunnel's middle: rings, their openings and the sky beyond.
    const w = img.width, h = img.height;
    const mid = colourVariety(img, w * 0.15, h * 0.3, w * 0.85, h * 0.7);
    assert.ok(mid.colours >= 12, `only ${mid.colours} colours in the tunnel`);
    assert.ok(mid.brightnessSpread >= 12, `flat picture: spread ${mid.brightnessSpread}`);
  });

  test('the score rises as rings are passed', async () => {
    const st = await waitForState(page, (s) => s.score >= 1 || !s.running, 'a ring passed', T(60000));
    assert.ok(st.score >= 1, `no ring passed before the end: ${JSON.stringify(st)}`);
  });

  test('a death shows the game-over screen', async () => {
    // Left alone the plane meets a wall sooner or later; a revive offer may come first.
    const deadline = Date.now() + T(120000);
    let st = await state(page);
    while (!shows(st, GAME_OVER) && Date.now() < deadline) {
      const noThanks = buttonCentre(st, /(NoThanks|No Thanks|Skip|Decline)/i, await canvasBox(page));
      if (noThanks && !st.running) await tap(page, noThanks.x, noThanks.y);
      await page.waitForTimeout(200);
      st = await state(page);
    }
    assert.ok(shows(st, GAME_OVER), `no game-over screen: ${JSON.stringify(st.screens)}`);
    assert.equal(st.running, false);
    assert.ok(st.highScore >= 1);
  });

  test('a reload keeps the high score and the gem balance', async () => {
    const before = await state(page);
    await page.reload({ waitUntil: 'load' });
    const st = await waitForState(page, (s) => s.scene === 'Game' && shows(s, MENU), 'the menu after the reload', T(60000));
    assert.equal(st.highScore, before.highScore);
    assert.equal(st.gems, before.gems);
  });
});
