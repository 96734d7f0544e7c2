#pragma once
// The fewest decimal digits that read back as the same number, written as std::to_chars writes it:
// fixed or scientific, whichever is shorter, fixed on a tie. For C++ libraries without the
// floating-point to_chars (libc++ 13, the web build's), so that both builds write the same text.
#include <string>

namespace plat {

std::string shortest_decimal(double v);
std::string shortest_decimal(float v);

}  // namespace plat
