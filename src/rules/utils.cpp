/*
 * Runs the just-higher search with a sink that writes to the application log, or with none while
 * logging is off, so no line is formatted then.
 */
#include "rules/utils.h"

#include "platform/core/app.h"

std::string Utils::determine_just_higher_card(const Cards& cards, std::string_view rnd_clr,
                                              std::string_view h_card) const {
  // The search calls the sink only before it returns, so a local is enough.
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  return rules::determine_just_higher_card(cards, rnd_clr, h_card, app().log().enabled() ? &sink : nullptr);
}
