/*
 * Checks that shortest_decimal gives the text std::to_chars gives for a floating-point value. Two
 * tables pin chosen doubles and floats to literal text and need no library support. Where the
 * library has floating-point to_chars, a templated sweep also compares the two functions directly,
 * over powers of two, random bit patterns and thousandths.
 */
#include "platform/core/shortest.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

struct DoubleCase {
  double value;
  const char* text;
};

TEST(ShortestDecimal, DoublesAreWrittenAsToCharsWritesThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const DoubleCase cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {-1.5, "-1.5"},
      {1.0 / 3, "0.3333333333333333"},
      {0.001, "0.001"},      // as long as 1e-03: fixed wins the tie
      {0.0001, "1e-04"},     // shorter than 0.0001
      {0.00001, "1e-05"},
      {1e20, "1e+20"},
      {123456789012345680.0, "123456789012345680"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {9.5, "9.5"},
      {0.3, "0.3"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::shortest_decimal(c.value), c.text) << c.text;
  EXPECT_EQ(plat::shortest_decimal(std::numeric_limits<double>::quiet_NaN()), "nan");
}

struct FloatCase {
  float value;
  const char* text;
};

TEST(ShortestDecimal, FloatsAreWrittenAsToCharsWritesThem) {
  const FloatCase cases[] = {
      {0.1f, "0.1"},
      {0.2f, "0.2"},
      {-4.05f, "-4.05"},
      {1e-5f, "1e-05"},
      {16777216.0f, "16777216"},
      // A whole number past its significant digits is written in full, not padded with zeros.
      {123456789.0f, "123456792"},
      {134217728.0f, "134217728"},
      // A power of two whose nearest decimal below does not read back, the one above does.
      {std::ldexp(1.0f, -96), "1.2621775e-29"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::shortest_decimal(c.value), c.text) << c.text;
}

#if defined(__cpp_lib_to_chars)
template <class T>
std::string to_chars_text(T v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating null, so r.ptr marks the end of the text.
  return std::string(buf, r.ptr);
}

template <class T, class Bits>
void expect_same_as_to_chars(std::mt19937_64& random) {
  int differ = 0;
  const auto check = [&](T v) {
    // The count rises only on a mismatch, so the first five are reported and later ones stay
    // quiet; one is enough to fail the test.
    if (plat::shortest_decimal(v) != to_chars_text(v) && ++differ <= 5)
      ADD_FAILURE() << to_chars_text(v) << " written " << plat::shortest_decimal(v);
  };
  // Every power of two and its neighbours, where the gaps on either side differ.
  for (int k = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits; k < std::numeric_limits<T>::max_exponent;
       ++k) {
    // For double, k runs from -1021 - 53 = -1074, the smallest subnormal, to 1023; for float, from
    // -149 to 127.
    const T p = std::ldexp(T{1}, k);
    check(p);
    check(std::nextafter(p, T{0}));
    check(std::nextafter(p, std::numeric_limits<T>::max()));
  }
  for (int i = 0; i < 30000; ++i) {
    // For float the cast keeps the low 32 bits of the 64-bit draw.
    const Bits bits = static_cast<Bits>(random());
    T v;
    std::memcpy(&v, &bits, sizeof v);
    // Infinities are still compared; a NaN is left out, as its to_chars text may carry a sign.
    if (!std::isnan(v)) check(v);
    // Short decimals from 0 to 29.999, which random bits would seldom hit.
    check(static_cast<T>(i) / 1000);
  }
}

TEST(ShortestDecimal, AgreesWithToCharsOverBoundariesAndRandomBits) {
  // The fixed seed repeats the same values on each run; the float sweep continues the sequence
  // where the double sweep stopped.
  std::mt19937_64 random(7);
  expect_same_as_to_chars<double, std::uint64_t>(random);
  expect_same_as_to_chars<float, std::uint32_t>(random);
}
#endif

}  // namespace
