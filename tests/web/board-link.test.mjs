// The page's link to the day's board, through the browser's own fetch: a real korvanta-board on
// loopback on another origin that names the page's (CORS), the page given it by ?board=. The
// player registers, a daily try flown by touch is sent when it ends and is on the day's list at
// the score the board's replay gives; the secret is in no line the page prints, even with
// ?debug=1. (The screens on top of this have their own test.)
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { boardBinary, flyUntilCrash, launch, openGame, startBoard, startRun, T, waitForState } from './lib.mjs';

async function board(page) {
  return page.evaluate(() => JSON.parse(window.korvanta.board()));
}

async function waitForBoard(page, check, what, timeout = T(30000)) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await board(page);
    if (check(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`Timed out waiting for ${what}; the link: ${JSON.stringify(last)}\n${(page.log || []).slice(-15).join('\n')}`);
}

describe('the page and the day\'s board', { skip: !existsSync(boardBinary) && `no board at ${boardBinary}` }, () => {
  let env;
  let dir;
  let server;
  before(async () => {
    env = await launch();
    dir = mkdtempSync(path.join(os.tmpdir(), 'krv-board-link-'));
    server = await startBoard(path.join(dir, 'board.db'), new URL(env.url).origin);
  });
  after(async () => {
    server?.stop();
    await env?.close();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  test('a registered player\'s try flown by touch goes to the board and is on its list', async () => {
    const today = new Date().toISOString().slice(0, 10);
    const page = await openGame(env, { query: `daily=${today}&debug=1&board=${encodeURIComponent(server.url)}` });
    await waitForState(page, (s) => s.dailyDate === today, "the day's screen");
    const first = await board(page);
    assert.equal(first.enabled, true, 'the page took ?board=');
    assert.equal(first.registered, false);

    await page.evaluate(() => window.korvanta.boardRegister('Web Pilot'));
    const registered = await waitForBoard(page, (b) => b.registration !== 'pending', 'the registration');
    assert.equal(registered.registration, 'done');
    assert.equal(registered.registered, true);
    assert.equal(registered.name, 'Web Pilot');

    // A try by touch: drags one way and the other until the plane meets a wall.
    await startRun(page, { menu: (s) => s.dailyDate === today, menuWhat: "the day's screen" });
    await flyUntilCrash(page);
    const crashed = await waitForState(page, (s) => !s.running, 'the crash', T(120000));
    await waitForBoard(page, (b) => b.unsent === 0, 'the try to be sent', T(60000));

    await page.evaluate(() => window.korvanta.boardDay());
    const listed = await waitForBoard(page, (b) => b.day && b.day.state && b.day.state !== 'loading', "the day's list");
    assert.equal(listed.day.state, 'ready', listed.day.error);
    assert.equal(listed.day.top.length, 1);
    assert.equal(listed.day.top[0].name, 'Web Pilot');
    assert.equal(listed.day.top[0].mine, true);
    assert.equal(listed.day.own.rank, 1);
    assert.equal(listed.day.top[0].score, crashed.dailyScore, 'ranked at the score the page saw');

    // The secret: in the page's storage, and in nothing it printed.
    const stored = await page.evaluate(() => Object.keys(localStorage).map((k) => localStorage.getItem(k)).join('\n'));
    const secret = (/\b[0-9a-f]{16} ([0-9a-f]{64})\b/.exec(stored) || [])[1];
    assert.ok(secret, 'the secret is stored');
    assert.ok(page.log.some((l) => l.includes('board:')), 'the link told what it did (?debug=1)');
    for (const line of page.log) assert.ok(!line.includes(secret), `a printed line holds the secret: ${line}`);
  });
});
