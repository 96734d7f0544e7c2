#pragma once
// Checks for the programs' number options, and their error messages. CLI11's own checks would
// take "-1" or a number past 64 bits for a seed, "nan" for a number in a range, and name the
// largest double in full.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace option_checks {

// A value as a message echoes it: its first 80 characters, the rest left out.
inline std::string shown(const std::string& value) {
  constexpr std::size_t kShown = 80;
  return value.size() <= kShown ? value : value.substr(0, kShown) + "\u2026";
}

inline CLI::Validator above_zero(const std::string& example) {
  return CLI::Validator(
      [example](std::string& s) {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        const bool whole = !s.empty() && end == s.c_str() + s.size();
        return whole && std::isfinite(v) && v > 0 ? std::string()
                                                  : "expected a number above 0, e.g. " + example + ", not " + shown(s);
      },
      "NUMBER>0");
}

// An unsigned decimal from 0 to 18446744073709551615: no sign, no space, no other base.
inline bool parse_u64(const std::string& s, std::uint64_t& value) {
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

// Passed on without its leading zeros, which CLI11 would read as octal.
inline CLI::Validator seed() {
  return CLI::Validator(
      [](std::string& s) {
        std::uint64_t v = 0;
        if (!parse_u64(s, v)) return "expected a whole number from 0 to 18446744073709551615, not \"" + shown(s) + "\"";
        s = std::to_string(v);
        return std::string();
      },
      "0..18446744073709551615");
}

// A finite number from low to high.
inline CLI::Validator finite_range(double low, double high) {
  return CLI::Validator(
      [low, high](std::string& s) {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        const bool whole = !s.empty() && end == s.c_str() + s.size();
        if (whole && std::isfinite(v) && v >= low && v <= high) return std::string();
        return "expected a number from " + CLI::detail::to_string(low) + " to " + CLI::detail::to_string(high) +
               ", not " + shown(s);
      },
      "NUMBER");
}

// Says what was wrong as CLI11 would, with every value the player gave echoed at most 80
// characters long; help and the version are printed as CLI11 prints them. The exit code: 0 for
// those, else 2.
inline int parse_failed(const CLI::App& cli, const CLI::ParseError& e, int argc, char** argv) {
  if (e.get_exit_code() == 0) return cli.exit(e);
  std::string what = e.what();
  std::vector<std::string> values;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    values.push_back(arg);
    if (const auto eq = arg.find('='); eq != std::string::npos) values.push_back(arg.substr(eq + 1));
  }
  // The longest first, so that a value inside another is not cut before it.
  std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& v : values) {
    if (v.size() <= 80) break;
    for (auto at = what.find(v); at != std::string::npos; at = what.find(v, at + 1)) what.replace(at, v.size(), shown(v));
  }
  std::cerr << what << "\nRun with --help for more information.\n";
  return 2;
}

}  // namespace option_checks
