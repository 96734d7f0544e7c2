#!/usr/bin/env node
// A whole deal played by taps alone on a phone in landscape: Play, the call's arrows and OK, the
// call dialog closed, thirteen cards tapped where the page says they take taps, the score card
// closed; then the page reloaded with no network offers the saved match and deals the next; and no
// console error or warning.
//   tests/web/deal_test.js URL     (a page served by scripts/web serve)
const assert = require("assert");
const { launch, listen, phone, ready, tap, shown, until, at_rest } = require("./browser");

const base = process.argv[2] || "http://127.0.0.1:8123/";
const kDealSeconds = 180;

// Every control takes taps in a box at least 44 CSS pixels in its smaller side, whatever its size,
// but where it meets another's box, and the nearer middle wins: the main menu's buttons stand 36 CSS
// pixels apart, middle to middle, so each takes that much of the column.
const kFinger = 44;
const kCloseSet = { PlayButton: 36 };
const smallest = {};
async function finger_sized(page, name) {
  await at_rest(page);
  const box = await page.evaluate((n) => window.spadetricks.rect(n), name);
  if (!box) return;
  smallest[name] = Math.min(smallest[name] || Infinity, box.width, box.height);
  assert.ok(Math.min(box.width, box.height) >= (kCloseSet[name] || kFinger), name + " takes taps in " + JSON.stringify(box));
}

// Taps its way through one deal from the main menu; returns the cards it played.
async function play_a_deal(page) {
  await until(page, "the Play button", () => shown(page, "PlayButton"));
  await finger_sized(page, "PlayButton");
  assert.ok(await tap(page, "PlayButton"));
  let called = false;
  const log_before = (await page.evaluate(() => window.spadetricks.log())).length;
  const played = [];
  const end = Date.now() + kDealSeconds * 1000;
  while (!(await shown(page, "ScoreCardCloseButton"))) {
    assert.ok(Date.now() < end, "the deal did not end within " + kDealSeconds + " s; played " + played.join(" "));
    if (await shown(page, "ContinueYesButton")) {
      await tap(page, "ContinueYesButton");
    } else if (called && (await shown(page, "CallCloseButton"))) {
      await finger_sized(page, "CallCloseButton");
      await tap(page, "CallCloseButton");
    } else if (!called && (await shown(page, "CallOkButton"))) {
      // One step up and one back down, then OK: the dialog takes them once it asks for the human's
      // call and does nothing with them before, so the round goes on until the log tells of the
      // human's call.
      for (const name of ["CallRightButton", "CallLeftButton", "CallOkButton"]) {
        await tap(page, name);
        await page.waitForTimeout(120);
      }
      const log = await page.evaluate(() => window.spadetricks.log());
      called = log.slice(log_before).includes("con calling=1");
      if (called)
        for (const name of ["CallRightButton", "CallLeftButton", "CallOkButton"]) await finger_sized(page, name);
    } else {
      const playable = await page.evaluate(() => window.spadetricks.playable());
      if (playable.length > 0) {
        const card = playable[0];
        assert.ok(await tap(page, card), "the playable card " + card + " takes no taps");
        played.push(card);
        await until(page, "the card " + card + " to be taken",
                    async () => !(await page.evaluate((c) => window.spadetricks.playable().includes(c), card)));
      }
    }
    await page.waitForTimeout(150);
  }
  await finger_sized(page, "ScoreCardCloseButton");
  assert.ok(await tap(page, "ScoreCardCloseButton"));
  return played;
}

function ours(heard) {
  return heard.filter((m) => m.type === "error" || m.type === "warning" || m.type === "pageerror");
}

(async () => {
  const browser = await launch();
  let failed = false;
  try {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const heard = listen(page);
    await page.goto(base + "?seed=5&pref=CALL_TAKEN_LEGEND_SHOWN=1");
    await ready(page);
    assert.strictEqual(await page.evaluate(() => window.spadetricks.scene()), 0, "the page opens at the main menu");
    const played = await play_a_deal(page);
    assert.strictEqual(played.length, 13, "thirteen cards played by taps: " + played.join(" "));
    assert.ok(new Set(played).size === 13);
    console.log("deal by taps: played " + played.join(" ") + "; the smallest side of each control's tap box, CSS px: " +
                JSON.stringify(smallest));

    // Offline: once the service worker holds the build, the page starts and plays with no network.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await context.setOffline(true);
    await page.reload();
    await ready(page);
    await until(page, "the Play button, offline", () => shown(page, "PlayButton"));
    assert.ok(await tap(page, "PlayButton"));
    await until(page, "the table offline", async () => (await page.evaluate(() => window.spadetricks.scene())) === 2);
    // The deal just played was saved in the browser's storage: the match is offered to go on.
    await until(page, "the saved match offered, offline", () => shown(page, "ContinueYesButton"));
    assert.ok(await tap(page, "ContinueYesButton"));
    await until(page, "the next deal's call dialog, offline", () => shown(page, "CallOkButton"), 60);
    console.log("offline reload: the saved match went on with no network");
    assert.deepStrictEqual(ours(heard), [], "console errors or warnings");
  } catch (e) {
    console.error(e.stack || e);
    if (process.env.SPADETRICKS_WEB_SHOTS) {
      for (const p of browser.contexts().flatMap((c) => c.pages()))
        await p.screenshot({ path: process.env.SPADETRICKS_WEB_SHOTS + "/deal-failed.png" });
    }
    failed = true;
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})();
