// Two tabs of the page on one browser's storage, as a player with two tabs open (or the
// installed page beside a tab): what each stores adds up, and a tab that comes back to the
// front shows what the other one stored.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, MENU, openGame, setHidden, shows, state, T, waitForState } from './lib.mjs';

const stored = (page, key) => page.evaluate((k) => window.localStorage.getItem('korvanta.' + k), key);
const int = (text) => (text && text.startsWith('i:') ? Number(text.slice(2)) : null);

describe('two tabs on one save', () => {
  let env;
  before(async () => { env = await launch(); });
  after(async () => { await env?.close(); });

  test('two tabs playing at once lose nothing of what either earned or spent', async () => {
    // A balance that buys any plane, so that no purchase spends it below 0.
    const setup = await env.context.newPage();
    await setup.goto(env.url + 'manifest.webmanifest');
    await setup.evaluate(() => window.localStorage.setItem('korvanta._totalGems', 'i:100000'));
    await setup.close();
    const a = await openGame(env, { query: 'autopilot=0.3&seed=1', ownWindow: true });
    await waitForState(a, (st) => st.gameTime > 2, 'tab A playing');
    const b = await openGame(env, { query: 'autopilot=0.3&seed=2', ownWindow: true });
    // Both bank a run's gems at least twice, at the same time.
    await waitForState(b, (st) => st.gemsEarned > 0, 'tab B banking', T(120000));
    const bFirst = (await state(b)).gemsEarned;
    await waitForState(b, (st) => st.gemsEarned > bFirst, 'tab B banking again', T(120000));
    await waitForState(a, (st) => st.gemsEarned > 0, 'tab A banking', T(120000));
    for (const page of [a, b]) {
      await setHidden(page, true);
      await waitForState(page, (st) => st.pageHidden && st.paused, 'the pause');
    }
    const sa = await state(a), sb = await state(b);
    const gems = int(await stored(a, '_totalGems'));
    console.log(`tab A earned ${sa.gemsEarned}, spent ${sa.gemsSpent}; tab B earned ${sb.gemsEarned}, ` +
      `spent ${sb.gemsSpent}; stored ${gems}`);
    assert.equal(gems, 100000 + sa.gemsEarned - sa.gemsSpent + sb.gemsEarned - sb.gemsSpent);
    const best = int(await stored(a, '_highScore'));
    assert.equal(best, Math.max(sa.highScore, sb.highScore), 'the better best of the two');
    const level = int(await stored(a, '_level')) ?? 1;
    assert.ok(level >= sa.level && level >= sb.level);
    await a.close();
    await b.close();
  });

  test('two tabs banking at the very same moments keep every gem', async () => {
    // The browser tells a tab of another tab's write only a moment later: each tab's read, merge
    // and write must still start from the other's last value, or one tab's gems are lost.
    const tabs = [await openGame(env, { ownWindow: true }), await openGame(env, { ownWindow: true })];
    for (const tab of tabs) await waitForState(tab, (st) => shows(st, MENU), 'the menu');
    const before = int(await stored(tabs[0], '_totalGems')) ?? 0;
    const each = 150;
    const at = Date.now() + 500;
    await Promise.all(tabs.map((tab) => tab.evaluate(async ([start, n]) => {
      while (Date.now() < start) await new Promise((resolve) => setTimeout(resolve, 1));
      for (let i = 0; i < n; ++i) {
        const why = window.korvanta.bankGem();
        if (why) throw new Error(why);
        // The other tab's script runs in between, as it would between two runs' ends.
        await new Promise((resolve) => setTimeout(resolve, i % 3));
      }
    }, [at, each])));
    const earned = (await Promise.all(tabs.map((tab) => state(tab)))).map((st) => st.gemsEarned);
    assert.deepEqual(earned, [each, each]);
    // Every write is on its way within moments; then both tabs read the same balance.
    const want = before + 2 * each;
    let seen = [];
    for (const deadline = Date.now() + T(10000); Date.now() < deadline;) {
      seen = await Promise.all(tabs.map((tab) => stored(tab, '_totalGems').then(int)));
      if (seen.every((g) => g === want)) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.deepEqual(seen, [want, want], `${before} and ${2 * each} banked`);
    for (const tab of tabs) await tab.close();
  });

  test('a tab back at the front shows the balance, best and level that the other tab stored', async () => {
    const a = await openGame(env);
    const atMenu = await waitForState(a, (st) => shows(st, MENU) && st.texts?.['Canvas/TopPanel/Gems/Text'],
      'tab A at its menu');
    await setHidden(a, true);
    const b = await openGame(env, { query: 'autopilot=0.3&seed=3' });
    // Tab B plays until it has banked a run's gems.
    await waitForState(b, (st) => st.gemsEarned > 0, 'tab B storing progress', T(180000));
    await setHidden(b, true);
    await waitForState(b, (st) => st.pageHidden && st.paused, 'tab B paused');
    const gems = int(await stored(a, '_totalGems'));
    const best = int(await stored(a, '_highScore'));
    const level = int(await stored(a, '_level')) ?? 1;
    assert.notEqual(String(gems), atMenu.texts['Canvas/TopPanel/Gems/Text'], 'tab B changed the balance');
    await setHidden(a, false);
    const back = await waitForState(a, (st) => !st.pageHidden && st.texts?.['Canvas/TopPanel/Gems/Text'] === String(gems),
      'tab A showing the stored balance', T(10000));
    assert.equal(back.texts['Canvas/TopPanel/Highscore/Text'], String(best));
    assert.equal(back.texts['Canvas/MainMenu/Level'], `Level ${level}`);
    await a.close();
    await b.close();
  });
});
