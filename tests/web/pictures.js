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

// The main menu, the call dialog asking for the human's call, and the table at the human's card.
async function menu_call_table(page, url, [menu, call, table]) {
  await page.goto(url);
  await ready(page);
  await until(page, "the Play button", () => shown(page, "PlayButton"));
  await picture(page, menu);
  await tap(page, "PlayButton");
  await until(page, "the call dialog", () => shown(page, "CallOkButton"));
  await picture(page, call);
  await call_and_play(page);
  await picture(page, table);
}

(async () => {
  const server = await serve(site);
  const url = "http://127.0.0.1:" + server.address().port + "/?seed=3&pref=CALL_TAKEN_LEGEND_SHOWN=1";
  const browser = await launch();
  try {
    await menu_call_table(await (await browser.newContext(phone)).newPage(), url,
                          ["web-menu.png", "web-call-phone.png", "web-table-phone.png"]);
    const upright = await (await browser.newContext({ ...phone, viewport: { width: 390, height: 844 } })).newPage();
    await menu_call_table(upright, url, ["web-portrait-menu.png", "web-portrait-call.png", "web-portrait-table.png"]);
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
