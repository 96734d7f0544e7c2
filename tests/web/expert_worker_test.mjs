// The Expert's worker in headless Chromium, through a page of its own (expert_probe.html) served on
// 127.0.0.1 with no special headers, as a static host serves it: no SharedArrayBuffer, no threads.
//   node expert_worker_test.mjs test  PROBE.js EXPERT.js   decisions equal the page's own, a newer
//                                                         request drops an endless one; exit 1 if not
//   node expert_worker_test.mjs bench PROBE.js EXPERT.js   times per decision at the table's budget,
//                                                         the cap's cuts, long tasks, restarts
// CHROMIUM names the browser (default chromium).
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const [mode, probeJs, expertJs] = process.argv.slice(2);
if (!['test', 'bench'].includes(mode) || !probeJs || !expertJs) {
  console.error('usage: expert_worker_test.mjs test|bench PROBE.js EXPERT.js');
  process.exit(2);
}

const here = path.dirname(new URL(import.meta.url).pathname);
const files = {
  '/': path.join(here, 'expert_probe.html'),
  '/spadetricks-expert-probe.js': probeJs,
  '/spadetricks-expert-probe.wasm': probeJs.replace(/\.js$/, '.wasm'),
  '/spadetricks-expert.js': expertJs,
  '/spadetricks-expert.wasm': expertJs.replace(/\.js$/, '.wasm'),
};
// The same page again where a file of the worker's is missing: its script, or its module.
const lacking = { '/no-script/': '/spadetricks-expert.js', '/no-module/': '/spadetricks-expert.wasm' };
for (const [where, missing] of Object.entries(lacking)) {
  for (const [name, file] of Object.entries({ ...files })) {
    if (name !== missing) files[where + name.slice(1)] = file;
  }
}
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve() {
  const server = http.createServer((req, res) => {
    const file = files[new URL(req.url, 'http://127.0.0.1').pathname];
    if (!file) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function open(server, where = '/') {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || 'chromium', args });
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(`http://127.0.0.1:${server.address().port}${where}`);
  await page.waitForFunction(() => window.probeReady === true);
  // In the page: asks and waits a frame at a time, as the game polls its tickets.
  await page.evaluate(() => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    window.decide = async (i, samples, method, cap, seed) => {
      window.answers.length = 0;
      const asked = performance.now();
      Module._probe_ask(i, samples, method, cap, seed);
      let progress;
      while ((progress = Module._probe_progress()) < 2) await frame();
      const times = window.answers[window.answers.length - 1];
      return {
        i, progress, asked, times,
        ms: times ? times.answered - asked : NaN,
        samples: progress === 2 ? Module._probe_samples() : 0,
        budget: Module._probe_budget_samples(),
      };
    };
    window.untilThinking = async () => {
      while (Module._probe_progress() === 0) await frame();
    };
  });
  return { browser, page, problems };
}

function positions(page) {
  return page.evaluate(() => {
    const out = [];
    for (let i = 0; i < Module._probe_positions(); ++i) out.push({ i, call: Module._probe_is_call(i) === 1, seat: Module._probe_seat(i) });
    return out;
  });
}

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

// The worker's decision and the page's own, from the same knowledge, budget and seed.
async function sameDecisions(page, all) {
  const cards = all.filter((p) => !p.call);
  const calls = all.filter((p) => p.call);
  const cases = [
    ...[0, 13, 27, 41, 66, 100, 151, 207].map((n, k) => ({ p: cards[n], samples: 24, method: k % 2, seed: 100 + n })),
    ...[0, 5, 10, 15].map((n) => ({ p: calls[n], samples: 12, method: 0, seed: 200 + n })),
  ];
  for (const c of cases) {
    const r = await page.evaluate(({ i, samples, method, seed }) => window.decide(i, samples, method, 0, seed), {
      i: c.p.i, samples: c.samples, method: c.method, seed: c.seed,
    });
    const same = r.progress === 2 && (await page.evaluate(() => Module._probe_same_as_direct())) === 1;
    check(same, `${c.p.call ? 'call' : 'card'} ${c.p.i} (${c.method ? 'tree' : 'flat'}, seed ${c.seed}) as the page decides it`);
  }
}

// An endless search is dropped for a newer request, which is answered as the page decides it.
async function newerDropsOlder(page, all) {
  const card = all.find((p) => !p.call && p.seat !== 0);
  const call = all.find((p) => p.call);
  await page.evaluate((i) => { Module._probe_ask(i, 100000000, 0, 0, 1); }, card.i);
  await page.evaluate(() => window.untilThinking());
  const r = await page.evaluate((i) => window.decide(i, 10, 0, 0, 2), call.i);
  check(r.progress === 2 && (await page.evaluate(() => Module._probe_same_as_direct())) === 1,
    'a newer request is answered while an endless one was searching, as the page decides it');
  // The same once the worker has gone mid-search and come again.
  await page.evaluate((i) => { Module._probe_ask(i, 100000000, 0, 0, 1); }, card.i);
  await page.evaluate(() => window.untilThinking());
  await page.evaluate(() => Module._probe_end_worker());
  const again = await page.evaluate((i) => window.decide(i, 10, 0, 0, 3), card.i);
  check(again.progress === 2 && (await page.evaluate(() => Module._probe_same_as_direct())) === 1,
    'a worker ended mid-search gives way to a fresh one');
}

// A host that lacks a file of the worker's: the request is dropped, not waited for forever, and the
// console says why.
async function missingWorker(server, where) {
  const { browser, page, problems } = await open(server, where);
  try {
    const r = await page.evaluate(() => Promise.race([
      window.decide(0, 10, 0, 0, 1),
      new Promise((resolve) => setTimeout(() => resolve({ progress: Module._probe_progress() }), 10000)),
    ]));
    const what = `without ${lacking[where].slice(1)}`;
    check(r.progress === 3, `${what} a request is dropped`);
    check(problems.some((p) => p.startsWith('error: ') && /Expert worker/.test(p)), `${what} the console says why`);
  } finally {
    await browser.close();
  }
}

function quantile(values, q) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)];
}

function figures(name, results) {
  const ms = results.map((r) => r.ms);
  const cut = results.filter((r) => r.samples < r.uncapped).length;
  console.log(`${name}: ${results.length} decisions, median ${quantile(ms, 0.5).toFixed(1)} ms, ` +
    `p99 ${quantile(ms, 0.99).toFixed(1)} ms, max ${Math.max(...ms).toFixed(1)} ms, cap cut in ${cut}`);
}

// Every position at the table's budget and cap (1.5 s), the main thread's long tasks meanwhile, and
// what it costs to end a searching worker and start another.
async function bench(page, all) {
  const table = (p, seed) => page.evaluate(({ i, seed }) => window.decide(i, 0, 0, 1.5, seed), { i: p.i, seed });
  const first = await table(all[0], 1);
  console.log(`first decision, the search module fetched and compiled and its worker started: ${first.ms.toFixed(1)} ms`);
  const longBefore = await page.evaluate(() => window.longTasks.length);
  const started = Date.now();
  const results = [];
  for (const p of all) results.push({ ...p, ...(await table(p, 1000 + p.i)) });
  const seconds = (Date.now() - started) / 1000;
  const long = (await page.evaluate(() => window.longTasks)).slice(longBefore);
  // Then each once more, against the page's own decision with no cap: the cap cut in where the
  // worker played fewer samples.
  // The page's own search times it as if it ran between frames, on the main thread.
  let differ = 0;
  for (const r of results) {
    await table(r, 1000 + r.i);
    const here = await page.evaluate(() => {
      const start = performance.now();
      const same = Module._probe_same_as_direct();
      return { same, ms: performance.now() - start, samples: Module._probe_direct_samples() };
    });
    differ += 1 - here.same;
    r.uncapped = here.samples;
    r.here = here.ms;
  }
  figures('cards', results.filter((r) => !r.call && r.seat !== 0));
  figures('hints', results.filter((r) => !r.call && r.seat === 0));
  figures('cards and hints', results.filter((r) => !r.call));
  figures('calls', results.filter((r) => r.call));
  console.log(`decisions other than the page's own with no cap: ${differ} of ${results.length}`);
  for (const [name, some] of [['cards and hints', results.filter((r) => !r.call)], ['calls', results.filter((r) => r.call)]]) {
    const here = some.map((r) => r.here);
    console.log(`the same ${name} searched on the main thread: median ${quantile(here, 0.5).toFixed(1)} ms, ` +
      `p99 ${quantile(here, 0.99).toFixed(1)} ms, max ${Math.max(...here).toFixed(1)} ms`);
  }
  const memory = Math.max(...results.map((r) => r.times.memory));
  console.log(`the worker's module memory: ${(memory / 1048576).toFixed(1)} MB`);
  console.log(`long tasks (> 50 ms) on the main thread over ${seconds.toFixed(1)} s of searching: ${long.length}` +
    (long.length ? `, longest ${Math.max(...long.map((t) => t.ms)).toFixed(1)} ms` : ''));

  // A restart: an endless search ended for a newer request, against the same request to a worker at rest.
  const card = all.find((p) => !p.call && p.seat !== 0);
  const warm = [], cold = [];
  for (let k = 0; k < 15; ++k) {
    const w = await page.evaluate((i) => window.decide(i, 1, 0, 0, 7), card.i);
    warm.push(w.times.begun - w.asked);
    await page.evaluate((i) => { Module._probe_ask(i, 100000000, 0, 0, 1); }, card.i);
    await page.evaluate(() => window.untilThinking());
    const c = await page.evaluate((i) => window.decide(i, 1, 0, 0, 7), card.i);
    cold.push(c.times.begun - c.asked);
  }
  console.log(`ask to search begun: a worker at rest median ${quantile(warm, 0.5).toFixed(2)} ms, ` +
    `one ended and started again median ${quantile(cold, 0.5).toFixed(2)} ms (max ${Math.max(...cold).toFixed(2)} ms)`);
}

const server = await serve();
const { browser, page, problems } = await open(server);
try {
  const all = await positions(page);
  if (mode === 'test') {
    await sameDecisions(page, all);
    await newerDropsOlder(page, all);
    check(!(await page.evaluate(() => typeof SharedArrayBuffer !== 'undefined' && crossOriginIsolated)),
      'the page has no shared memory, as on a static host');
    for (const where of Object.keys(lacking)) await missingWorker(server, where);
  } else {
    await bench(page, all);
  }
  check(problems.length === 0, `no console error or warning${problems.length ? ': ' + problems.join(' | ') : ''}`);
} finally {
  await browser.close();
  server.close();
}
process.exit(failures.length ? 1 : 0);
