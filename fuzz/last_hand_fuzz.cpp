// The last-trick viewer's reading of a board entry, against the card the rules read in it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "match/card_codes.h"
#include "table/last_hand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  int seat = 0;
  const int face = last_hand_face_index(entry, &seat);
  FUZZ_CHECK(face >= -1 && face < 52);
  if (face < 0) {
    FUZZ_CHECK(entry.empty() || entry[0] < '1' || entry[0] > '4');
    return 0;
  }
  FUZZ_CHECK(seat >= 1 && seat <= 4 && entry[0] == '0' + seat);
  // Whatever the viewer makes of an odd entry, a real one shows the very card the trick was won with.
  if (const std::string_view code = card_codes::board_card(entry); !code.empty()) {
    FUZZ_CHECK(face == card_codes::face_index(code));
  }
  return 0;
}
