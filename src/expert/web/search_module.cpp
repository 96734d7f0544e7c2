// The module a Web Worker of the page runs (spadetricks-expert): the rules, the Classic seats and the
// search, and nothing of the engine. Its glue (platform/web/expert_worker.js) writes a request into
// the inbox and calls decide, which leaves the decision in the outbox.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <span>

#include "expert/wire.h"

namespace {
std::array<std::uint8_t, expert::wire::kMaxRequest> inbox;
std::array<std::uint8_t, expert::wire::kMaxDecision> outbox;
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* spade_expert_inbox() { return inbox.data(); }
EMSCRIPTEN_KEEPALIVE std::uint8_t* spade_expert_outbox() { return outbox.data(); }

// The decision's size in the outbox; -1 for bytes that are no request.
EMSCRIPTEN_KEEPALIVE int spade_expert_decide(int size) {
  if (size < 0 || static_cast<std::size_t>(size) > inbox.size()) return -1;
  const expert::wire::Bytes answer = expert::wire::answer(std::span(inbox).first(static_cast<std::size_t>(size)));
  if (answer.empty()) return -1;
  std::copy(answer.begin(), answer.end(), outbox.begin());
  return static_cast<int>(answer.size());
}

}  // extern "C"
