// Encodes stereo sound as Ogg Vorbis.
#pragma once

#include <string>

#include "voices.h"

namespace synth {

// Variable bit rate at the given quality (-0.1 to 1). False when encoding or writing failed.
bool write_ogg(const std::string& path, const Stereo& sound, float quality);

}  // namespace synth
