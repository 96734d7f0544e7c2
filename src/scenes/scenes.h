#pragma once
#include "platform/core/app.h"

namespace scenes {

inline constexpr int kMainMenu = 0;
inline constexpr int kLoading = 1;
inline constexpr int kGame = 2;
inline constexpr int kSettings = 3;
inline constexpr int kHelp = 4;

// Registers the five scenes by build index and name.
void register_all(plat::App& app);

}  // namespace scenes
