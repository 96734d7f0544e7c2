/*
 * Puts the store's troubles into words and shows them in the menu or on stderr. menu_line()
 * describes the store's state and deal_line() a deal that failed to save; an empty string from
 * either means there is nothing to say. StoreNoticeLine redraws when the store's report count
 * moves or the scene turns, while tell_on_stderr() registers a watch and prints only lines that
 * differ from the last.
 */
#include "shell/store_notice.h"

#include "shell/arrangement.h"

#include <cstdio>
#include <memory>

#include "platform/core/app.h"

namespace store_notice {

using plat::StoreTrouble;

namespace {
// Gives the sentence an ending even when the store supplies no detail.
std::string reason(const plat::StoreStatus& status) {
  return status.detail.empty() ? std::string("the store cannot be written") : status.detail;
}
}  // namespace

std::string menu_line(const plat::StoreStatus& status) {
  const std::string start = "Your matches cannot be saved: ";
  switch (status.trouble) {
    case StoreTrouble::none:
      return {};
    case StoreTrouble::read_only:
      return start + "the store is read-only.";
    case StoreTrouble::not_ours:
      return start + status.detail + " is not this game's store.";
    case StoreTrouble::newer:
      return start + "the store is from a newer version of the game.";
    case StoreTrouble::disk_full:
      return start + "the disk is full.";
    case StoreTrouble::locked:
      return start + "another program is using the store.";
    case StoreTrouble::io_error:
    case StoreTrouble::damaged:
      return start + reason(status) + ".";
    case StoreTrouble::no_folder:
      return start + "there is no folder to keep them in.";
  }
  return {};
}

std::string deal_line(const plat::StoreStatus& status) {
  switch (status.trouble) {
    case StoreTrouble::read_only:
      return "This deal is not saved: the store is read-only.";
    case StoreTrouble::disk_full:
      return "This deal is not saved yet: the disk is full. Trying again.";
    case StoreTrouble::locked:
      return "This deal is not saved yet: the store is busy. Trying again.";
    case StoreTrouble::io_error:
    case StoreTrouble::damaged:
      return "This deal is not saved yet: " + reason(status) + ". Trying again.";
    // The other troubles have no line for a single deal, so a watcher hearing of one prints
    // nothing.
    default:
      return {};
  }
}

void tell_on_stderr(plat::Prefs& prefs, const std::string& program) {
  const auto say = [program](const std::string& line) { std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str()); };
  // Shared, because the watch is called after this function has returned and must still find the
  // last line.
  auto last = std::make_shared<std::string>(menu_line(prefs.status()));
  if (!last->empty()) say(*last);
  prefs.set_status_watch([last, say](const plat::StoreStatus& status, bool deal_failed) {
    const std::string line = deal_failed ? deal_line(status) : menu_line(status);
    // The same trouble on deal after deal is printed once. An empty line is remembered too, so a
    // trouble that clears and comes back is told again.
    if (line != *last && !line.empty()) say(line);
    *last = line;
  });
}

}  // namespace store_notice

void StoreNoticeLine::awake() {
  // The footer's line break depends on the view's shape, so a turn needs a redraw even when the
  // store has nothing new. The callback holds this component, which must outlive the arrangement's
  // last turn.
  if (auto* a = arrangement::of(scene())) a->follow([this] { show(); });
}

void StoreNoticeLine::start() { show(); }

void StoreNoticeLine::update() {
  // show() stores the count it has seen, so frames without a new report cost one comparison.
  if (app().prefs().reports() != seen_) show();
}

namespace {
// A long path would run off the window's edges: its start gives way to "…", its end stays.
plat::StoreStatus as_shown(plat::StoreStatus status) {
  // A path of 70 bytes loses its first 14. Only the copy passed in is shortened; the store's
  // status keeps the full path.
  constexpr std::size_t kLongest = 56;
  std::string& path = status.detail;
  if (status.trouble == plat::StoreTrouble::not_ours && path.size() > kLongest) path = "\u2026" + path.substr(path.size() - kLongest);
  return status;
}
}  // namespace

void StoreNoticeLine::show() {
  seen_ = app().prefs().reports();
  const std::string line = store_notice::menu_line(as_shown(app().prefs().status()));
  // Two lines where the portrait view is too narrow for one.
  const std::string between = arrangement::portrait(scene()) ? "\n" : " ";
  // The claim that matches are saved appears only while there is no trouble to show; otherwise the
  // footer keeps its plain text.
  if (footer) footer->text = line.empty() ? kFooter + between + kSaved : kFooter;
  if (notice) notice->text = line;
}
