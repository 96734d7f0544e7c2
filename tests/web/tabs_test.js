#!/usr/bin/env node
// The page's store between tabs and across a killed browser, on a phone in landscape:
// - two tabs never both write the store: every write to IndexedDB falls while its own tab holds the
//   store's lock, and a second tab shows "Play here" and takes no other tap;
// - the hand-over both ways: Play here in one tab makes the other save, let go and show its own;
// - a browser killed mid-deal (no hide event) loses at most that deal: the deals saved before it are
//   in IndexedDB, and the reopened page offers the match.
//   tests/web/tabs_test.js URL     (a page served by scripts/web serve)
const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { launch, listen, phone, ready, tap, shown, until, to_the_first_card } = require("./browser");

const base = process.argv[2] || "http://127.0.0.1:8123/";
const shots = process.env.SPADETRICKS_WEB_SHOTS;

// Notes every write the page makes to IndexedDB and every span it holds a Web Lock, by the clock
// all tabs share.
function watch_the_store() {
  const seen = (window.__store = { writes: [], held: [] });
  const now = () => performance.timeOrigin + performance.now();
  for (const name of ["put", "add", "delete", "clear"]) {
    const write = IDBObjectStore.prototype[name];
    IDBObjectStore.prototype[name] = function (...args) {
      seen.writes.push(now());
      return write.apply(this, args);
    };
  }
  if (!navigator.locks) return;
  const request = navigator.locks.request.bind(navigator.locks);
  navigator.locks.request = function (name, options, callback) {
    if (typeof options === "function") [callback, options] = [options, {}];
    return request(name, options, (lock) => {
      if (!lock) return callback(lock);
      const span = { from: now(), to: Infinity };
      seen.held.push(span);
      return Promise.resolve(callback(lock)).finally(() => { span.to = now(); });
    });
  };
}

async function store_seen(page) {
  return page.evaluate(() => ({ writes: window.__store.writes.slice(), held: window.__store.held.map((s) => ({ ...s })) }));
}

// Every write of the tab lies within a span it held the lock; the spans of two tabs never meet.
async function check_one_writer(pages) {
  const seen = await Promise.all(pages.map(store_seen));
  seen.forEach((s, i) => {
    for (const at of s.writes)
      assert.ok(s.held.some((h) => h.from <= at && at <= h.to), "tab " + i + " wrote the store without the lock at " + at);
  });
  for (const a of seen[0].held)
    for (const b of seen[1].held) assert.ok(a.to <= b.from || b.to <= a.from, "two tabs held the store at once");
  return seen.map((s) => s.writes.length);
}

async function photo(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
}

async function scene(page) {
  return page.evaluate(() => window.spadetricks.scene());
}

function ours(heard) {
  return heard.filter((m) => m.type === "error" || m.type === "warning" || m.type === "pageerror");
}

// The one who has the store takes taps; the other shows Play here alone.
async function holder_is(holder, other) {
  await until(holder, "the store in the tab taking over", async () => !(await shown(holder, "PlayHereButton")));
  await until(other, "Play here in the tab letting go", () => shown(other, "PlayHereButton"));
  await other.waitForTimeout(600);  // the panel grown to its size
  for (const name of ["PlayButton", "SettingsButton", "ExitButton", "ViewScoreCardButton", "TableSettingsButton"])
    assert.ok(!(await shown(other, name)), name + " takes taps under the panel");
}

async function tabs() {
  const browser = await launch();
  try {
    const context = await browser.newContext(phone);
    await context.addInitScript(watch_the_store);
    const a = await context.newPage();
    const heard = listen(a);
    a.on("crash", () => console.error("the first tab crashed"));
    await a.goto(base + "?pref=CALL_TAKEN_LEGEND_SHOWN=1");
    await ready(a);
    await until(a, "the Play button in the first tab", () => shown(a, "PlayButton"));
    assert.ok(!(await shown(a, "PlayHereButton")), "the first tab has the store");

    const b = await context.newPage();
    const heard_b = listen(b);
    b.on("crash", () => console.error("the second tab crashed"));
    await b.goto(base + "?pref=CALL_TAKEN_LEGEND_SHOWN=1");
    await ready(b);
    await holder_is(a, b);
    await photo(b, "web-second-tab.png");

    // The first tab plays on and writes; the second writes nothing.
    assert.ok(await tap(a, "PlayButton"));
    await until(a, "the table in the first tab", async () => (await scene(a)) === 2);
    await until(a, "a write of the first tab", async () => (await store_seen(a)).writes.length > 0);
    let [wrote_a, wrote_b] = await check_one_writer([a, b]);
    assert.strictEqual(wrote_b, 0, "the second tab wrote while the first had the store");

    // Play here in the second tab: the first saves, lets go and says so; the second plays and writes.
    assert.ok(await tap(b, "PlayHereButton"));
    await holder_is(b, a);
    await photo(a, "web-tab-taken-over.png");
    assert.ok(await tap(b, "PlayButton"));
    await until(b, "the table in the second tab", async () => (await scene(b)) === 2);
    await until(b, "a write of the second tab", async () => (await store_seen(b)).writes.length > 0);
    [wrote_a, wrote_b] = await check_one_writer([a, b]);

    // And back, twice.
    for (const [taker, giver] of [[a, b], [b, a]]) {
      assert.ok(await tap(taker, "PlayHereButton"));
      await holder_is(taker, giver);
      assert.ok(await tap(taker, "PlayButton"));
      await until(taker, "the table again", async () => (await scene(taker)) === 2);
      await taker.waitForTimeout(1500);
    }
    const writes = await check_one_writer([a, b]);
    console.log("two tabs: writes " + JSON.stringify(writes) + ", each within its own tab's hold of the lock; hand-over both ways");
    assert.deepStrictEqual(ours(heard).concat(ours(heard_b)), [], "console errors or warnings");
  } finally {
    await browser.close();
  }
}

// The store's prefs as IndexedDB holds them, read with Python's sqlite3 from the file's bytes.
async function stored_prefs(page) {
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/store");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/store/spadetricks.db");
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  }));
  assert.ok(bytes, "no store in IndexedDB");
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "spadetricks-killed-")), "store.db");
  fs.writeFileSync(file, Buffer.from(bytes));
  const out = execFileSync("python3", ["-c", "import sqlite3, sys, json; c = sqlite3.connect(sys.argv[1]);" +
                                       "print(json.dumps(dict((k, i if i is not None else r) for k, i, r in c.execute('SELECT key, int_value, real_value FROM prefs'))))",
                                       file]);
  fs.rmSync(path.dirname(file), { recursive: true });
  return JSON.parse(out);
}

async function play_cards_until(page, done) {
  while (!(await done())) {
    const playable = await page.evaluate(() => window.spadetricks.playable());
    if (playable.length > 0) await tap(page, playable[0]);
    await page.waitForTimeout(150);
  }
}

async function persistent(profile) {
  const args = ["--disable-background-networking", "--disable-component-update", "--no-first-run",
                "--disable-default-apps", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launchPersistentContext(profile, { ...phone, args,
                                                     executablePath: process.env.SPADETRICKS_CHROMIUM || "/usr/bin/chromium" });
}

async function killed() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "spadetricks-profile-"));
  try {
    let context = await persistent(profile);
    let page = context.pages()[0] || (await context.newPage());
    await page.goto(base + "?seed=5&pref=CALL_TAKEN_LEGEND_SHOWN=1");
    await ready(page);
    await to_the_first_card(page);
    await play_cards_until(page, () => shown(page, "ScoreCardCloseButton"));
    assert.ok(await tap(page, "ScoreCardCloseButton"));
    // Into the next deal, some cards of it played, then the browser killed: no hide event.
    await until(page, "the next call", () => shown(page, "CallOkButton"));
    const main = execFileSync("pgrep", ["-o", "-f", "--", "--user-data-dir=" + profile]).toString().trim();
    await page.waitForTimeout(1000);
    process.kill(Number(main), "SIGKILL");
    await context.close().catch(() => {});

    context = await persistent(profile);
    page = context.pages()[0] || (await context.newPage());
    await page.goto(base + "?pref=CALL_TAKEN_LEGEND_SHOWN=1");
    await ready(page);
    const prefs = await stored_prefs(page);
    assert.strictEqual(prefs.NOG, 1, "deals saved after the kill: " + JSON.stringify(prefs));
    assert.ok("YOUR_SCORE0" in prefs, "the first deal's score kept: " + JSON.stringify(prefs));
    assert.ok(await tap(page, "PlayButton"));
    await until(page, "the saved match offered", () => shown(page, "ContinueYesButton"));
    console.log("killed mid-deal: the deal before it kept (NOG=" + prefs.NOG + ", YOUR_SCORE0=" + prefs.YOUR_SCORE0 +
                "), the match offered");
    await context.close();
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  let failed = false;
  for (const part of [tabs, killed]) {
    try {
      await part();
    } catch (e) {
      console.error(part.name + ": " + (e.stack || e));
      failed = true;
    }
  }
  process.exit(failed ? 1 : 0);
})();
