// The day's board from the page: a real board on loopback, the page registers a name typed into
// its text field (through the hidden input a phone's keyboard would type into), flies a daily
// try by touch, sends it, and finds itself on the day's top list.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { boardBinary, buttonCentre, canvasBox, flyUntilCrash, keepPicture, launch, openGame, startBoard, T, tap, tapButton,
  waitForState } from './lib.mjs';

const TODAY = new Date().toISOString().slice(0, 10);  // the board takes tries of its own today (UTC)
const NAME = 'Page Tester';
const BOARD = /MainMenu\/Board\/ButtonBoard/;
const FIELD = /MainMenu\/BoardName\/Panel\/Field$/;

const text = (st, p) => (st.texts || {})[`Canvas/MainMenu/${p}`];
const boardNames = (st) => Array.from({ length: 10 }, (_, i) => text(st, `BoardOpen/Rows/Row${i + 1}/Name`))
  .filter((n) => n !== undefined);

describe('the day\'s board from the page', { skip: !existsSync(boardBinary) && `no board at ${boardBinary}` }, () => {
  let env;
  let board;
  let dir;
  before(async () => {
    env = await launch();
    dir = mkdtempSync(path.join(os.tmpdir(), 'krv-board-'));
    board = await startBoard(path.join(dir, 'board.db'), new URL(env.url).origin);
  });
  after(async () => {
    board?.child.kill('SIGTERM');
    await env?.close();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  test('a name typed on the page, a try flown by touch, and the player on the top list', async () => {
    const page = await openGame(env, { query: `daily=${TODAY}&board=${encodeURIComponent(board.url)}&seed=5&debug=1` });
    await tapButton(page, BOARD, 'BOARD on the day\'s screen');

    // The name popup: a tap on the field focuses the page's hidden input in the tap's own
    // handler, which is what lets a phone open its keyboard.
    const atPopup = await waitForState(page, (s) => buttonCentre(s, FIELD) !== null, 'the name popup');
    const f = buttonCentre(atPopup, FIELD, await canvasBox(page));
    await tap(page, f.x, f.y);
    await page.waitForFunction(() => document.activeElement?.id === 'korvanta-typing', null, { timeout: T(5000) });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.insertText', { text: 'Page!' });  // '!' is not a name's: the field drops it
    await cdp.send('Input.insertText', { text: ' Tester' });
    await waitForState(page, (s) => text(s, 'BoardName/Panel/Field/Text') === NAME, 'the name in the field');
    await keepPicture('board-name.png', await page.screenshot());
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter',
      windowsVirtualKeyCode: 13 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    const opened = await waitForState(page, (s) => text(s, 'BoardOpen/Status') === 'No tries yet today: be the first',
      'the empty board after registering', T(20000));
    assert.equal(text(opened, 'BoardName/Panel/Field/Text'), undefined, 'the popup has gone');
    assert.equal(await page.evaluate(() => document.activeElement?.id ?? ''), '', 'the keyboard has gone with it');
    await tapButton(page, /MainMenu\/BoardOpen\/Close/, 'the board\'s cross');

    // A try by touch, to the crash.
    await tapButton(page, /MainMenu\/Start\/ButtonStart/, 'PLAY');
    await waitForState(page, (s) => s.running === true, 'the try to start');
    await flyUntilCrash(page);
    const crashed = await waitForState(page, (s) => !s.running && s.dailyScore !== undefined, 'the crash', T(120000));

    // Sent (the link tries again every half minute at the most); the board ranks the score its
    // replay gives.
    const deadline = Date.now() + T(45000);
    let top;
    do {
      top = await (await fetch(`${board.url}/v1/days/${TODAY}/top`)).json();
      if (top.entries.length > 0) break;
      await new Promise((r) => setTimeout(r, 200));
    } while (Date.now() < deadline);
    assert.equal(top.entries.length, 1, `the try reached the board\n${page.log.slice(-20).join('\n')}\n` +
      `board: ${board.output()}`);
    assert.equal(top.entries[0].name, NAME);
    assert.equal(top.entries[0].score, crashed.dailyScore);

    // The day's screen again: the board shows the player on top, their row marked as theirs.
    await tapButton(page, BOARD, 'BOARD after the try');
    const shown = await waitForState(page, (s) => boardNames(s).length > 0, 'the top list', T(20000));
    assert.deepEqual(boardNames(shown), [NAME]);
    assert.equal(text(shown, 'BoardOpen/Rows/Row1/Rank'), '1');
    assert.equal(text(shown, 'BoardOpen/Rows/Row1/Score'), String(crashed.dailyScore));
    await keepPicture('board-top.png', await page.screenshot());

    // Offline: the panel names the likely cause once, in words a player reads; back online, the
    // list comes again.
    const STATUS = 'BoardOpen/Status';
    await page.context().setOffline(true);
    await tapButton(page, /MainMenu\/BoardOpen\/Close/, 'the board\'s cross');
    await tapButton(page, BOARD, 'BOARD offline');
    const away = await waitForState(page, (s) => /cannot be reached/.test(text(s, STATUS) ?? ''), 'the offline line', T(20000));
    assert.equal(text(away, STATUS), 'The board cannot be reached (no answer: are you offline?)');
    await keepPicture('board-offline.png', await page.screenshot());
    await page.context().setOffline(false);
    await tapButton(page, /MainMenu\/BoardOpen\/Close/, 'the board\'s cross');
    await tapButton(page, BOARD, 'BOARD online again');
    const back = await waitForState(page, (s) => boardNames(s).length > 0, 'the top list online again', T(20000));
    assert.deepEqual(boardNames(back), [NAME]);

    // The secret never shows: not in the page's log, not in its address.
    const stored = await page.evaluate(() => Object.keys(localStorage).map((k) => localStorage.getItem(k)).join('\n'));
    const secret = /[0-9a-f]{64}/.exec(stored)?.[0];
    if (secret) {
      assert.ok(!page.log.some((l) => l.includes(secret)), 'the secret is not logged');
      assert.ok(!page.url().includes(secret));
    }
    await page.close();
  }, { timeout: T(300000) });
});
