#pragma once
// The builders of all scene data: texts, buttons, panels, pictures and the felt, for the menu
// screens, the game scene's dialogs and the table. A root made for the interface sits in its layer;
// a child goes with its parent.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/ui.h"

namespace scenes {

namespace palette {
inline constexpr plat::Color panel{14, 36, 26, 215};
inline constexpr plat::Color button{176, 40, 48, 255};
inline constexpr plat::Color button_quiet{44, 70, 92, 255};
inline constexpr plat::Color title{255, 221, 51, 255};
inline constexpr plat::Color body{236, 236, 228, 255};
inline constexpr plat::Color hint{176, 190, 180, 255};
// What the player must know: a store that cannot save.
inline constexpr plat::Color warning{255, 178, 102, 255};
// The game scene's dialogs, opaque: nothing under a dialog shows through.
inline constexpr plat::Color dialog{16, 24, 36, 255};
inline constexpr plat::Color dialog_button{60, 90, 140, 255};
inline constexpr plat::Color dialog_text{226, 232, 240, 255};
inline constexpr plat::Color table_button{34, 52, 44, 230};
}  // namespace palette

struct TextStyle {
  float size = 0.4f;
  plat::Color color = palette::body;
  bool bold = false;
  plat::Align align = plat::Align::center;
  int order = 1;
};

// --- The menu screens, laid out by centre points. ---

// The text sits on a child named `name` + "Label", drawn over the button's face.
plat::Object& make_button(plat::Scene& s, const std::string& name, const std::string& label, float x, float y, float w,
                          float h, std::function<void()> on_click, plat::Object* parent = nullptr,
                          plat::Color color = palette::button);

plat::Object& make_text(plat::Scene& s, const std::string& name, const std::string& text, float x, float y,
                        const TextStyle& style = {}, plat::Object* parent = nullptr);

// A flat shape behind a group of controls, drawn under them.
plat::Object& make_panel(plat::Scene& s, const std::string& name, float x, float y, float w, float h,
                         plat::Object* parent = nullptr, plat::Color color = palette::panel);

// The green cloth that fills the whole view behind everything else, at the given depth.
plat::Object& make_felt(plat::Scene& s, const std::string& name = "Background", float depth = 0);

// --- The game scene: dialogs in drawing orders, so that one opened over another covers it. ---
namespace game_ui {

plat::Object& panel(plat::Scene& s, const std::string& name, plat::Object* parent, float w, float h, int order);

plat::Object& text(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, const std::string& str,
                   float size, int order, bool bold = false, plat::Color color = palette::dialog_text);

// The label sits on a child named `name` + "Label"; a label size of 0 follows the button's height.
plat::Object& button(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, float w, float h,
                     const std::string& label, int order, std::function<void()> on_click, float label_size = 0);

plat::Object& picture(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at,
                      const std::string& image, float w, float h, int order, bool visible);

// A label on the table itself, among the cards (drawn over them).
plat::Object& table_text(plat::Scene& s, const std::string& name, const std::string& text, float x, float y, float size,
                         plat::Color color = plat::colors::white, bool bold = false);

// A small button of the table; the scene wires its press once every component exists.
plat::Object& table_button(plat::Scene& s, const std::string& name, const std::string& label, float x, float y, float w,
                           float h);

// Keeps the screen on while its scene shows and the game is not paused (a page hidden lets it go),
// where the platform can.
class KeepScreenOn : public plat::Component {
 public:
  ~KeepScreenOn() override;
  void start() override;
  void on_pause(bool paused) override;

 private:
  std::shared_ptr<plat::ScreenKeeper> keeper_;  // its own hold: the app may let its services go first
};

// "Full screen" (F11's counterpart) at x, y, where the platform can go full screen; null elsewhere.
plat::Object* full_screen_button(plat::Scene& s, float x, float y);

// A letter key that presses a button while it shows, and the button that closes what it opened
// when that one shows instead (L opens and closes the last trick); while neither shows, what the
// binding says instead, if anything.
class KeyButtons : public plat::Component {
 public:
  struct Binding {
    char key;
    plat::Object* open;
    plat::Object* close;
    std::function<void()> otherwise = {};
  };
  std::vector<Binding> bindings;
  // While it holds, the letters do nothing (a dialog over the table takes the keys).
  std::function<bool()> quiet;
  void on_key(char letter) override;
};

// A menu screen opens with its first button focused, so Enter alone gets through it.
class FocusFirstButton : public plat::Component {
 public:
  void start() override;
};

// Marks a dialog's button as the one Enter presses while the dialog is on top.
plat::Object& make_default(plat::Object& button);

}  // namespace game_ui

}  // namespace scenes
