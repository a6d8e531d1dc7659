// Finishes the built page in its folder: writes the module's size into the loader (for the
// loading bar when the module travels compressed) and the renderer's shader sources (for the
// first frame's programs, built while the module downloads), the list of files with their SHA-256 and the
// build's name into the service worker, and brotli and gzip copies beside every large file.
//   node web/site.mjs <site folder> [service worker template]
// Run by the build after the module is linked; tests run it on a copy to make a second build.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const shaderDir = path.join(here, '../src/engine/render/shaders');
const COMPRESSIBLE = new Set(['.wasm', '.js', '.html', '.css', '.svg', '.json', '.webmanifest']);
const MIN_COMPRESSED = 1024;  // smaller files fit in a packet either way

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

export function finishSite(site, template = path.join(here, 'sw.js')) {
  const list = () => readdirSync(site).filter((name) => !name.startsWith('.') && statSync(path.join(site, name)).isFile());
  for (const name of list()) {
    if (/\.(br|gz)$/.test(name)) rmSync(path.join(site, name));
  }

  const wasm = path.join(site, 'korvanta.wasm');
  const loader = path.join(site, 'loader.js');
  const loaderText = readFileSync(loader, 'utf8');
  const moduleBytes = /var MODULE_BYTES = \d+;/;
  if (!moduleBytes.test(loaderText)) throw new Error('loader.js has no "var MODULE_BYTES = 0;" to write the module size into');
  // The renderer's shader sources, for the loader to build the first frame's programs with.
  const shadersLine = /var SHADERS = \/\* shaders \*\/ .*;/;
  if (!shadersLine.test(loaderText)) throw new Error('loader.js has no "var SHADERS = /* shaders */ null;" to write the shaders into');
  const shaders = {
    vertex: readFileSync(path.join(shaderDir, 'scene.vert'), 'utf8'),
    fragment: readFileSync(path.join(shaderDir, 'scene.frag'), 'utf8'),
  };
  writeFileSync(loader, loaderText
    .replace(moduleBytes, () => `var MODULE_BYTES = ${statSync(wasm).size};`)
    .replace(shadersLine, () => `var SHADERS = /* shaders */ ${JSON.stringify(shaders)};`));

  const files = {};
  for (const name of list().filter((n) => n !== 'sw.js').sort()) files[name] = sha256(readFileSync(path.join(site, name)));
  const id = sha256(Object.entries(files).map(([n, h]) => `${n} ${h}\n`).join('')).slice(0, 16);
  const worker = readFileSync(template, 'utf8');
  const marker = /const BUILD = \/\* build \*\/ .*;/;
  if (!marker.test(worker)) throw new Error(`${template} has no "const BUILD = /* build */ ...;" line`);
  writeFileSync(path.join(site, 'sw.js'), worker.replace(marker, () => `const BUILD = /* build */ ${JSON.stringify({ id, files })};`));

  const compressed = [];
  for (const name of list()) {
    const file = path.join(site, name);
    const bytes = readFileSync(file);
    if (!COMPRESSIBLE.has(path.extname(name)) || bytes.length < MIN_COMPRESSED) continue;
    const br = brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
    const gz = gzipSync(bytes, { level: 9 });
    writeFileSync(file + '.br', br);
    writeFileSync(file + '.gz', gz);
    compressed.push({ name, bytes: bytes.length, br: br.length, gz: gz.length });
  }
  return { id, files, compressed };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const site = process.argv[2];
  if (!site) {
    console.error('usage: node web/site.mjs <site folder> [service worker template]');
    process.exit(2);
  }
  try {
    const { id, files, compressed } = finishSite(path.resolve(site), process.argv[3]);
    const module = compressed.filter((c) => /^korvanta\.(wasm|js)$/.test(c.name));
    const sum = (k) => module.reduce((s, c) => s + c[k], 0);
    console.log(`site ${id}: ${Object.keys(files).length} files; module ${sum('bytes')} B, ${sum('br')} B brotli, ${sum('gz')} B gzip`);
  } catch (err) {
    console.error(`site.mjs: ${err.message}`);
    process.exit(1);
  }
}
