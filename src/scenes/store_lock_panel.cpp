#include "scenes/store_lock_panel.h"

#include "platform/core/app.h"
#include "scenes/widgets.h"
#include "table/continue_game.h"
#include "table/table_holds.h"

namespace scenes {

namespace {
// Over every other dialog of every scene.
constexpr int kOrder = 90;
}  // namespace

StoreLockPanel& build_store_lock_panel(plat::Scene& s, plat::StoreLock& lock) {
  using namespace game_ui;
  plat::Object& root = s.create("StoreLockPanel");
  root.ui = true;
  root.transform.scale = {0, 0, 0};
  auto& panel = root.add<StoreLockPanel>();
  panel.lock = &lock;
  panel.root = &root;
  // The shade covers the whole view and more, whatever a screen's shape shows beyond the table:
  // no press reaches anything under the panel.
  make_panel(s, "StoreLockShade", 0, plat::Camera::centre_y, 3 * plat::Camera::view_width, 3 * plat::Camera::view_height,
             &root, plat::Color{0, 0, 0, 190});
  plat::Object& box = game_ui::panel(s, "StoreLockBox", &root, 9.0f, 2.8f, kOrder);
  box.transform.position = {0, plat::Camera::centre_y, 0};
  panel.line = text(s, "StoreLockText", box, {0, 0.55f, 0}, lock.panel_line(), 0.42f, kOrder + 1).get<plat::Text>();
  plat::StoreLock* l = &lock;
  plat::Object& play = make_default(
      button(s, "PlayHereButton", box, {0, -0.6f, 0}, 2.6f, 0.7f, plat::StoreLock::kPlayHere, kOrder + 1,
             [l] { l->play_here(); }));
  panel.play_here = play.get<plat::Button>();
  return panel;
}

void StoreLockPanel::start() {
  // The table's letter keys and its back key are quiet while the panel shows.
  if (auto* keys = scene().find<game_ui::KeyButtons>()) {
    auto before = keys->quiet;
    keys->quiet = [this, before] { return shown_ || (before && before()); };
  }
  if (auto* exit = scene().find<ExitConfirmation>()) exit->answer_back_for(root, [] {});
  update();
}

void StoreLockPanel::update() {
  if (!lock || !root) return;
  if (lock->changes() != seen_) {
    seen_ = lock->changes();
    if (line) line->text = lock->panel_line();
    show(!lock->panel_line().empty());
  }
  // A dialog the scene opens later goes on top of the stack: the panel stays over it.
  if (shown_ && scene().top_dialog() != root) scene().bring_to_front(*root);
}

void StoreLockPanel::show(bool on) {
  if (on == shown_) return;
  shown_ = on;
  hold_table(on);
  if (on) {
    // At its full size at once: a panel still growing would let a press past its shade.
    scene().bring_to_front(*root);
    root->transform.scale = {1, 1, 1};
    app().focus(play_here);
  } else {
    root->transform.scale = {0, 0, 0};
    app().focus(nullptr);
  }
}

void StoreLockPanel::hold_table(bool on) {
  auto* holds = scene().find<TableHolds>();
  if (!holds) return;
  if (on) {
    holds->play.hold(kHold);
    holds->card_input.take(kHold);
  } else {
    holds->play.release(kHold);
    holds->card_input.give_back(kHold, app().frame_count());
  }
}

}  // namespace scenes
