/*
 * Holds the process's one watch pointer, null until set, not owned.
 */
#include "platform/core/pace_watch.h"

namespace plat {
namespace {
PaceWatch* g_watch = nullptr;
}
PaceWatch* pace_watch() { return g_watch; }
void set_pace_watch(PaceWatch* watch) { g_watch = watch; }
}  // namespace plat
