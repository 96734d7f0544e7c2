// Debian's Chromium through playwright-core, as the page's tests drive it: an emulated phone held
// in landscape, touch only. As root (CI) Chromium runs without its sandbox, and never otherwise.
const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function launch() {
  const args = ["--disable-background-networking", "--disable-component-update", "--no-first-run",
                "--disable-default-apps", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: process.env.SPADETRICKS_CHROMIUM || "/usr/bin/chromium", args });
}

// Every console line and page error the page makes, for the check that none is ours.
function listen(page) {
  const heard = [];
  page.on("console", (m) => heard.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => heard.push({ type: "pageerror", text: e.message }));
  return heard;
}

async function ready(page) {
  await page.waitForFunction(
      () => window.spadetricks && typeof window.spadetricks.frames === "function" && window.spadetricks.frames() > 0,
      null, { timeout: 30000 });
}

// A tap at the middle of the box that takes the named card's or control's taps; false when none.
async function tap(page, name) {
  const box = await page.evaluate((n) => window.spadetricks.rect(n), name);
  if (!box) return false;
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  return true;
}

async function shown(page, name) {
  return (await page.evaluate((n) => window.spadetricks.rect(n), name)) !== null;
}

// Waits (100 ms a look) until `test` gives something true, and gives it back.
async function until(page, what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const got = await test();
    if (got) return got;
    if (Date.now() > end) throw new Error("waited " + seconds + " s for " + what);
    await page.waitForTimeout(100);
  }
}

// Until the page draws no more frames: nothing moves.
async function at_rest(page) {
  let last = -1;
  for (;;) {
    const frames = await page.evaluate(() => window.spadetricks.frames());
    if (frames === last) return;
    last = frames;
    await page.waitForTimeout(600);
  }
}

// From the main menu to the table waiting for the human's first card: Play, then the call.
async function to_the_first_card(page) {
  await until(page, "the Play button", () => shown(page, "PlayButton"));
  await tap(page, "PlayButton");
  await call_and_play(page);
}

// In the call dialog: OK until the log tells of the human's call (the dialog does nothing with it
// before it asks), then the dialog's Play, until the table waits for the human's card.
async function call_and_play(page) {
  await until(page, "the call dialog", () => shown(page, "CallOkButton"));
  const log = () => page.evaluate(() => window.spadetricks.log());
  await until(page, "the human's call", async () => {
    await tap(page, "CallOkButton");
    return (await log()).includes("con calling=1");
  });
  await tap(page, "CallCloseButton");
  await until(page, "the human's card", async () => (await page.evaluate(() => window.spadetricks.playable())).length > 0);
}

// The site's folder as a static host serves it, no special headers, on a free port of 127.0.0.1;
// `extra` answers some names itself (name: [type, body]).
function serve(site, extra = {}) {
  const root = path.resolve(site);
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".png": "image/png", ".webmanifest": "application/manifest+json" };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    if (extra[name]) {
      res.writeHead(200, { "Content-Type": extra[name][0] });
      res.end(extra[name][1]);
      return;
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

module.exports = { launch, listen, phone, ready, tap, shown, until, at_rest, to_the_first_card, call_and_play, serve };
