// Debian's Chromium through playwright-core, as the page's tests drive it: an emulated phone held
// in landscape, touch only. As root (CI) Chromium runs without its sandbox, and never otherwise.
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

module.exports = { launch, listen, phone, ready, tap, shown };
