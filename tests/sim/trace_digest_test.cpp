// The timing trace of a few seeded matches, pinned by a digest: any change of a throw, a sound, a
// tween, a store commit, a scene load, a log line or the game time of one of them changes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/simulator.h"

namespace {

// The digest of the traces of seeds 1, 2 and 3 (one match each) with the negative-score option
// off, then of the same seeds with it on and an allowance of 1, in that order; and that of the
// monkey's seeds 11 and 14, whose presses open the last-trick viewer, leave the table and start the
// app again. A new value needs a reason: a change to the game's code that is meant to keep its behaviour must
// keep this digest. To see what changed, record reference traces before and after the change with
// tools/trace_compare and compare them; to set the new value, copy it from this test's failure.
constexpr std::uint64_t kTraceDigest = 0x267e8bb7f969ec9full;
constexpr std::uint64_t kMonkeyTraceDigest = 0xcbf2ce434d725caaull;

// FNV-1a, 64 bits.
std::uint64_t fnv1a(const std::string& text, std::uint64_t hash = 0xcbf29ce484222325ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string hex(std::uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llxull", static_cast<unsigned long long>(v));
  return buf;
}

enum class Play { option_off, option_on, option_on_every_frame, monkey };

std::string trace_of(std::uint64_t seed, Play run) {
  std::ostringstream trace;
  SimOptions options;
  options.matches = 1;
  options.seed = seed;
  if (run == Play::option_on || run == Play::option_on_every_frame) {
    options.neg = true;
    options.allowance = 1;
  }
  options.step_every_frame = run == Play::option_on_every_frame;
  options.monkey = run == Play::monkey;
  options.trace = &trace;
  const SimSummary summary = run_simulation(options);
  EXPECT_TRUE(summary.error.empty()) << summary.error;
  EXPECT_EQ(summary.matches, 1);
  return trace.str();
}

TEST(TraceDigest, SeededMatchesKeepTheirTrace) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (Play run : {Play::option_off, Play::option_on})
    for (std::uint64_t seed : {1, 2, 3}) hash = fnv1a(trace_of(seed, run), hash);
  EXPECT_EQ(hex(hash), hex(kTraceDigest)) << "the trace of the seeded matches changed";
}

TEST(TraceDigest, SeededMonkeyRunsKeepTheirTrace) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint64_t seed : {11, 14}) hash = fnv1a(trace_of(seed, Play::monkey), hash);
  EXPECT_EQ(hex(hash), hex(kMonkeyTraceDigest)) << "the trace of the seeded monkey runs changed";
}

TEST(TraceDigest, IsTheStandardFnv1a) {
  struct Case {
    const char* text;
    std::uint64_t hash;
  };
  for (const Case& c : {Case{"", 0xcbf29ce484222325ull}, Case{"a", 0xaf63dc4c8601ec8cull},
                        Case{"foobar", 0x85944171f73967e8ull}})
    EXPECT_EQ(hex(fnv1a(c.text)), hex(c.hash)) << c.text;
}

TEST(Trace, ATraceCoversEveryKindOfEventAndMarksTheOptionsCommit) {
  const std::string trace = trace_of(2, Play::option_on);
  for (const char* kind : {" load SampleScene ", " tween ", " sound ", " throw seat ", " commit ", " log ",
                           " record {\"type\":\"deal\"", " record {\"type\":\"match\""})
    EXPECT_NE(trace.find(kind), std::string::npos) << kind;
  EXPECT_NE(trace.find("commit NEG_FLAG=1 NO_OF_TRICKS_FOR_NEG=1"), std::string::npos);
}

// Frames passed over at once are stamped as if each had run.
TEST(Trace, SteppingEveryFrameGivesTheSameTrace) {
  EXPECT_EQ(trace_of(3, Play::option_on), trace_of(3, Play::option_on_every_frame));
}

// A trace only listens: the match it follows is the one played without it.
TEST(Trace, TracingLeavesTheRecordAsItIs) {
  const std::string plain = testing::TempDir() + "trace_plain_" + std::to_string(::getpid()) + ".jsonl";
  const std::string traced = testing::TempDir() + "trace_traced_" + std::to_string(::getpid()) + ".jsonl";
  auto record = [](const std::string& path, std::ostream* trace) {
    SimOptions options;
    options.matches = 2;
    options.seed = 4;
    options.record_path = path;
    options.trace = trace;
    EXPECT_TRUE(run_simulation(options).error.empty());
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  std::ostringstream trace;
  const std::string a = record(plain, nullptr), b = record(traced, &trace);
  std::remove(plain.c_str());
  std::remove(traced.c_str());
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_FALSE(trace.str().empty());
}

}  // namespace
