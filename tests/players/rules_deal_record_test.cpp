// The computer seats' decisions are part of the game: making the rules or the choosers faster must not
// change one card. The figure below is the digest of 1000 seeded deals as the seats played them when it
// was taken; a change that moves it changes the game, not just its speed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "players/rules_deal.h"
#include "random/random.h"
#include "rules/cards.h"

namespace {

struct Digest {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a 64

  void add(std::string_view bytes) {
    for (const char c : bytes) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    add_separator();
  }
  void add(int number) {
    for (int i = 0; i < 4; ++i) {
      h ^= static_cast<unsigned char>(static_cast<unsigned>(number) >> (8 * i));
      h *= 1099511628211ull;
    }
  }
  // Keeps ("S1", "4…") and ("S14", "…") apart.
  void add_separator() {
    h ^= 0xff;
    h *= 1099511628211ull;
  }
};

void add_deal(Digest& d, const players::RulesDealResult& r) {
  for (const auto& hand : r.hands) {
    for (const rules::Card card : hand) d.add(card.code());
  }
  for (int i = 0; i < 4; ++i) {
    d.add(r.calls[i]);
    d.add(r.taken[i]);
    d.add(r.scores[i]);
  }
  for (std::size_t t = 0; t < r.tricks.size(); ++t) {
    for (const auto& play : r.tricks[t]) {
      d.add(rules::number_of(play.seat));
      d.add(play.card.code());
      d.add(play.mrk);
    }
    d.add(rules::number_of(r.winners[t]));
  }
}

TEST(RulesDealRecord, ThousandSeededDealsArePlayedExactlyAsBefore) {
  rnd::Random shuffle_rng(20240601), human_rng(424242);
  auto pile = rules::full_pack();
  Digest d;
  for (int deal = 0; deal < 1000; ++deal) {
    rules::fisher_yates(pile, shuffle_rng);
    add_deal(d, players::play_rules_deal(pile, rules::seat_at(deal % 4), human_rng, deal % 2 == 1, deal % 3));
  }
  EXPECT_EQ(d.h, 0x1035025ad949ef6eull) << std::hex << "digest 0x" << d.h;
}

}  // namespace
