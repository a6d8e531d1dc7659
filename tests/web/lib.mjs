// What the browser tests share: the built page served on a free loopback port, the system's
// Chromium with a phone's screen and touch, and helpers that wait on the game's own state.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');

// The built page: KRV_WEB_SITE, or the web preset's build.
export const siteDir = path.resolve(process.env.KRV_WEB_SITE || path.join(repo, 'build/web/site'));

// Slow machines (software WebGL on two cores) get the same tests with more patience.
export const SLOW = Number(process.env.KRV_WEB_TIMEOUT_SCALE || 1);
export const T = (ms) => ms * SLOW;

// The board server of the native build (KRV_BOARD_BIN for another).
export const boardBinary = path.resolve(process.env.KRV_BOARD_BIN || path.join(repo, 'build/native/src/board/korvanta-board'));

// Starts korvanta-board on a free loopback port with its database at `dbPath`, letting the page's
// origin call it; resolves with its address once it says it listens.
export function startBoard(dbPath, origin) {
  const child = spawn(boardBinary, ['--listen', '127.0.0.1:0', '--db', `sqlite:${dbPath}`, '--allow-origin', origin],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the board did not start: ${out}`)), T(20000));
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/[0-9.]+:\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ child, url: m[1], output: () => out, stop: () => child.kill('SIGTERM') });
      }
    });
    child.stderr.on('data', (d) => { out += d; });
    child.once('error', reject);
    child.on('exit', (code) => reject(new Error(`the board exited (${code}): ${out}`)));
  });
}

export function findChromium() {
  const named = process.env.KRV_CHROMIUM || process.env.CHROMIUM;
  if (named) return named;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch {
      // not on PATH
    }
  }
  throw new Error('No Chromium on PATH: install Debian\'s chromium (scripts/deps.sh web) or set KRV_CHROMIUM');
}

// A phone held upright: 390 x 844 CSS pixels at a pixel ratio of 2 (KRV_WEB_DPR for the
// benchmark), touch only.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: Number(process.env.KRV_WEB_DPR || 2),
  isMobile: true,
  hasTouch: true,
};

// Options: `root` serves another folder (a copy of the page) with the page at `sub` inside it, as
// in a folder of a static host; `serviceWorkers: 'block'` is a browser without them; `app: true`
// opens the page as Chromium's app window (--app), a phone's size, as `env.appPage()`;
// `gestureForSound`: sound waits for a tap, as on a phone (the other tests let it start at once).
export async function launch({ root = null, sub = '', serviceWorkers = 'allow', app = false, gestureForSound = false } = {}) {
  if (!existsSync(path.join(siteDir, 'korvanta.wasm'))) {
    throw new Error(`No built page in ${siteDir}: run tests/web/run.sh, or set KRV_WEB_SITE`);
  }
  const userDataDir = mkdtempSync(path.join(os.tmpdir(), 'krv-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    ...(gestureForSound ? [] : ['--autoplay-policy=no-user-gesture-required']),
    '--disable-dev-shm-usage',  // CI containers often have a tiny /dev/shm
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const served = await startServer(root ?? siteDir, 0);
  if (app) {
    args.push(`--app=${served.url + sub}`, `--window-size=${PHONE.viewport.width},${PHONE.viewport.height}`,
      `--force-device-scale-factor=${PHONE.deviceScaleFactor}`);
  }
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(),
    headless: true,
    args,
    serviceWorkers,
    ...(app ? { viewport: null } : PHONE),
  });
  return {
    context,
    url: served.url + sub,
    served,
    userDataDir,
    async appPage() {
      return collectLog(context.pages()[0] ?? (await context.waitForEvent('page')));
    },
    async close() {
      await context.close().catch(() => {});
      await served.close();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Keeps what the page prints and the errors it throws in page.log, so a failure shows the game's
// own words.
function collectLog(page) {
  page.log = [];
  page.on('console', (m) => page.log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.log.push(`pageerror: ${e.message}`));
  return page;
}

// A page in a browser window of its own. A second tab of one window is a tab behind the first:
// Chromium draws it about once a second (while it still reports itself visible), so a test of
// two copies playing at once gets one copy that hardly moves, and waits on it time out on a busy
// machine. Two windows side by side both run at full speed, as a player's two windows do.
export async function newWindowPage(env) {
  const anyPage = env.context.pages()[0] ?? (await env.context.newPage());
  const cdp = await env.context.newCDPSession(anyPage);
  const opened = env.context.waitForEvent('page');
  await cdp.send('Target.createTarget', { url: 'about:blank', newWindow: true });
  const page = await opened;
  await cdp.detach();
  return page;
}

// Opens the page, its log collected; `ownWindow: true` in a window of its own (newWindowPage).
export async function openGame(env, { query = '', page = null, ownWindow = false } = {}) {
  page = collectLog(page ?? (ownWindow ? await newWindowPage(env) : await env.context.newPage()));
  await page.goto(env.url + (query ? `?${query}` : ''), { waitUntil: 'load' });
  return page;
}

export async function state(page) {
  return page.evaluate(() => (window.korvanta ? window.korvanta.state() : null));
}

// Waits until the game's snapshot satisfies `test` and returns that snapshot.
export async function waitForState(page, test, what, timeout = T(30000)) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    last = await state(page).catch(() => null);
    if (last && test(last)) return last;
    // While the page navigates there are no frames to wait for: a short pause instead of a spin.
    await animationFrames(page, 3).catch(() => new Promise((resolve) => setTimeout(resolve, 50)));
  }
  const tail = (page.log || []).slice(-15).join('\n');
  throw new Error(`Timed out after ${timeout} ms waiting for ${what}; last state: ${JSON.stringify(last)}\n${tail}`);
}

// Waits until the browser has drawn `n` more frames: the page's own clock, which runs whether
// or not the game is paused.
export async function animationFrames(page, n = 1) {
  await page.evaluate((count) => new Promise((done) => {
    let left = count;
    const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

// Waits until the game's main loop has run `n` more frames.
export async function gameFrames(page, n = 1) {
  const from = (await state(page)).frame;
  await page.waitForFunction((target) => window.korvanta.state().frame >= target, from + n, { polling: 'raf' });
}

// Touches go through the browser's own input pipeline (CDP), as a finger's would.
async function cdp(page) {
  if (!page._krvCdp) page._krvCdp = await page.context().newCDPSession(page);
  return page._krvCdp;
}

async function touch(page, type, points) {
  const s = await cdp(page);
  await s.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

export async function tap(page, x, y) {
  await touch(page, 'touchStart', [{ x, y }]);
  await animationFrames(page, 4);  // a finger's tap lasts a few frames
  await touch(page, 'touchEnd', []);
}

// A finger drag from (x0, y0) by dx, dy in `steps` moves, a frame apart.
export async function drag(page, x0, y0, dx, dy = 0, steps = 12) {
  await touch(page, 'touchStart', [{ x: x0, y: y0 }]);
  for (let i = 1; i <= steps; ++i) {
    await animationFrames(page, 1);
    await touch(page, 'touchMove', [{ x: x0 + (dx * i) / steps, y: y0 + (dy * i) / steps }]);
  }
  await touch(page, 'touchEnd', []);
}

export { touch };

// The canvas's box on the page, in CSS pixels.
// Drags one way and the other until the plane meets a wall (at most `drags` of them): a finger,
// not a program, so the try is a real one by touch.
export async function flyUntilCrash(page, drags = 200) {
  const box = await canvasBox(page);
  for (let i = 0; i < drags; ++i) {
    if (!(await state(page)).running) break;
    const dx = (i % 3 === 0 ? -1 : 1) * (40 + (i * 37) % 120);
    await drag(page, box.x + box.width / 2, box.y + box.height * 0.7, dx, 0, 6);
  }
}

export async function canvasBox(page) {
  return page.locator('#canvas').boundingBox();
}

// Decodes a PNG as Chromium writes its screenshots (8-bit, RGB or RGBA, not interlaced) into
// RGBA pixels.
export async function decodePng(buffer) {
  const { inflateSync } = await import('node:zlib');
  const sig = buffer.subarray(0, 8).toString('hex');
  if (sig !== '89504e470d0a1a0a') throw new Error('not a PNG');
  let off = 8, width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (off < buffer.length) {
    const len = buffer.readUInt32BE(off);
    const kind = buffer.subarray(off + 4, off + 8).toString('latin1');
    const data = buffer.subarray(off + 8, off + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      type = data[9];
      interlace = data[12];
    } else if (kind === 'IDAT') {
      idat.push(data);
    } else if (kind === 'IEND') {
      break;
    }
    off += 12 + len;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`unsupported PNG: depth ${depth}, type ${type}`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, data: out };
}

// How varied a region of a picture is: distinct colours (to 4 bits a channel) and the spread of
// brightness. A flat fill has one colour and no spread; a drawn scene has many of both.
export function colourVariety(img, x0, y0, x1, y1) {
  [x0, y0, x1, y1] = [x0, y0, x1, y1].map(Math.floor);
  const colours = new Set();
  let sum = 0, sum2 = 0, n = 0;
  for (let y = Math.max(0, y0); y < Math.min(img.height, y1); y += 2) {
    for (let x = Math.max(0, x0); x < Math.min(img.width, x1); x += 2) {
      const i = (y * img.width + x) * 4;
      const r = img.data[i], g = img.data[i + 1], b = img.data[i + 2];
      colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      const l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      sum += l;
      sum2 += l * l;
      ++n;
    }
  }
  const mean = sum / n;
  return { colours: colours.size, brightnessSpread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)) };
}

// The share of a region's pixels that stand out from its most common colour (the sky, on a
// picture of the tunnel): clearly apart, more than `distance` in RGB.
export function standOutShare(img, x0, y0, x1, y1, distance = 60) {
  [x0, y0, x1, y1] = [x0, y0, x1, y1].map(Math.floor);
  const counts = new Map();
  const pixels = [];
  for (let y = Math.max(0, y0); y < Math.min(img.height, y1); y += 2) {
    for (let x = Math.max(0, x0); x < Math.min(img.width, x1); x += 2) {
      const i = (y * img.width + x) * 4;
      const r = img.data[i], g = img.data[i + 1], b = img.data[i + 2];
      pixels.push([r, g, b]);
      const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  }
  let top = 0, most = 0;
  for (const [key, n] of counts) if (n > most) { most = n; top = key; }
  const base = [((top >> 8) & 15) * 16 + 8, ((top >> 4) & 15) * 16 + 8, (top & 15) * 16 + 8];
  const apart = pixels.filter(([r, g, b]) => Math.hypot(r - base[0], g - base[1], b - base[2]) > distance).length;
  return apart / pixels.length;
}

// Keeps a picture for a person to look at (CI keeps tests/web/test-results).
export async function keepPicture(name, png) {
  const { mkdirSync, writeFileSync } = await import('node:fs');
  const dir = path.join(here, 'test-results');
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, name), png);
}

// The centre of the first shown button whose path matches, in CSS pixels of the page.
export function buttonCentre(st, pattern, box = { x: 0, y: 0 }) {
  const b = (st.buttons || []).find((btn) => pattern.test(btn.path) && btn.interactable);
  if (!b) return null;
  return { x: box.x + b.x + b.w / 2, y: box.y + b.y + b.h / 2, path: b.path };
}

// The main menu's screen and its start button, as the page names them.
export const MENU = /MainMenu/i;
export const START = /MainMenu\/.*(Start|Play)/i;

// Whether any screen the snapshot shows matches.
export const shows = (st, pattern) => (st.screens || []).some((s) => pattern.test(s));

// Waits for a shown button that matches and taps its centre; gives the button's path.
export async function tapButton(page, pattern, what) {
  const st = await waitForState(page, (s) => buttonCentre(s, pattern) !== null, what);
  const c = buttonCentre(st, pattern, await canvasBox(page));
  await tap(page, c.x, c.y);
  return c.path;
}

// From the menu to a run: waits for the menu with its start button (and whatever else `menu`
// asks of it), taps start and waits until `run` holds. Gives both snapshots.
export async function startRun(page, {
  menu = () => true, menuWhat = 'the menu', menuTimeout = T(60000),
  run = (s) => s.running === true, runWhat = 'the run to start', runTimeout = T(30000),
} = {}) {
  const atMenu = await waitForState(page, (s) => s.scene === 'Game' && buttonCentre(s, START) !== null && menu(s),
    menuWhat, menuTimeout);
  const c = buttonCentre(atMenu, START, await canvasBox(page));
  await tap(page, c.x, c.y);
  const started = await waitForState(page, run, runWhat, runTimeout);
  return { menu: atMenu, started };
}

// Tells the page it is hidden or shown again, as switching tabs or apps would.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
