#pragma once
// The message box: a title, a detail line and an OK button. Showing it stops nothing; the
// game's buttons and card touches keep working while it is up.
#include <functional>
#include <string>

#include "platform/core/object.h"

class SoundManagerScript;

class MsgBox : public plat::Component {
 public:
  plat::Object* msgBox = nullptr;  // the panel; its own object when the scene sets none
  plat::Object* msgBoxTitle = nullptr;
  plat::Object* msgBoxDetail = nullptr;
  plat::Object* msgBoxReason = nullptr;  // a second detail line, empty for most messages
  int msg_mrk = 0;
  SoundManagerScript* soundManagerScript = nullptr;
  // How a message waits for a dialog over the table to close; shown at once when unset.
  std::function<void(std::function<void()> show)> wait_for_table;

  void awake() override;
  void show_msg_box(std::string msg_title, std::string msg_detail, int mrk, std::string reason = "");
  void close_msg_box();

 private:
  void show_now(std::string msg_title, std::string msg_detail, int mrk, std::string reason);
  // Where the scene's arrangement puts the two lines, read again when it turns.
  void read_places();
  float title_y_ = 0, detail_y_ = 0;
  bool lifted_ = false;  // a reason line lifts them
};
