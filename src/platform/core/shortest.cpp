#include "platform/core/shortest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace plat {
namespace {

template <class T>
T read_back(const std::string& s);
template <>
double read_back<double>(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
template <>
float read_back<float>(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// "d.ddde+XX": v to p significant digits, correctly rounded.
std::string scientific(double v, int p) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
  return buf;
}

// The same number of digits one unit up in the last place: "9.99e+00" becomes "1.00e+01".
std::string one_up(const std::string& s) {
  const std::size_t e_at = s.find('e');
  std::string m = s.substr(0, e_at);
  int exp = std::atoi(s.c_str() + e_at + 1);
  int i = static_cast<int>(m.size()) - 1;
  for (; i >= 0; --i) {
    if (m[i] == '.') continue;
    if (m[i] != '9') {
      ++m[i];
      break;
    }
    m[i] = '0';
  }
  if (i < 0) {
    m[0] = '1';
    ++exp;
  }
  return m + "e" + std::to_string(exp);
}

// The fewest digits that read back as a. At a power of two the gap to the number below is half the
// gap above, so the digits one up may read back where the nearest, below, do not.
template <class T>
std::string fewest_digits(T a) {
  for (int p = 1;; ++p) {
    const std::string s = scientific(a, p);
    if (read_back<T>(s) == a || p == std::numeric_limits<T>::max_digits10) return s;
    if (const std::string up = one_up(s); read_back<T>(up) == a) return up;
  }
}

template <class T>
std::string shortest(T v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  const std::string sign = std::signbit(v) ? "-" : "";
  if (std::isinf(v)) return sign + "inf";
  if (v == 0) return sign + "0";
  const T a = std::fabs(v);
  const std::string s = fewest_digits(a);
  const std::size_t e_at = s.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e_at; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  const int e = std::atoi(s.c_str() + e_at + 1);
  const int ae = std::abs(e);
  const std::string sci = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + (e < 0 ? "e-" : "e+") +
                          (ae < 10 ? "0" : "") + std::to_string(ae);
  // Fixed as printf writes it: a whole number past its significant digits in full, not padded.
  char fixed[400];
  std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, n - 1 - e), static_cast<double>(a));
  return sign + (std::strlen(fixed) <= sci.size() ? std::string(fixed) : sci);
}

}  // namespace

std::string shortest_decimal(double v) { return shortest(v); }
std::string shortest_decimal(float v) { return shortest(v); }

}  // namespace plat
