// Writes mono 16-bit PCM WAV files.
#pragma once

#include <string>
#include <vector>

namespace synth {

// Samples in -1..1 (clamped). False when the file could not be written whole.
bool write_wav(const std::string& path, const std::vector<float>& samples, int rate);

}  // namespace synth
