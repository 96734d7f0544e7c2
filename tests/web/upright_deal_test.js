#!/usr/bin/env node
// A whole deal played by taps on a phone held upright, at 360×640, 390×844 and 430×932 CSS pixels
// (3×, touch): Play, the call's arrows and OK, the call dialog closed, thirteen cards, the score card
// closed. At each of the human's turns, once nothing moves: every card of the hand takes taps in a
// strip at least 44×44 CSS pixels that lies under no other card's box, and every control shown takes
// taps in a box at least 44 CSS pixels in its smaller side. Where the card to play meets a
// neighbour edge to edge, a tap just across the border on the neighbour's side is the neighbour's
// (refused, when it may not be played) and one just on its own side plays it. No console error or
// warning.
//   tests/web/upright_deal_test.js URL     (a page served by scripts/web serve)
const assert = require("assert");
const { listen, complaints, run_test, ready, tap, shown, until, at_rest } = require("./browser");
const { kFinger, sizes, held, controls, codes, boxes, owners, strip_side, border } = require("./upright");

const base = process.argv[2] || "http://127.0.0.1:8123/";
const kDealSeconds = 240;

const playable = (page) => page.evaluate(() => window.spadetricks.playable());

// The hand's strips and every control's box, checked; gives back who owns each cell of the page.
async function check_targets(page, size, hand, smallest) {
  const strips = await boxes(page, hand);
  for (const card of hand) {
    const s = strips[card];
    assert.ok(s, card + " of the hand takes no taps at " + size.width + "x" + size.height);
    assert.ok(s.x >= 0 && s.y >= 0 && s.x + s.width <= size.width && s.y + s.height <= size.height,
              card + "'s strip off the page: " + JSON.stringify(s));
  }
  const own = owners(strips, size);
  for (const card of hand) {
    const side = strip_side(own, card);
    assert.ok(side >= kFinger, card + " has " + side + " CSS px square of its own: " + JSON.stringify(strips));
    smallest.card = Math.min(smallest.card, side);
  }
  await check_controls(page, smallest);
  return own;
}

async function check_controls(page, smallest) {
  for (const [name, box] of Object.entries(await boxes(page, controls))) {
    assert.ok(Math.min(box.width, box.height) >= kFinger, name + " takes taps in " + JSON.stringify(box));
    smallest.control = Math.min(smallest.control, box.width, box.height);
  }
}

const still_playable = async (page, card) => (await playable(page)).includes(card);

// Plays `card` by a tap; where it meets a neighbour, first across the border on the neighbour's
// side (a card that may not be played is refused), then just on its own side.
async function play_at_border(page, card, own, hand) {
  const allowed = await playable(page);
  const neighbour = hand.find((n) => n !== card && !allowed.includes(n) && border(own, card, n));
  const mine = (await boxes(page, [card]))[card];
  let at = [mine.x + mine.width / 2, mine.y + mine.height / 2];
  if (neighbour) {
    const edge = border(own, card, neighbour);
    await page.touchscreen.tap(...edge.b);
    await page.waitForTimeout(700);
    assert.ok(await still_playable(page, card), "a tap on " + neighbour + "'s side of its border played " + card);
    if (await shown(page, "MsgBoxOkButton")) await tap(page, "MsgBoxOkButton");
    await at_rest(page);
    at = edge.a;
  }
  await page.touchscreen.tap(...at);
  await until(page, "the card " + card + " to be taken", async () => !(await still_playable(page, card)), 20);
  return neighbour !== undefined;
}

// The call: one step up and one back down, then OK, until the log tells of the human's call (the
// dialog takes them once it asks and does nothing with them before).
async function call(page, smallest) {
  const before = (await page.evaluate(() => window.spadetricks.log())).length;
  await until(page, "the human's call", async () => {
    for (const name of ["CallRightButton", "CallLeftButton", "CallOkButton"]) {
      await tap(page, name);
      await page.waitForTimeout(120);
    }
    return (await page.evaluate(() => window.spadetricks.log())).slice(before).includes("con calling=1");
  });
  await check_controls(page, smallest);
}

async function deal_by_taps(page, size) {
  const smallest = { card: Infinity, control: Infinity };
  await until(page, "the Play button", () => shown(page, "PlayButton"));
  await at_rest(page);
  await check_controls(page, smallest);
  assert.ok(await tap(page, "PlayButton"));
  let called = false, hand = null, at_borders = 0;
  const played = [];
  const end = Date.now() + kDealSeconds * 1000;
  while (!(await shown(page, "ScoreCardCloseButton"))) {
    assert.ok(Date.now() < end, "the deal did not end within " + kDealSeconds + " s; played " + played.join(" "));
    if (await shown(page, "ContinueYesButton")) {
      await tap(page, "ContinueYesButton");
    } else if (!called && (await shown(page, "CallOkButton"))) {
      await call(page, smallest);
      called = true;
    } else if (called && (await shown(page, "CallCloseButton"))) {
      await at_rest(page);
      await check_controls(page, smallest);
      await tap(page, "CallCloseButton");
    } else if ((await playable(page)).length > 0) {
      await at_rest(page);
      if (!hand) {
        // The hand lies in the lower part of the page; the trick and the seats above it.
        const all = await boxes(page, codes);
        hand = Object.keys(all).filter((c) => all[c].y > size.height * 0.55);
        assert.strictEqual(hand.length, 13, "the hand at the first card: " + hand.join(" "));
      }
      const own = await check_targets(page, size, hand, smallest);
      const card = (await playable(page))[0];
      if (await play_at_border(page, card, own, hand)) ++at_borders;
      played.push(card);
      hand = hand.filter((c) => c !== card);
    }
    await page.waitForTimeout(150);
  }
  await at_rest(page);
  await check_controls(page, smallest);
  assert.ok(await tap(page, "ScoreCardCloseButton"));
  assert.strictEqual(played.length, 13, "thirteen cards played by taps: " + played.join(" "));
  assert.ok(at_borders >= 3, "the border between two cards was tried only " + at_borders + " times");
  return { played, smallest, at_borders };
}

// The three phones play side by side, each in a page of its own.
run_test("upright-deal", async (browser) => {
  await Promise.all(sizes.map(async (size) => {
    const page = await (await browser.newContext(held(size))).newPage();
    const heard = listen(page);
    await page.goto(base + "?seed=5&pref=CALL_TAKEN_LEGEND_SHOWN=1&pref=speedPref=1.0");
    await ready(page);
    const { played, smallest, at_borders } = await deal_by_taps(page, size);
    console.log(size.width + "x" + size.height + " upright: played " + played.join(" ") + " by taps, " + at_borders +
                " at a border; smallest card strip " + smallest.card + " CSS px, smallest control box " +
                smallest.control + " CSS px");
    assert.deepStrictEqual(complaints(heard), [], "console errors or warnings at " + size.width + "x" + size.height);
  }));
});
