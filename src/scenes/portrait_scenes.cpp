#include "scenes/portrait_scenes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "shell/arrangement.h"

namespace scenes {

namespace {

using plat::Camera;

// Finger-sized controls and the smallest text, in units of the portrait view.
constexpr float kTap = 1.1f;
constexpr float kLabel = 0.5f;

plat::Object* named(plat::Scene& s, const std::string& name) { return s.find_object(name); }

void cloth(Relayout& r, plat::Object& felt) {
  r.place(&felt, 0, Camera::portrait_centre_y).size(&felt, Camera::portrait_width, Camera::portrait_height);
}

// A button and its label, the label sized apart from the button's height.
void button(Relayout& r, plat::Object* b, float x, float y, float w, float h, float label = kLabel) {
  if (!b) return;
  r.place(b, x, y).size(b, w, h);
  r.text_size(b->child(b->name + "Label"), label);
}

void text(Relayout& r, plat::Object* t, float x, float y, float size) { r.place(t, x, y).text_size(t, size); }

// A line too long for the narrow view, broken at the space nearest its middle.
std::string two_lines(const std::string& line) {
  const std::size_t middle = line.size() / 2;
  const std::size_t before = line.rfind(' ', middle), after = line.find(' ', middle);
  std::size_t at = before == std::string::npos ? after : before;
  if (after != std::string::npos && (at == std::string::npos || after - middle < middle - at)) at = after;
  if (at == std::string::npos) return line;
  return line.substr(0, at) + "\n" + line.substr(at + 1);
}

void reword_in_two(Relayout& r, plat::Object* o) {
  const auto* t = o ? o->get<plat::Text>() : nullptr;
  if (t) r.text(o, two_lines(t->text));
}

// The settings' pages, rows under each other: the label on the left, its control on the right (a
// list too wide for that on a line of its own under the label), its line of explanation under it in
// two lines.
constexpr float kRowLeft = -4.1f, kRowRight = 4.1f, kRowLabel = 0.42f, kRowHint = 0.3f;

std::size_t length_of(const plat::Object* o) {
  const auto* t = o ? o->get<plat::Text>() : nullptr;
  return t ? t->text.size() : 0;
}

// A list finger-high: its names are set at 0.55 of its height.
float list_width(const plat::Dropdown& list) {
  std::size_t longest = 0;
  for (const std::string& name : list.options) longest = std::max(longest, name.size());
  return 0.33f * static_cast<float>(longest) + 1.3f;
}

// Lays out one row from `y` down and answers where the next one starts.
float settings_row(plat::Scene& s, Relayout& r, plat::Object* label, plat::Object* control, plat::Object* hint,
                   float y) {
  text(r, label, kRowLeft, y, kRowLabel);
  float hint_y = y - 0.72f, next = y - 1.35f;
  if (const auto* list = control ? control->get<plat::Dropdown>() : nullptr) {
    const float width = list_width(*list);
    const float label_end = kRowLeft + 0.25f * static_cast<float>(length_of(label));
    const bool own_line = kRowRight - width < label_end + 0.2f;
    const float list_y = own_line ? y - 0.95f : y;
    r.place(control, kRowRight - width / 2, list_y).size(control, width, kTap);
    if (own_line) hint_y -= 1.05f, next -= 1.05f;
  } else if (control) {
    r.place(control, kRowRight - kTap / 2, y).size(control, kTap, kTap);
  }
  if (hint) {
    text(r, hint, kRowLeft, hint_y, kRowHint);
    if (length_of(hint) > 40) reword_in_two(r, hint);
  }
  (void)s;
  return next;
}

void arrange_settings(plat::Scene& s, Relayout& r) {
  text(r, named(s, "SettingsTitle"), 0, 6.45f, 0.7f);
  button(r, named(s, "SettingsGameTab"), -2.1f, 5.35f, 3.8f, kTap);
  button(r, named(s, "SettingsTableTab"), 2.1f, 5.35f, 3.8f, kTap);
  r.place(named(s, "SettingsPanel"), 0, -1.075f).size(named(s, "SettingsPanel"), 8.8f, 11.65f);
  button(r, named(s, "SettingsBackButton"), 0, -7.95f, 4.0f, 1.2f, 0.55f);

  // The game page.
  const auto slider = [&](const char* label, const char* name, float y) {
    text(r, named(s, label), kRowLeft, y, kRowLabel);
    r.place(named(s, name), 0, y - 0.9f).size(named(s, name), 7.6f, kTap);
    text(r, named(s, std::string(name) + "Low"), -3.8f, y - 1.65f, kRowHint);
    text(r, named(s, std::string(name) + "High"), 3.8f, y - 1.65f, kRowHint);
  };
  slider("VolumeLabel", "volumeSlider", 4.2f);
  slider("AnimationSpeedLabel", "animationSpeedSlider", 1.8f);
  settings_row(s, r, named(s, "NegativeScoreLabel"), named(s, "negative_on"), nullptr, -0.6f);
  // Its explanation runs to four lines.
  for (const auto& [name, line_y] : {std::pair{"NegativeScoreHint0", -1.35f}, std::pair{"NegativeScoreHint1", -2.05f}}) {
    text(r, named(s, name), kRowLeft, line_y, kRowHint);
    reword_in_two(r, named(s, name));
  }
  settings_row(s, r, named(s, "AllowanceLabel"), named(s, "dropdown1"), named(s, "AllowanceHint"), -3.0f);
  settings_row(s, r, named(s, "SeatKindLabel"), named(s, "seatKindList"), named(s, "SeatKindHint"), -4.5f);

  // The table page: its settings' controls in the order made, each with its label and line, named
  // after the control.
  plat::Object* page = named(s, "SettingsTablePage");
  float y = 4.2f;
  for (plat::Object* control : page ? page->children() : std::vector<plat::Object*>{}) {
    if (!control->get<plat::Control>()) continue;
    y = settings_row(s, r, named(s, control->name + "Label"), control, named(s, control->name + "Hint"), y);
  }
}

// Words laid into lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& words, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t from = 0;
  while (from < words.size()) {
    std::size_t to = words.find(' ', from);
    if (to == std::string::npos) to = words.size();
    const std::string word = words.substr(from, to - from);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    from = to + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The help's sections: each heading, then its lines joined and laid again into the narrower view,
// all in the section's first line (the others left empty).
void arrange_help(plat::Scene& s, Relayout& r) {
  constexpr float kLeft = -4.2f, kHeading = 0.36f, kBody = 0.3f, kLineStep = 0.36f;
  text(r, named(s, "HelpTitle"), 0, 6.35f, 0.7f);
  r.place(named(s, "HelpPanel"), 0, -0.95f).size(named(s, "HelpPanel"), 8.8f, 12.6f);
  button(r, named(s, "HelpBackButton"), 0, -8.05f, 4.0f, 1.2f, 0.55f);
  struct Section {
    plat::Object* heading = nullptr;
    std::vector<plat::Object*> lines;
  };
  std::vector<Section> sections;
  for (int n = 0;; ++n) {
    plat::Object* o = named(s, "HelpLine" + std::to_string(n));
    const plat::Text* t = o ? o->get<plat::Text>() : nullptr;
    if (!t) break;
    if (t->bold) sections.push_back({o, {}});
    else if (!sections.empty()) sections.back().lines.push_back(o);
  }
  float y = 4.9f;
  for (const Section& section : sections) {
    text(r, section.heading, kLeft, y, kHeading);
    y -= 0.45f;
    std::string words;
    for (const plat::Object* line : section.lines) words += (words.empty() ? "" : " ") + line->get<plat::Text>()->text;
    const std::vector<std::string> lines = wrapped(words, 44);
    std::string block;
    for (const std::string& line : lines) block += (block.empty() ? "" : "\n") + line;
    const float height = kLineStep * static_cast<float>(lines.size());
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
      text(r, section.lines[i], kLeft, y - height / 2 + kLineStep / 2, kBody);
      r.text(section.lines[i], i == 0 ? block : "");
    }
    y -= height + 0.35f;
  }
}

// The statistics: the buttons over the filters, the figures' rows where the wide screen has them
// (the note under them is placed by the screen), the two charts under them.
void arrange_statistics(plat::Scene& s, Relayout& r) {
  constexpr float kLeft = -4.2f, kRight = 4.2f, kSmall = 0.3f;
  r.place(named(s, "StatisticsBackdrop"), 0, -1.3f).size(named(s, "StatisticsBackdrop"), 9.0f, 15.4f);
  text(r, named(s, "StatisticsTitle"), 0, 6.35f, 0.7f);
  button(r, named(s, "StatisticsResetButton"), -2.0f, 5.1f, 4.4f, kTap, 0.45f);
  button(r, named(s, "StatisticsBackButton"), 2.6f, 5.1f, 3.2f, kTap, 0.5f);
  for (int i = 0; i < 3; ++i) {
    plat::Object* filter = named(s, "StatisticsFilter" + std::to_string(i));
    button(r, filter, -2.95f + 2.95f * static_cast<float>(i), 3.85f, 2.85f, kTap, 0.34f);
    if (filter) reword_in_two(r, filter->child(filter->name + "Label"));
  }
  for (int i = 0;; ++i) {
    plat::Object* label = named(s, "StatisticsLabel" + std::to_string(i));
    plat::Object* value = named(s, "StatisticsValue" + std::to_string(i));
    if (!label || !value) break;
    text(r, label, kLeft, label->transform.position.y, 0.34f);
    text(r, value, kRight, value->transform.position.y, 0.34f);
  }
  text(r, named(s, "StatisticsPositionsCaption"), 0, -3.05f, 0.32f);
  r.place(named(s, "StatisticsPositionsArea"), 0, -4.3f);
  r.size(named(s, "StatisticsPositions"), 8.0f, 2.0f);
  for (int i = 0; i < 4; ++i) {
    const float x = -3.0f + 2.0f * static_cast<float>(i);
    text(r, named(s, "StatisticsPlace" + std::to_string(i)), x, -1.3f, kSmall);
    plat::Object* count = named(s, "StatisticsPlaceCount" + std::to_string(i));
    if (count) text(r, count, x, count->transform.position.y, kSmall);
  }
  text(r, named(s, "StatisticsTotalsCaption"), 0, -6.05f, 0.32f);
  r.place(named(s, "StatisticsTotals"), 0.45f, -7.0f).size(named(s, "StatisticsTotals"), 7.7f, 1.2f);
  text(r, named(s, "StatisticsTotalsHigh"), -3.45f, -6.55f, kSmall);
  text(r, named(s, "StatisticsTotalsLow"), -3.45f, -7.45f, kSmall);
  text(r, named(s, "StatisticsTotalsOld"), -3.4f, -7.9f, kSmall);
  text(r, named(s, "StatisticsTotalsNew"), 4.3f, -7.9f, kSmall);
  button(r, named(s, "StatisticsConfirmYes"), -2.0f, -0.95f, 3.6f, kTap);
  button(r, named(s, "StatisticsConfirmNo"), 2.0f, -0.95f, 3.6f, kTap);
  r.size(named(s, "StatisticsConfirmBox"), 8.6f, 3.6f);
}

void arrange_table(plat::Scene& s, Relayout& r) {
  // The top rows: the way out, the deal and the settings; then the scores, the hint and the last trick.
  button(r, named(s, "ExitButton"), -3.45f, 6.35f, 1.9f, kTap);
  text(r, named(s, "GameNoText"), 0, 6.6f, 0.4f);
  text(r, named(s, "TrickText"), 0, 6.1f, 0.34f);
  text(r, named(s, "ShowText"), 1.55f, 6.6f, 0.34f);
  button(r, named(s, "TableSettingsButton"), 3.2f, 6.35f, 2.5f, kTap, 0.45f);
  button(r, named(s, "ViewScoreCardButton"), -3.3f, 5.05f, 2.2f, kTap);
  button(r, named(s, "HintButton"), -0.1f, 5.05f, 1.9f, kTap);
  button(r, named(s, "lastHandButton"), 3.1f, 5.05f, 2.6f, kTap);

  // Each seat's name, "(call/taken)" and total: North's in a row over its cards, West's and East's
  // under their cards beside the trick, yours over your hand.
  struct SeatRow {
    const char* seat;
    float marker_x, name_x, name_y, pits_x, pits_y, total_x, total_y;
  };
  const SeatRow rows[] = {{"Your", -4.2f, -3.5f, -5.0f, -2.15f, -5.0f, 0.3f, -5.0f},
                          {"West", 2.55f, 3.4f, -1.05f, 3.4f, -1.5f, 3.3f, -1.95f},
                          {"North", -3.95f, -3.05f, 4.05f, -1.35f, 4.05f, 1.75f, 4.05f},
                          {"East", -4.2f, -3.4f, -1.05f, -3.4f, -1.5f, -3.3f, -1.95f}};
  for (const SeatRow& row : rows) {
    const std::string seat = row.seat;
    text(r, named(s, seat == "Your" ? "YourLabel" : seat + "Label"), row.name_x, row.name_y, 0.4f);
    text(r, named(s, seat + "Pits"), row.pits_x, row.pits_y, 0.38f);
    text(r, named(s, seat + "TurnMarker"), row.marker_x, row.name_y, 0.38f);
    text(r, named(s, seat + "TotalText"), row.total_x, row.total_y, 0.34f);
  }
  r.size(named(s, "LedMarker"), 0.34f, 0.34f);

  // Between the trick and your hand, top to bottom.
  text(r, named(s, "YourTurnText"), 0, -2.85f, 0.4f);
  text(r, named(s, "TrickWaitText"), 0, -2.85f, 0.36f);
  r.place(named(s, "YourTurnImage"), 0, -3.35f);
  text(r, named(s, "TableMessageText"), 0, -3.85f, 0.34f);
  text(r, named(s, "HintText"), 0, -4.35f, 0.32f);

  // The note on "(call/taken)", once, over the second row of buttons rather than over the trick;
  // a press on it closes it.
  if (plat::Object* legend = named(s, "CallTakenLegend")) {
    button(r, legend, 0, 5.05f, 8.8f, 1.3f, 0.38f);
    text(r, legend->child("CallTakenLegendClose"), 4.1f, 0.3f, 0.45f);
  }
}

// The call dialog: its rows spaced for the arrows a finger presses.
void arrange_call_dialog(plat::Scene& s, Relayout& r) {
  plat::Object* dialog = named(s, "CallDialog");
  plat::Object* content = dialog ? dialog->child("content") : nullptr;
  if (!content) return;
  r.size(content, 8.6f, 7.4f);
  text(r, content->child("CallTitle"), 0, 3.0f, 0.5f);
  const char* seats[] = {"You", "West", "North", "East"};
  const char* counts[] = {"YourTricksCntText", "WestTricksCntText", "NorthTricksCntText", "EastTricksCntText"};
  for (int i = 0; i < 4; ++i) {
    const float y = 1.9f - 0.85f * static_cast<float>(i);
    text(r, content->child(std::string("Call") + seats[i] + "Label"), -3.7f, y, 0.45f);
    text(r, content->child(counts[i]), 1.0f, y, 0.45f);
  }
  text(r, content->child("CallSumText"), 0, -1.6f, 0.36f);
  button(r, content->child("CallLeftButton"), -0.45f, 1.9f, kTap, kTap);
  button(r, content->child("CallRightButton"), 2.45f, 1.9f, kTap, kTap);
  button(r, content->child("CallOkButton"), -2.0f, -2.75f, 3.2f, kTap);
  button(r, content->child("CallCloseButton"), 2.0f, -2.75f, 3.2f, kTap);
}

// A dialog made larger as a whole, then its buttons given a finger's size.
void enlarge(Relayout& r, plat::Object* dialog, float k, float w, float h) {
  if (!dialog) return;
  r.size(dialog, w, h).enlarge_content(dialog, k);
}

void arrange_dialogs(plat::Scene& s, Relayout& r) {
  arrange_call_dialog(s, r);

  plat::Object* box = named(s, "msgBox");
  enlarge(r, box, 1.4f, 8.4f, 3.8f);
  r.place(box, 0, 4.9f);
  r.place(named(s, "msgBoxTitle"), 0, 1.0f).place(named(s, "msgBoxDetail"), 0, 0.3f);
  r.place(named(s, "msgBoxReason"), 0, -0.35f);
  button(r, named(s, "MsgBoxOkButton"), 0, -1.2f, 2.6f, kTap);

  plat::Object* card = named(s, "scoreCard");
  // Under the top rows of buttons, as every dialog here.
  r.size(card, 8.8f, 10.4f).place(card, 0, -0.7f);
  button(r, named(s, "ScoreCardCloseButton"), 1.6f, -4.35f, 2.8f, kTap);
  button(r, named(s, "ScoreChartToggle"), -1.6f, -4.35f, 2.8f, kTap);
  r.text_size(named(s, "ScoreChartHigh"), 0.32f).text_size(named(s, "ScoreChartLow"), 0.32f);

  plat::Object* over = named(s, "gameOverDialog");
  enlarge(r, over, 1.15f, 8.6f, 10.0f);
  r.place(over, 0, -0.5f);
  button(r, named(s, "GameOverOkButton"), 0, -4.2f, 2.6f, kTap);
  for (const char* seat : {"You", "West", "North", "East"})
    r.text_size(named(s, std::string("GameOverChartLegend") + seat), 0.32f);

  plat::Object* viewer = named(s, "lastHandPanel");
  plat::Object* trick = viewer ? viewer->child("content") : nullptr;
  if (trick) {
    r.size(trick, 7.2f, 9.4f).enlarge_content(trick, 1.2f);
    r.place(viewer, 0, -0.2f);
    button(r, named(s, "LastHandBackButton"), 0, -3.95f, 2.6f, kTap);
  }

  for (const char* name : {"continueGameDialog", "ExitConfMsgBox"}) enlarge(r, named(s, name), 1.2f, 8.4f, 4.0f);
  button(r, named(s, "ContinueYesButton"), -1.6f, -1.1f, 2.6f, kTap);
  button(r, named(s, "ContinueNoButton"), 1.6f, -1.1f, 2.6f, kTap);
  button(r, named(s, "ExitYesButton"), -1.6f, -1.1f, 2.6f, kTap);
  button(r, named(s, "ExitNoButton"), 1.6f, -1.1f, 2.6f, kTap);

  // Settings at the table: the settings screen's pages on the dialog's opaque panel.
  arrange_settings(s, r);
  plat::Object* shade = named(s, "SettingsShade");
  r.place(shade, 0, Camera::portrait_centre_y).size(shade, Camera::portrait_width, Camera::portrait_height);
  r.place(named(s, "SettingsDialogPanel"), 0, -0.875f).size(named(s, "SettingsDialogPanel"), 9.0f, 15.75f);
}

}  // namespace

namespace {

void arrange_game(plat::Scene& s, Relayout& r) {
  arrange_table(s, r);
  arrange_dialogs(s, r);
}

void arrange_menu(plat::Scene& m, Relayout& r) {
  text(r, named(m, "Title"), 0, 5.2f, 1.2f);
  r.place(named(m, "Subtitle"), 0, 3.9f);
  r.text(named(m, "Subtitle"), "You against three computer seats.\nSpades are always trump.");
  constexpr float top = 1.9f, step = 1.45f;
  r.place(named(m, "MenuPanel"), 0, top - 2 * step).size(named(m, "MenuPanel"), 7.4f, 7.2f);
  const char* buttons[] = {"PlayButton", "SettingsButton", "HelpButton", "StatisticsButton", "ExitGameButton"};
  for (int i = 0; i < 5; ++i) button(r, named(m, buttons[i]), 0, top - step * static_cast<float>(i), 6.0f, 1.2f, 0.55f);
  text(r, named(m, "StoreNotice"), 0, -5.6f, 0.34f);
  text(r, named(m, "Footer"), 0, -6.4f, 0.34f);
}

// The scene's arrangement: its cloth fills the portrait view, and `lay_out` places the rest.
void arrange_with(plat::Scene& s, plat::Object& felt, void (*lay_out)(plat::Scene&, Relayout&)) {
  auto& a = felt.add<Arrangement>();
  plat::Scene* scene = &s;
  plat::Object* cloth_obj = &felt;
  a.portrait = [scene, cloth_obj, lay_out](Relayout& r) {
    cloth(r, *cloth_obj);
    if (lay_out) lay_out(*scene, r);
  };
}

}  // namespace

void arrange_game_scene(plat::Scene& s, plat::Object& felt) { arrange_with(s, felt, arrange_game); }
void arrange_main_menu(plat::Scene& s, plat::Object& felt) { arrange_with(s, felt, arrange_menu); }
void arrange_settings_scene(plat::Scene& s, plat::Object& felt) { arrange_with(s, felt, arrange_settings); }
void arrange_help_scene(plat::Scene& s, plat::Object& felt) { arrange_with(s, felt, arrange_help); }
void arrange_statistics_scene(plat::Scene& s, plat::Object& felt) { arrange_with(s, felt, arrange_statistics); }
void arrange_cloth(plat::Scene& s, plat::Object& felt) { arrange_with(s, felt, nullptr); }

std::string in_lines(const std::string& words, std::size_t width) {
  std::string block;
  for (const std::string& line : wrapped(words, width)) block += (block.empty() ? "" : "\n") + line;
  return block;
}

}  // namespace scenes
