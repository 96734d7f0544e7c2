// Scene data of the menu screens: the main menu, the loading scene, the settings and the help
// screen; and the settings' dialog over the table.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/game_parts.h"
#include "scenes/portrait_scenes.h"
#include "scenes/widgets.h"
#include "services/in_app_updates.h"
#include "shell/audio_manager.h"
#include "shell/loader.h"
#include "shell/table_settings.h"
#include "shell/scene_ids.h"
#include "shell/store_notice.h"

// The pages of the settings, one shown at a time; the tab of the page shown stands out.
class SettingsPages : public plat::Component {
 public:
  // Parallel lists: show() uses one index for both, so a page must be added together with its tab,
  // as build_settings does.
  std::vector<plat::Object*> pages, tabs;

  // By now the builder has filled both lists; before this call every page still has its full
  // scale.
  void start() override { show(0); }
  // Pages are hidden by scale and never removed, so their controls keep their state. With two
  // pages, show(1) sets page 0 to scale 0 and page 1 to full size; an index past the end would
  // hide them all.
  void show(std::size_t page) {
    using namespace scenes;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      pages[i]->transform.scale = i == page ? plat::Vec3{1, 1, 1} : plat::Vec3{0, 0, 0};
      if (auto* face = tabs[i]->get<plat::Image>()) face->color = i == page ? palette::button : palette::button_quiet;
    }
    // Closes every list of the scene, so that one left open on the page just hidden does not stay
    // open behind the new page.
    for (plat::Dropdown* list : scene().dropdowns()) list->open = false;
  }
};

namespace scenes {

namespace {

// Binds the platform's back key to one action of the scene data.
class BackKey : public plat::Component {
 public:
  explicit BackKey(std::function<void()> action) : action_(std::move(action)) {}
  void on_back() override {
    // Calling an empty std::function throws, so a key without an action does nothing.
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

// Captions stand to the right of a given x by default; the right end of a slider and the menu's
// footer pass another alignment.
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
// This is the middle of the column, not its left edge: with sliders 5.0 wide the column runs from
// -0.1 to 4.9, and the lists and check boxes are lined up on those two edges.
constexpr float kControlX = 2.4f;
constexpr float kSliderW = 5.0f, kSliderH = 0.45f;

// A control of the settings on its page, centred at (x, y).
template <class C>
C& make_control(plat::Scene& s, plat::Object* page, const std::string& name, float x, float y, float w, float h) {
  // C must have a width and a height. The component is returned and not its object, so a caller
  // that wants to add more to the object goes through object().
  plat::Object& o = s.create(name, page);
  o.ui = true;
  o.transform.position = {x, y, 0};
  auto& control = o.add<C>();
  control.width = w;
  control.height = h;
  return control;
}

// The slider runs from 0 to 1. Its two captions hang 0.42 below it, the low one starting at its
// left end, -0.1, and the high one ending at its right end, 4.9.
plat::Slider& make_slider(plat::Scene& s, plat::Object* page, const std::string& name, float y, const std::string& low,
                          const std::string& high) {
  auto& slider = make_control<plat::Slider>(s, page, name, kControlX, y, kSliderW, kSliderH);
  slider.min = 0;
  slider.max = 1;
  const float caption_y = y - 0.42f;
  make_text(s, name + "Low", low, kControlX - kSliderW / 2, caption_y, hint_style(), page);
  make_text(s, name + "High", high, kControlX + kSliderW / 2, caption_y, hint_style(plat::Align::right), page);
  return slider;
}

}  // namespace

void build_main_menu(plat::Scene& s) {
  plat::Object& felt = make_felt(s);
  s.set_back_leaves(true);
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
  game_ui::full_screen_button(s, 8.0f, -4.6f);  // the bottom right corner, last in the Tab order

  auto& line = s.create("StoreNoticeLine").add<StoreNoticeLine>();
  line.footer = make_text(s, "Footer", StoreNoticeLine::kFooter + " " + StoreNoticeLine::kSaved, 0, -4.35f,
                          hint_style(plat::Align::center))
                    .get<plat::Text>();
  TextStyle notice = hint_style(plat::Align::center);
  notice.color = palette::warning;
  line.notice = make_text(s, "StoreNotice", "", 0, -3.8f, notice).get<plat::Text>();
  arrange_main_menu(s, felt);
}

void build_loading_scene(plat::Scene& s) {
  plat::Object& felt = make_felt(s);
  arrange_cloth(s, felt);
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

plat::Dropdown& make_dropdown_row(plat::Scene& s, plat::Object* page, const DropdownRow& row) {
  constexpr float list_h = 0.5f;
  const std::string prefix = row.prefix;
  // Lines up the left edge of the list with that of the sliders, whatever its width: a list 1.4
  // wide is centred at 0.6 and so starts at -0.1. The line after it then begins 0.25 past its
  // right edge, at 1.55.
  const float list_x = kControlX - kSliderW / 2 + row.width / 2;
  make_text(s, prefix + "Label", row.label, kLabelX, row.y, row_label_style(), page);
  auto& list = make_control<plat::Dropdown>(s, page, row.name, list_x, row.y, row.width, list_h);
  make_text(s, prefix + "Hint", row.hint, list_x + row.width / 2 + 0.25f, row.y, hint_style(), page);
  return list;
}

constexpr float kToggleSize = 0.6f;
// The check box starts at the same left edge: its middle is at 0.2 and half its size is 0.3.
constexpr float kToggleX = kControlX - kSliderW / 2 + kToggleSize / 2;

plat::Toggle& make_toggle(plat::Scene& s, plat::Object* page, const std::string& name, float y, float x = kToggleX) {
  return make_control<plat::Toggle>(s, page, name, x, y, kToggleSize, kToggleSize);
}

// One row of the table page: a flag's check box or a choice's list (as wide as its longest name
// needs), its label, and a line under it.
struct TableRow {
  const table_settings::Flag* flag;
  const table_settings::Choice* choice;
  const char* hint;
  float list_width = 0;
  bool needs_vibrator = false;  // shown only where the device can vibrate
};

// The table page, top first: a new setting of the table gets its row by one entry here.
const TableRow kTableRows[] = {
    {&table_settings::kShowPlayable, nullptr, "While it is your turn, the cards you may not play are greyed."},
    {&table_settings::kPlayForced, nullptr, "When only one of your cards may be played, it is played for you."},
    // Over the rows below it, where its open list hangs.
    {nullptr, &table_settings::kAfterTrick, "A finished trick stays in view longer: a moment, or until you tap.", 3.0f},
    {&table_settings::kShuffle, nullptr, "The gathered cards are shuffled before the next deal is cut."},
    {&table_settings::kCentreMyHand, nullptr, "After each card your hand closes up on its middle, not on its left."},
    {&table_settings::kFourColour, nullptr, "Clubs are green and diamonds blue, so each suit has its own colour."},
    {nullptr, &table_settings::kCardSize, "Large shows your hand and the trick bigger.", 1.9f},
    {&table_settings::kVibrateOnRefusal, nullptr, "A card the rules do not let you play gives a short buzz.", 0, true},
};

constexpr float kPanelY = -0.05f, kPanelW = 13.0f, kPanelH = 7.5f;
constexpr float kTabY = 3.15f, kTabW = 2.6f, kTabH = 0.6f;
constexpr float kTableRowTop = 2.4f, kTableRowStep = 0.88f, kTableHintBelow = 0.4f;
// With a row more the rows start higher and stand closer, down to the same foot of the panel.
constexpr float kTableRowTopTight = 2.45f, kTableRowStepTight = 0.79f;

// Besides placing the rows, this hands each control to the settings script through its pointers.
// No starting value is set here.
void build_game_page(plat::Scene& s, plat::Object* page, AudioManagerScript& settings) {
  make_text(s, "VolumeLabel", "Sound volume", kLabelX, 2.25f, row_label_style(), page);
  settings.volumeSlider = &make_slider(s, page, "volumeSlider", 2.25f, "Quiet", "Loud");

  make_text(s, "AnimationSpeedLabel", "Animation speed", kLabelX, 0.95f, row_label_style(), page);
  settings.animationSpeedSlider = &make_slider(s, page, "animationSpeedSlider", 0.95f, "Slow", "Fast");

  constexpr float toggle_y = -0.35f;
  make_text(s, "NegativeScoreLabel", "Negative score", kLabelX, toggle_y, row_label_style(), page);
  plat::Toggle& toggle = make_toggle(s, page, "negative_on", toggle_y);
  // The new value is dropped, since toggle_click() takes no argument; the script has the check box
  // itself through negative_on, set on the next line.
  toggle.on_change = [&settings](bool) { settings.toggle_click(); };
  settings.negative_on = &toggle;
  // One sentence broken by hand over two text objects, so a change of wording may have to move the
  // break.
  make_text(s, "NegativeScoreHint0", "When on, a seat that takes more tricks than its call plus the extra", kLabelX,
            toggle_y - 0.55f, hint_style(), page);
  make_text(s, "NegativeScoreHint1", "tricks allowed loses ten points per called trick, as if it fell short.", kLabelX,
            toggle_y - 0.9f, hint_style(), page);

  settings.dropdown1 = &make_dropdown_row(
      s, page, {"dropdown1", "Allowance", "Extra tricks allowed", "before the negative score applies", -2.2f, 1.4f});
  // Who the three computer seats are in the next match.
  settings.seatKindList =
      &make_dropdown_row(s, page, {"seatKindList", "SeatKind", "Computer seats", "from the next match on", -3.1f, 1.9f});
}

void build_table_page(plat::Scene& s, plat::Object* page) {
  // Each control at the right end of the column, clear of the line under its label.
  constexpr float right = kControlX + kSliderW / 2, list_h = 0.5f;
  const bool vibrates = s.app().services().vibrator != nullptr;
  float y = vibrates ? kTableRowTopTight : kTableRowTop;
  const float step = vibrates ? kTableRowStepTight : kTableRowStep;
  for (const TableRow& row : kTableRows) {
    if (row.needs_vibrator && !vibrates) continue;
    const std::string key = row.flag ? row.flag->key.name : row.choice->key.name;
    make_text(s, key + "Label", row.flag ? row.flag->label : row.choice->label, kLabelX, y, row_label_style(), page);
    make_text(s, key + "Hint", row.hint, kLabelX, y - kTableHintBelow, hint_style(), page);
    if (row.flag) {
      plat::Toggle& toggle = make_toggle(s, page, key, y, right - kToggleSize / 2);
      auto& keeper = toggle.object().add<FlagToggle>();
      keeper.flag = row.flag;
      keeper.toggle = &toggle;
    } else {
      auto& list = make_control<plat::Dropdown>(s, page, key, right - row.list_width / 2, y, row.list_width, list_h);
      auto& keeper = list.object().add<ChoiceList>();
      keeper.choice = row.choice;
      keeper.list = &list;
    }
    y -= step;
  }
}

// Holds references to things the scene keeps, so the struct itself can be dropped once its members
// have been read.
struct SettingsParts {
  AudioManagerScript& settings;
  SettingsPages& pages;
  plat::Object& back;
};

// The settings' title, panel, tabs, pages and back button, under `parent` (roots of their own when null).
SettingsParts build_settings(plat::Scene& s, plat::Object* parent, plat::Color panel_color,
                             const std::string& back_label) {
  // Shared by the settings screen and the dialog over the table; the parent, the panel's colour
  // and the button's caption are what differ between them.
  make_text(s, "SettingsTitle", "Settings", 0, kTitleY, title_style(), parent);
  make_panel(s, "SettingsPanel", 0, kPanelY, kPanelW, kPanelH, parent, panel_color);

  auto& settings = s.create("AudioManager", parent).add<AudioManagerScript>();
  auto& pages = s.create("SettingsPages", parent).add<SettingsPages>();
  const char* names[] = {"Game", "Table"};
  for (std::size_t i = 0; i < 2; ++i) {
    // Places the tabs evenly about the middle: -0.5 and 0.5 times 2.8 give -1.4 and 1.4, with a
    // gap of 0.2 between them. The 0.5 fits two tabs only.
    const float x = (static_cast<float>(i) - 0.5f) * (kTabW + 0.2f);
    SettingsPages* p = &pages;
    // The action copies the index; a reference to the loop variable would be dangling by the time
    // the tab is pressed.
    pages.tabs.push_back(&make_button(
        s, std::string("Settings") + names[i] + "Tab", names[i], x, kTabY, kTabW, kTabH, [p, i] { p->show(i); }, parent));
    plat::Object& page = s.create(std::string("Settings") + names[i] + "Page", parent);
    // A page with a parent leaves the flag off, as the dialog's root sets it for itself.
    page.ui = parent == nullptr;
    pages.pages.push_back(&page);
  }
  // The indices follow the order of the names above: 0 is "Game" and 1 is "Table". Both pages must
  // exist before they are filled.
  build_game_page(s, pages.pages[0], settings);
  build_table_page(s, pages.pages[1]);

  plat::Object& back = make_button(s, "SettingsBackButton", back_label, 0, kBackButtonY, kBackButtonW, kBackButtonH,
                                   [&settings] { settings.save_and_back(); }, parent);
  return {settings, pages, back};
}
}  // namespace

void build_settings_scene(plat::Scene& s) {
  plat::Object& felt = make_felt(s);
  s.create("FocusFirstButton").add<game_ui::FocusFirstButton>();
  build_settings(s, nullptr, palette::panel, "Back");
  arrange_settings_scene(s, felt);
}

}  // namespace scenes

namespace {
constexpr double kDialogTween = 0.5;
}  // namespace

// Builds the dialog closed and returns it for the game scene to connect. The opaque panel spans
// 4.95 down to -4.8, which takes in the title at 4.35 and the Close button, whose lower edge is at
// -4.625.
SettingsDialog& build_settings_dialog(plat::Scene& s) {
  using namespace scenes;
  plat::Object& root = s.create("SettingsDialog");
  root.ui = true;
  root.transform.scale = {0, 0, 0};
  auto& dialog = root.add<SettingsDialog>();
  dialog.root = &root;
  // Over the whole view, so that no press reaches the table while the dialog shows.
  make_panel(s, "SettingsShade", 0, plat::Camera::centre_y, plat::Camera::view_width, plat::Camera::view_height, &root,
             plat::Color{0, 0, 0, 150});
  // Opaque from the title to the close button: no card shows through the dialog.
  make_panel(s, "SettingsDialogPanel", 0, 0.075f, kPanelW + 0.6f, 9.75f, &root, palette::dialog);
  SettingsParts parts = build_settings(s, &root, plat::Color{26, 38, 56, 255}, "Close");
  game_ui::make_default(parts.back);
  // These pointers stay good after the local parts are gone, because they lead to components of
  // the scene.
  dialog.settings = &parts.settings;
  dialog.pages = &parts.pages;
  // Needs the tabs that build_settings has just added; opening the dialog puts the focus here.
  dialog.first_tab = parts.pages.tabs.front()->get<plat::Button>();
  SettingsDialog* d = &dialog;
  // The way from the settings script back to the dialog. If closed() were never reached, open_
  // would stay true and whatever when_closed() had queued would never show.
  parts.settings.on_close = [d] { d->closed(); };
  return dialog;
}

// A second call while open does nothing, so play is not held twice. The settings are loaded into
// the controls before the panel opens, the first page is shown whichever was left last, and
// holding is called at the end if it is set.
void SettingsDialog::open() {
  if (open_ || !root || !settings) return;
  open_ = true;
  settings->show_over_table();
  if (pages) pages->show(0);
  plat::open_panel(*root, {1, 1, 1}, kDialogTween);
  app().focus(first_tab);
  if (holding) holding(true);
}

// The order matters. The open mark is cleared first, so a waiting action that calls when_closed()
// runs at once and is not queued again; the hold is released next, and only then do the waiting
// actions run, oldest first.
void SettingsDialog::closed() {
  open_ = false;
  scene().tweens().scale(*root, {0, 0, 0}, kDialogTween);
  app().focus(nullptr);  // the keys go back to the cards
  if (holding) holding(false);
  std::vector<std::function<void()>> waiting;
  // Moves the queue into a local list, since an action may reopen the dialog and queue more while
  // the loop is still running.
  waiting.swap(waiting_);
  for (const auto& show : waiting) show();
}

// When the dialog is closed, the action runs inside this call; otherwise it is kept until
// closed(). Anything it uses must still be valid then, which is why the call dialog's hook copies
// its turn number and does not refer to it.
void SettingsDialog::when_closed(std::function<void()> show) {
  if (open_) waiting_.push_back(std::move(show));
  else show();
}

namespace scenes {

void build_help_scene(plat::Scene& s) {
  plat::Object& felt = make_felt(s);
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
  arrange_help_scene(s, felt);
}

}  // namespace scenes
