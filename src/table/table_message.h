#pragma once
// The table's message line, under "Your turn": one line of news for the player. The newest message
// replaces the one showing. A timed message goes after kShownSeconds; a held one stays while what
// it tells of lasts, until its sender clears it, and comes back after a timed one has gone. A long
// message stays one line: smaller, and at the smallest size cut short with "…".
#include <string>

#include "platform/core/object.h"

class TableMessage : public plat::Component {
 public:
  static constexpr double kShownSeconds = 4;
  plat::Object* line = nullptr;  // "TableMessageText"
  // The widest the line may be, and its size from the largest down to the smallest, in world units.
  float width = 17.6f;
  float size = 0.28f, smallest = 0.22f;

  // Shows `text` for kShownSeconds.
  void show(const std::string& text);
  // Shows `text` until clear(text).
  void hold(const std::string& text);
  // Takes `text` off the line, held or timed; another message stays.
  void clear(const std::string& text);
  // The message the line shows now, in full; empty when none.
  std::string shown() const { return shown_; }

 private:
  plat::Sequence back_to_held(double seconds);
  void put(const std::string& text);
  std::string held_;
  std::string shown_;
};
