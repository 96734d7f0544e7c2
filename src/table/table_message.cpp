/*
 * Keeps two texts, the held message and the one showing, and passes every change through put(). A
 * timed message covers the held one without erasing it. One waiting sequence at most is pending,
 * as each new message stops the last.
 */
#include "table/table_message.h"

#include "platform/core/scene.h"
#include "platform/core/text_measure.h"
#include "platform/core/ui.h"

void TableMessage::show(const std::string& text) {
  stop_sequences();  // the older message's time ends with it
  put(text);
  start_sequence(back_to_held(kShownSeconds));
}

void TableMessage::hold(const std::string& text) {
  stop_sequences();
  held_ = text;
  put(text);
}

void TableMessage::clear(const std::string& text) {
  // Forgotten even while a timed message covers it, or it would come back afterwards.
  if (held_ == text) held_.clear();
  if (shown() != text) return;
  stop_sequences();
  put(held_);
}

plat::Sequence TableMessage::back_to_held(double seconds) {
  co_await plat::seconds(seconds);
  put(held_);
}

void TableMessage::put(const std::string& text) {
  // Kept in full before fitting, so clear() still matches a message that was cut short.
  shown_ = text;
  plat::Text* t = line ? line->get<plat::Text>() : nullptr;
  if (!t) return;
  const plat::FittedText fitted = plat::fit_text(text, size, smallest, width, plat::kLineHeight * size, t->bold);
  t->text = fitted.text;
  t->size = fitted.size;
}
