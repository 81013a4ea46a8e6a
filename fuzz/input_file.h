// What every fuzz target shares: the input is written to a real file, which the game's own reader
// then reads, so the targets test the readers exactly as the game calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A folder of this process's own, made once, ending with "/".
const std::string& scratch_folder();
// Writes the bytes to name in the scratch folder, replacing what was there; its path.
std::string write_input(const std::string& name, const uint8_t* data, size_t size);
// Ends the run with a report when a reader broke its promise about what it returns.
void expect(bool holds, const char* what);

}  // namespace fuzz
