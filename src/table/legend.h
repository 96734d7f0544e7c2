#pragma once
// A note on what the seats' "(call/taken)" texts mean, shown over the table the first time the table
// shows on an installation. Its key is written as it shows, so a game that ends before it is closed
// does not show it again.
#include "platform/core/object.h"

class CallTakenLegend : public plat::Component {
 public:
  plat::Object* note = nullptr;  // starts hidden, at scale 0

  void start() override;
  // A press anywhere on the note closes it.
  void close();
};
