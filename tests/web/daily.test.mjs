// The daily flight across targets: a try flown by touch on the page replays natively to the same
// score, steps and state hash, and a try the native autopilot flew replays on the page to the
// same figures. The two builds share no code at run time, so agreeing bit for bit means the
// simulation is the same on both (docs/determinism.md).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { flyUntilCrash, launch, openGame, repo, startRun, T, waitForState } from './lib.mjs';

const DAY = '2027-01-02';
const native = path.resolve(process.env.KRV_NATIVE_BIN || path.join(repo, 'build/native/src/app/korvanta'));

function runNative(args) {
  return execFileSync(native, args, { env: { ...process.env, ALSOFT_DRIVERS: 'null' }, encoding: 'utf8' });
}

describe('the daily flight on the page and natively', { skip: !existsSync(native) && `no native build at ${native}` }, () => {
  let env;
  let dir;
  before(async () => {
    env = await launch();
    dir = mkdtempSync(path.join(os.tmpdir(), 'krv-daily-'));
  });
  after(async () => {
    await env?.close();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  test('a try flown by touch on the page replays natively to the same state', async () => {
    const page = await openGame(env, { query: `daily=${DAY}&seed=5` });
    await startRun(page, { menu: (s) => s.dailyDate === DAY, menuWhat: "the day's screen" });
    await flyUntilCrash(page);
    await waitForState(page, (s) => !s.running, 'the crash', T(120000));
    const b64 = await page.evaluate(() => window.korvanta.lastTry());
    assert.ok(b64.length > 0, 'the page kept the record of its try');
    assert.equal(Buffer.from(b64, 'base64')[4], 2, 'the page writes format 2');
    const onPage = await page.evaluate((r) => window.korvanta.replay(r), b64);
    assert.equal(onPage.date, DAY);
    const file = path.join(dir, 'page.krvd');
    writeFileSync(file, Buffer.from(b64, 'base64'));
    const natively = JSON.parse(runNative(['--replay', file, '--json']));
    assert.deepEqual(natively, onPage);
    assert.ok(natively.steps > 0);
    const bytes = Buffer.from(b64, 'base64').length;
    const minutes = natively.steps / 50 / 60;
    console.log(`touch try: score ${natively.score}, ${natively.steps} steps, ${bytes} bytes, ` +
      `${Math.round(bytes / minutes)} bytes per minute`);
    await page.close();
  });

  test('a try of the native autopilot replays on the page to the same state', async () => {
    const file = path.join(dir, 'native.krvd');
    runNative(['--headless', '--autopilot', '--skill', '0.5', '--daily', DAY, '--record', file]);
    assert.equal(readFileSync(file)[4], 2, 'the native game writes format 2');
    const natively = JSON.parse(runNative(['--replay', file, '--json']));
    assert.ok(natively.score > 0, 'the autopilot passed rings');
    const page = await openGame(env, { query: `daily=${DAY}` });
    await waitForState(page, (s) => s.scene === 'Game', 'the page');
    const onPage = await page.evaluate((r) => window.korvanta.replay(r), readFileSync(file).toString('base64'));
    assert.deepEqual(onPage, natively);
    await page.close();
  });

  test('a try stored in the first format replays to the same state on the page and natively', async () => {
    // As the game wrote it before records were range coded, with the figures its replay gave then.
    const file = path.join(repo, 'tests/content/daily/format1-2027-01-02.krvd');
    assert.equal(readFileSync(file)[4], 1);
    const natively = JSON.parse(runNative(['--replay', file, '--json']));
    assert.deepEqual(natively, { date: DAY, score: 19, steps: 2195, stateHash: 'b9c8e22b20d40431' });
    const page = await openGame(env, { query: `daily=${DAY}` });
    await waitForState(page, (s) => s.scene === 'Game', 'the page');
    const onPage = await page.evaluate((r) => window.korvanta.replay(r), readFileSync(file).toString('base64'));
    assert.deepEqual(onPage, natively);
    await page.close();
  });

  test('damaged records are refused on the page with their reason', async () => {
    const page = await openGame(env, { query: `daily=${DAY}` });
    await waitForState(page, (s) => s.scene === 'Game', 'the page');
    const file = path.join(dir, 'native.krvd');
    const good = readFileSync(file);
    const cut = good.subarray(0, good.length - 2).toString('base64');
    const flipped = Buffer.from(good);
    flipped[good.length - 1] ^= 0x04;
    const cases = [
      ['not base64!', /not base64/],
      [Buffer.from('hello world, not a record').toString('base64'), /truncated|not a daily record/],
      [cut, /truncated/],
      [flipped.toString('base64'), /checksum/],
    ];
    for (const [text, reason] of cases) {
      const error = await page.evaluate((r) => window.korvanta.replay(r).then(() => null, (e) => e.message), text);
      assert.match(error ?? 'accepted', reason);
    }
    await page.close();
  }, { timeout: T(120000) });
});
