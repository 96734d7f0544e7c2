#include "platform/core/store_lock.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace plat {
namespace {

using State = StoreLock::State;

const char* name_of(State s) {
  switch (s) {
    case State::asking: return "asking";
    case State::holding: return "holding";
    case State::elsewhere: return "elsewhere";
    case State::taking: return "taking";
    case State::saving: return "saving";
    case State::given_away: return "given_away";
  }
  return "?";
}

class Browser;

class TabPort : public LockPort {
 public:
  TabPort(Browser& browser, int id) : browser_(browser), id_(id) {}
  void take_if_free() override;
  void take_when_free() override;
  void let_go() override;
  void ask_holder_to_let_go() override;

 private:
  Browser& browser_;
  int id_;
};

// A tab of the game: its lock, and whether its store is open (it may write it).
struct Tab {
  Tab(Browser& browser, int id)
      : port(browser, id), lock(port, {[this] { open = true, ++opens; }, [this] { ++saves; }}) {}
  TabPort port;
  StoreLock lock;
  bool open = false, closed = false;
  int opens = 0, saves = 0;
};

// The browser's lock between a few tabs, as the Web Locks API keeps it: one holder, the others
// queued in the order they asked, every answer given later (deliver), as a promise is.
class Browser {
 public:
  Tab& tab(int id) {
    while (static_cast<int>(tabs.size()) <= id) tabs.push_back(std::make_unique<Tab>(*this, static_cast<int>(tabs.size())));
    return *tabs[id];
  }

  void take_if_free(int id) {
    const bool free = !holder && queue.empty();
    if (free) holder = id;
    answer(id, [free](Tab& t) { t.lock.on_taken(free); });
  }
  void take_when_free(int id) {
    queue.push_back(id);
    grant();
  }
  void let_go(int id) {
    if (holder == id) holder.reset();
    grant();
  }
  void ask(int from) {
    for (auto& t : tabs)
      if (t.get() != &tab(from)) answer(index(*t), [](Tab& to) { to.lock.on_asked_to_let_go(); });
  }
  // A tab closed or killed: the browser lets go of whatever it held or waited for.
  void close(int id) {
    Tab& t = tab(id);
    t.closed = true;
    t.open = false;
    std::erase(queue, id);
    let_go(id);
  }

  void deliver() {
    while (!answers.empty()) {
      auto next = std::move(answers.front());
      answers.pop_front();
      next();
      check_one_writer();
    }
  }

  std::optional<int> holder;
  std::deque<int> queue;
  std::vector<std::unique_ptr<Tab>> tabs;
  std::vector<std::string> faults;

 private:
  int index(const Tab& t) const {
    for (std::size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i].get() == &t) return static_cast<int>(i);
    return -1;
  }
  void grant() {
    if (holder || queue.empty()) return;
    holder = queue.front();
    queue.pop_front();
    answer(*holder, [](Tab& t) { t.lock.on_taken(true); });
  }
  void answer(int id, std::function<void(Tab&)> what) {
    answers.push_back([this, id, what] {
      if (!tab(id).closed) what(tab(id));
    });
  }
  // Never two tabs with the store open, and one open only under the browser's lock.
  void check_one_writer() {
    int open = 0;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (!tabs[i]->open) continue;
      ++open;
      if (holder != static_cast<int>(i)) faults.push_back("tab " + std::to_string(i) + " writes without the lock");
    }
    if (open > 1) faults.push_back(std::to_string(open) + " tabs write the store");
  }
  std::deque<std::function<void()>> answers;
};

void TabPort::take_if_free() { browser_.take_if_free(id_); }
void TabPort::take_when_free() { browser_.take_when_free(id_); }
void TabPort::let_go() { browser_.let_go(id_); }
void TabPort::ask_holder_to_let_go() { browser_.ask(id_); }

// What a tab's player or its page does. "saved": the save the tab began before letting go has
// reached lasting storage, and its store is closed.
enum class Act { start, play_here, saved, close };

struct Step {
  int tab;
  Act act;
};

struct LockCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> states;  // each tab's, in order
  std::vector<int> opens;           // how often each tab opened the store
  std::vector<int> saves;           // how often each tab was asked to save and close
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

void run(Browser& b, const Step& step) {
  Tab& t = b.tab(step.tab);
  switch (step.act) {
    case Act::start: t.lock.start(); break;
    case Act::play_here: t.lock.play_here(); break;
    case Act::saved:
      if (t.lock.state() == State::saving) t.open = false;
      t.lock.saved();
      break;
    case Act::close: b.close(step.tab); break;
  }
  b.deliver();
}

constexpr int A = 0, B = 1, C = 2;

class StoreLockTabs : public ::testing::TestWithParam<LockCase> {};

TEST_P(StoreLockTabs, OneTabWritesAndTheOthersSayWhoDoes) {
  const LockCase& c = GetParam();
  Browser browser;
  for (const Step& step : c.steps) run(browser, step);
  std::vector<std::string> states;
  std::vector<int> opens, saves;
  for (const auto& t : browser.tabs) {
    states.push_back(t->closed ? "closed" : name_of(t->lock.state()));
    opens.push_back(t->opens);
    saves.push_back(t->saves);
  }
  EXPECT_EQ(states, c.states);
  EXPECT_EQ(opens, c.opens);
  EXPECT_EQ(saves, c.saves);
  EXPECT_TRUE(browser.faults.empty()) << browser.faults.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreLockTabs,
    ::testing::Values(
        LockCase{"FirstTab", {{A, Act::start}}, {"holding"}, {1}, {0}},
        LockCase{"SecondTab", {{A, Act::start}, {B, Act::start}}, {"holding", "elsewhere"}, {1, 0}, {0, 0}},
        LockCase{"HandOver",
                 {{A, Act::start}, {B, Act::start}, {B, Act::play_here}, {A, Act::saved}},
                 {"given_away", "holding"}, {1, 1}, {1, 0}},
        // The holder keeps the lock until its save is done.
        LockCase{"HandOverWaitsForTheSave",
                 {{A, Act::start}, {B, Act::start}, {B, Act::play_here}},
                 {"saving", "taking"}, {1, 0}, {1, 0}},
        LockCase{"HandOverAndBack",
                 {{A, Act::start}, {B, Act::start}, {B, Act::play_here}, {A, Act::saved}, {A, Act::play_here},
                  {B, Act::saved}},
                 {"holding", "given_away"}, {2, 1}, {1, 1}},
        LockCase{"HandOverAgainAndAgain",
                 {{A, Act::start}, {B, Act::start}, {B, Act::play_here}, {A, Act::saved}, {A, Act::play_here},
                  {B, Act::saved}, {B, Act::play_here}, {A, Act::saved}, {A, Act::play_here}, {B, Act::saved}},
                 {"holding", "given_away"}, {3, 2}, {2, 2}},
        // Nobody asked for the store: it stays free until a tab presses "Play here".
        LockCase{"HolderClosed", {{A, Act::start}, {B, Act::start}, {A, Act::close}}, {"closed", "elsewhere"},
                 {1, 0}, {0, 0}},
        LockCase{"HolderClosedThenPlayHere",
                 {{A, Act::start}, {B, Act::start}, {A, Act::close}, {B, Act::play_here}}, {"closed", "holding"},
                 {1, 1}, {0, 0}},
        // Killed before its save was done: the browser lets go for it.
        LockCase{"HolderClosedWhileSaving",
                 {{A, Act::start}, {B, Act::start}, {B, Act::play_here}, {A, Act::close}}, {"closed", "holding"},
                 {1, 1}, {1, 0}},
        LockCase{"NewTabAfterTheHolderClosed", {{A, Act::start}, {A, Act::close}, {B, Act::start}},
                 {"closed", "holding"}, {1, 1}, {0, 0}},
        // A second ask while the save runs: one save, one letting go; the last press wins.
        LockCase{"RequestWhileASaveRuns",
                 {{A, Act::start}, {B, Act::start}, {C, Act::start}, {B, Act::play_here}, {C, Act::play_here},
                  {A, Act::saved}},
                 {"given_away", "given_away", "holding"}, {1, 0, 1}, {1, 0, 0}},
        LockCase{"PlayHerePressedTwice",
                 {{A, Act::start}, {B, Act::start}, {B, Act::play_here}, {B, Act::play_here}, {A, Act::saved}},
                 {"given_away", "holding"}, {1, 1}, {1, 0}},
        // A tab that let go hears a later ask and has nothing to give.
        LockCase{"GivenAwayTabIgnoresAsks",
                 {{A, Act::start}, {B, Act::start}, {B, Act::play_here}, {A, Act::saved}, {C, Act::start},
                  {C, Act::play_here}, {B, Act::saved}},
                 {"given_away", "given_away", "holding"}, {1, 1, 1}, {1, 1, 0}},
        // A stray "saved" (no hand-over under way) changes nothing.
        LockCase{"SavedWithoutAnAsk", {{A, Act::start}, {A, Act::saved}}, {"holding"}, {1}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreLockLine, ThePanelSaysWhoHasTheStore) {
  Browser b;
  Tab& a = b.tab(A);
  Tab& second = b.tab(B);
  run(b, {A, Act::start});
  run(b, {B, Act::start});
  EXPECT_EQ(a.lock.panel_line(), "");
  EXPECT_EQ(second.lock.panel_line(), "The game is open in another tab.");
  run(b, {B, Act::play_here});
  EXPECT_EQ(second.lock.panel_line(), "The game is open in another tab.");
  // From the ask on the holder takes no input: its panel shows while it saves.
  EXPECT_EQ(a.lock.panel_line(), "The game was opened in another tab.");
  run(b, {A, Act::saved});
  EXPECT_EQ(a.lock.panel_line(), "The game was opened in another tab.");
  EXPECT_EQ(second.lock.panel_line(), "");
  EXPECT_TRUE(second.lock.holds());
}

}  // namespace
}  // namespace plat
