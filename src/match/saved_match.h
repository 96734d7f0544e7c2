#pragma once
// The saved match as the store keeps it, read and written through the key declarations: the
// finished deals, the seat that began the last of them, every seat's scores and which seats search.
#include "match/match_state.h"

namespace plat {
class Prefs;
}

namespace saved_match {

// The finished deals of the saved match; 0 when there is none, or its count is damaged.
int deals(const plat::Prefs& prefs);
// The saved match into the state, its totals summed.
void resume(const plat::Prefs& prefs, MatchState& state);
// A new match over the saved one: its deals are given up, and its expert seats stored.
void start_new(plat::Prefs& prefs, const MatchState& state);
// After each deal: the match as it stands, every entry of every list written again.
void save(plat::Prefs& prefs, const MatchState& state);
// The match is over and no longer offered for continuation.
void forget(plat::Prefs& prefs);

}  // namespace saved_match
