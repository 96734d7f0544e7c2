#!/usr/bin/env node
// A phone held upright plays the game in its portrait arrangement: nothing of the page covers the
// canvas, the human's hand lies at the foot of the tall table and takes taps there, and the phone
// turned mid-deal moves the hand to the wide table's foot, where a tap plays the next card; no
// console error or warning.
//   tests/web/portrait_test.js URL     (a page served by scripts/web serve)
const assert = require("assert");
const { launch, listen, phone, ready, tap, shown, until, at_rest, to_the_first_card } = require("./browser");

const base = process.argv[2] || "http://127.0.0.1:8123/";
const upright = { width: 390, height: 844 };

// What the page shows at these points of the viewport: the canvas and nothing over it.
async function on_top(page, size) {
  return page.evaluate(({ width, height }) => {
    const points = [[0.5, 0.5], [0.1, 0.1], [0.9, 0.9], [0.5, 0.95]];
    return points.map(([x, y]) => document.elementFromPoint(width * x, height * y).id);
  }, size);
}

// The playable cards' tap boxes once nothing moves.
async function playable_boxes(page) {
  await until(page, "the human's card", async () => (await page.evaluate(() => window.spadetricks.playable())).length > 0);
  await at_rest(page);
  return page.evaluate(() => window.spadetricks.playable().map((c) => ({ card: c, box: window.spadetricks.rect(c) })));
}

// Taps the first playable card, which must lie wholly in the foot of the page, below `from` of its
// height, and be taken.
async function play_from_the_foot(page, size, from) {
  const boxes = await playable_boxes(page);
  for (const { card, box } of boxes) {
    assert.ok(box.x >= 0 && box.x + box.width <= size.width, card + " across the page: " + JSON.stringify(box));
    assert.ok(box.y >= size.height * from && box.y + box.height <= size.height,
              card + " not at the foot of a " + size.width + "x" + size.height + " page: " + JSON.stringify(box));
  }
  const card = boxes[0].card;
  assert.ok(await tap(page, card));
  await until(page, "the card " + card + " to be taken",
              async () => !(await page.evaluate((c) => window.spadetricks.playable().includes(c), card)));
  return card;
}

(async () => {
  const browser = await launch();
  let failed = false;
  try {
    const page = await (await browser.newContext({ ...phone, viewport: upright })).newPage();
    const heard = listen(page);
    await page.goto(base + "?seed=3&pref=CALL_TAKEN_LEGEND_SHOWN=1");
    await ready(page);
    await until(page, "the Play button", () => shown(page, "PlayButton"));
    assert.deepStrictEqual(await on_top(page, upright), ["screen", "screen", "screen", "screen"],
                           "the page upright shows the canvas alone");
    await to_the_first_card(page);
    // In the wide view letterboxed into a tall page the hand would lie about its middle.
    const first = await play_from_the_foot(page, upright, 0.7);
    const wide = { width: phone.viewport.width, height: phone.viewport.height };
    await page.setViewportSize(wide);
    const second = await play_from_the_foot(page, wide, 0.6);
    console.log("portrait: played " + first + " upright and " + second + " turned to landscape");
    const ours = heard.filter((m) => m.type === "error" || m.type === "warning" || m.type === "pageerror");
    assert.deepStrictEqual(ours, [], "console errors or warnings");
  } catch (e) {
    console.error(e.stack || e);
    if (process.env.SPADETRICKS_WEB_SHOTS) {
      for (const p of browser.contexts().flatMap((c) => c.pages()))
        await p.screenshot({ path: process.env.SPADETRICKS_WEB_SHOTS + "/portrait-failed.png" });
    }
    failed = true;
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})();
