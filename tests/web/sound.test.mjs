// Sound on a phone's page: nothing plays until the first tap (the browser starts the AudioContext
// only from a gesture), and with the sound switched on the music reaches the speaker. What
// arrives there is measured by an analyser the test puts in front of the page's output.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { T, launch, openGame, shows, tapButton, waitForState } from './lib.mjs';

// Every node the page connects to the speaker also feeds one analyser.
function probeOutput() {
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const ctx = target.context;
      if (!ctx.__krvProbe) {
        ctx.__krvProbe = ctx.createAnalyser();
        ctx.__krvProbe.fftSize = 2048;
        window.__krvProbes = (window.__krvProbes || []).concat([ctx.__krvProbe]);
      }
      connect.call(this, ctx.__krvProbe);
    }
    return connect.call(this, target, ...rest);
  };
  // The loudest of a few reads, as RMS, so that a gap between notes does not read as silence.
  window.__krvLevel = async () => {
    let best = 0;
    for (let i = 0; i < 20; ++i) {
      for (const a of window.__krvProbes || []) {
        const buf = new Float32Array(a.fftSize);
        a.getFloatTimeDomainData(buf);
        let sum = 0;
        for (const v of buf) sum += v * v;
        best = Math.max(best, Math.sqrt(sum / buf.length));
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    return best;
  };
}

// The game's snapshot read as a page script with no user activation. Playwright's own evaluate
// runs as a user gesture, so an AudioContext the game makes after such a read starts running,
// which no phone would do before a tap.
async function stateWithoutGesture(page) {
  page._krvQuiet ??= await page.context().newCDPSession(page);
  const { result } = await page._krvQuiet.send('Runtime.evaluate', {
    expression: 'window.korvanta ? JSON.stringify(window.korvanta.state()) : null',
    returnByValue: true,
    userGesture: false,
  });
  return result.value ? JSON.parse(result.value) : null;
}

async function waitQuietly(page, test, what, timeout = T(60000)) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    last = await stateWithoutGesture(page).catch(() => null);
    if (last && test(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`Timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

describe('sound on the page', () => {
  let env, page;
  before(async () => {
    env = await launch({ gestureForSound: true });
    page = await env.context.newPage();
    await page.addInitScript(probeOutput);
    await openGame(env, { page });
  });
  after(async () => { await env?.close(); });

  test('the sound waits for the first tap, and switched on the music is heard', async () => {
    const menu = await waitQuietly(page, (s) => s.scene === 'Game' && shows(s, /MainMenu/) && s.audio, 'the menu');
    assert.equal(menu.audio.context, 'suspended', 'an AudioContext running before any gesture');
    assert.ok(menu.audio.voicesPlaying >= 1, 'the music voice was never started');
    assert.equal(menu.audio.volume, 0, 'a fresh install starts with the sound off');

    await tapButton(page, /MainMenu\/Settings\/ButtonSettings$/, 'the settings button');
    await tapButton(page, /SettingsOpen\/Audio$/, 'the sound button');
    const on = await waitForState(page, (s) => s.audio.context === 'running' && s.audio.volume === 1, 'the sound on');
    assert.ok(on.audio.voicesPlaying >= 1, 'the music stopped');
    const level = await page.evaluate(() => window.__krvLevel());
    assert.ok(level > 0.003, `the speaker gets ${level} RMS: the music is silent`);
  });
});
