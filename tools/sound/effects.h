// The two short sounds of the game: the click when pieces join and the chime after a save.
#pragma once

#include <vector>

namespace synth {

// A short wooden click, about 60 ms, mono.
std::vector<float> make_click();
// A bright rising chime of bell tones, under two seconds, mono.
std::vector<float> make_chime();

}  // namespace synth
