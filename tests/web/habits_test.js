#!/usr/bin/env node
// A phone's habits in the page, on an emulated phone with touch: the browser's back acts as Escape
// does (settings' Back, "Leave the table?", the top dialog answered) and leaves the page from the
// main menu; "Full screen" shows where the browser allows it; the screen is kept on at the table
// and let go at the menus and while the page is hidden; a refused card asks a short vibration.
// Headless Chromium grants no wake lock and has no vibrator, so both are recording stand-ins.
//   tests/web/habits_test.js URL     (a page served by scripts/web serve)
const assert = require("assert");
const { launch, phone, ready, tap, shown, until, at_rest, to_the_first_card } = require("./browser");

const base = process.argv[2] || "http://127.0.0.1:8123/";

function stand_ins() {
  window.habits = { wake: [], buzz: [] };
  const request = () => {
    const lock = new EventTarget();
    lock.release = () => {
      window.habits.wake.push("let go");
      lock.dispatchEvent(new Event("release"));
      return Promise.resolve();
    };
    window.habits.wake.push("taken");
    return Promise.resolve(lock);
  };
  Object.defineProperty(navigator, "wakeLock", { value: { request }, configurable: true });
  Object.defineProperty(navigator, "vibrate", {
    value: (ms) => { window.habits.buzz.push(ms); return true; }, configurable: true });
}

const scene = (page) => page.evaluate(() => window.spadetricks.scene());
const wake = (page) => page.evaluate(() => window.habits.wake.slice());
const buzz = (page) => page.evaluate(() => window.habits.buzz.slice());

async function back(page) {
  await page.evaluate(() => history.back());
  await page.waitForTimeout(300);
}

async function set_hidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await page.waitForTimeout(200);
}

// Taps cards the follow rule refuses until one is refused: the hand's cards that are not playable
// (the lowest on the screen: the trick lies above the hand).
async function refuse_a_card(page) {
  for (let turn = 0; turn < 13; ++turn) {
    await until(page, "the human's card", async () => (await page.evaluate(() => window.spadetricks.playable())).length > 0);
    await at_rest(page);
    const playable = await page.evaluate(() => window.spadetricks.playable());
    const refused = await page.evaluate((ok) => {
      const found = [];
      for (const suit of "SHDC")
        for (let rank = 2; rank <= 14; ++rank) {
          const code = suit + String(rank).padStart(2, "0");
          const box = window.spadetricks.rect(code);
          if (box && !ok.includes(code)) found.push({ code, y: box.y });
        }
      return found.sort((a, b) => b.y - a.y);
    }, playable);
    if (refused.length > 0) {
      await tap(page, refused[0].code);
      return refused[0].code;
    }
    await tap(page, playable[0]);
    await until(page, "the card to be taken", async () =>
      !(await page.evaluate((c) => window.spadetricks.playable().includes(c), playable[0])));
  }
  throw new Error("no turn with a card the rules refuse");
}

(async () => {
  const browser = await launch();
  let failed = false;
  try {
    const context = await browser.newContext(phone);
    await context.addInitScript(stand_ins);
    const page = await context.newPage();
    // The page's errors; the page before it has no icon, which is no fault of ours.
    const heard = [];
    page.on("console", (m) => {
      if (m.type() === "error" && !(m.location().url || "").endsWith("favicon.ico")) heard.push(m.text());
    });
    page.on("pageerror", (e) => heard.push(e.message));
    await page.goto(base + "manifest.webmanifest");  // a page before the game's, for the back that leaves
    await page.goto(base + "?seed=5&pref=CALL_TAKEN_LEGEND_SHOWN=1");
    await ready(page);
    const game_url = page.url();
    await until(page, "the Play button", () => shown(page, "PlayButton"));

    const full_allowed = await page.evaluate(() => document.fullscreenEnabled);
    assert.strictEqual(await shown(page, "FullscreenButton"), full_allowed, "Full screen shows where the browser allows it");

    // Settings, then back: their Back, to the main menu; the page stays.
    assert.ok(await tap(page, "SettingsButton"));
    await until(page, "the settings", async () => (await scene(page)) === 3);
    await back(page);
    await until(page, "the main menu after back", async () => (await scene(page)) === 0);
    assert.strictEqual(page.url(), game_url);
    assert.deepStrictEqual(await wake(page), [], "no menu keeps the screen on");

    // At the table: the screen kept on; back asks "Leave the table?", back again answers it (No).
    await to_the_first_card(page);
    assert.deepStrictEqual(await wake(page), ["taken"]);
    if (full_allowed) assert.ok(await shown(page, "FullscreenButton"), "Full screen at the table");
    await back(page);
    await until(page, "Leave the table?", () => shown(page, "ExitYesButton"));
    await at_rest(page);
    await back(page);
    await until(page, "Leave the table? answered", async () => !(await shown(page, "ExitYesButton")));
    assert.strictEqual(await scene(page), 2);
    assert.strictEqual(page.url(), game_url);

    // Hidden, the lock goes; shown at the table, it is taken again.
    await set_hidden(page, true);
    await set_hidden(page, false);
    assert.deepStrictEqual(await wake(page), ["taken", "let go", "taken"]);

    // A refused card: its message and one short vibration (touch: the setting reads on).
    const refused = await refuse_a_card(page);
    await until(page, "the refusal's message for " + refused, () => shown(page, "MsgBoxOkButton"));
    assert.deepStrictEqual(await buzz(page), [60]);
    console.log("back, full screen (" + (full_allowed ? "allowed" : "not allowed") + "), wake lock " +
                JSON.stringify(await wake(page)) + ", vibration " + JSON.stringify(await buzz(page)) + " for " + refused);

    // Leaving the table lets the lock go; back at the main menu leaves the page.
    assert.ok(await tap(page, "MsgBoxOkButton"));
    await at_rest(page);
    assert.ok(await tap(page, "ExitButton"));
    await until(page, "Leave the table?", () => shown(page, "ExitYesButton"));
    await at_rest(page);
    assert.ok(await tap(page, "ExitYesButton"));
    await until(page, "the main menu", async () => (await scene(page)) === 0);
    assert.deepStrictEqual((await wake(page)).slice(-1), ["let go"]);
    await until(page, "the Play button", () => shown(page, "PlayButton"));
    assert.deepStrictEqual(heard, [], "console errors");
    await page.evaluate(() => history.back());
    await until(page, "the page before the game's", async () => page.url().endsWith("manifest.webmanifest"), 10);
    console.log("back at the main menu left the page for " + page.url());
  } catch (e) {
    console.error(e.stack || e);
    if (process.env.SPADETRICKS_WEB_SHOTS) {
      for (const p of browser.contexts().flatMap((c) => c.pages()))
        await p.screenshot({ path: process.env.SPADETRICKS_WEB_SHOTS + "/habits-failed.png" });
    }
    failed = true;
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})();
