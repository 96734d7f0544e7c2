#pragma once
// A check for options that take a count or a time above zero. CLI11's own range check would name the
// largest double in full.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace option_checks {

inline CLI::Validator above_zero(const std::string& example) {
  return CLI::Validator(
      [example](std::string& s) {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        const bool whole = !s.empty() && end == s.c_str() + s.size();
        return whole && std::isfinite(v) && v > 0 ? std::string()
                                                  : "expected a number above 0, e.g. " + example + ", not " + s;
      },
      "NUMBER>0");
}

}  // namespace option_checks
