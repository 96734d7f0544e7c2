#pragma once
// A record the simulator or the arena wrote, read back with the JSON library: one object a line.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

namespace support {

// Every line of the file parsed; throws nlohmann::json::parse_error at a line that is not JSON.
std::vector<nlohmann::json> read_record(const std::filesystem::path& path);

// The lines of one type: "deal" or "match".
std::vector<nlohmann::json> lines_of_type(const std::vector<nlohmann::json>& lines, const char* type);

// Expects a deal line played out whole: four hands of 13, four calls of 1 to 13, thirteen tricks of four
// cards with every card of the pack once, each trick won by a seat, 13 tricks taken, four scores; and
// "mrk" null exactly for the seats listed (the human's and the searching seats').
void expect_complete_play(const nlohmann::json& deal, const std::vector<int>& seats_without_mrk);

}  // namespace support
