#pragma once
// Small builders for the menu screens' scene data: buttons, texts, panels and the table felt.
// Everything made here sits in the interface layer unless it has a parent that does not.
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

namespace scenes {

namespace palette {
inline constexpr plat::Color panel{14, 36, 26, 215};
inline constexpr plat::Color button{176, 40, 48, 255};
inline constexpr plat::Color button_quiet{44, 70, 92, 255};
inline constexpr plat::Color title{255, 221, 51, 255};
inline constexpr plat::Color body{236, 236, 228, 255};
inline constexpr plat::Color hint{176, 190, 180, 255};
}  // namespace palette

struct TextStyle {
  float size = 0.4f;
  plat::Color color = palette::body;
  bool bold = false;
  plat::Align align = plat::Align::center;
  int order = 1;
};

// The text sits on a child named `name` + "Label", drawn over the button's face.
plat::Object& make_button(plat::Scene& s, const std::string& name, const std::string& label, float x, float y, float w,
                          float h, std::function<void()> on_click, plat::Object* parent = nullptr,
                          plat::Color color = palette::button);

plat::Object& make_text(plat::Scene& s, const std::string& name, const std::string& text, float x, float y,
                        const TextStyle& style = {}, plat::Object* parent = nullptr);

// A flat shape behind a group of controls, drawn under them.
plat::Object& make_panel(plat::Scene& s, const std::string& name, float x, float y, float w, float h,
                         plat::Object* parent = nullptr, plat::Color color = palette::panel);

// The green cloth that fills the whole view behind everything else.
plat::Object& make_felt(plat::Scene& s);

}  // namespace scenes
