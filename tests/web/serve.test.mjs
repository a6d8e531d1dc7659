// The page's own static server: only files inside its folder, however the address is spelt or
// wherever a link points, and the build's brotli and gzip copies to browsers that take them.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, promises as fsp, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { acceptedEncodings, startServer } from '../../web/serve.mjs';

// A raw request: the path goes out exactly as written, not tidied up as fetch() would.
function get(base, rawPath, headers = {}, method = 'GET') {
  const { hostname, port } = new URL(base);
  return new Promise((resolve, reject) => {
    const req = http.request({ hostname, port, path: rawPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('the static server', () => {
  let dir, site, served;
  const SECRET = 'secret outside the site';
  const WASM = Buffer.from('\0asm'.repeat(400));
  const HOME = '<!doctype html>' + 'the sub folder '.repeat(100);
  before(async () => {
    dir = mkdtempSync(path.join(os.tmpdir(), 'krv-serve-'));
    site = path.join(dir, 'site');
    mkdirSync(path.join(site, 'sub'), { recursive: true });
    writeFileSync(path.join(dir, 'secret.txt'), SECRET);
    mkdirSync(path.join(dir, 'outside'));
    writeFileSync(path.join(dir, 'outside', 'secret.txt'), SECRET);
    writeFileSync(path.join(site, 'index.html'), '<!doctype html>home');
    writeFileSync(path.join(site, 'sub', 'page.txt'), 'inside');
    writeFileSync(path.join(site, 'sub', 'index.html'), HOME);
    writeFileSync(path.join(site, 'sub', 'index.html.br'), brotliCompressSync(HOME));
    writeFileSync(path.join(site, 'korvanta.wasm'), WASM);
    writeFileSync(path.join(site, 'korvanta.wasm.br'), brotliCompressSync(WASM));
    writeFileSync(path.join(site, 'korvanta.wasm.gz'), gzipSync(WASM));
    writeFileSync(path.join(site, 'only-gz.js'), 'x'.repeat(2000));
    writeFileSync(path.join(site, 'only-gz.js.gz'), gzipSync('x'.repeat(2000)));
    symlinkSync(path.join(dir, 'secret.txt'), path.join(site, 'link-out.txt'));
    symlinkSync(path.join(dir, 'outside'), path.join(site, 'linkdir'));
    symlinkSync(path.join(site, 'sub', 'page.txt'), path.join(site, 'link-in.txt'));
    // A compressed copy that is a link out of the folder is not sent either.
    writeFileSync(path.join(site, 'style.css'), 'body{}');
    symlinkSync(path.join(dir, 'secret.txt'), path.join(site, 'style.css.br'));
    served = await startServer(site, 0);
  });
  after(async () => {
    await served?.close();
    rmSync(dir, { recursive: true, force: true });
  });

  test('nothing outside the folder, however the address is spelt', async () => {
    const cases = [
      '/../secret.txt',
      '/sub/../../secret.txt',
      '/%2e%2e/secret.txt',
      '/%2E%2E%2Fsecret.txt',
      '/sub/..%2f..%2fsecret.txt',
      '/sub/%2e%2e/%2e%2e/secret.txt',
      '/..%5csecret.txt',
      '/link-out.txt',
      '/linkdir/secret.txt',
      '/index.html%00.txt',
      '/index.html\0',
      '/%zz',
      '//etc/passwd',
      '/%2fetc%2fpasswd',
    ];
    for (const p of cases) {
      const res = await get(served.url, p).catch((e) => ({ status: 'refused', body: Buffer.from(String(e)) }));
      assert.notEqual(res.status, 200, `${p} was served`);
      assert.ok(!res.body.toString().includes(SECRET), `${p} leaked the file outside`);
    }
  });

  test('files inside are served, links inside the folder too', async () => {
    for (const [p, body] of [['/', '<!doctype html>home'], ['/index.html', '<!doctype html>home'],
      ['/sub/page.txt', 'inside'], ['/link-in.txt', 'inside'], ['/index.html?seed=3', '<!doctype html>home']]) {
      const res = await get(served.url, p);
      assert.equal(res.status, 200, p);
      assert.equal(res.body.toString(), body, p);
    }
    assert.equal((await get(served.url, '/nothing-here')).status, 404);
    assert.equal((await get(served.url, '/', {}, 'POST')).status, 405);
  });

  test('the compressed copies go to browsers that accept them, with Vary', async () => {
    const cases = [
      // Accept-Encoding, file, expected encoding
      ['br, gzip, deflate', '/korvanta.wasm', 'br'],
      ['gzip, deflate, br', '/korvanta.wasm', 'br'],
      ['gzip', '/korvanta.wasm', 'gzip'],
      ['br;q=0, gzip', '/korvanta.wasm', 'gzip'],
      ['*', '/korvanta.wasm', 'br'],
      ['identity', '/korvanta.wasm', undefined],
      [undefined, '/korvanta.wasm', undefined],
      ['br, gzip', '/only-gz.js', 'gzip'],
      ['br, gzip', '/index.html', undefined],
      ['br', '/style.css', undefined],  // its .br links out of the folder
      ['br', '/sub/index.html', 'br'],
      ['br', '/sub/', 'br'],  // a folder's address: its index.html's copy
    ];
    for (const [accept, file, encoding] of cases) {
      const res = await get(served.url, file, accept ? { 'Accept-Encoding': accept } : {});
      const what = `${file} for "${accept}"`;
      assert.equal(res.status, 200, what);
      assert.equal(res.headers['content-encoding'], encoding, what);
      assert.equal(Number(res.headers['content-length']), res.body.length, what);
      if (file === '/korvanta.wasm') {
        assert.equal(res.headers['content-type'], 'application/wasm', what);
        assert.equal(res.headers.vary, 'Accept-Encoding', what);
        const plain = encoding === 'br' ? (await import('node:zlib')).brotliDecompressSync(res.body)
          : encoding === 'gzip' ? (await import('node:zlib')).gunzipSync(res.body) : res.body;
        assert.deepEqual(plain, WASM, what);
      }
      if (file === '/style.css') assert.equal(res.body.toString(), 'body{}');
      if (file.startsWith('/sub/')) {
        assert.equal(res.headers.vary, 'Accept-Encoding', what);
        assert.equal((await import('node:zlib')).brotliDecompressSync(res.body).toString(), HOME, what);
      }
    }
    const head = await get(served.url, '/korvanta.wasm', { 'Accept-Encoding': 'br' }, 'HEAD');
    assert.equal(head.headers['content-encoding'], 'br');
    assert.equal(head.body.length, 0);
  });

  test('a file that cannot be read, or is gone by the time it is read, gets an error and the server goes on', async () => {
    // As root no permission bit stops a read, and a removal between the check and the read is a
    // race: the open itself is made to fail, as it would.
    const open = fsp.open;
    const failures = { 'page.txt': 'EIO', 'index.html': 'ENOENT' };
    fsp.open = async (file, ...rest) => {
      const code = failures[path.basename(String(file))];
      if (code) throw Object.assign(new Error(code), { code });
      return open(file, ...rest);
    };
    try {
      assert.equal((await get(served.url, '/sub/page.txt')).status, 500);
      assert.equal((await get(served.url, '/index.html')).status, 404);
    } finally {
      fsp.open = open;
    }
    const after = await get(served.url, '/sub/page.txt');
    assert.equal(after.status, 200, 'still serving');
    assert.equal(after.body.toString(), 'inside');
  });

  test('Accept-Encoding is read with its weights', () => {
    assert.deepEqual(acceptedEncodings('gzip;q=0.5, br;q=0').map(([n]) => n), ['gzip']);
    assert.deepEqual(acceptedEncodings('*;q=0').map(([n]) => n), []);
    assert.deepEqual(acceptedEncodings('').map(([n]) => n), []);
  });
});
