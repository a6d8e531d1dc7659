import { launch, waitForState } from './lib.mjs';
const env = await launch({ serviceWorkers: 'block' });
const page = await env.context.newPage();
const cdp = await page.context().newCDPSession(page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
await cdp.send('Profiler.start');
await page.goto(env.url);
const st = await waitForState(page, (s) => s.firstFrameMs > 0, 'ff', 60000);
const { profile } = await cdp.send('Profiler.stop');
const self = new Map(); const dt = profile.timeDeltas; const idToNode = new Map(profile.nodes.map(n => [n.id, n]));
const counts = new Map();
profile.samples.forEach((id, i) => counts.set(id, (counts.get(id) || 0) + (dt[i] || 0)));
// inclusive time by walking parents
const parent = new Map(); for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const incl = new Map();
for (const [id, t] of counts) { const seen = new Set(); let cur = id; while (cur) { const n = idToNode.get(cur); const k = n.callFrame.functionName || '(anon ' + n.callFrame.url.split('/').pop() + ')'; if (!seen.has(k)) { incl.set(k, (incl.get(k) || 0) + t); seen.add(k);} cur = parent.get(cur); }
  const n = idToNode.get(id); const k = n.callFrame.functionName || '(anon)'; self.set(k, (self.get(k) || 0) + t); }
console.log('first frame', st.firstFrameMs);
console.log('SELF', [...self].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, t]) => `${(t/1000).toFixed(1)} ${k.slice(0, 110)}`).join('\n'));
console.log('INCL', [...incl].sort((a, b) => b[1] - a[1]).slice(0, 45).map(([k, t]) => `${(t/1000).toFixed(1)} ${k.slice(0, 110)}`).join('\n'));
await env.close();
