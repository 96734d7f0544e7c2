#pragma once
// The developer log: plain lines for diagnosis. Nothing in the game reads them back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Trace;

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  void write(std::string_view line) const {
    if (sink_) sink_(line);
    if (trace_) to_trace(line);
  }
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  void to_stderr();
  void capture_into(std::vector<std::string>* lines);
  // A trace hears every line too, so lines that are only built when someone listens are built.
  bool enabled() const { return sink_ || trace_; }
  void set_trace(Trace* trace) { trace_ = trace; }

 private:
  void to_trace(std::string_view line) const;
  Sink sink_;
  Trace* trace_ = nullptr;
};

}  // namespace plat
