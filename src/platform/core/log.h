#pragma once
// The developer log: plain lines for diagnosis. Nothing in the game reads them back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  void write(std::string_view line) const {
    if (sink_) sink_(line);
  }
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  void to_stderr();
  void capture_into(std::vector<std::string>* lines);
  bool enabled() const { return static_cast<bool>(sink_); }

 private:
  Sink sink_;
};

}  // namespace plat
