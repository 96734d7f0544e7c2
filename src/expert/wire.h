#pragma once
// A request to the search and its decision as bytes, for a worker that shares no memory with the
// page: what the seat knows, the budget and the seed one way, the decision back. Whole numbers are
// little-endian, reals their exact bits, so a decision reads back exactly as it was made. Reading
// refuses bytes that do not hold one whole value.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "expert/knowledge.h"
#include "expert/search.h"

namespace expert::wire {

using Bytes = std::vector<std::uint8_t>;

enum class Kind : std::uint8_t { Card, Call };

struct Request {
  Kind kind = Kind::Card;
  SeatKnowledge knowledge;
  Budget budget;  // its stop stays behind: a flag of one memory means nothing in another
  std::uint64_t seed = 0;
};

// No request or decision is longer.
inline constexpr std::size_t kMaxRequest = 256;
inline constexpr std::size_t kMaxDecision = 320;

Bytes write_request(const Request& r);
std::optional<Request> read_request(std::span<const std::uint8_t> bytes);

Bytes write_decision(const CardDecision& d);
Bytes write_decision(const CallDecision& d);
std::optional<CardDecision> read_card_decision(std::span<const std::uint8_t> bytes);
std::optional<CallDecision> read_call_decision(std::span<const std::uint8_t> bytes);

// The worker's whole turn: the request decided, its decision written; empty for bytes that are no
// request.
Bytes answer(std::span<const std::uint8_t> request);

}  // namespace expert::wire
