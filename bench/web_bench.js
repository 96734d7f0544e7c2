#!/usr/bin/env node
// The page's figures in headless Chromium, for scripts/bench: one JSON line a row.
//   bench/web_bench.js SITE_DIR
// First visit's transfer (gzip, as a static host sends it); navigation to the first drawn frame with a
// cold cache, beside a blank page that draws one canvas rectangle; main-thread time per animated
// frame over an autoplayed deal on a 3× phone in landscape and held upright (390×844); frames and
// main-thread time while the table waits for the human's card, both ways; memory at the table; long
// tasks over an autoplayed match with Expert seats.
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { launch, phone, ready, to_the_first_card, serve } = require("../tests/web/browser");

const site = path.resolve(process.argv[2]);
const blank = "<!doctype html><canvas id=c width=100 height=100></canvas><script>" +
              "var c = document.getElementById('c').getContext('2d'); c.fillRect(10, 10, 50, 50);" +
              "requestAnimationFrame(function () { window.firstFrameMs = performance.now(); });</script>";

const upright = { ...phone, viewport: { width: 390, height: 844 } };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const row = (name, value, unit, target, met) => console.log(JSON.stringify({ name, value, unit, target, met }));

async function main_thread_ms(cdp) {
  const m = (await cdp.send("Performance.getMetrics")).metrics;
  return 1000 * m.find((x) => x.name === "TaskDuration").value;
}

// An autoplayed deal: each frame's own time on the main thread.
async function frame_times(browser, base, held, label) {
  const context = await browser.newContext(held);
  const page = await context.newPage();
  await page.goto(base + "?autoplay=1&seed=1&pref=speedPref=1.0&pref=CALL_TAKEN_LEGEND_SHOWN=1");
  await ready(page);
  await page.evaluate(() => {
    window.frameTimes = [];
    const frame = Module._spade_frame;
    Module._spade_frame = function () {
      const t = performance.now();
      frame();
      window.frameTimes.push(performance.now() - t);
    };
  });
  await page.waitForTimeout(60000);
  const times = (await page.evaluate(() => window.frameTimes)).sort((a, b) => a - b);
  const m = median(times), p90 = times[Math.floor(times.length * 0.9)], most = times[times.length - 1];
  row("web main-thread time per animated frame, autoplay " + label + " at 3x, median of " + times.length +
      " (p90 " + p90.toFixed(1) + " ms, longest " + most.toFixed(1) + " ms)", m, "ms", "<= 4 ms", m <= 4);
  await context.close();
}

// Idle at the table, the human to play; and the memory then, where asked.
async function at_the_table(browser, base, held, label, memory) {
  const context = await browser.newContext(held);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(base + "?seed=3&pref=CALL_TAKEN_LEGEND_SHOWN=1");
  await ready(page);
  await to_the_first_card(page);
  await page.waitForTimeout(2000);
  const frames0 = await page.evaluate(() => window.spadetricks.frames()), cpu0 = await main_thread_ms(cdp);
  await page.waitForTimeout(10000);
  const frames = (await page.evaluate(() => window.spadetricks.frames())) - frames0;
  const cpu = (await main_thread_ms(cdp)) - cpu0;
  row("web idle at the table" + label + ", 10 s: frames drawn", frames, "frames", "0", frames === 0);
  row("web idle at the table" + label + ", 10 s: main-thread time", cpu, "ms", "<= 5 ms", cpu <= 5);
  if (memory) {
    const heap = (await cdp.send("Runtime.getHeapUsage")).usedSize;
    const wasm = await page.evaluate(() => HEAPU8.buffer.byteLength);
    const mb = (heap + wasm) / 1048576;
    row("web memory at the table (JS heap " + (heap / 1048576).toFixed(1) + " MB + module " +
        (wasm / 1048576).toFixed(1) + " MB)", mb, "MB", "<= 48 MB", mb <= 48);
  }
  await context.close();
}

(async () => {
  const server = await serve(site, { "blank.html": ["text/html", blank] });
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const browser = await launch();
  try {
    // First visit: every file the page and its service worker load, each counted once, gzipped.
    {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      const files = new Set();
      context.on("request", (r) => files.add(new URL(r.url()).pathname));
      await page.goto(base);
      await ready(page);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.waitForTimeout(1000);
      let bytes = 0;
      for (const f of files) {
        const file = path.join(site, f === "/" ? "index.html" : f.slice(1));
        if (fs.existsSync(file)) bytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
      }
      row("web first visit's transfer (gzip), " + files.size + " files", bytes / 1e6, "MB", "<= 1.0 MB", bytes <= 1e6);
      await context.close();
    }
    // Navigation to the first drawn frame, cold cache: a new context each time.
    {
      const game = [], plain = [];
      for (let i = 0; i < 5; ++i) {
        for (const [url, out, ask] of [[base, game, () => window.spadetricks.firstFrameMs()],
                                       [base + "blank.html", plain, () => window.firstFrameMs]]) {
          const context = await browser.newContext(phone);
          const page = await context.newPage();
          await page.goto(url);
          await page.waitForFunction((a) => { try { return eval(a)() > 0; } catch (e) { return false; } },
                                     "(" + ask.toString() + ")", { timeout: 30000 });
          out.push(await page.evaluate("(" + ask.toString() + ")()"));
          await context.close();
        }
      }
      row("web navigation to first drawn frame, cold cache, median of 5 (blank canvas page " +
          median(plain).toFixed(0) + " ms)", median(game), "ms", "<= 400 ms", median(game) <= 400);
    }
    await frame_times(browser, base, phone, "844x390");
    await frame_times(browser, base, upright, "390x844 upright");
    await at_the_table(browser, base, phone, "", true);
    await at_the_table(browser, base, upright, " 390x844 upright", false);
    // A whole autoplayed match with Expert seats, the human's seat playing the hint: the main
    // thread's long tasks from the first drawn frame to the match's last card.
    {
      const context = await browser.newContext(phone);
      await context.addInitScript(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.longTasks.push({ start: e.startTime, ms: e.duration });
        }).observe({ type: "longtask", buffered: true });
      });
      const page = await context.newPage();
      await page.goto(base + "?autoplay=1&human=expert&seed=1&pref=seatKind=1&pref=speedPref=1.0" +
                      "&pref=CALL_TAKEN_LEGEND_SHOWN=1");
      await ready(page);
      const first = await page.evaluate(() => window.spadetricks.firstFrameMs());
      const cards = () => page.evaluate(() => window.spadetricks.log().filter((l) => l.startsWith("plyare=")).length);
      const started = Date.now();
      while ((await cards()) < 12 * 52) {
        if (Date.now() - started > 30 * 60 * 1000) throw new Error("the autoplayed match took over 30 minutes");
        await page.waitForTimeout(1000);
      }
      const minutes = (Date.now() - started) / 60000;
      const all = await page.evaluate(() => window.longTasks);
      const during = all.filter((t) => t.start >= first);
      const longest = during.length ? ", longest " + Math.max(...during.map((t) => t.ms)).toFixed(1) + " ms" : "";
      row("web long tasks (> 50 ms) on the main thread, autoplayed match with Expert seats, " + minutes.toFixed(1) +
          " min (" + (all.length - during.length) + " before the first frame" + longest + ")",
          during.length, "tasks", "0", during.length === 0);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
