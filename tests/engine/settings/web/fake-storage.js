// A stand-in for window.localStorage; "korvanta.refused" is refused as a full store would.
globalThis.fetch = undefined;  // node's fetch cannot load the module's .wasm from a path
var store = new Map([
  ['korvanta._level', 'i:3'], ['korvanta.SoundVolume', 'f:0.5'], ['korvanta.name', 's:h\u00e9llo'],
  ['korvanta.bad', 'i:x'], ['other', 'i:9'], ['korvanta.gone', 'i:1'],
  ['korvanta._highScore', 'i:393'], ['korvanta._totalGems', 'i:87'],
]);
// Set by the check: every access throws, as a browser with storage switched off does.
globalThis.krvStorageOff = false;
function refuse() { if (globalThis.krvStorageOff) throw new Error('SecurityError'); }
globalThis.window = globalThis;
// Other tabs' writes never come here: the storage event has no source in this stand-in.
globalThis.addEventListener = function () {};
globalThis.localStorage = {
  get length() { refuse(); return store.size; },
  key(i) { refuse(); return i < store.size ? Array.from(store.keys())[i] : null; },
  getItem(k) { refuse(); return store.has(k) ? store.get(k) : null; },
  setItem(k, v) {
    refuse();
    if (k === 'korvanta.refused') throw new Error('QuotaExceededError');
    store.set(k, String(v));
  },
  removeItem(k) { refuse(); store.delete(k); },
};
Module.postRun = [function () {
  var want = {'korvanta._level': 'i:5', 'korvanta.SoundVolume': 'f:0.333333343', 'korvanta.name': 's:"q" ; --',
              // merged by the store that could not read at start: the larger score, 87 + 40 gems
              'korvanta._highScore': 'i:393', 'korvanta._totalGems': 'i:127'};
  for (var k in want) {
    var ok = store.get(k) === want[k];
    console.log((ok ? 'ok' : 'FAIL') + ' stored ' + k + ' = ' + store.get(k));
    if (!ok) process.exitCode = 1;
  }
  if (store.has('korvanta.gone')) { console.log('FAIL deleted key still stored'); process.exitCode = 1; }
}];
