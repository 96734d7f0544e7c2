#pragma once
// The scenes' build indexes: the lowest subsystem that loads a scene needs them, so they sit here.
namespace scenes {

inline constexpr int kMainMenu = 0;
inline constexpr int kLoading = 1;
inline constexpr int kGame = 2;
inline constexpr int kSettings = 3;
inline constexpr int kHelp = 4;
inline constexpr int kStatistics = 5;

}  // namespace scenes
