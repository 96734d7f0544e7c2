/*
 * Lends the rules' card search a log sink that lives only for the call, or null while the log is
 * off.
 */
#include "match/utils.h"

#include "platform/core/app.h"

std::optional<rules::Card> Utils::determine_just_higher_card(const CardSet& cards, Suit rnd_clr,
                                                             std::optional<Card> h_card) const {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  return rules::determine_just_higher_card(cards, rnd_clr, h_card, app().log().enabled() ? &sink : nullptr);
}
