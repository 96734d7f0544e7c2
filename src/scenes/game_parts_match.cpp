// Scene data of the panels around the match: score card, game over, last trick, continue, exit.
#include "scenes/game_parts.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/ui.h"
#include "scenes/widgets.h"
#include "scores/game_over.h"
#include "scores/populate_grid.h"
#include "table/continue_game.h"
#include "table/last_hand.h"

namespace {

using namespace scenes::game_ui;

constexpr plat::Vec3 kClosed{0, 0, 0};

// Drawing orders, so that a dialog opened over another one is drawn on top of it.
constexpr int kScoreCardOrder = 20;
// The orders handed out within one panel go up to o + 2, as for a chart's legend, so these steps
// keep one dialog's layers under the next dialog's background.
constexpr int kLastHandOrder = 24;
constexpr int kGameOverOrder = 30;
constexpr int kContinueOrder = 34;
constexpr int kExitOrder = 38;

constexpr float kCardWidth = 1.0f, kCardHeight = 1.4f;
// The last-trick panel is shown at scale 160; its content undoes that, so it is laid out in world units.
constexpr float kLastHandScale = 160.0f;

}  // namespace

// Declared ahead because the score card, built first, uses it as well as the game-over dialog.
plat::Chart& totals_chart(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, float w, float h,
                          int o);

// Puts two views in one place on the card, a table and a chart, and closes only the chart, so the
// card first opens on the table. The grid is left empty here; PopulateGrid gets pointers to the
// grid, the cell template and the texts it has to fill.
PopulateGrid& build_score_card(plat::Scene& s) {
  // Thirteen rows of 0.5 (twelve deals and the totals) under the headings, inside the 10-unit view.
  constexpr int kColumns = 5;
  // Five columns of 1.6 make 8.0, which leaves 0.4 on each side of the 8.8 panel.
  constexpr float kCellWidth = 1.6f, kCellHeight = 0.5f;
  constexpr float kLeft = -kColumns * kCellWidth / 2, kGridTop = 3.55f;
  constexpr int o = kScoreCardOrder;

  plat::Object& card = panel(s, "scoreCard", nullptr, 8.8f, 9.6f, o);
  card.transform.scale = kClosed;
  auto& pg = card.add<PopulateGrid>();

  plat::Object& table_view = s.create("ScoreTableView", &card);
  pg.tableView = &table_view;
  const char* headings[] = {"Game", "You", "West", "North", "East"};
  for (int i = 0; i < kColumns; ++i) {
    // Middle of column i: -3.2 for the first and 3.2 for the fifth, as kLeft is the table's left
    // edge.
    const float x = kLeft + (static_cast<float>(i) + 0.5f) * kCellWidth;
    text(s, std::string("ScoreHeading") + headings[i], table_view, {x, kGridTop + 0.35f, 0}, headings[i], 0.36f, o + 1,
         true, scenes::palette::title);
  }

  plat::Object& grid = s.create("scoreGrid", &table_view);
  grid.transform.position = {kLeft, kGridTop, 0};
  auto& layout = grid.add<plat::Grid>();
  layout.columns = kColumns;
  layout.cell_width = kCellWidth;
  layout.cell_height = kCellHeight;
  pg.grid = &grid;

  plat::Object& cell = s.create_template("scoreCell");
  cell.ui = true;
  auto& cell_text = cell.add<plat::Text>();
  cell_text.size = 0.34f;
  cell_text.color = scenes::palette::dialog_text;
  cell_text.order = o + 1;
  pg.preFab = &cell;

  // 3.55 - 13 * 0.5 = -2.95, the bottom of a full grid. The position line and the buttons hang
  // from it, so a taller grid pushes them down; the buttons now end at -4.4 and the panel at -4.8.
  const float below_grid = kGridTop - 13 * kCellHeight;
  pg.YourPosText = &text(s, "YourPosText", card, {0, below_grid - 0.4f, 0}, "", 0.4f, o + 1, true, scenes::palette::title);
  PopulateGrid* p = &pg;
  make_default(button(s, "ScoreCardCloseButton", card, {1.2f, below_grid - 1.15f, 0}, 2.0f, 0.6f, "Close", o + 1,
         [p] { p->close_scoreCard(); }));
  // What is kept is the button's first child, its label, not the button; this holds only while the
  // button builder adds the label before any other child.
  pg.viewToggleLabel = button(s, "ScoreChartToggle", card, {-1.2f, below_grid - 1.15f, 0}, 2.0f, 0.6f, "Chart", o + 1,
                              [p] { p->toggle_view(); })
                           .children()
                           .front();

  plat::Object& chart_view = s.create("ScoreChartView", &card);
  chart_view.transform.scale = kClosed;
  pg.chartView = &chart_view;
  text(s, "ScoreChartTitle", chart_view, {0, kGridTop + 0.35f, 0}, "Running totals", 0.36f, o + 1, true,
       scenes::palette::title);
  constexpr float chart_x = 0.3f, chart_y = 0.55f, chart_w = 7.5f, chart_h = 5.2f;
  pg.chart = &totals_chart(s, "ScoreChart", chart_view, {chart_x, chart_y, 0}, chart_w, chart_h, o + 1);
  // The chart's left edge is at 0.3 - 3.75 = -3.45, so the two scale labels end at -3.55, just
  // outside it.
  const float axis_x = chart_x - chart_w / 2 - 0.1f;
  pg.chartHigh = &text(s, "ScoreChartHigh", chart_view, {axis_x, chart_y + chart_h / 2 - 0.15f, 0}, "", 0.26f, o + 1);
  pg.chartLow = &text(s, "ScoreChartLow", chart_view, {axis_x, chart_y - chart_h / 2 + 0.15f, 0}, "", 0.26f, o + 1);
  // With the right end fixed, longer numbers grow away from the chart.
  for (plat::Object* label : {pg.chartHigh, pg.chartLow}) label->get<plat::Text>()->align = plat::Align::right;
  return pg;
}

// The four seats' running totals with a legend under them.
plat::Chart& totals_chart(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, float w, float h,
                          int o) {
  plat::Object& box = panel(s, name, &parent, w, h, o);
  box.transform.position = at;
  box.get<plat::Image>()->color = plat::Color{8, 14, 24, 255};
  auto& chart = box.add<plat::Chart>();
  chart.margin = 0.12f;
  const char* seats[] = {"You", "West", "North", "East"};
  // The legend takes 9% of the height within limits: the score card's 5.2 gives 0.468, cut to
  // 0.32, and the game-over chart's 2.0 gives 0.18, raised to 0.2.
  const float size = std::clamp(h * 0.09f, 0.2f, 0.32f), step = w / 4;
  for (int i = 0; i < 4; ++i) {
    const float x = -w / 2 + step * (static_cast<float>(i) + 0.5f);
    // The chart's name goes in front so that the legends of the two charts get different object
    // names. The text hangs below the box, so the caller must leave room under it.
    text(s, name + "Legend" + seats[i], box, {x, -h / 2 - size * 1.15f, 0}, seats[i], size, o + 1, true,
         scores::kSeatColors[static_cast<std::size_t>(i)]);
  }
  return chart;
}

GameOver& build_game_over(plat::Scene& s) {
  constexpr int o = kGameOverOrder;
  plat::Object& dialog = panel(s, "gameOverDialog", nullptr, 7.5f, 8.0f, o);
  dialog.transform.scale = kClosed;
  auto& go = dialog.add<GameOver>();
  go.gameOverDialog = &dialog;
  go.msgBoxTitle = &text(s, "GameOverTitle", dialog, {0, 3.3f, 0}, "", 0.5f, o + 1, true, scenes::palette::title);
  go.msgBoxDetail = &text(s, "GameOverDetail", dialog, {0, 2.65f, 0}, "", 0.4f, o + 1);
  // One spot for the three pictures, as far from the text as from the chart; the outcome shows
  // one of them.
  const plat::Vec3 photo_at{0, 1.0f, 0};
  // The pictures end at 0.05 and the chart starts at -0.35; the legend under it stays above the OK
  // button, whose top is at -3.0.
  go.chart = &totals_chart(s, "GameOverChart", dialog, {0, -1.35f, 0}, 6.0f, 2.0f, o + 1);
  go.cupPhoto = &picture(s, "cupPhoto", dialog, photo_at, "cup", 1.9f, 1.9f, o + 1, false);
  go.lostPhoto = &picture(s, "lostPhoto", dialog, photo_at, "loss", 1.9f, 1.9f, o + 1, false);
  go.otherPhoto = &picture(s, "otherPhoto", dialog, photo_at, "other", 1.9f, 1.9f, o + 1, false);
  GameOver* g = &go;
  make_default(button(s, "GameOverOkButton", dialog, {0, -3.3f, 0}, 1.8f, 0.6f, "OK", o + 1, [g] { g->ok_btn_press(); }));
  return go;
}

// The root carries the component and the scale, the content panel the layout: 160 on the root
// times 1/160 on the content gives 1. Parts hung on the root itself would show 160 times too
// large.
LastHand& build_last_hand(plat::Scene& s) {
  constexpr int o = kLastHandOrder;
  plat::Object& root = s.create("lastHandPanel");
  root.ui = true;
  root.transform.scale = kClosed;
  auto& lh = root.add<LastHand>();
  lh.lhObject = &root;

  plat::Object& content = panel(s, "content", &root, 5.6f, 7.4f, o);
  content.transform.scale = {1 / kLastHandScale, 1 / kLastHandScale, 1};
  text(s, "LastHandTitle", content, {0, 3.25f, 0}, "Last trick", 0.42f, o + 1, true, scenes::palette::title);

  // As round the table: West on the right, East on the left.
  auto card = [&](const std::string& name, plat::Vec3 at) {
    return &picture(s, name, content, at, "back", kCardWidth, kCardHeight, o + 1, false);
  };
  lh.lcardNorth = card("lcardNorth", {0, 1.7f, 0});
  lh.lcardWest = card("lcardWest", {1.4f, 0, 0});
  lh.lcardEast = card("lcardEast", {-1.4f, 0, 0});
  lh.lcardSelf = card("lcardSelf", {0, -1.7f, 0});
  const char* name_objects[] = {"lnameSelf", "lnameWest", "lnameNorth", "lnameEast"};
  // North's card spans 1.0 to 2.4 and yours -2.4 to -1.0, so the names at 0.8 and -2.6 each lie
  // just below their card.
  const plat::Vec3 name_places[] = {{0, -2.6f, 0}, {1.4f, -0.95f, 0}, {0, 0.8f, 0}, {-1.4f, -0.95f, 0}};
  for (std::size_t i = 0; i < 4; ++i)
    lh.seat_names[i] = &text(s, name_objects[i], content, name_places[i], "", 0.3f, o + 1);

  LastHand* l = &lh;
  make_default(button(s, "LastHandBackButton", content, {0, -3.15f, 0}, 1.8f, 0.55f, "Back", o + 2, [l] { l->close_last_hand(); }));
  return lh;
}

ContinueGame& build_continue_dialog(plat::Scene& s) {
  constexpr int o = kContinueOrder;
  plat::Object& dialog = panel(s, "continueGameDialog", nullptr, 7.0f, 3.2f, o);
  dialog.transform.scale = kClosed;
  auto& cg = dialog.add<ContinueGame>();
  cg.continueGameDialog = &dialog;
  text(s, "ContinueGameTitle", dialog, {0, 1.0f, 0}, "Saved match", 0.46f, o + 1, true, scenes::palette::title);
  text(s, "ContinueGameText", dialog, {0, 0.35f, 0}, "Continue the match you left?", 0.38f, o + 1);
  ContinueGame* c = &cg;
  // Yes is the default, so the default answer goes on with the saved match.
  make_default(button(s, "ContinueYesButton", dialog, {-1.3f, -0.8f, 0}, 1.8f, 0.6f, "Yes", o + 1,
         [c] { c->yes_button_pressed(); }));
  button(s, "ContinueNoButton", dialog, {1.3f, -0.8f, 0}, 1.8f, 0.6f, "No", o + 1,
         [c] { c->no_button_pressed(); });
  return cg;
}

ExitConfirmation& build_exit_confirmation(plat::Scene& s) {
  constexpr int o = kExitOrder;
  plat::Object& box = panel(s, "ExitConfMsgBox", nullptr, 7.0f, 3.2f, o);
  box.transform.scale = kClosed;
  auto& ec = box.add<ExitConfirmation>();
  ec.ExitConfMsgBox = &box;
  text(s, "ExitConfTitle", box, {0, 1.0f, 0}, "Leave the table?", 0.46f, o + 1, true, scenes::palette::title);
  text(s, "ExitConfText", box, {0, 0.35f, 0}, "The deal in progress will be lost.", 0.38f, o + 1);
  // Starts empty and is kept as the Text itself, ready for words to be set later; at -0.15 it lies
  // between the sentence above and the buttons, whose tops are at -0.5.
  ec.unsaved_note = text(s, "ExitConfUnsaved", box, {0, -0.15f, 0}, "", 0.32f, o + 1, false, scenes::palette::warning)
                        .get<plat::Text>();
  ExitConfirmation* e = &ec;
  button(s, "ExitYesButton", box, {-1.3f, -0.8f, 0}, 1.8f, 0.6f, "Yes", o + 1, [e] { e->yes_btn_pressed(); });
  // No is the default here, unlike in the continue dialog, so the default answer keeps the deal in
  // progress.
  make_default(button(s, "ExitNoButton", box, {1.3f, -0.8f, 0}, 1.8f, 0.6f, "No", o + 1, [e] { e->no_btn_pressed(); }));
  return ec;
}
