#!/usr/bin/env node
// The page's pictures for scripts/screenshots, each on an emulated phone once nothing moves:
//   web-menu.png          the main menu, in landscape
//   web-call-phone.png    the call dialog asking for the human's call
//   web-table-phone.png   the table waiting for the human's card
//   web-portrait.png      the phone held upright: "Turn your phone to play." over the live game
//   tests/web/pictures.js SITE_DIR OUT_DIR
const fs = require("fs");
const http = require("http");
const path = require("path");
const { launch, phone, ready, tap, shown } = require("./browser");

const [site, out] = process.argv.slice(2).map((p) => path.resolve(p));
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".png": "image/png", ".webmanifest": "application/manifest+json" };

// The site as a static host serves it.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function at_rest(page) {
  let last = -1;
  for (;;) {
    const frames = await page.evaluate(() => window.spadetricks.frames());
    if (frames === last) return;
    last = frames;
    await page.waitForTimeout(600);
  }
}

async function until(page, test) {
  for (let i = 0; i < 600; ++i) {
    if (await test()) return;
    await page.waitForTimeout(100);
  }
  throw new Error("never came");
}

async function picture(page, name) {
  await at_rest(page);
  await page.screenshot({ path: path.join(out, name) });
  console.log(path.join(out, name));
}

(async () => {
  const server = await serve();
  const url = "http://127.0.0.1:" + server.address().port + "/?seed=3&pref=CALL_TAKEN_LEGEND_SHOWN=1";
  const browser = await launch();
  try {
    const page = await (await browser.newContext(phone)).newPage();
    await page.goto(url);
    await ready(page);
    await until(page, () => shown(page, "PlayButton"));
    await picture(page, "web-menu.png");
    await tap(page, "PlayButton");
    await until(page, () => shown(page, "CallOkButton"));
    await at_rest(page);
    await picture(page, "web-call-phone.png");
    const log = () => page.evaluate(() => window.spadetricks.log());
    while (!(await log()).includes("con calling=1")) {
      await tap(page, "CallOkButton");
      await page.waitForTimeout(300);
    }
    await tap(page, "CallCloseButton");
    await until(page, async () => (await page.evaluate(() => window.spadetricks.playable())).length > 0);
    await picture(page, "web-table-phone.png");
    const upright = await (await browser.newContext({ ...phone, viewport: { width: 390, height: 844 } })).newPage();
    await upright.goto(url);
    await ready(upright);
    await until(upright, () => shown(upright, "PlayButton"));
    await picture(upright, "web-portrait.png");
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
