#pragma once
#include "platform/core/app.h"
#include "shell/scene_ids.h"

namespace scenes {

// Registers the five scenes by build index and name.
void register_all(plat::App& app);

}  // namespace scenes
