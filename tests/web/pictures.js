#!/usr/bin/env node
// The page's pictures for scripts/screenshots, each on an emulated phone once nothing moves:
//   web-menu.png          the main menu, in landscape
//   web-call-phone.png    the call dialog asking for the human's call
//   web-table-phone.png   the table waiting for the human's card
//   web-portrait.png      the phone held upright: the table in its portrait arrangement, the human to play
//   tests/web/pictures.js SITE_DIR OUT_DIR
const path = require("path");
const { launch, phone, ready, tap, shown, until, at_rest, call_and_play, serve } = require("./browser");

const [site, out] = process.argv.slice(2).map((p) => path.resolve(p));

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
    await tap(upright, "PlayButton");
    await until(upright, "the call dialog", () => shown(upright, "CallOkButton"));
    await call_and_play(upright);
    await picture(upright, "web-portrait.png");
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
