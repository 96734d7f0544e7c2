/*
 * Runs a program over and over on one preference store, ends some runs with SIGKILL, and checks
 * after each closed or killed run that the store holds a match that run could have left. A pipe
 * carries lines from each child; they feed the totals and a StoreWitness, which remembers what may
 * be on disk. Normally the pipe is read to its end before the child is reaped, then the exit
 * status is judged, then the store is read. What is found becomes the baseline for the next start.
 * A failure, stall or interruption sets the code that ends the loop.
 */
#include "monkey/supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <variant>

#include "monkey/report_lines.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"
#include "random/random.h"

namespace {

using Steady = std::chrono::steady_clock;

double seconds_since(Steady::time_point t) { return std::chrono::duration<double>(Steady::now() - t).count(); }

// Reads the store from disk into the same text the program reports, so both compare as strings. A
// key that is absent or holds no int counts as 0, so a store without these keys reads "0;;;;".
std::string store_state_of(const std::string& path) {
  plat::Log quiet;
  auto store = plat::store::SqlitePrefBackend::open(path, &quiet);
  if (!store) return "(the store cannot be opened)";
  const auto values = store->load_all();
  return stored_state([&](const std::string& key) {
    const auto it = values.find(key);
    const int* v = it == values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : 0;
  });
}

// Sums over all starts. The counts come from each start's "ran" line, except deals, which grows
// with each "saving" line, and the run and store counts, which the supervisor keeps itself.
struct Totals {
  int runs = 0, closed = 0, killed = 0, stores_checked = 0;
  std::set<std::string> seen, pressed;
  long long frames = 0, presses = 0, deals = 0, paced = 0, quiet = 0, compared = 0;
  double max_quiet = 0;
};

// Adds a "ran" line only when all ten values were read; a line in another wording changes no
// total. The format must therefore match the program's wording.
void add_ran(Totals& t, const std::string& line) {
  double secs = 0, share = 0;
  long long frames = 0, paced = 0, compared = 0;
  int presses = 0, deals = 0, resizes = 0, pictures = 0, quiet = 0;
  if (std::sscanf(line.c_str(),
                  "ran %lf s: %lld frames, %d presses, %d deals, %d resizes, %lld timed ends paced, %d pictures, %d "
                  "quiet stretches (at most %lf %% of a core), %lld frames compared",
                  &secs, &frames, &presses, &deals, &resizes, &paced, &pictures, &quiet, &share, &compared) == 10) {
    t.compared += compared;
    t.frames += frames;
    (void)deals;  // the supervisor counts them as it hears them saved
    t.presses += presses;
    t.paced += paced;
    t.quiet += quiet;
    t.max_quiet = std::max(t.max_quiet, share);
  }
}

// The handler only sets this flag, as little else is allowed inside a signal handler; the loops
// below look at it and do the killing and cleaning up.
volatile std::sig_atomic_t g_stop = 0;
extern "C" void on_stop(int) { g_stop = 1; }

}  // namespace

// A "stored" line settles the save before it, so it also drops the pending deal and the leave to
// be empty. The order of lines matters: "clearable" counts only until the next "stored".
void StoreWitness::hear(const std::string& line) {
  if (line.rfind("stored ", 0) == 0) {
    stored = line.substr(7);
    saving.clear();
    clearable = false;
  } else if (line.rfind("saving ", 0) == 0) {
    saving = line.substr(7);
  } else if (line == "clearable") {
    clearable = true;
  }
}

// With "1;5;4;3;1" stored and "2;5,6;4,4;3,2;1,1" being saved, either passes, but a mix of the two
// does not. An empty match passes if it was the baseline or clearing was possible.
bool StoreWitness::allows(const std::string& found) const {
  return found == stored || (!saving.empty() && found == saving) || (clearable && found == "0;;;;");
}

int supervise_desktop_monkey(const std::string& program, const DesktopMonkeyPlan& plan) {
  namespace fs = std::filesystem;
  rnd::Random rng(plan.seed ^ 0xD1B54A32D192ED03ull);
  auto uniform = [&rng](double lo, double hi) { return rng.real(lo, hi); };
  std::string store = plan.store;
  fs::path temp;
  if (store.empty()) {
    std::string pattern = (fs::temp_directory_path() / "spadetricks-monkey-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "spadetricks-monkey: cannot make a folder for the monkey's store\n");
      return 1;
    }
    temp = pattern;
    store = (temp / "prefs.sqlite").string();
  }
  const auto start = Steady::now();
  const double total = plan.minutes * 60;
  Totals t;
  StoreWitness witness;
  // A store given by the caller may already hold a match, so its state before the first start is
  // the first baseline.
  witness.stored = store_state_of(store);
  int code = 0;
  std::string verdict;
  auto finish = [&](int c, const std::string& why) {
    code = c;
    verdict = why;
  };

  // An interrupted run still stops its program and removes its store.
  std::signal(SIGINT, on_stop);
  std::signal(SIGTERM, on_stop);
  for (int run = 0; code == 0 && !g_stop; ++run) {
    const double before = seconds_since(start);
    const double left = total - before;
    // Leaves life at 3 seconds or more, so the kill time drawn from 2 up to life has a valid
    // range.
    if (left < 3) break;
    // Long enough, most of them, for a deal or two: a start that never saves one checks little of the store.
    const double life = std::min(uniform(90, 360), left);
    const bool kill_it = uniform(0, 1) < 0.3;
    // 1e300 is a time never reached, so such a start is left to close by itself.
    const double kill_at = kill_it ? uniform(2, life) : 1e300;
    int fds[2];
    if (pipe(fds) != 0) return 1;
    char life_plan[96];
    // The child inherits the pipe's write end under the same number across execv, so the number is
    // passed as text: run 2 might get "2,120.000,95.500,4".
    std::snprintf(life_plan, sizeof life_plan, "%d,%.3f,%.3f,%d", run, life, before, fds[1]);
    std::vector<std::string> args = {program, "--monkey-run", life_plan, "--seed", std::to_string(plan.seed),
                                     "--prefs", store};
    args.insert(args.end(), plan.extra.begin(), plan.extra.end());
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      close(fds[0]);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only if execv failed; the parent then sees exit status 127 and reports a
      // violation.
      _exit(127);
    }
    // The parent must drop its own write end, or read would never return 0 and the end of the
    // child would go unnoticed.
    close(fds[1]);
    // Lets the inner read loop stop once the pipe is empty instead of blocking there.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ++t.runs;
    const auto run_start = Steady::now();
    std::string pending;
    bool open = true, was_killed = false;
    int status = 0;
    for (;;) {
      const double now = seconds_since(run_start);
      if (g_stop && !was_killed) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        finish(130, "interrupted");
        break;
      }
      if (now >= kill_at && !was_killed) {
        kill(pid, SIGKILL);
        // No break here: the loop goes on to read what the child wrote before it died, which the
        // store check needs.
        was_killed = true;
      }
      if (now > life + 60 && !was_killed) {
        // The crash report names the frame it hung in.
        kill(pid, SIGABRT);
        for (int i = 0; i < 30 && waitpid(pid, &status, WNOHANG) != pid; ++i) usleep(100000);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        finish(3, "stall: run " + std::to_string(run) + " did not end a minute after its window was to close");
        break;
      }
      if (open) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most 200 ms, so the stop flag and both deadlines are looked at again even when
        // the child is silent.
        poll(&p, 1, 200);
        char buf[4096];
        for (;;) {
          const ssize_t n = read(fds[0], buf, sizeof buf);
          if (n > 0) {
            pending.append(buf, static_cast<std::size_t>(n));
            continue;
          }
          if (n == 0) open = false;
          break;
        }
        // Takes out whole lines only; a line split over two reads waits in pending for its
        // newline.
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
          const std::string line = pending.substr(0, nl);
          pending.erase(0, nl + 1);
          if (line.rfind("ran ", 0) == 0) add_ran(t, line);
          else if (line.rfind("seen ", 0) == 0) add_names(t.seen, line.substr(5));
          else if (line.rfind("pressed ", 0) == 0) add_names(t.pressed, line.substr(8));
          // Heard as each deal is saved, so that a start killed later still counts its deals.
          else if (line.rfind("saving ", 0) == 0) ++t.deals, witness.hear(line);
          else witness.hear(line);
        }
        if (open) continue;
      }
      // A killed child can be waited for outright. Otherwise the wait must not block, since a
      // child that closed its pipe but hangs must still meet the stall deadline.
      if (waitpid(pid, &status, was_killed ? 0 : WNOHANG) == pid) break;
      usleep(20000);
    }
    close(fds[0]);
    // After an interruption or stall the verdict stands, and neither exit status nor store is
    // judged.
    if (code != 0) break;
    if (was_killed) {
      ++t.killed;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ++t.closed;
    } else {
      // Exit status 3 stays a stall; other failures, including death by a signal not sent here,
      // become 1.
      const int c = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
      finish(c == 3 ? 3 : 1, WIFEXITED(status) ? std::string(c == 3 ? "STALLED" : "VIOLATION")
                                               : "crash (signal " + std::to_string(WTERMSIG(status)) + ")");
      break;
    }
    // Killed or closed, the store must hold a match the game saved whole.
    const std::string found = store_state_of(store);
    ++t.stores_checked;
    if (!witness.allows(found)) {
      std::fprintf(stderr,
                   "spadetricks-monkey: violation at seed %llu, run %d, wall time %.3f s: after the %s the store holds "
                   "\"%s\", not the last saved \"%s\"%s%s\n",
                   static_cast<unsigned long long>(plan.seed), run, seconds_since(start),
                   was_killed ? "kill" : "close", found.c_str(), witness.stored.c_str(),
                   witness.saving.empty() ? "" : " nor the deal being saved ", witness.saving.c_str());
      finish(1, "VIOLATION");
      break;
    }
    // The next start is measured against what is really on disk, whether or not the last deal got
    // in before a kill.
    witness.stored = found;
    witness.saving.clear();
    witness.clearable = false;
  }

  // Set only when the folder was made here, so a store the caller named is kept.
  if (!temp.empty()) {
    std::error_code ec;
    fs::remove_all(temp, ec);
  }
  std::set<std::string> never;
  // With a, b and c seen and a and b pressed, never holds c, and the line reads "2 of the 3".
  std::set_difference(t.seen.begin(), t.seen.end(), t.pressed.begin(), t.pressed.end(),
                      std::inserter(never, never.end()));
  std::printf("controls pressed: %zu of the %zu that showed%s%s\n", t.seen.size() - never.size(), t.seen.size(),
              never.empty() ? "" : "; never: ", joined(never).c_str());
  char line[480];
  std::snprintf(line, sizeof line,
                "desktop monkey seed %llu: %.1f min, %d starts (%d closed, %d killed, %d stores checked), %lld frames, "
                "%lld presses, %lld deals, %lld timed ends paced, %lld quiet stretches (at most %.3f %% of a core), "
                "%lld frames compared with a whole redraw, %s\n",
                static_cast<unsigned long long>(plan.seed), seconds_since(start) / 60, t.runs, t.closed, t.killed,
                t.stores_checked, t.frames, t.presses, t.deals, t.paced, t.quiet, t.max_quiet, t.compared,
                code == 0 ? "every invariant held" : verdict.c_str());
  std::fputs(line, stdout);
  std::fflush(stdout);
  return code;
}
