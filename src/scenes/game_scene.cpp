// The game scene: the table, its labels and buttons, and every dialog of a match.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "human/calling_tricks.h"
#include "human/hint.h"
#include "human/msg_box.h"
#include "match/deal_save_notice.h"
#include "match/game_controller.h"
#include "match/utils.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/game_parts.h"
#include "scenes/portrait_scenes.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"
#include "scores/game_over.h"
#include "scores/populate_grid.h"
#include "services/ads.h"
#include "services/permissions.h"
#include "services/review.h"
#include "shell/audio_manager.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"
#include "table/continue_game.h"
#include "table/last_hand.h"
#include "table/legend.h"
#include "table/table_marks.h"
#include "table/table_message.h"

// Gives the match its hold on the call dialog: each hook passes a request on to one method of the
// dialog. The hooks keep a reference to it, so the dialog must live as long as the controller may
// call them.
void connect_call_dialog(GameControllerScript& gc, CallingTricks& calls) {
  gc.hooks.open_call_dialog = [&calls](int turn, bool play_after_every_call) {
    calls.Open(turn, play_after_every_call);
  };
  gc.hooks.show_thinking = [&calls](rules::Seat seat) { calls.show_thinking(seat); };
  gc.hooks.show_call = [&calls](rules::Seat seat, int call) { calls.update_tricks_text(seat, call); };
  gc.hooks.ask_your_call = [&calls](std::function<void(int)> answer) { calls.ask_your_call(std::move(answer)); };
}

void connect_score_panels(GameControllerScript& gc, PopulateGrid& card, GameOver& over) {
  gc.hooks.populate_grid = [&card] { card.populate_grid(); };
  // Detail comes before title in both the hook and the method; both are strings, so a swap would
  // compile and show each in the other's place.
  gc.hooks.show_game_over = [&over](const std::string& detail, const std::string& title, int pic_mrk) {
    over.show_game_over(detail, title, pic_mrk);
  };
}

namespace scenes {

namespace {

// The hold and the release below must use the same key, or play would stay held after the settings
// close.
constexpr std::string_view kSettingsHold = "settings";

// Names the 52 faces from face:0 to face:51, so that a face's place in the list is its number.
std::vector<std::string> face_pictures() {
  std::vector<std::string> faces;
  for (int i = 0; i < 52; ++i) faces.push_back("face:" + std::to_string(i));
  return faces;
}

}  // namespace

// Builds in the order the wiring needs: the table's own texts and buttons, then the dialogs, then
// the handlers between them, and after these the controller, whose hooks and pointers reach into
// all of them. Objects are joined by references taken as they are made, or found by name once
// their builder has run.
void build_game_scene(plat::Scene& s) {
  using namespace game_ui;
  plat::Object& felt = make_felt(s, "Table", 200);
  s.set_world_takes_keys(true);  // the cards, past the table's buttons

  s.create("Utils").add<Utils>();
  // Must exist before the settings are wired below, where its component is looked up and
  // dereferenced at once.
  s.create("SoundManager").add<SoundManagerScript>();

  // Seats: play passes counter-clockwise, so West sits on the right and East on the left.
  plat::Object& west_label = table_text(s, "WestLabel", "West", 6.0f, -1.75f, 0.36f, plat::colors::white, true);
  plat::Object& east_label = table_text(s, "EastLabel", "East", -6.0f, -1.75f, 0.36f, plat::colors::white, true);
  table_text(s, "NorthLabel", "North", -2.9f, 4.62f, 0.36f, plat::colors::white, true);
  table_text(s, "YourLabel", "You", 6.7f, -3.7f, 0.36f, plat::colors::white, true);
  // The four texts start blank, 0.45 under their seat's name, and are handed to the controller
  // below.
  plat::Object& west_pits = table_text(s, "WestPits", "", 6.0f, -2.2f, 0.34f, plat::colors::yellow);
  plat::Object& east_pits = table_text(s, "EastPits", "", -6.0f, -2.2f, 0.34f, plat::colors::yellow);
  plat::Object& north_pits = table_text(s, "NorthPits", "", -2.9f, 4.17f, 0.34f, plat::colors::yellow);
  plat::Object& your_pits = table_text(s, "YourPits", "", 6.7f, -4.15f, 0.34f, plat::colors::yellow);
  plat::Object& game_no = table_text(s, "GameNoText", "Game No:1", 6.9f, 4.62f, 0.34f);
  plat::Object& show_text = table_text(s, "ShowText", "\u2022", 8.45f, 4.62f, 0.3f, plat::colors::grey);
  plat::Object& trick_text = table_text(s, "TrickText", "", 6.9f, 4.2f, 0.28f, plat::colors::grey);
  // By seat, You, West, North, East: the turn mark left of the seat's name, the total under its calls.
  struct SeatMarks {
    const char* seat;
    float marker_x, name_y, total_x, total_y;
  };
  // These places follow from the names and call texts above: West's name is at x 6.0, its mark
  // 0.75 to the left at 5.25, and its total 0.42 under the call text at -2.2, so at -2.62. A label
  // that moves needs its row here changed too.
  const SeatMarks seat_marks[] = {{"Your", 6.05f, -3.7f, 6.7f, -4.57f},
                                  {"West", 5.25f, -1.75f, 6.0f, -2.62f},
                                  {"North", -3.8f, 4.62f, -2.9f, 3.75f},
                                  {"East", -6.75f, -1.75f, -6.0f, -2.62f}};
  std::array<plat::Object*, 4> turn_markers{}, totals{};
  for (std::size_t i = 0; i < 4; ++i) {
    const SeatMarks& m = seat_marks[i];
    turn_markers[i] =
        &table_text(s, std::string(m.seat) + "TurnMarker", "", m.marker_x, m.name_y, 0.3f, plat::colors::yellow);
    totals[i] = &table_text(s, std::string(m.seat) + "TotalText", "", m.total_x, m.total_y, 0.28f, plat::colors::grey);
  }
  plat::Object& led_marker = s.create("LedMarker");
  auto& badge = led_marker.add<plat::Image>();
  badge.image = "@knob";
  badge.width = badge.height = 0.3f;
  badge.color = {255, 170, 40, 255};
  badge.order = 20;  // over the trick's later cards
  // Hidden by its own flag, while the turn picture and texts below are hidden by a scale of 0;
  // code that shows one of them must undo the matching setting.
  badge.visible = false;

  plat::Object& turn_image = s.create("YourTurnImage");
  turn_image.transform.position = {0, -2.45f, 0};
  auto& turn_pic = turn_image.add<plat::Picture>();
  turn_pic.image = "turn";
  turn_pic.width = 0.9f;
  turn_pic.height = 0.5f;
  turn_pic.order = 20;
  turn_image.transform.scale = {0, 0, 0};
  plat::Object& turn_text = table_text(s, "YourTurnText", "Your turn", 0, -2.0f, 0.32f, plat::colors::yellow, true);
  turn_text.transform.scale = {0, 0, 0};
  // Where "Your turn" shows, which never shows with it.
  plat::Object& trick_wait = table_text(s, "TrickWaitText", "Tap or press Enter to go on", 0, -2.0f, 0.3f, plat::colors::white);
  trick_wait.transform.scale = {0, 0, 0};
  // Between the turn's arrow and the side seats' totals above and the tops of the hand's cards
  // below, at either card size; across the table at most.
  plat::Object& message_line = table_text(s, "TableMessageText", "", 0, -2.985f, 0.28f, scenes::palette::body);
  auto& message = message_line.add<TableMessage>();
  message.line = &message_line;
  message.width = 17.6f;
  message.size = 0.28f;
  message.smallest = 0.22f;

  plat::Object& exit_button = table_button(s, "ExitButton", "Exit", 2.9f, 4.5f, 0.95f, 0.5f);
  // Under the deal's number, clear of the top row and of West's cards.
  plat::Object& settings_button = table_button(s, "TableSettingsButton", "Settings", 6.9f, 3.45f, 1.3f, 0.5f);
  plat::Object& last_hand_button = table_button(s, "lastHandButton", "Last trick", -5.5f, 4.5f, 1.7f, 0.5f);
  // Starts hidden, as does the score button; the controller gets both below, and the l and s keys
  // are bound to them.
  last_hand_button.transform.scale = {0, 0, 0};
  plat::Object& score_button = table_button(s, "ViewScoreCardButton", "Scores", -7.55f, 4.5f, 1.3f, 0.5f);
  score_button.transform.scale = {0, 0, 0};
  // Under Settings, clear of West's cards.
  game_ui::full_screen_button(s, 6.9f, 2.65f);
  s.create("KeepScreenOn").add<KeepScreenOn>();

  // What "(call/taken)" means, once per installation; a press anywhere on it closes it. It sits in the
  // free corner above East, under the buttons, where no dialog of the deal opens over it.
  plat::Object& legend_note = table_button(s, "CallTakenLegend", "(call/taken)\ntricks called / tricks taken", -6.3f,
                                           3.3f, 4.4f, 1.0f);
  // The label is a child named after the button with Label added, so the two names must change
  // together. The size is set for two lines within the note's height of 1.0.
  legend_note.child("CallTakenLegendLabel")->get<plat::Text>()->size = 0.28f;
  text(s, "CallTakenLegendClose", legend_note, {1.95f, 0.27f, 0}, "\u00D7", 0.3f, 1);
  legend_note.transform.scale = {0, 0, 0};
  auto& legend = s.create("CallTakenLegendKeeper").add<CallTakenLegend>();
  legend.note = &legend_note;
  legend_note.get<plat::Button>()->on_click = [&legend] { legend.close(); };

  Hint& hint = build_hint(s);
  hint.note = &legend_note;
  plat::Object& card_template = build_card_template(s);
  CallingTricks& calls = build_call_dialog(s);
  MsgBox& msg_box = build_msg_box(s);
  add_human_input(s);
  PopulateGrid& grid = build_score_card(s);
  GameOver& game_over = build_game_over(s);
  LastHand& last_hand = build_last_hand(s);
  // The returned component is not kept, since its buttons were tied to it in the builder and
  // nothing here talks to it.
  build_continue_dialog(s);
  ExitConfirmation& exit_conf = build_exit_confirmation(s);
  auto& save_notice = s.create("DealSaveNotice").add<DealSaveNotice>();
  // A notice that must stay goes to hold and is ended through clear with its line; the rest go to
  // show.
  save_notice.show = [&message](const std::string& line, bool until_cleared) {
    if (until_cleared) message.hold(line);
    else message.show(line);
  };
  save_notice.clear = [&message](const std::string& line) { message.clear(line); };
  SettingsDialog& settings = build_settings_dialog(s);

  score_button.get<plat::Button>()->on_click = [&grid] { grid.show_score(); };
  last_hand_button.get<plat::Button>()->on_click = [&last_hand] { last_hand.show_last_hand(); };
  exit_button.get<plat::Button>()->on_click = [&exit_conf] { exit_conf.showExitConfirmation(); };
  settings_button.get<plat::Button>()->on_click = [&settings] { settings.open(); };
  // Gives the exit confirmation an answer for the settings panel, so that going back there runs
  // save_and_back instead of asking about leaving the table.
  exit_conf.answer_back_for(settings.root, [&settings] { settings.settings->save_and_back(); });
  hint.button->get<plat::Button>()->on_click = [&hint] { hint.ask(); };
  auto& keys = s.create("KeyButtons").add<KeyButtons>();
  keys.quiet = [&settings] { return settings.is_open(); };
  msg_box.wait_for_table = [&settings](std::function<void()> show) { settings.when_closed(std::move(show)); };

  // The controller comes last so that its start finds every other component awake.
  plat::Object& controller_obj = s.create("GameController");
  // The hooks and pointers are set only from here on, and all must be in place before the
  // controller starts.
  auto& gc = controller_obj.add<GameControllerScript>();
  controller_obj.add<CardFaces>().pictures = face_pictures();
  auto& ads = controller_obj.add<Ads>();
  ads.ShowText = &show_text;
  auto& review = controller_obj.add<ReviewPrompt>();
  auto& permissions = controller_obj.add<PermissionRequest>();
  gc.hooks.set_up_ads = [&ads] { ads.set_up_ads(); };
  // The score button is hidden at first, so the s key may be pressed with nothing to open; this
  // says why, and stays silent once a deal is saved.
  const auto nothing_scored = [&gc, &message] {
    if (gc.saved_deals() == 0) message.show("No deal has been scored yet.");
  };
  // Each row gives a key, the button it stands for and, where there is one, the button that closes
  // what it opened. The close buttons are found by name, so their panels must be built by now and
  // the names must match those in the builders.
  keys.bindings = {{'l', &last_hand_button, s.find_object("LastHandBackButton")},
                   {'s', &score_button, s.find_object("ScoreCardCloseButton"), nothing_scored},
                   {'h', hint.button, nullptr}};
  // Play waits while the settings show; the volume follows its slider at once.
  auto& sounds = *s.find<SoundManagerScript>();
  settings.holding = [&gc, &sounds](bool on) {
    if (on) gc.play_hold().hold(kSettingsHold);
    else gc.play_hold().release(kSettingsHold);
    sounds.update_volume();
  };
  settings.settings->volumeSlider->on_change = [&sounds](float volume) {
    // The test lets the slider move before the source is set; update_volume is called again when
    // the settings close.
    if (sounds.audioSrcCardDistributeSound) sounds.audioSrcCardDistributeSound->volume = volume;
  };
  // The request makes a sequence that start_sequence, on the same component, then runs; the
  // permission request below works the same way.
  gc.hooks.request_review = [&review] { review.start_sequence(review.req_reivew()); };
  gc.hooks.ask_for_permissions = [&permissions] { permissions.start_sequence(permissions.AskForPermissions()); };
  // What the match opens while the settings show waits for them to close.
  connect_call_dialog(gc, calls);
  gc.hooks.show_interstitial = [&ads] { ads.ShowInterstitial(); };
  gc.hooks.when_table_free = [&settings](std::function<void()> open) { settings.when_closed(std::move(open)); };
  connect_score_panels(gc, grid, game_over);
  gc.cardTemplate = &card_template;
  gc.lastHandButton = &last_hand_button;
  gc.ViewScoreCardButton = &score_button;
  gc.YourPits = &your_pits;
  gc.WestPits = &west_pits;
  gc.NorthPits = &north_pits;
  gc.EastPits = &east_pits;
  // Found by name because the builder returned the component, not its panel object.
  gc.scoreCard = s.find_object("scoreCard");
  gc.YourTurnImage = &turn_image;
  gc.YourTurnText = &turn_text;
  gc.ExitButton = &exit_button;
  gc.WestLabel = &west_label;
  gc.EastLabel = &east_label;
  gc.GameNoText = &game_no;
  auto& marks = controller_obj.add<TableMarks>();
  marks.TrickText = &trick_text;
  marks.TrickWaitText = &trick_wait;
  marks.turnMarkers = turn_markers;
  marks.totalTexts = totals;
  marks.ledMarker = &led_marker;
  // Comes last, since it is given the whole scene and can place only what has been made by then.
  arrange_game_scene(s, felt);
}

}  // namespace scenes
