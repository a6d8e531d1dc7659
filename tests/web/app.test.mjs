// The page as an installed app: its manifest and icons, the service worker that keeps it for
// playing with no network, and a new build taken whole on the next start. The page is served from
// a folder of the host (/games/korvanta/), not its root, as from an ordinary static host.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { finishSite } from '../../web/site.mjs';
import { buttonCentre, keepPicture, launch, MENU, openGame, shows, siteDir, START, startRun, T, waitForState } from './lib.mjs';

const SUB = 'games/korvanta/';
const atMenu = (s) => s.scene === 'Game' && s.frame > 2 && shows(s, MENU) && buttonCentre(s, START) !== null;

// A copy of the built page inside a folder of its own host root.
function copySite() {
  const root = mkdtempSync(path.join(os.tmpdir(), 'krv-app-'));
  const site = path.join(root, SUB);
  mkdirSync(site, { recursive: true });
  cpSync(siteDir, site, { recursive: true });
  return { root, site };
}

// Marks a build: its script sets window.krvTestBuild, its module carries a custom section of the
// same name; then the build is finished again (a new service worker, new compressed copies).
function wasmWithSection(bytes, name, payload) {
  const leb = (n) => { const out = []; do { let b = n & 127; n >>>= 7; if (n) b |= 128; out.push(b); } while (n); return out; };
  const body = Buffer.concat([Buffer.from(leb(name.length)), Buffer.from(name), Buffer.from(payload)]);
  return Buffer.concat([bytes, Buffer.from([0, ...leb(body.length)]), body]);
}
function markBuild(site, mark) {
  const js = path.join(site, 'korvanta.js');
  const wasm = path.join(site, 'korvanta.wasm');
  const plainJs = readFileSync(js, 'utf8').replace(/^window\.krvTestBuild='[^']*';/, '');
  writeFileSync(js, `window.krvTestBuild='${mark}';${plainJs}`);
  writeFileSync(wasm, wasmWithSection(readFileSync(wasm), 'krvTestBuild', mark));
  writeFileSync(path.join(site, 'style.css'), readFileSync(path.join(site, 'style.css'), 'utf8') + `\n/* ${mark} */\n`);
  finishSite(site);
}

// Records which build's module the page compiled, to set beside the script's mark.
function recordModuleBuild() {
  const record = (result) => {
    const module = result && result.module ? result.module : result;
    try {
      const s = WebAssembly.Module.customSections(module, 'krvTestBuild');
      window.krvTestModuleBuild = s.length ? new TextDecoder().decode(s[s.length - 1]) : 'first';
    } catch { /* an instance alone: the module was recorded before */ }
    return result;
  };
  for (const name of ['compileStreaming', 'compile', 'instantiateStreaming', 'instantiate']) {
    const real = WebAssembly[name];
    if (real) WebAssembly[name] = (...args) => real.apply(WebAssembly, args).then(record);
  }
}
async function builds(page) {
  return page.evaluate(() => ({ script: window.krvTestBuild || 'first', module: window.krvTestModuleBuild, failure: document.body.dataset.failure || null }));
}
async function startAndCheck(page, what) {
  await waitForState(page, atMenu, `the menu (${what})`, T(60000));
  const b = await builds(page);
  assert.equal(b.failure, null, `${what}: the page failed`);
  assert.equal(b.script, b.module, `${what}: a script of build ${b.script} with a module of build ${b.module}`);
  return b.script;
}
const workerReady = (page) => page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active.scriptURL));
const controlled = (page) => page.evaluate(() => !!navigator.serviceWorker.controller);
// Has the service worker look for a new build and waits until the new worker has installed or
// been refused. Gives whether a worker waits afterwards and the new one's state ('none': none came).
const updateWorker = (page) => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  await reg.update().catch(() => {});
  const worker = reg.installing || reg.waiting;
  if (worker && worker.state === 'installing') {
    await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state !== 'installing' && resolve()));
  }
  return { waiting: !!reg.waiting, state: worker ? worker.state : 'none' };
});

function pngSize(buffer) {
  assert.equal(buffer.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', 'not a PNG');
  return `${buffer.readUInt32BE(16)}x${buffer.readUInt32BE(20)}`;
}

describe('the installed app', () => {
  let env, page, copy;
  before(async () => {
    copy = copySite();
    env = await launch({ root: copy.root, sub: SUB });
    page = await openGame(env);
  });
  after(async () => {
    await env?.close();
    rmSync(copy.root, { recursive: true, force: true });
  });

  test('the manifest names the app, its colours and icons, and every icon is served as named', async () => {
    await waitForState(page, atMenu, 'the menu', T(60000));
    const { href, manifest, background, links } = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const res = await fetch(link.href);
      return {
        href: link.href,
        manifest: await res.json(),
        background: getComputedStyle(document.body).backgroundColor,
        links: [...document.querySelectorAll('link[rel=apple-touch-icon]')].map((l) => ({ href: l.href, sizes: l.sizes.value })),
      };
    });
    assert.equal(manifest.name, 'Korvanta');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12);
    assert.ok(manifest.description);
    const folder = env.url;
    assert.equal(new URL(manifest.start_url, href).href, folder, 'start_url is not the page\'s folder');
    assert.equal(new URL(manifest.scope, href).href, folder, 'scope is not the page\'s folder');
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
    assert.equal(manifest.orientation, 'portrait');
    // The loading screen's own colour, so that the splash and the page meet without a flash.
    const hex = (c) => c.toLowerCase();
    assert.equal(background, 'rgb(11, 16, 48)');
    assert.equal(hex(manifest.background_color), '#0b1030');
    assert.equal(hex(manifest.theme_color), '#0b1030');

    const pngs = manifest.icons.filter((i) => i.type === 'image/png');
    assert.ok(pngs.some((i) => i.sizes === '192x192'));
    assert.ok(pngs.some((i) => i.sizes === '512x512'));
    assert.ok(pngs.some((i) => (i.purpose || '').split(' ').includes('maskable')));
    const icons = [...manifest.icons, ...links.map((l) => ({ src: l.href, sizes: l.sizes, type: 'image/png' }))];
    assert.ok(icons.some((i) => i.sizes === '180x180'), 'no 180 px touch icon');
    for (const icon of icons) {
      const res = await page.request.get(new URL(icon.src, href).href);
      assert.equal(res.status(), 200, icon.src);
      assert.equal(res.headers()['content-type'], icon.type, icon.src);
      if (icon.type === 'image/png') assert.equal(pngSize(await res.body()), icon.sizes, icon.src);
    }
  });

  test('Chromium finds the page installable once a service worker controls it', async () => {
    assert.match(await workerReady(page), /\/games\/korvanta\/sw\.js$/);
    await page.reload({ waitUntil: 'load' });
    await waitForState(page, atMenu, 'the menu after the reload', T(60000));
    assert.equal(await controlled(page), true);
    const cdp = await page.context().newCDPSession(page);
    const app = await cdp.send('Page.getAppManifest');
    assert.deepEqual(app.errors, []);
    assert.match(app.url, /\/games\/korvanta\/manifest\.webmanifest$/);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await cdp.detach();
  });

  test('with no network the app starts, keeps the best score and a tap starts a run', async () => {
    // A best score of an earlier run, then the network gone: the browser offline and the server shut.
    await page.evaluate(() => localStorage.setItem('korvanta._highScore', 'i:41'));
    await env.context.setOffline(true);
    env.served.server.closeAllConnections?.();
    await env.served.close();
    await page.reload({ waitUntil: 'load' });
    const { menu, started: run } = await startRun(page, {
      menu: atMenu, menuWhat: 'the menu with no network',
      run: (s) => s.running && s.gameTime > 0.5, runWhat: 'a run with no network',
    });
    assert.equal(menu.highScore, 41);
    assert.equal(run.highScore, 41);
  });

  test('the app window opens on the menu in standalone display', async () => {
    const win = await launch({ root: copy.root, sub: SUB, app: true });
    try {
      const page = await win.appPage();
      await waitForState(page, atMenu, 'the menu in the app window', T(60000));
      assert.equal(await page.evaluate(() => matchMedia('(display-mode: standalone)').matches), true);
      await page.locator('#overlay').waitFor({ state: 'hidden', timeout: T(5000) });
      // The installed app's first screen, for a person to look at.
      await keepPicture('app-window.png', await page.screenshot());
    } finally {
      await win.close();
    }
  });
});

describe('a new build', () => {
  let env, copy;
  before(async () => {
    copy = copySite();
    env = await launch({ root: copy.root, sub: SUB });
    await env.context.addInitScript(recordModuleBuild);
  });
  after(async () => {
    await env?.close();
    rmSync(copy.root, { recursive: true, force: true });
  });

  test('is taken whole on the next start, and a half-deployed one never', async () => {
    const first = await openGame(env);
    assert.equal(await startAndCheck(first, 'the first visit'), 'first');
    await workerReady(first);
    await first.close();

    // The site is updated while the app is closed. The start that finds it still plays the build
    // it was served from, whole, and fetches the new one behind it.
    markBuild(copy.site, 'B');
    const second = await openGame(env);
    assert.equal(await startAndCheck(second, 'the start that finds build B'), 'first');
    await updateWorker(second);
    // The next start (a reload here, as after the failure page's button) runs build B whole.
    await second.reload({ waitUntil: 'load' });
    assert.equal(await startAndCheck(second, 'the next start'), 'B');
    // The old build's cache goes as the new one takes over.
    await second.waitForFunction(() => caches.keys().then((k) => k.length === 1), null, { timeout: T(10000) });

    // A site caught half-way through an upload: build C's worker, build B's module. The worker
    // refuses it, and the app goes on with build B, offline too.
    const moduleB = ['', '.br', '.gz'].map((ext) => [ext, readFileSync(path.join(copy.site, 'korvanta.wasm' + ext))]);
    markBuild(copy.site, 'C');
    for (const [ext, bytes] of moduleB) writeFileSync(path.join(copy.site, 'korvanta.wasm' + ext), bytes);
    assert.deepEqual(await updateWorker(second), { waiting: false, state: 'redundant' });
    await second.close();
    await env.context.setOffline(true);
    const third = await openGame(env);
    assert.equal(await startAndCheck(third, 'the start after the half upload'), 'B');
    await env.context.setOffline(false);
  });

  test('a browser without service workers plays the page as before', async () => {
    const plain = await launch({ root: copy.root, sub: SUB, serviceWorkers: 'block' });
    try {
      const page = await openGame(plain);
      await startRun(page, { menu: atMenu, run: (s) => s.running, runWhat: 'a run' });
      assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
    } finally {
      await plain.close();
    }
  });
});
