/*
 * Gives the log its sinks: standard error, a caller's vector, or the trace.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <string>

#include "platform/core/trace.h"

namespace plat {

void Log::to_stderr() {
  sink_ = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); };
}

void Log::capture_into(std::vector<std::string>* lines) {
  // The sink keeps the bare pointer, so the vector must outlive it.
  sink_ = [lines](std::string_view line) { lines->emplace_back(line); };
}

void Log::to_trace(std::string_view line) const { trace_->write("log " + std::string(line)); }

}  // namespace plat
