#pragma once
// The game scene's shared helper: the call estimate over a seat's card codes and the
// preference-store access. It keeps no state of its own; the card queries are the rules' own.
#include <string>
#include <vector>

#include "match/card_codes.h"
#include "platform/core/object.h"

class Utils : public plat::Component {
 public:
  int calculate_no_of_pits(const card_codes::Cards& cards) const { return card_codes::calculate_no_of_pits(cards); }

  // Preference store (note the value-first argument order of store_int).
  void store_int(int val, const std::string& namex);
  int get_stored_int(const std::string& namex) const;
  void store_int_list(const std::vector<int>& x, const std::string& namex);
  std::vector<int> get_stored_list_int(const std::string& namex, int nox) const;
};
