/*
 * Builds the statistics screen and keeps its figures in step with the stored match history. The
 * builder makes the whole tree of panels, rows, charts and buttons once and hands pointers to the
 * parts to one component. That component computes the figures anew from the preferences on start,
 * on a change of filter, after the reset question is answered and when the arrangement notifies
 * it, then rewrites texts, charts, positions and visibility together. Parts are shown and hidden
 * by scale, so nothing is created or destroyed after the build.
 */
#include "scenes/statistics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "scenes/portrait_scenes.h"
#include "scenes/widgets.h"
#include "scores/statistics.h"
#include "shell/arrangement.h"
#include "shell/scene_ids.h"

namespace scenes {

namespace {

constexpr plat::Color kFilterOn{176, 40, 48, 255};
constexpr plat::Color kFilterOff{44, 70, 92, 255};
constexpr plat::Color kBars{255, 221, 51, 255};
constexpr plat::Color kLine{120, 200, 255, 255};
constexpr plat::Color kChartBox{8, 22, 16, 255};

// Rounds to the given number of decimals, so 66.67 with 0 decimals gives "67". The text is cut at
// 31 characters, which the buffer allows for.
std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Top first: the figures of the deals, which count from the first scored deal, then those of the
// finished matches.
const char* const kRowNames[] = {"Deals scored",           "Average score per deal", "Calls made exactly",
                                 "Over-tricks per deal",   "Matches played",         "Matches finished",
                                 "Wins",                   "Best match total",       "Worst match total",
                                 "Current winning streak", "Longest winning streak"};
// Must equal the number of names above, since the build loop reads that many. A new row needs its
// name, this count and its value in show_rows at the same index.
constexpr int kRows = 11;
// The first rows, up to this count, hang under the deal figures and the rest under the match
// figures, so a new deal row must go before "Matches played" and raise this too.
constexpr int kDealRows = 4;
constexpr float kRowTop = 2.45f, kRowStep = 0.5f;
constexpr float kLabelX = -7.9f, kValueX = -1.3f;
// Before the first finished match the deal figures stand alone: they and the note under them are
// moved to the middle of the panel, below the filters.
constexpr float kDealsAloneTop = 0.8f;
// Works out to (4.6, -1.65): labels move from -7.9 to -3.3 and values from -1.3 to 3.3, evenly
// about the middle, and the top row drops from 2.45 to 0.8.
constexpr plat::Vec3 kDealsAloneShift{-(kLabelX + kValueX) / 2, kDealsAloneTop - kRowTop, 0};
// The note: alone in the middle while nothing is scored, under the deals' figures once they show.
constexpr float kNoteAloneY = 0.5f;
// Comes to 0.8 - 0.5 * 4.5 = -1.45, which is 0.75 below the last deal row at -0.7.
constexpr float kNoteUnderDealsY = kDealsAloneTop - kRowStep * (kDealRows + 0.5f);
// The bottom buttons; Back alone in the middle while there is nothing to reset.
constexpr float kResetX = -2.0f, kBackX = 2.0f, kBottomY = -4.25f;
constexpr const char* kHistoryOff = "Statistics are off: the match history in the store has an unexpected shape.";

// The object pointers are used without null checks by refresh and the handlers, so the builder has
// to fill each of them before the screen starts.
class StatisticsScreen : public plat::Component {
 public:
  // Parent of the two groups below, so hiding it hides both whatever their own scale says.
  plat::Object* figures = nullptr;        // everything shown once a deal is scored
  plat::Object* deal_figures = nullptr;   // the part of it shown from the first scored deal
  plat::Object* match_figures = nullptr;  // the part of it shown only once a match is finished
  // One text for three cases: history off, no match started, and matches started but none
  // finished.
  plat::Object* empty_note = nullptr;
  // Its scale is the only record of whether the reset question is open; on_back reads it.
  plat::Object* confirm = nullptr;
  // Indexed by the numeric value of statistics::Filter.
  plat::Object* filter_buttons[3]{};
  plat::Object* reset_button = nullptr;
  plat::Object* back_button = nullptr;
  plat::Text* values[kRows]{};
  plat::Object* position_counts[4]{};
  plat::Chart* positions = nullptr;
  plat::Chart* totals = nullptr;
  plat::Text* totals_high = nullptr;
  plat::Text* totals_low = nullptr;
  plat::Text* totals_caption = nullptr;
  // Lives only as long as this component and is not written to the preferences, so a newly built
  // screen begins with all matches.
  statistics::Filter filter = statistics::Filter::all;

  // The note's line breaks are chosen when its text is set, so a change of view needs a full
  // refresh and not just a move of the object.
  void awake() override {
    // Its note is laid again in lines for the narrow view.
    if (auto* a = arrangement::of(scene())) a->follow([this] { refresh(); });
  }
  void start() override { refresh(); }
  void close() { app().load(scenes::kMainMenu); }
  void choose(statistics::Filter f) {
    filter = f;
    refresh();
  }
  // The box is brought to the front at each opening, so that it lies over the page's own objects.
  void ask_reset() {
    show(*confirm, true);
    scene().bring_to_front(*confirm);
  }
  // The question closes on either answer. The reset comes before the refresh, so the figures are
  // read from the preferences as they stand afterwards.
  void answer_reset(bool yes) {
    show(*confirm, false);
    if (yes) statistics::reset(app().prefs());
    refresh();
  }
  // While the question is open, the back key counts as Cancel and nothing is reset; a second press
  // then leaves for the main menu.
  void on_back() override {
    if (shown(*confirm)) answer_reset(false);
    else close();
  }

 private:
  // Looks at x alone, which is enough because show sets all three axes alike. show also overwrites
  // any other scale with 1, so an object toggled here can't keep a size of its own in its scale.
  static bool shown(const plat::Object& o) { return o.transform.scale.x != 0; }
  static void show(plat::Object& o, bool on) { o.transform.scale = on ? plat::Vec3{1, 1, 1} : plat::Vec3{0, 0, 0}; }

  // Sets every part that depends on the filter or the history, including those to be hidden, so it
  // can be called at any time and in any earlier state.
  void refresh() {
    for (int i = 0; i < 3; ++i)
      filter_buttons[i]->get<plat::Image>()->color = i == static_cast<int>(filter) ? kFilterOn : kFilterOff;
    const bool kept = app().prefs().history_kept();
    show_history_controls(kept);
    if (!kept) {
      // Hiding the parent is enough here: the groups inside keep their last state until a later
      // refresh sets them again.
      show(*figures, false);
      show(*empty_note, true);
      set_note(kHistoryOff);
      empty_note->transform.position.y = kNoteAloneY;
      return;
    }
    const statistics::Statistics st = statistics::of(app().prefs(), filter);
    const bool finished = st.matches_finished > 0;
    // Three states follow from these lines. With no deals only the note shows; with deals but no
    // finished match the shifted deal rows show with the note under them; with a finished match
    // all the figures show and the note goes.
    show(*figures, st.deals > 0);
    show(*match_figures, finished);
    // Assigned outright and not added, so repeated refreshes don't push the rows further each
    // time.
    deal_figures->transform.position = finished ? plat::Vec3{} : kDealsAloneShift;
    show(*empty_note, !finished);
    show_rows(st);
    if (finished) show_charts(st);
    else show_empty_note(st);
  }

  // Without a history there is nothing to filter or reset: the filters grey and Reset goes.
  void show_history_controls(bool kept) {
    for (plat::Object* b : filter_buttons) b->get<plat::Button>()->interactable = kept;
    show(*reset_button, kept);
    back_button->transform.position.x = kept ? kBackX : 0;
  }

  void set_note(const std::string& words) {
    empty_note->get<plat::Text>()->text = arrangement::portrait(scene()) ? scenes::in_lines(words, 40) : words;
  }

  void show_rows(const statistics::Statistics& st) {
    // A figure that has no value yet is shown as a dash, which keeps it apart from a real zero.
    auto opt = [](const auto& v, auto fmt) { return v ? fmt(*v) : std::string("\u2013"); };
    // Same order as kRowNames, since both are matched to a row by index alone.
    const std::string rows[kRows] = {
        std::to_string(st.deals),
        opt(st.average_score_per_deal, [](double v) { return fixed(v, 1); }),
        opt(st.calls_made_exactly_percent, [](double v) { return fixed(v, 0) + "%"; }),
        opt(st.over_tricks_per_deal, [](double v) { return fixed(v, 2); }),
        std::to_string(st.matches_started),
        std::to_string(st.matches_finished),
        std::to_string(st.wins),
        opt(st.best_total, [](int v) { return std::to_string(v); }),
        opt(st.worst_total, [](int v) { return std::to_string(v); }),
        std::to_string(st.current_streak),
        std::to_string(st.longest_streak)};
    for (int i = 0; i < kRows; ++i) values[i]->text = rows[i];
  }

  // Called only when no match is finished. With three matches begun the text reads "No finished
  // match yet (3 started)."
  void show_empty_note(const statistics::Statistics& st) {
    set_note(st.matches_started == 0 ? "No finished match yet. Play a whole match of twelve deals to see your record here."
                                     : "No finished match yet (" + std::to_string(st.matches_started) +
                                           " started). Finish a match of twelve deals to see your record here.");
    empty_note->transform.position.y = st.deals > 0 ? kNoteUnderDealsY : kNoteAloneY;
  }

  // Needs at least one finished match: last_totals must not be empty, because its smallest and
  // largest entries are read without a check.
  void show_charts(const statistics::Statistics& st) {
    // At least 1, so that the chart's height, a divisor below, is never zero.
    const int most = std::max(1, *std::max_element(st.positions.begin(), st.positions.end()));
    positions->high = static_cast<float>(most) * 1.2f;  // room over the tallest bar for its count
    // Replaced as a whole, so the counts of an earlier refresh don't pile up in the series.
    positions->series = {{{}, kBars, true}};
    for (int i = 0; i < 4; ++i) {
      positions->series[0].values.push_back(static_cast<float>(st.positions[i]));
      position_counts[i]->get<plat::Text>()->text = std::to_string(st.positions[i]);
      // The count stands just over its bar.
      const float top = -1.0f + 2.0f * static_cast<float>(st.positions[i]) / positions->high;
      // Box units: with a tallest bar of 5 the chart's high is 6, so that bar ends at -1 + 2 * 5 /
      // 6 = 0.67 and its count stands at 0.92. A count of 0 stands at -0.75.
      position_counts[i]->transform.position.y = top + 0.25f;
    }

    std::vector<float> line(st.last_totals.begin(), st.last_totals.end());
    const auto [lo, hi] = std::minmax_element(line.begin(), line.end());
    // Round the range out to tens, with room for a flat line.
    float low = std::floor(*lo / 10.0f) * 10.0f, high = std::ceil(*hi / 10.0f) * 10.0f;
    // Totals from 123 to 187 give 120 to 190 and stay so. A single total of 150 gives 150 to 150,
    // which widens to 140 to 160, so the range is never empty.
    if (high - low < 20) {
      low -= 10;
      high += 10;
    }
    totals->low = low;
    totals->high = high;
    totals->series = {{line, kLine, false}};
    totals_high->text = fixed(high, 0);
    totals_low->text = fixed(low, 0);
    totals_caption->text = "Your last " + std::to_string(line.size()) + (line.size() == 1 ? " match total" : " match totals");
  }
};

// Text gets order 3, one above the chart boxes at 2; button labels are raised to 4 by the builder
// because their faces sit at 3.
TextStyle style(float size, plat::Align align = plat::Align::left, plat::Color color = palette::body, bool bold = false) {
  TextStyle t;
  t.size = size;
  t.align = align;
  t.color = color;
  t.bold = bold;
  t.order = 3;
  return t;
}

// The chart sits on the panel object itself and fills it. The zero margin matters for the
// positions chart, as show_charts works out the heights of the counts from the full box.
plat::Chart& make_chart(plat::Scene& s, const std::string& name, float x, float y, float w, float h,
                        plat::Object* parent) {
  plat::Object& box = make_panel(s, name, x, y, w, h, parent, kChartBox);
  box.get<plat::Image>()->order = 2;
  auto& chart = box.add<plat::Chart>();
  chart.margin = 0;
  return chart;
}

}  // namespace

// The button actions hold a reference to the screen component, so it is created first and has to
// last as long as the buttons.
void build_statistics_screen(plat::Scene& s) {
  plat::Object& felt = make_felt(s);
  auto& screen = s.create("StatisticsScreen").add<StatisticsScreen>();
  plat::Object& root = s.create("StatisticsPanel");
  root.ui = true;
  make_panel(s, "StatisticsBackdrop", 0, 0.075f, 17.0f, 7.45f, &root);

  make_text(s, "StatisticsTitle", "Statistics", 0, 4.35f, style(0.75f, plat::Align::center, palette::title, true), &root);
  const char* filters[] = {"All matches", "Negative score off", "Negative score on"};
  for (int i = 0; i < 3; ++i) {
    // The button's index becomes the filter value, and refresh casts back to find the lit one, so
    // the names above must follow the order of the enum.
    const auto f = static_cast<statistics::Filter>(i);
    plat::Object& b = make_button(s, std::string("StatisticsFilter") + std::to_string(i), filters[i], -4.0f + 4.0f * i,
                                  3.3f, 3.7f, 0.6f, [&screen, f] { screen.choose(f); }, &root, kFilterOff);
    b.get<plat::Image>()->order = 3;
    // Relies on make_button putting the label first among the button's children.
    b.children().front()->get<plat::Text>()->order = 4;
    screen.filter_buttons[i] = &b;
  }

  TextStyle note = style(0.36f, plat::Align::center);
  screen.empty_note = &make_text(s, "StatisticsEmpty", "", 0, kNoteAloneY, note, &root);

  plat::Object& figures = s.create("StatisticsFigures", &root);
  screen.figures = &figures;
  plat::Object& deal_figures = s.create("StatisticsDealFigures", &figures);
  screen.deal_figures = &deal_figures;
  plat::Object& match_figures = s.create("StatisticsMatchFigures", &figures);
  screen.match_figures = &match_figures;
  for (int i = 0; i < kRows; ++i) {
    const float y = kRowTop - kRowStep * static_cast<float>(i);
    plat::Object* group = i < kDealRows ? &deal_figures : &match_figures;
    // Labels start at their x and values end at theirs, so figures of different lengths line up on
    // the right edge.
    make_text(s, std::string("StatisticsLabel") + std::to_string(i), kRowNames[i], kLabelX, y, style(0.34f), group);
    screen.values[i] = make_text(s, std::string("StatisticsValue") + std::to_string(i), "", kValueX, y,
                                 style(0.34f, plat::Align::right, palette::title, true), group)
                           .get<plat::Text>();
  }

  // Positions: four bars in a box whose units run -1..1 high.
  constexpr float pos_x = 3.9f, pos_y = 1.25f, pos_w = 6.4f, pos_h = 2.0f;
  make_text(s, "StatisticsPositionsCaption", "Final positions", pos_x, pos_y + 1.45f,
            style(0.32f, plat::Align::center, palette::hint), &match_figures);
  // A parent at the chart's centre lets the places and counts use coordinates local to the box,
  // which is what show_charts writes into the counts' y.
  plat::Object& pos_box = s.create("StatisticsPositionsArea", &match_figures);
  pos_box.transform.position = {pos_x, pos_y, 0};
  screen.positions = &make_chart(s, "StatisticsPositions", 0, 0, pos_w, pos_h, &pos_box);
  screen.positions->series = {{{0, 0, 0, 0}, kBars, true}};
  const char* places[] = {"1st", "2nd", "3rd", "4th"};
  for (int i = 0; i < 4; ++i) {
    // Centre of each quarter of the box: quarters 1.6 wide give -2.4, -0.8, 0.8 and 2.4, one under
    // each bar.
    const float x = -pos_w / 2 + pos_w / 4 * (static_cast<float>(i) + 0.5f);
    make_text(s, std::string("StatisticsPlace") + std::to_string(i), places[i], x, -pos_h / 2 - 0.3f,
              style(0.3f, plat::Align::center), &pos_box);
    screen.position_counts[i] = &make_text(s, std::string("StatisticsPlaceCount") + std::to_string(i), "0", x, 0,
                                          style(0.28f, plat::Align::center, palette::title, true), &pos_box);
  }

  constexpr float tot_x = 3.9f, tot_y = -2.05f, tot_w = 6.4f, tot_h = 2.2f;
  screen.totals_caption = make_text(s, "StatisticsTotalsCaption", "", tot_x, tot_y + tot_h / 2 + 0.3f,
                                    style(0.32f, plat::Align::center, palette::hint), &match_figures)
                              .get<plat::Text>();
  screen.totals = &make_chart(s, "StatisticsTotals", tot_x, tot_y, tot_w, tot_h, &match_figures);
  screen.totals->margin = 0.15f;
  screen.totals_high = make_text(s, "StatisticsTotalsHigh", "", tot_x - tot_w / 2 - 0.12f, tot_y + tot_h / 2 - 0.15f,
                                 style(0.26f, plat::Align::right, palette::hint), &match_figures)
                           .get<plat::Text>();
  screen.totals_low = make_text(s, "StatisticsTotalsLow", "", tot_x - tot_w / 2 - 0.12f, tot_y - tot_h / 2 + 0.15f,
                                style(0.26f, plat::Align::right, palette::hint), &match_figures)
                          .get<plat::Text>();
  // The totals go to the chart in the order of last_totals, so these two captions depend on that
  // list running from oldest to latest.
  make_text(s, "StatisticsTotalsOld", "older", tot_x - tot_w / 2, tot_y - tot_h / 2 - 0.25f, style(0.24f, plat::Align::left, palette::hint), &match_figures);
  make_text(s, "StatisticsTotalsNew", "latest", tot_x + tot_w / 2, tot_y - tot_h / 2 - 0.25f, style(0.24f, plat::Align::right, palette::hint), &match_figures);

  auto bottom = [&](plat::Object& b) {
    b.get<plat::Image>()->order = 3;
    b.children().front()->get<plat::Text>()->order = 4;
  };
  screen.reset_button = &make_button(s, "StatisticsResetButton", "Reset statistics", kResetX, kBottomY, 3.6f, 0.7f,
                                     [&screen] { screen.ask_reset(); }, &root, palette::button_quiet);
  screen.back_button =
      &make_button(s, "StatisticsBackButton", "Back", kBackX, kBottomY, 3.0f, 0.7f, [&screen] { screen.close(); }, &root);
  bottom(*screen.reset_button);
  bottom(*screen.back_button);

  // The confirmation, its own root over a shade of the whole screen, which takes every press.
  plat::Object& shade = make_panel(s, "StatisticsConfirm", 0, 0, 40, 40, nullptr, plat::Color{0, 0, 0, 255});
  shade.get<plat::Image>()->image = "dim";
  // Starts hidden, so the back key leaves the screen until the question is asked. The box below is
  // a child and appears and goes with the shade.
  shade.transform.scale = {0, 0, 0};
  screen.confirm = &shade;
  plat::Object& confirm = make_panel(s, "StatisticsConfirmBox", 0, 0, 8.6f, 3.2f, &shade, palette::dialog_button);
  confirm.get<plat::Image>()->order = 1;
  make_text(s, "StatisticsConfirmText", "Reset statistics?", 0, 0.85f, style(0.42f, plat::Align::center, plat::colors::white, true), &confirm);
  make_text(s, "StatisticsConfirmHint", "The figures start again from your next match.", 0, 0.2f,
            style(0.3f, plat::Align::center), &confirm);
  make_button(s, "StatisticsConfirmYes", "Reset", -1.9f, -0.85f, 3.0f, 0.7f, [&screen] { screen.answer_reset(true); }, &confirm);
  make_button(s, "StatisticsConfirmNo", "Cancel", 1.9f, -0.85f, 3.0f, 0.7f, [&screen] { screen.answer_reset(false); }, &confirm,
              palette::button_quiet);
  // Comes last, when all the objects of the screen exist.
  arrange_statistics_scene(s, felt);
}

}  // namespace scenes
