/*
 * Packs decision requests and decisions into bytes and back, and answers a packed request by
 * running the search on it. The bytes carry no field names or version, so each write function and
 * its read counterpart must go through the same fields in the same order. Readers check ranges as
 * they go but report failure just once, at the end, through whole_value. A decision does not say
 * whether it is for a card or a call: whoever sent the request has to remember that to pick the
 * right reader.
 */
#include "expert/wire.h"

#include <cassert>
#include <cstring>

namespace expert::wire {
namespace {

using rules::Card;

// Outside the calls 0 to 13, so a seat that has not called stays distinct from a call of 0.
constexpr std::uint8_t kNoCall = 0xff;

// Gathers the bytes of one value; done moves them out, so a writer serves for one message.
class Writer {
 public:
  void byte(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  void flag(bool v) { byte(v ? 1 : 0); }
  void card(Card c) { byte(static_cast<unsigned>(c.bit())); }
  void seat(rules::Seat s) { byte(static_cast<unsigned>(rules::number_of(s))); }
  // Low byte first, by shifts, so the byte order of the machine does not matter: 0x0102 in 4 bytes
  // goes out as 02 01 00 00.
  void word(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<unsigned>(v >> (8 * i)) & 0xffu);
  }
  void whole(int v) { word(static_cast<std::uint32_t>(v), 4); }
  // The bit pattern itself crosses, so the double comes back exactly, with no rounding through
  // text.
  void real(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    word(bits, 8);
  }
  Bytes done(std::size_t most) {
    assert(out_.size() <= most && "the longest value fits the worker's buffers");
    (void)most;
    return std::move(out_);
  }

 private:
  Bytes out_;
};

// Every read past the end, or of a value out of its range, spoils the whole reading.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

  unsigned byte() {
    if (at_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return in_[at_++];
  }
  // The end is exclusive. Once anything has failed this gives 0, so a count read from spoiled
  // bytes starts no loop.
  unsigned below(unsigned end) {
    const unsigned v = byte();
    if (v >= end) ok_ = false;
    return ok_ ? v : 0;
  }
  bool flag() { return below(2) == 1; }
  // The high four bits are the suit, 0 to 3, the low four the rank: 0x25 is suit 2, rank 5, while
  // 0x21 is refused for its rank of 1.
  Card card() {
    const unsigned v = byte();
    const unsigned rank = v & 15u;
    if (v >> 4 > 3 || rank < 2 || rank > rules::kAce) ok_ = false;
    return ok_ ? Card::from_bit(static_cast<int>(v)) : Card();
  }
  rules::Seat seat() {
    const unsigned v = byte();
    if (v < 1 || v > 4) ok_ = false;
    return ok_ ? rules::seat_of_number(static_cast<int>(v)) : rules::Seat::You;
  }
  // Each byte is widened before the shift, since the upper ones move by up to 56 bits. Bytes past
  // the end count as 0 and spoil the reading.
  std::uint64_t word(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return v;
  }
  int whole() { return static_cast<int>(static_cast<std::uint32_t>(word(4))); }
  double real() {
    const std::uint64_t bits = word(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void fail() { ok_ = false; }
  bool ok() const { return ok_; }
  // The value read was the whole of the bytes.
  bool whole_read() const { return ok_ && at_ == in_.size(); }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void write_knowledge(Writer& w, const SeatKnowledge& k) {
  w.seat(k.seat);
  w.byte(static_cast<unsigned>(k.hand.size()));
  for (const Card c : k.hand) w.card(c);
  w.byte(static_cast<unsigned>(k.turn));
  for (const std::optional<int>& call : k.calls) w.byte(call ? static_cast<unsigned>(*call) : kNoCall);
  w.byte(static_cast<unsigned>(k.play_count));
  for (std::size_t i = 0; i < k.play_count; ++i) {
    w.seat(k.plays[i].seat);
    w.card(k.plays[i].card);
  }
  w.flag(k.neg_on);
  w.whole(k.allowance);
}

SeatKnowledge read_knowledge(Reader& r) {
  SeatKnowledge k;
  k.seat = r.seat();
  // The count is held to the hand's capacity before any card is added, so push_back cannot overrun
  // it.
  const unsigned held = r.below(rules::Hand::kCapacity + 1);
  for (unsigned i = 0; i < held && r.ok(); ++i) {
    const Card c = r.card();
    // A card held twice spoils the request.
    if (k.hand.contains(c)) r.fail();
    if (r.ok()) k.hand.push_back(c);
  }
  k.turn = static_cast<int>(r.below(4));
  for (std::optional<int>& call : k.calls) {
    const unsigned v = r.byte();
    if (v != kNoCall && v > 13) r.fail();
    if (v != kNoCall) call = static_cast<int>(v);
  }
  k.play_count = r.below(k.plays.size() + 1);
  for (std::size_t i = 0; i < k.play_count && r.ok(); ++i) {
    k.plays[i].seat = r.seat();
    k.plays[i].card = r.card();
  }
  k.neg_on = r.flag();
  k.allowance = r.whole();
  return k;
}

// The stop pointer is left out, as it means nothing in another module's memory; the budget read
// back has it null, so only the sample counts and max_seconds end that search.
void write_budget(Writer& w, const Budget& b) {
  w.byte(static_cast<unsigned>(b.method));
  w.whole(b.samples);
  w.whole(b.call_samples);
  w.real(b.max_seconds);
  w.real(b.call_fit);
  w.flag(b.call_lookahead);
}

Budget read_budget(Reader& r) {
  Budget b;
  b.method = static_cast<Method>(r.below(2));
  b.samples = r.whole();
  b.call_samples = r.whole();
  b.max_seconds = r.real();
  b.call_fit = r.real();
  b.call_lookahead = r.flag();
  return b;
}

void write_score(Writer& w, const CardScore& s) {
  w.card(s.card);
  w.real(s.mean_score);
  w.real(s.takes_trick);
}

CardScore read_score(Reader& r) {
  CardScore s;
  s.card = r.card();
  s.mean_score = r.real();
  s.takes_trick = r.real();
  return s;
}

// The one gate out of the readers: a half-filled value, or one with bytes left over, never gets
// past it.
template <class T>
std::optional<T> whole_value(const Reader& r, T value) {
  if (!r.whole_read()) return std::nullopt;
  return value;
}

}  // namespace

Bytes write_request(const Request& req) {
  Writer w;
  w.byte(static_cast<unsigned>(req.kind));
  w.word(req.seed, 8);
  write_budget(w, req.budget);
  write_knowledge(w, req.knowledge);
  return w.done(kMaxRequest);
}

std::optional<Request> read_request(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  Request req;
  req.kind = static_cast<Kind>(r.below(2));
  req.seed = r.word(8);
  req.budget = read_budget(r);
  req.knowledge = read_knowledge(r);
  return whole_value(r, req);
}

Bytes write_decision(const CardDecision& d) {
  Writer w;
  w.card(d.card);
  w.byte(static_cast<unsigned>(d.reason));
  w.byte(static_cast<unsigned>(d.score_count));
  for (int i = 0; i < d.score_count; ++i) write_score(w, d.scores[static_cast<std::size_t>(i)]);
  w.whole(d.samples);
  w.flag(d.next_best.has_value());
  if (d.next_best) write_score(w, *d.next_best);
  return w.done(kMaxDecision);
}

std::optional<CardDecision> read_card_decision(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  CardDecision d;
  d.card = r.card();
  // BestOdds must stay the last reason, or those after it are refused here.
  d.reason = static_cast<CardReason>(r.below(static_cast<unsigned>(CardReason::BestOdds) + 1));
  d.score_count = static_cast<int>(r.below(d.scores.size() + 1));
  for (int i = 0; i < d.score_count && r.ok(); ++i) d.scores[static_cast<std::size_t>(i)] = read_score(r);
  d.samples = r.whole();
  if (r.flag()) d.next_best = read_score(r);
  return whole_value(r, d);
}

// Entry 0 of the means is unused and not sent, so the size is fixed: 1 + 1 + 13 * 8 + 8 + 4 + 1 =
// 119 bytes.
Bytes write_decision(const CallDecision& d) {
  Writer w;
  w.byte(static_cast<unsigned>(d.call));
  w.byte(static_cast<unsigned>(d.reason));
  for (int call = 1; call <= 13; ++call) w.real(d.mean_score[static_cast<std::size_t>(call)]);
  w.real(d.mean_tricks);
  w.whole(d.samples);
  w.byte(static_cast<unsigned>(d.next_best));
  return w.done(kMaxDecision);
}

std::optional<CallDecision> read_call_decision(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  CallDecision d;
  d.call = static_cast<int>(r.below(14));
  // A chosen call is at least 1, whereas next_best below may be 0 for none.
  if (d.call == 0) r.fail();
  d.reason = static_cast<CallReason>(r.below(static_cast<unsigned>(CallReason::ReachesAbove) + 1));
  for (int call = 1; call <= 13; ++call) d.mean_score[static_cast<std::size_t>(call)] = r.real();
  d.mean_tricks = r.real();
  d.samples = r.whole();
  d.next_best = static_cast<int>(r.below(14));
  return whole_value(r, d);
}

// Runs the whole search before returning. Empty means the request could not be read; a written
// decision always has bytes.
Bytes answer(std::span<const std::uint8_t> bytes) {
  const std::optional<Request> req = read_request(bytes);
  if (!req) return {};
  if (req->kind == Kind::Card) return write_decision(decide_card(req->knowledge, req->budget, req->seed));
  return write_decision(decide_call(req->knowledge, req->budget, req->seed));
}

}  // namespace expert::wire
