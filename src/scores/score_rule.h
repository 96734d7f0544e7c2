#pragma once
// The points one seat earns for one deal: a rule of the game, kept with the rules.
#include "rules/score.h"

namespace scores {

using rules::deal_score;

}  // namespace scores
