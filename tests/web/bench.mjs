// Figures of the web build in headless Chromium (software WebGL through SwiftShader):
//   node tests/web/bench.mjs [--loads N] [--seconds S] [--fresh-browser]
// the size of the module (raw and gzipped), the time from navigation to the first drawn frame
// on 127.0.0.1 (median of N cold loads, each in a new browser profile once the browser has
// finished starting, or with --fresh-browser at once after its launch, as the older figures in
// docs/web-benchmarks.md were taken; with the medians of the start's marks: the module's
// response, its instance, the module's main, the game built, the renderer ready), the same from
// the kept files with the network off (N starts in one profile after a visit that installed the
// service worker), each beside the moment that frame reached the screen (the compositor's next
// frame, from the screencast) and, cold, when the loading overlay went (in the task that draws
// the first frame, so the picture on the screen then is the game itself); and during a run
// flown by the autopilot the frames drawn per second over the whole window, the 50th and 95th
// percentiles of the times between them, and the median main-thread work per frame. Prints one
// JSON object. Not a test: figures depend on the machine.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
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
const freshBrowser = args.includes('--fresh-browser');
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

// When the first frame reaches the screen: the compositor's frames, as the DevTools protocol's
// screencast hands them out (each with the wall-clock time it was drawn), from before the
// navigation until a little after the module's first frame. The first one drawn after that
// frame was handed to WebGL is the first picture of the game on the screen (the overlay is gone
// by then: the loader hides it in the task that draws the first frame); `overlayGoneMs` is when
// the loader hid it.
async function watchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const frames = [];
  cdp.on('Page.screencastFrame', (f) => {
    frames.push(f.metadata.timestamp * 1000);
    cdp.send('Page.screencastFrameAck', { sessionId: f.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'jpeg', quality: 10, maxWidth: 195, maxHeight: 422, everyNthFrame: 1 });
  return {
    async onScreenAfter(page, sinceNavigationMs) {
      const origin = await page.evaluate(() => performance.timeOrigin);
      await cdp.send('Page.stopScreencast').catch(() => {});
      const t = frames.map((x) => x - origin).find((x) => x >= sinceNavigationMs);
      return t === undefined ? NaN : t;
    },
  };
}

// CPU time (ns) of the browser started with `userDataDir` and all its processes (Linux's /proc),
// or null where that cannot be read.
function browserCpuNs(userDataDir) {
  let names;
  try {
    names = readdirSync('/proc').filter((n) => /^\d+$/.test(n));
  } catch {
    return null;
  }
  const procs = [];
  for (const pid of names) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
      procs.push({ pid, ppid, cmd: readFileSync(`/proc/${pid}/cmdline`, 'utf8') });
    } catch {
      // gone meanwhile
    }
  }
  const root = procs.find((p) => p.cmd.includes(`--user-data-dir=${userDataDir}`) && !p.cmd.includes('--type='));
  if (!root) return null;
  const tree = new Set([root.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) {
      if (!tree.has(p.pid) && tree.has(p.ppid)) {
        tree.add(p.pid);
        grew = true;
      }
    }
  }
  let ns = 0;
  for (const pid of tree) {
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // gone meanwhile
    }
  }
  return ns;
}

// A browser just launched goes on starting for a second or more (on two cores it keeps 1.3 to 1.6
// of them busy with its own pages and services for some 0.9 s after the launch returns), and a
// page loaded meanwhile is timed against that. A cold load is of a new profile in a browser that
// is already up: this waits until the browser's processes have used under a tenth of a core for
// 300 ms (10 s at most; 3 s where /proc cannot be read). Gives the wait in ms.
async function browserSettled(env) {
  const start = Date.now();
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  let last = browserCpuNs(env.userDataDir);
  if (last === null) {
    await pause(3000);
    return Date.now() - start;
  }
  let quiet = 0;
  let at = Date.now();
  while (quiet < 3 && Date.now() - start < 10000) {
    await pause(100);
    const now = browserCpuNs(env.userDataDir) ?? last;
    const t = Date.now();
    quiet = (now - last) / 1e6 < 0.1 * (t - at) ? quiet + 1 : 0;
    last = now;
    at = t;
  }
  return Date.now() - start;
}

// Cold loads: a new browser profile each time, so nothing comes from a cache.
const firstFrames = [];
const onScreen = [];
const overlayGone = [];
// The loader's and the module's marks: the module's response, its instance, the start of main,
// the game built, the renderer ready.
const STAGES = ['response', 'instantiated', 'main', 'game-built', 'renderer-ready'];
const stages = Object.fromEntries(STAGES.map((s) => [s, []]));
const settleMs = [];
for (let i = 0; i < loads; ++i) {
  const env = await launch();
  try {
    const page = await env.context.newPage();
    if (!freshBrowser) settleMs.push(await browserSettled(env));
    const screen = await watchScreen(page);
    await openGame(env, { page });
    const st = await waitForState(page, (s) => s.firstFrameMs > 0, 'the first frame', 60000);
    firstFrames.push(st.firstFrameMs);
    await page.waitForFunction(() => document.getElementById('overlay').hidden, null, { timeout: 10000 });
    overlayGone.push(await page.evaluate(() => {
      const e = performance.getEntriesByName('korvanta-overlay-gone')[0];
      return e ? e.startTime : NaN;
    }));
    onScreen.push(await screen.onScreenAfter(page, st.firstFrameMs));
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
const offlineOnScreen = [];
if (existsSync(path.join(siteDir, 'sw.js'))) {
  const env = await launch();
  try {
    const page = await openGame(env);
    await waitForState(page, (s) => s.firstFrameMs > 0, 'the first frame', 60000);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
    await env.context.setOffline(true);
    for (let i = 0; i < loads; ++i) {
      const again = await env.context.newPage();
      const screen = await watchScreen(again);
      await openGame(env, { page: again });
      const st = await waitForState(again, (s) => s.firstFrameMs > 0, 'the first frame offline', 60000);
      if (!(await again.evaluate(() => !!navigator.serviceWorker.controller))) throw new Error('not served by the worker');
      offline.push(st.firstFrameMs);
      offlineOnScreen.push(await screen.onScreenAfter(again, st.firstFrameMs));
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
  // The game's own count of frames drawn over the whole window, and the times between them: a
  // median alone hides a page that alternates between one and two display refreshes a frame.
  const before = await state(page);
  const { intervals, windowMs } = await page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (t - times[0] < ms) requestAnimationFrame(tick);
      else resolve({ intervals: times.slice(1).map((v, i) => v - times[i]), windowMs: t - times[0] });
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const st = await state(page);
  const sorted = [...intervals].sort((a, b) => a - b);
  const drawn = st.frame - before.frame;
  run = {
    seconds,
    frames: drawn,
    framesPerSecond: round(drawn / (windowMs / 1000), 1),
    meanFrameMs: round(windowMs / drawn, 2),
    stillRunning: st.running,
    score: st.score,
    p50FrameMs: round(median(intervals), 2),
    p95FrameMs: round(sorted[Math.floor(sorted.length * 0.95)], 2),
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
  coldLoads: freshBrowser ? 'at once after the browser\'s launch' : `once the browser had started (waited ${round(median(settleMs), 0)} ms, median)`,
  firstFrameMs: { median: round(median(firstFrames)), all: firstFrames.map((x) => round(x)) },
  firstOnScreenMs: { median: round(median(onScreen)), all: onScreen.map((x) => round(x)) },
  overlayGoneMs: { median: round(median(overlayGone)), all: overlayGone.map((x) => round(x)) },
  offlineFirstFrameMs: { median: round(median(offline)), all: offline.map((x) => round(x)) },
  offlineFirstOnScreenMs: { median: round(median(offlineOnScreen)), all: offlineOnScreen.map((x) => round(x)) },
  stagesMs: Object.fromEntries(STAGES.map((s) => [s, round(median(stages[s].filter((x) => x !== undefined)))])),
  run,
}, null, 2));
