// The page around the game: what a phone's browser shows before and around the canvas.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { brotliCompressSync } from 'node:zlib';
import { animationFrames, launch, openGame, setHidden, siteDir, T, tap, waitForState } from './lib.mjs';

describe('the page', () => {
  let env;
  before(async () => { env = await launch(); });
  after(async () => { await env?.close(); });

  test('a browser without WebGL 2 gets a plain message and no download', async () => {
    const page = await env.context.newPage();
    const fetched = [];
    page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    await page.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : real.call(this, type, ...rest);
      };
    });
    await page.goto(env.url, { waitUntil: 'load' });
    const failure = page.locator('#failure');
    await failure.waitFor({ state: 'visible', timeout: T(10000) });
    assert.match(await failure.innerText(), /WebGL 2/);
    assert.equal(await page.locator('#overlay').isVisible(), false);
    assert.ok(!fetched.includes('/korvanta.wasm'), `fetched ${fetched.join(', ')}`);
    assert.ok(!fetched.includes('/korvanta.js'));
    await page.close();
  });

  test('a missing module says the download failed instead of hanging on the bar', async () => {
    const page = await env.context.newPage();
    await page.route('**/korvanta.wasm', (route) => route.fulfill({ status: 404, body: 'gone' }));
    await page.goto(env.url, { waitUntil: 'load' });
    const failure = page.locator('#failure');
    await failure.waitFor({ state: 'visible', timeout: T(20000) });
    assert.match(await failure.innerText(), /could not be downloaded/);
    assert.equal(await page.locator('#failure-reload').isVisible(), true);
    await page.close();
  });

  test('a damaged compressed script gives up with the download failure message', async () => {
    // Bytes that decode, but into a script that is not the game's: it runs, and never asks for
    // the module.
    const copy = mkdtempSync(path.join(os.tmpdir(), 'krv-damaged-'));
    cpSync(siteDir, copy, { recursive: true });
    writeFileSync(path.join(copy, 'korvanta.js.br'), brotliCompressSync(Buffer.from('// not the game\n')));
    const damaged = await launch({ root: copy });
    try {
      const page = await damaged.context.newPage();
      await page.goto(damaged.url, { waitUntil: 'load' });
      const failure = page.locator('#failure');
      await failure.waitFor({ state: 'visible', timeout: T(20000) });
      assert.match(await failure.innerText(), /could not be downloaded/);
    } finally {
      await damaged.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  test('the first frame is drawn with the programs the loader built, the same picture as with the renderer\'s own', async () => {
    // The first frame of a first visit as the canvas holds it in the task that drew it (read
    // before the browser shows and clears it), and how many programs the renderer took over. No
    // service worker, so that the loader comes through the route.
    const firstFrame = async (loaderText) => {
      const own = await launch({ serviceWorkers: 'block' });
      try {
        const page = await own.context.newPage();
        await page.addInitScript(() => {
          let shown;
          Object.defineProperty(window, 'korvantaFirstFrame', {
            configurable: true,
            get: () => shown && (() => {
              window.krvFirstPicture = document.getElementById('canvas').toDataURL('image/png');
              shown();
            }),
            set: (f) => { shown = f; },
          });
        });
        if (loaderText) {
          await page.route('**/loader.js', async (route) => {
            const response = await route.fetch();
            const headers = { ...response.headers() };
            delete headers['content-encoding'];
            delete headers['content-length'];
            await route.fulfill({ response, headers, body: loaderText(await response.text()) });
          });
        }
        await page.goto(`${own.url}?seed=1`, { waitUntil: 'load' });
        const st = await waitForState(page, (s) => s.firstFrameMs > 0, 'the first frame', T(60000));
        const picture = await page.evaluate(() => window.krvFirstPicture);
        const left = await page.evaluate(() => window.korvantaPrograms);
        return { taken: st.programsTaken, picture, left };
      } finally {
        await own.close();
      }
    };
    const prepared = await firstFrame(null);
    // A loader whose shader text is not the renderer's (another build's): nothing is taken over.
    const built = await firstFrame((text) => text.replace('"vertex":"', '"vertex":"// another build\\n'));
    assert.equal(prepared.taken, 3, 'the renderer built its own programs instead of taking the loader\'s');
    assert.equal(built.taken, 0);
    assert.equal(prepared.left, null, 'the loader kept programs after the first frame');
    assert.match(prepared.picture, /^data:image\/png;base64,/);
    assert.ok(prepared.picture === built.picture, 'the first frame differs with the loader\'s programs');
  });

  test('a lost WebGL context pauses the run under the reload message', async () => {
    const page = await openGame(env, { query: 'autopilot=0.6&seed=1' });
    await waitForState(page, (st) => st.running && st.gameTime > 2, 'a run under way');
    await page.evaluate(() => {
      document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext();
    });
    await page.locator('#failure').waitFor({ state: 'visible', timeout: T(10000) });
    const lost = await waitForState(page, (st) => st.paused, 'the pause');
    await animationFrames(page, 120);
    const later = await page.evaluate(() => window.korvanta.state());
    assert.ok(later.frame - lost.frame <= 1, `frames ran with no context: ${lost.frame} -> ${later.frame}`);
    assert.equal(later.gameTime, lost.gameTime);
    assert.equal(later.score, lost.score);
    // Shown again (the tab switched away and back), the run stays where it is.
    await setHidden(page, true);
    await setHidden(page, false);
    await animationFrames(page, 60);
    assert.equal((await page.evaluate(() => window.korvanta.state())).gameTime, lost.gameTime);
    await page.close();
  });

  test('the canvas fills the phone upright at its pixel ratio and the page cannot scroll or zoom', async () => {
    const page = await openGame(env);
    const s = await waitForState(page, (st) => st.frame > 2, 'the first frames');
    const layout = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return {
        css: { left: r.left, top: r.top, width: r.width, height: r.height },
        backing: { width: c.width, height: c.height },
        inner: { width: innerWidth, height: innerHeight },
        ratio: devicePixelRatio,
        scroll: document.scrollingElement.scrollHeight - innerHeight,
        touchAction: getComputedStyle(c).touchAction,
        viewport: document.querySelector('meta[name=viewport]').content,
        loaded: document.querySelector('#overlay .bar').getAttribute('aria-valuenow'),
      };
    });
    assert.deepEqual(layout.css, { left: 0, top: 0, width: 390, height: 844 });
    assert.deepEqual(layout.backing, { width: 780, height: 1688 });
    assert.equal(s.width, 780);
    assert.equal(s.height, 1688);
    assert.equal(layout.loaded, '100', 'the loading bar did not reach the end');
    assert.equal(layout.scroll, 0);
    assert.equal(layout.touchAction, 'none');
    assert.match(layout.viewport, /user-scalable=no/);
    assert.match(layout.viewport, /viewport-fit=cover/);

    // A two-finger pinch and a swipe move nothing on the page.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 150, y: 400, id: 1 }, { x: 240, y: 400, id: 2 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 60, y: 300, id: 1 }, { x: 330, y: 500, id: 2 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const after = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale }));
    assert.deepEqual(after, { x: 0, y: 0, scale: 1 });
    await page.close();
  });

  test('the canvas keeps clear of the notch and the home indicator', async () => {
    const page = await env.context.newPage();
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await openGame(env, { page });
    const st = await waitForState(page, (s) => s.frame > 2 && s.height === 763 * 2, 'the canvas inside the safe area');
    assert.deepEqual(await page.locator('#canvas').boundingBox(), { x: 0, y: 47, width: 390, height: 763 });
    assert.equal(st.width, 780);
    await page.close();
  });

  test('a wide screen gets a portrait column in the middle', async () => {
    const page = await env.context.newPage();
    await page.setViewportSize({ width: 1200, height: 800 });
    await openGame(env, { page });
    await waitForState(page, (st) => st.frame > 2, 'the first frames');
    const box = await page.locator('#canvas').boundingBox();
    assert.equal(box.height, 800);
    assert.equal(box.width, 600);
    assert.equal(box.x, 300);
    await page.close();
  });

  test('address values that do not parse are named in the console and left out', async () => {
    // A negative seed used to be cast to a huge one, and a skill of "nan" flew an autopilot that
    // compares NaNs; a scene that is not ours stopped the page at "could not start", whose reload
    // asked for the same scene again.
    const page = await openGame(env, { query: 'seed=-5&autopilot=nan&scene=junk' });
    await waitForState(page, (st) => (st.buttons || []).some((b) => /ButtonStart/.test(b.path)), 'the menu');
    await animationFrames(page, 30);
    assert.equal((await page.evaluate(() => window.korvanta.state())).running, false, 'an autopilot started the run');
    const said = page.log.join('\n');
    assert.match(said, /\?seed= expects a whole number/);
    assert.match(said, /\?autopilot= expects a skill from 0 to 1/);
    assert.match(said, /\?scene=: no scene named "junk"; the regular game opens/);
    await page.close();
  });

  test('on a desktop browser Space starts the run and Escape pauses and resumes it', async () => {
    const page = await openGame(env);
    await waitForState(page, (st) => (st.buttons || []).some((b) => /ButtonStart/.test(b.path)), 'the menu');
    await page.keyboard.press('Space');
    await waitForState(page, (st) => st.running, 'the run');
    await page.keyboard.press('Escape');
    const paused = await waitForState(page, (st) => st.paused, 'the pause');
    await animationFrames(page, 20);  // the page goes on drawing; game time must not
    assert.equal((await page.evaluate(() => window.korvanta.state())).gameTime, paused.gameTime);
    await page.keyboard.press('Escape');
    await waitForState(page, (st) => !st.paused && st.gameTime > paused.gameTime, 'the run again');
    await page.close();
  });

  test('a hidden page pauses the game; back on it a tap resumes with no lost time replayed', async () => {
    const page = await openGame(env);
    await waitForState(page, (st) => st.frame > 5 && st.gameTime > 0.2, 'frames running');
    const hide = (hidden) => setHidden(page, hidden);
    await hide(true);
    const away = await waitForState(page, (st) => st.pageHidden && st.paused, 'the pause');
    await animationFrames(page, 90);
    const still = await page.evaluate(() => window.korvanta.state());
    assert.ok(still.frame - away.frame <= 1, `frames ran while hidden: ${away.frame} -> ${still.frame}`);
    assert.equal(still.gameTime, away.gameTime);

    await hide(false);
    const back = await waitForState(page, (st) => !st.pageHidden && st.frame > still.frame + 3, 'frames again');
    assert.equal(back.paused, true, 'the game should wait for the player');
    assert.equal(back.gameTime, away.gameTime);
    const box = await page.locator('#canvas').boundingBox();
    await tap(page, box.x + box.width / 2, box.y + box.height * 0.35);
    const resumed = await waitForState(page, (st) => !st.paused && st.gameTime > away.gameTime, 'the resume');
    // The clock goes on from where it stopped, not by the second and a half away.
    assert.ok(resumed.gameTime - away.gameTime < 0.5, `game time jumped by ${resumed.gameTime - away.gameTime} s`);
    await page.close();
  });
});
