// What the tests of a phone held upright share: the three phones, and the boxes that take taps.
const { phone } = require("./browser");

const kFinger = 44;
const sizes = [{ width: 360, height: 640 }, { width: 390, height: 844 }, { width: 430, height: 932 }];
const held = (size) => ({ ...phone, viewport: size });

// Every control a player may tap at the main menu, at the table and in its dialogs.
const controls = [
  "PlayButton", "SettingsButton", "StatisticsButton", "HelpButton", "ExitGameButton", "ContinueYesButton",
  "ContinueNoButton", "ExitButton", "HintButton", "lastHandButton", "ViewScoreCardButton", "TableSettingsButton",
  "CallLeftButton", "CallRightButton", "CallOkButton", "CallCloseButton", "ScoreCardCloseButton", "MsgBoxOkButton",
];

const codes = [];
for (const suit of "SHDC") for (let rank = 2; rank <= 14; ++rank) codes.push(suit + String(rank).padStart(2, "0"));

// The boxes of the named cards or controls that take taps now; names that take none are left out.
async function boxes(page, names) {
  return page.evaluate((ns) => {
    const out = {};
    for (const n of ns) {
      const box = window.spadetricks.rect(n);
      if (box) out[n] = box;
    }
    return out;
  }, names);
}

// The hand's boxes laid on the page a CSS pixel a cell. A cell inside one card's box alone is that
// card's: a card's box holds only its own card's face, so no other card lies over that cell. Where
// boxes overlap the cell is some card's, but which one the boxes cannot tell.
function owners(strips, size) {
  const cards = Object.keys(strips);
  const grid = new Int16Array(size.width * size.height).fill(-1);
  cards.forEach((card, i) => {
    const b = strips[card];
    for (let y = Math.max(0, b.y); y < Math.min(size.height, b.y + b.height); ++y)
      for (let x = Math.max(0, b.x); x < Math.min(size.width, b.x + b.width); ++x)
        grid[y * size.width + x] = grid[y * size.width + x] === -1 ? i : -2;
  });
  return { cards, grid, size };
}

// The side of the largest square of cells that are the card's alone.
function strip_side(own, card) {
  const { grid, size } = own, i = own.cards.indexOf(card);
  const run = new Int32Array(size.width * size.height);
  let best = 0;
  for (let y = 0; y < size.height; ++y)
    for (let x = 0; x < size.width; ++x) {
      const k = y * size.width + x;
      if (grid[k] !== i) continue;
      run[k] = x > 0 && y > 0 ? 1 + Math.min(run[k - 1], run[k - size.width], run[k - size.width - 1]) : 1;
      best = Math.max(best, run[k]);
    }
  return best;
}

// Where a cell of `a` meets a cell of `b` side by side, the middle such pair: the points half a
// pixel either side of their border, or null where they do not meet.
function border(own, a, b) {
  const { grid, size } = own, ia = own.cards.indexOf(a), ib = own.cards.indexOf(b);
  const pairs = [];
  for (let y = 0; y < size.height; ++y)
    for (let x = 0; x < size.width; ++x) {
      if (grid[y * size.width + x] !== ia) continue;
      for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        const nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < size.width && ny < size.height && grid[ny * size.width + nx] === ib)
          pairs.push({ a: [x + 0.5, y + 0.5], b: [nx + 0.5, ny + 0.5] });
      }
    }
  return pairs.length >= 8 ? pairs[Math.floor(pairs.length / 2)] : null;
}

module.exports = { kFinger, sizes, held, controls, codes, boxes, owners, strip_side, border };
