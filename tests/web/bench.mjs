// Figures of the web build in headless Chromium (software WebGL through SwiftShader):
//   node tests/web/bench.mjs [--loads N] [--seconds S]
// the size of the module (raw and gzipped), the time from navigation to the first drawn frame
// on 127.0.0.1 (median of N cold loads, with the medians of the start's marks: the module's
// response, its instance, the module's main, the game built, the renderer ready), the same from
// the kept files with the network off (N starts in one profile after a visit that installed the
// service worker), and during a run flown by the autopilot the median time between displayed
// frames and the median main-thread work per frame. Prints one JSON object. Not a test: figures
// depend on the machine.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openGame, siteDir, state, waitForState } from './lib.mjs';

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const loads = opt('loads', 7);
const seconds = opt('seconds', 10);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const round = (x, d = 1) => Math.round(x * 10 ** d) / 10 ** d;

const sizes = {};
for (const file of ['korvanta.wasm', 'korvanta.js']) {
  const bytes = readFileSync(path.join(siteDir, file));
  // As served: the build's brotli copy beside the file.
  const br = path.join(siteDir, file + '.br');
  sizes[file] = {
    bytes: bytes.length,
    gzipBytes: gzipSync(bytes, { level: 9 }).length,
    brotliBytes: existsSync(br) ? readFileSync(br).length : null,
  };
}
const total = sizes['korvanta.wasm'].bytes + sizes['korvanta.js'].bytes;
const totalGzip = sizes['korvanta.wasm'].gzipBytes + sizes['korvanta.js'].gzipBytes;
// No total where a brotli copy is missing: null would add as nothing.
const brotli = [sizes['korvanta.wasm'].brotliBytes, sizes['korvanta.js'].brotliBytes];
const totalBrotli = brotli.includes(null) ? null : brotli[0] + brotli[1];

// Cold loads: a new browser profile each time, so nothing comes from a cache.
const firstFrames = [];
// The loader's and the module's marks: the module's response, its instance, the start of main,
// the game built, the renderer ready.
const STAGES = ['response', 'instantiated', 'main', 'game-built', 'renderer-ready'];
const stages = Object.fromEntries(STAGES.map((s) => [s, []]));
for (let i = 0; i < loads; ++i) {
  const env = await launch();
  try {
    const page = await openGame(env);
    const st = await waitForState(page, (s) => s.firstFrameMs > 0, 'the first frame', 60000);
    firstFrames.push(st.firstFrameMs);
    const marks = await page.evaluate(() => Object.fromEntries(
      performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));
    for (const s of STAGES) stages[s].push(marks[`korvanta-${s}`]);
  } finally {
    await env.close();
  }
}

// Starts from the kept files with the network off: one visit installs the service worker, then
// each start is a new window of the same profile, offline.
const offline = [];
if (existsSync(path.join(siteDir, 'sw.js'))) {
  const env = await launch();
  try {
    const page = await openGame(env);
    await waitForState(page, (s) => s.firstFrameMs > 0, 'the first frame', 60000);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
    await env.context.setOffline(true);
    for (let i = 0; i < loads; ++i) {
      const again = await openGame(env);
      const st = await waitForState(again, (s) => s.firstFrameMs > 0, 'the first frame offline', 60000);
      if (!(await again.evaluate(() => !!navigator.serviceWorker.controller))) throw new Error('not served by the worker');
      offline.push(st.firstFrameMs);
      await again.close();
    }
  } finally {
    await env.close();
  }
}

// A run: the autopilot flies; frames are timed by the page's own animation-frame clock.
const env = await launch();
let run;
try {
  const page = await openGame(env, { query: 'autopilot=0.95&seed=1' });
  await waitForState(page, (s) => s.running && s.score >= 1, 'a run under way', 120000);
  const intervals = await page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (t - times[0] < ms) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const st = await state(page);
  run = {
    seconds,
    frames: intervals.length,
    stillRunning: st.running,
    score: st.score,
    medianFrameMs: round(median(intervals), 2),
    p95FrameMs: round([...intervals].sort((a, b) => a - b)[Math.floor(intervals.length * 0.95)], 2),
    medianWorkMs: round(median(st.frameWorkMs), 2),
    drawCalls: st.drawCalls,
    canvas: `${st.width}x${st.height}`,
  };
} finally {
  await env.close();
}

console.log(JSON.stringify({
  sizes,
  totalBytes: total,
  totalGzipBytes: totalGzip,
  totalBrotliBytes: totalBrotli,
  firstFrameMs: { median: round(median(firstFrames)), all: firstFrames.map((x) => round(x)) },
  offlineFirstFrameMs: { median: round(median(offline)), all: offline.map((x) => round(x)) },
  stagesMs: Object.fromEntries(STAGES.map((s) => [s, round(median(stages[s].filter((x) => x !== undefined)))])),
  run,
}, null, 2));
