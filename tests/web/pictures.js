#!/usr/bin/env node
// The page's pictures for scripts/screenshots, each on an emulated phone once nothing moves:
//   web-menu.png          the main menu, in landscape
//   web-call-phone.png    the call dialog asking for the human's call
//   web-table-phone.png   the table waiting for the human's card
//   web-portrait-menu.png   held upright (390×844): the main menu
//   web-portrait-call.png   upright: the call dialog asking for the human's call
//   web-portrait-table.png  upright: the table waiting for the human's card
//   web-portrait-score.png  upright: the score card at the end of the deal
//   tests/web/pictures.js SITE_DIR OUT_DIR
const path = require("path");
const { launch, phone, ready, tap, shown, until, at_rest, call_and_play, serve } = require("./browser");

const [site, out] = process.argv.slice(2).map((p) => path.resolve(p));

// The human's first playable card each turn, until the deal's score card shows.
async function play_to_the_score_card(page) {
  await until(page, "the score card", async () => {
    const cards = await page.evaluate(() => window.spadetricks.playable());
    if (cards.length > 0) await tap(page, cards[0]);
    return shown(page, "ScoreCardCloseButton");
  }, 240);
}

async function picture(page, name) {
  await at_rest(page);
  await page.screenshot({ path: path.join(out, name) });
  console.log(path.join(out, name));
}

(async () => {
  const server = await serve(site);
  const url = "http://127.0.0.1:" + server.address().port + "/?seed=3&pref=CALL_TAKEN_LEGEND_SHOWN=1";
  const browser = await launch();
  try {
    const page = await (await browser.newContext(phone)).newPage();
    await page.goto(url);
    await ready(page);
    await until(page, "the Play button", () => shown(page, "PlayButton"));
    await picture(page, "web-menu.png");
    await tap(page, "PlayButton");
    await until(page, "the call dialog", () => shown(page, "CallOkButton"));
    await picture(page, "web-call-phone.png");
    await call_and_play(page);
    await picture(page, "web-table-phone.png");
    const upright = await (await browser.newContext({ ...phone, viewport: { width: 390, height: 844 } })).newPage();
    await upright.goto(url);
    await ready(upright);
    await until(upright, "the Play button", () => shown(upright, "PlayButton"));
    await picture(upright, "web-portrait-menu.png");
    await tap(upright, "PlayButton");
    await until(upright, "the call dialog", () => shown(upright, "CallOkButton"));
    await picture(upright, "web-portrait-call.png");
    await call_and_play(upright);
    await picture(upright, "web-portrait-table.png");
    await play_to_the_score_card(upright);
    await picture(upright, "web-portrait-score.png");
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
