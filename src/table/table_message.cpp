#include "table/table_message.h"

#include "platform/core/scene.h"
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
  if (held_ == text) held_.clear();
  if (shown() != text) return;
  stop_sequences();
  put(held_);
}

std::string TableMessage::shown() const {
  const plat::Text* t = line ? line->get<plat::Text>() : nullptr;
  return t ? t->text : std::string();
}

plat::Sequence TableMessage::back_to_held(double seconds) {
  co_await plat::seconds(seconds);
  put(held_);
}

void TableMessage::put(const std::string& text) {
  if (plat::Text* t = line ? line->get<plat::Text>() : nullptr) t->text = text;
}
