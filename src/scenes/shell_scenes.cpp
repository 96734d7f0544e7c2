// Scene data of the menu screens: the main menu, the loading scene, the settings and the help
// screen.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/widgets.h"
#include "services/in_app_updates.h"
#include "shell/audio_manager.h"
#include "shell/loader.h"
#include "shell/table_settings.h"
#include "shell/scene_ids.h"

namespace scenes {

namespace {

// Binds the platform's back key to one action of the scene data.
class BackKey : public plat::Component {
 public:
  explicit BackKey(std::function<void()> action) : action_(std::move(action)) {}
  void on_back() override {
    if (action_) action_();
  }

 private:
  std::function<void()> action_;
};

TextStyle title_style() {
  TextStyle t;
  t.size = 0.75f;
  t.bold = true;
  t.color = palette::title;
  return t;
}

TextStyle row_label_style() {
  TextStyle t;
  t.size = 0.4f;
  t.align = plat::Align::left;
  return t;
}

TextStyle hint_style(plat::Align align = plat::Align::left) {
  TextStyle t;
  t.size = 0.27f;
  t.color = palette::hint;
  t.align = align;
  return t;
}

constexpr float kTitleY = 4.35f;  // clear of the panel below it
constexpr float kBackButtonY = -4.25f;
constexpr float kBackButtonW = 3.0f, kBackButtonH = 0.75f;

// Settings rows: the label on the left, the control in a column on the right.
constexpr float kLabelX = -6.0f;
constexpr float kControlX = 2.4f;
constexpr float kSliderW = 5.0f, kSliderH = 0.45f;

plat::Slider& make_slider(plat::Scene& s, const std::string& name, float y, const std::string& low,
                          const std::string& high) {
  plat::Object& o = s.create(name);
  o.ui = true;
  o.transform.position = {kControlX, y, 0};
  auto& slider = o.add<plat::Slider>();
  slider.width = kSliderW;
  slider.height = kSliderH;
  slider.min = 0;
  slider.max = 1;
  const float caption_y = y - 0.42f;
  make_text(s, name + "Low", low, kControlX - kSliderW / 2, caption_y, hint_style());
  make_text(s, name + "High", high, kControlX + kSliderW / 2, caption_y, hint_style(plat::Align::right));
  return slider;
}

}  // namespace

namespace {
// A small label and, dx after its start, the object of its control, for one of the table's settings.
plat::Object& table_setting_row(plat::Scene& s, const char* key, const char* label, float x, float y, float dx) {
  TextStyle style = row_label_style();
  style.size = 0.27f;
  make_text(s, std::string(key) + "Label", label, x, y, style);
  plat::Object& obj = s.create(key);
  obj.ui = true;
  obj.transform.position = {x + dx, y, 0};
  return obj;
}
}  // namespace

// A check box and its label, the box after the label, for one of the table's flags.
void add_flag_row(plat::Scene& s, const table_settings::Flag& flag, float x, float y) {
  constexpr float size = 0.45f, box_x = 3.75f;
  plat::Object& obj = table_setting_row(s, flag.key, flag.label, x, y, box_x);
  auto& toggle = obj.add<plat::Toggle>();
  toggle.width = size;
  toggle.height = size;
  auto& keeper = obj.add<FlagToggle>();
  keeper.flag = &flag;
  keeper.toggle = &toggle;
}

// A label and a drop-down list after it, for one of the table's choices.
void add_choice_row(plat::Scene& s, const table_settings::Choice& choice, float x, float y) {
  constexpr float list_w = 1.5f, list_h = 0.45f, list_x = 1.4f;
  plat::Object& obj = table_setting_row(s, choice.key, choice.label, x, y, list_x + list_w / 2);
  auto& list = obj.add<plat::Dropdown>();
  list.width = list_w;
  list.height = list_h;
  auto& keeper = obj.add<ChoiceList>();
  keeper.choice = &choice;
  keeper.list = &list;
}

void build_main_menu(plat::Scene& s) {
  make_felt(s);
  s.create("FocusFirstButton").add<game_ui::FocusFirstButton>();
  TextStyle title = title_style();
  title.size = 1.2f;
  make_text(s, "Title", "spadetricks", 0, 3.1f, title);
  TextStyle tagline;
  tagline.size = 0.36f;
  make_text(s, "Subtitle", "You against three computer seats. Spades are always trump.", 0, 2.15f, tagline);

  plat::Object& menu = s.create("Menu");
  auto& nav = menu.add<LoadGameScene>();
  s.create("InAppUpdates").add<InAppUpdates>();

  make_panel(s, "MenuPanel", 0, -0.75f, 5.6f, 4.95f);  // the same margin above and below the buttons
  constexpr float w = 4.4f, h = 0.75f, top = 1.15f, step = 0.95f;
  make_button(s, "PlayButton", "Play", 0, top, w, h, [&nav] { nav.loadScene(); });
  make_button(s, "SettingsButton", "Settings", 0, top - step, w, h, [&nav] { nav.loadSettingsScene(); });
  make_button(s, "HelpButton", "How to play", 0, top - 2 * step, w, h, [&nav] { nav.loadHelpScene(); });
  make_button(s, "StatisticsButton", "Statistics", 0, top - 3 * step, w, h, [&nav] { nav.app().load(kStatistics); });
  make_button(
      s, "ExitGameButton", "Exit", 0, top - 4 * step, w, h, [&nav] { nav.exitGame(); }, nullptr, palette::button_quiet);

  make_text(s, "Footer", "Twelve deals a match. Your match is saved after every deal.", 0, -4.35f,
            hint_style(plat::Align::center));
}

void build_loading_scene(plat::Scene& s) {
  make_felt(s);
  TextStyle loading;
  loading.size = 0.6f;
  loading.bold = true;
  make_text(s, "LoadingText", "Loading\u2026", 0, 0, loading);
}

namespace {
// A settings row of a label, a drop-down list and a line after it.
struct DropdownRow {
  const char* name;    // the list's object
  const char* prefix;  // of the label's and the line's objects, which add "Label" and "Hint"
  const char* label;
  const char* hint;
  float y, width;
};

plat::Dropdown& make_dropdown_row(plat::Scene& s, const DropdownRow& row) {
  constexpr float list_h = 0.5f;
  const std::string prefix = row.prefix;
  const float list_x = kControlX - kSliderW / 2 + row.width / 2;
  make_text(s, prefix + "Label", row.label, kLabelX, row.y, row_label_style());
  plat::Object& list_obj = s.create(row.name);
  list_obj.ui = true;
  list_obj.transform.position = {list_x, row.y, 0};
  auto& list = list_obj.add<plat::Dropdown>();
  list.width = row.width;
  list.height = list_h;
  make_text(s, prefix + "Hint", row.hint, list_x + row.width / 2 + 0.25f, row.y, hint_style());
  return list;
}
}  // namespace

void build_settings_scene(plat::Scene& s) {
  make_felt(s);
  s.create("FocusFirstButton").add<game_ui::FocusFirstButton>();
  make_text(s, "SettingsTitle", "Settings", 0, kTitleY, title_style());
  make_panel(s, "SettingsPanel", 0, -0.05f, 13.0f, 7.5f);

  auto& settings = s.create("AudioManager").add<AudioManagerScript>();

  make_text(s, "VolumeLabel", "Sound volume", kLabelX, 2.75f, row_label_style());
  settings.volumeSlider = &make_slider(s, "volumeSlider", 2.75f, "Quiet", "Loud");

  make_text(s, "AnimationSpeedLabel", "Animation speed", kLabelX, 1.35f, row_label_style());
  settings.animationSpeedSlider = &make_slider(s, "animationSpeedSlider", 1.35f, "Slow", "Fast");

  constexpr float toggle_y = -0.05f, toggle_size = 0.6f;
  const float toggle_x = kControlX - kSliderW / 2 + toggle_size / 2;
  make_text(s, "NegativeScoreLabel", "Negative score", kLabelX, toggle_y, row_label_style());
  plat::Object& toggle_obj = s.create("negative_on");
  toggle_obj.ui = true;
  toggle_obj.transform.position = {toggle_x, toggle_y, 0};
  auto& toggle = toggle_obj.add<plat::Toggle>();
  toggle.width = toggle_size;
  toggle.height = toggle_size;
  toggle.on_change = [&settings](bool) { settings.toggle_click(); };
  settings.negative_on = &toggle;
  make_text(s, "NegativeScoreHint0", "When on, a seat that takes more tricks than its call plus the extra", kLabelX,
            toggle_y - 0.55f, hint_style());
  make_text(s, "NegativeScoreHint1", "tricks allowed loses ten points per called trick, as if it fell short.", kLabelX,
            toggle_y - 0.9f, hint_style());

  settings.dropdown1 =
      &make_dropdown_row(s, {"dropdown1", "Allowance", "Extra tricks allowed", "before the negative score applies", -1.9f, 1.4f});
  // Who the three computer seats are in the next match.
  settings.seatKindList =
      &make_dropdown_row(s, {"seatKindList", "SeatKind", "Computer seats", "from the next match on", -2.8f, 1.9f});

  // The table's flags share the last row, three across.
  const table_settings::Flag* flags[] = {&table_settings::kShowPlayable, &table_settings::kPlayForced,
                                         &table_settings::kShuffle};
  for (int i = 0; i < 3; ++i) add_flag_row(s, *flags[i], kLabelX + 4.2f * static_cast<float>(i), -3.4f);
  add_flag_row(s, table_settings::kCentreMyHand, kLabelX + 8.4f, toggle_y);
  add_flag_row(s, table_settings::kFourColour, kLabelX + 8.4f, toggle_y + 0.5f);
  add_choice_row(s, table_settings::kCardSize, kLabelX + 9.3f, toggle_y - 0.55f);

  make_button(s, "SettingsBackButton", "Back", 0, kBackButtonY, kBackButtonW, kBackButtonH,
              [&settings] { settings.save_and_back(); });
}

void build_help_scene(plat::Scene& s) {
  make_felt(s);
  s.create("FocusFirstButton").add<game_ui::FocusFirstButton>();
  make_text(s, "HelpTitle", "How to play", 0, kTitleY, title_style());
  // As wide as the longest line and a margin, so the text stands in the middle.
  make_panel(s, "HelpPanel", 0, 0.1f, 13.4f, 7.4f);

  auto& nav = s.create("Menu").add<LoadGameScene>();
  s.create("BackKey").add<BackKey>([&nav] { nav.loadMainmenuScene(); });

  struct Line {
    bool heading;
    const char* text;
  };
  const Line lines[] = {
      {true, "Calling"},
      {false, "All 52 cards are dealt, thirteen to each seat: you, West, North and East. Every seat"},
      {false, "then calls the number of tricks it means to take, from 1 to 13."},
      {true, "Playing"},
      {false, "Any card may lead a trick. The others must follow the suit led when they can; a seat"},
      {false, "that cannot may play any card. Spades are always trump: the highest spade takes the"},
      {false, "trick, otherwise the highest card of the suit led. The winner leads the next trick."},
      {true, "Scoring"},
      {false, "Take at least your call: ten points per called trick plus one per extra trick"},
      {false, "(call 4, take 5: 41). Fall short: minus ten per called trick (call 4, take 3: \u221240)."},
      {false, "With the negative score on (Settings), taking more than your call plus the extra"},
      {false, "tricks allowed (0, 1 or 2) also costs ten per called trick."},
      {true, "The match"},
      {false, "Twelve deals make a match, and the highest total wins. The match is saved after every"},
      {false, "deal, so an unfinished one can be continued the next time you play."},
  };
  TextStyle heading;
  heading.size = 0.34f;
  heading.bold = true;
  heading.color = palette::title;
  heading.align = plat::Align::left;
  TextStyle body;
  body.size = 0.28f;
  body.align = plat::Align::left;
  constexpr float left = -6.1f;
  float y = 3.35f;
  int n = 0;
  for (const Line& line : lines) {
    if (line.heading && n > 0) y -= 0.12f;  // a little air above each section
    make_text(s, "HelpLine" + std::to_string(n++), line.text, left, y, line.heading ? heading : body);
    y -= 0.44f;
  }

  make_button(s, "HelpBackButton", "Back", 0, kBackButtonY, kBackButtonW, kBackButtonH,
              [&nav] { nav.loadMainmenuScene(); });
}

}  // namespace scenes
