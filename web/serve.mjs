// A small static server for the built page, on the loopback address only.
//   node web/serve.mjs [folder] [port] [host]    (port 0 picks a free one; host 127.0.0.1)
// Tests import startServer() to run one on a free port.
//
// It sends the brotli or gzip copy made at build time (x.wasm.br, x.wasm.gz beside x.wasm) to a
// browser that accepts it, and nothing outside the folder, however the address is spelt and
// wherever a link inside it points.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
};

// The compressed copies a file may have beside it, best first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings a request accepts, best first: brotli before gzip, none refused with q=0.
export function acceptedEncodings(header) {
  const q = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const qp = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const value = qp ? Number(qp.slice(2)) : 1;
    q.set(name, Number.isFinite(value) ? value : 0);
  }
  const weight = (name) => (q.has(name) ? q.get(name) : q.has('*') ? q.get('*') : 0);
  return ENCODINGS.filter(([name]) => weight(name) > 0);
}

// The file an address names inside `realBase`, or null: no NUL, no `..` segment (spelt plainly
// or encoded), and the real path, links followed, inside the folder's real path.
export async function resolveInside(realBase, urlPath) {
  if (urlPath.includes('\0') || /%00/i.test(urlPath)) return null;
  let rel;
  try {
    rel = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (rel.includes('\0') || rel.includes('\\')) return null;
  if (rel.split('/').some((seg) => seg === '..')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  return fileInside(realBase, rel);
}

// The file at the decoded path `rel` (from the folder, starting with '/'), or null when it is
// not a file whose real path lies inside `realBase`.
async function fileInside(realBase, rel) {
  const file = path.resolve(realBase, '.' + rel);
  const real = await fs.realpath(file).catch(() => null);
  if (!real || (real !== realBase && !real.startsWith(realBase + path.sep))) return null;
  const stat = await fs.stat(real).catch(() => null);
  return stat && stat.isFile() ? { rel, file, real, size: stat.size } : null;
}

export async function startServer(root, port = 0, host = '127.0.0.1') {
  const base = await fs.realpath(path.resolve(root));
  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      const rawPath = req.url.split('?')[0].split('#')[0];
      if (!rawPath.startsWith('/')) {
        res.writeHead(400).end();
        return;
      }
      const found = await resolveInside(base, rawPath);
      if (!found) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const type = TYPES[path.extname(found.file).toLowerCase()] || 'application/octet-stream';
      const headers = {
        'Content-Type': type,
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      let send = found;
      const copies = [];
      // Beside the file that was found, so that a folder's address gets its index.html's copies.
      for (const [name, ext] of ENCODINGS) {
        const copy = await fileInside(base, found.rel + ext);
        if (copy) copies.push([name, copy]);
      }
      if (copies.length) {
        // A cache between us and the browser must keep the copies apart.
        headers.Vary = 'Accept-Encoding';
        const wanted = acceptedEncodings(req.headers['accept-encoding']).map(([name]) => name);
        // Both lists run best first, so the first copy accepted is the best one.
        const pick = copies.find(([name]) => wanted.includes(name));
        if (pick) {
          headers['Content-Encoding'] = pick[0];
          send = pick[1];
        }
      }
      // Opened before anything is answered: a file that cannot be read, or was removed since it
      // was found, gets an error status and the server goes on serving.
      let handle;
      try {
        handle = await fs.open(send.real, 'r');
      } catch (err) {
        const gone = err && err.code === 'ENOENT';
        res.writeHead(gone ? 404 : 500, { 'Content-Type': 'text/plain' }).end(gone ? 'not found' : 'cannot be read');
        return;
      }
      headers['Content-Length'] = (await handle.stat()).size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        await handle.close();
        res.end();
        return;
      }
      const stream = handle.createReadStream();
      // A read that fails half way can only cut the answer short; the browser sees it as such.
      stream.on('error', () => res.destroy());
      stream.pipe(res);
    } catch {
      if (!res.headersSent) res.writeHead(400);
      res.end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const { port: actual } = server.address();
      resolve({ server, url: `http://${host}:${actual}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] ?? 8080);
  const host = process.argv[4] || '127.0.0.1';
  startServer(root, port, host).then(({ url }) => {
    console.log(`Serving ${root} at ${url} (Ctrl+C stops)`);
  }, (err) => {
    console.error(`serve: ${err.message}`);
    process.exit(1);
  });
}
