#pragma once
#include "platform/core/app.h"
#include "platform/core/store_lock.h"
#include "shell/scene_ids.h"

namespace scenes {

// Registers the five scenes by build index and name. With a store lock (the page's), every scene
// carries the panel that shows while another tab has the store.
void register_all(plat::App& app, plat::StoreLock* lock = nullptr);

}  // namespace scenes
