/*
 * Builds one-line texts of scores and of names, and splits names back into a set.
 */
#include "monkey/report_lines.h"

#include <sstream>

// No deals and four empty lists give "0;;;;", the text StoreWitness::allows compares with for an
// empty match.
std::string match_state(int deals, const std::array<std::vector<int>, 4>& lists) {
  std::string out = std::to_string(deals);
  for (const auto& list : lists) {
    out += ';';
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
  }
  return out;
}

std::string joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

void add_names(std::set<std::string>& to, const std::string& text) {
  std::istringstream in(text);
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) to.insert(name);
}
