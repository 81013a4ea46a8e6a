// Room sound and echo for the music.
#pragma once

#include "voices.h"

namespace synth {

// Adds a soft room reverberation (parallel damped combs into two all-passes per channel) at the
// given wet level.
void add_room(Stereo& sound, float wet);
// Adds echoes that bounce between the channels every delay seconds, each feedback times the last.
void add_echo(Stereo& sound, double delay, float feedback, float level);

}  // namespace synth
