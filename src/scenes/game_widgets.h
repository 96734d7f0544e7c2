#pragma once
// Builders for the game scene's dialogs: panels, texts, buttons and pictures placed on a parent.
#include <functional>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/ui.h"

namespace scenes::game_ui {

inline constexpr plat::Color kPanelColor{16, 24, 36, 255};  // opaque: nothing under a dialog shows through
inline constexpr plat::Color kButtonColor{60, 90, 140, 255};
inline constexpr plat::Color kTextColor{226, 232, 240, 255};

plat::Object& panel(plat::Scene& s, const std::string& name, plat::Object* parent, float w, float h, int order);

plat::Object& text(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, const std::string& str,
                   float size, int order, bool bold = false, plat::Color color = kTextColor);

// The label sits on a child named `name` + "Label"; a label size of 0 follows the button's height.
plat::Object& button(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, float w, float h,
                     const std::string& label, int order, std::function<void()> on_click, float label_size = 0);

plat::Object& picture(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at,
                      const std::string& image, float w, float h, int order, bool visible);

}  // namespace scenes::game_ui
