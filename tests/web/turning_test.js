#!/usr/bin/env node
// The phone turned at random moments of two deals played by taps: between upright (390×844) and
// on its side (844×390), mid-flight, mid-deal, with the call dialog and the score card open. Each
// deal ends with thirteen different cards played by the human, every playable card inside the page
// whenever the table waits for it; then the page reloaded offers the saved match, and goes on at
// the third deal, whose hand is neither of the two played. No console error or warning.
//   tests/web/turning_test.js URL [SEED]     (a page served by scripts/web serve)
const assert = require("assert");
const { listen, complaints, run_test, ready, tap, shown, until, at_rest, call_and_play } = require("./browser");
const { held, boxes, codes } = require("./upright");

const base = process.argv[2] || "http://127.0.0.1:8123/";
const seed = Number(process.argv[3] || 17);
const upright = { width: 390, height: 844 }, on_its_side = { width: 844, height: 390 };
const kDealSeconds = 240;

// The turns' own draws, so a failing run can be run again as it was.
function draws(s) {
  let x = s >>> 0 || 1;
  return () => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x / 4294967296;
  };
}

const playable = (page) => page.evaluate(() => window.spadetricks.playable());

// After a tap, the phone turned at a random moment of what it set moving, half the time.
async function maybe_turn(page, draw, turns) {
  await page.waitForTimeout(Math.floor(draw() * 900));
  if (draw() < 0.5) await turn(page, turns);
}

async function turn(page, turns) {
  turns.size = turns.size === upright ? on_its_side : upright;
  await page.setViewportSize(turns.size);
  ++turns.count;
}

async function all_inside(page, cards, size) {
  const at = await boxes(page, cards);
  for (const card of cards) {
    const b = at[card];
    assert.ok(b, "the playable " + card + " takes no taps at " + size.width + "x" + size.height);
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= size.width && b.y + b.height <= size.height,
              card + " outside a " + size.width + "x" + size.height + " page: " + JSON.stringify(b));
  }
}

// One deal from the Play button or the next deal's call, by taps, the phone turned as it goes.
async function turning_deal(page, draw, turns) {
  const before = (await page.evaluate(() => window.spadetricks.log())).length;
  const called = async () => (await page.evaluate(() => window.spadetricks.log())).slice(before).includes("con calling=1");
  const played = [];
  const end = Date.now() + kDealSeconds * 1000;
  while (!(await shown(page, "ScoreCardCloseButton"))) {
    assert.ok(Date.now() < end, "the deal did not end within " + kDealSeconds + " s; played " + played.join(" "));
    let tapped = null;
    if (await shown(page, "PlayButton")) tapped = "PlayButton";
    else if (await shown(page, "ContinueYesButton")) tapped = "ContinueYesButton";
    else if (!(await called()) && (await shown(page, "CallOkButton"))) tapped = "CallOkButton";
    else if (await shown(page, "CallCloseButton")) tapped = "CallCloseButton";
    if (tapped) {
      await tap(page, tapped);
    } else {
      const cards = await playable(page);
      if (cards.length > 0) {
        await at_rest(page);
        const now = await playable(page);
        await all_inside(page, now, turns.size);
        await tap(page, now[0]);
        await page.waitForTimeout(300);
        if (!(await playable(page)).includes(now[0])) played.push(now[0]);
        tapped = now[0];
      }
    }
    if (tapped) await maybe_turn(page, draw, turns);
    else if (draw() < 0.1) await turn(page, turns);  // while the seats' cards fly
    else await page.waitForTimeout(100);
  }
  await maybe_turn(page, draw, turns);
  await at_rest(page);
  assert.ok(await tap(page, "ScoreCardCloseButton"));
  await until(page, "the score card closed", async () => !(await shown(page, "ScoreCardCloseButton")));
  assert.strictEqual(played.length, 13, "thirteen cards played: " + played.join(" "));
  assert.strictEqual(new Set(played).size, 13, "a card played twice: " + played.join(" "));
  return played;
}

run_test("turning", async (browser) => {
  const page = await (await browser.newContext(held(upright))).newPage();
  const heard = listen(page);
  const draw = draws(seed);
  const turns = { size: upright, count: 0 };
  await page.goto(base + "?seed=" + seed + "&pref=CALL_TAKEN_LEGEND_SHOWN=1");
  await ready(page);
  await until(page, "the Play button", () => shown(page, "PlayButton"));
  const hands = [];
  for (let deal = 1; deal <= 2; ++deal) {
    const played = await turning_deal(page, draw, turns);
    hands.push([...played].sort().join(" "));
    console.log("deal " + deal + ": played " + played.join(" ") + "; " + turns.count + " turns so far");
  }
  assert.ok(turns.count >= 30, "the phone turned only " + turns.count + " times");
  await at_rest(page);
  // The match as saved: the reloaded page offers it, and deals its third deal, not one played.
  await page.setViewportSize(upright);
  await page.reload();
  await ready(page);
  await until(page, "the Play button after the reload", () => shown(page, "PlayButton"));
  await tap(page, "PlayButton");
  await until(page, "the saved match offered", () => shown(page, "ContinueYesButton"));
  await tap(page, "ContinueYesButton");
  await call_and_play(page);
  await at_rest(page);
  const all = await boxes(page, codes);
  const third = Object.keys(all).filter((c) => all[c].y > upright.height * 0.55).sort().join(" ");
  assert.strictEqual(third.split(" ").length, 13, "the third deal's hand: " + third);
  assert.ok(!hands.includes(third), "the reloaded match dealt a hand already played: " + third);
  console.log("after the reload, the third deal's hand: " + third);
  assert.deepStrictEqual(complaints(heard), [], "console errors or warnings");
});
