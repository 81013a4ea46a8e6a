// The game's music: a calm piece of about a minute and a half, played once through.
#pragma once

#include "voices.h"

namespace synth {

// A slow chord progression on a soft pad, a walking bass, and a simple bell-like melody that
// comes in on the second time round, with a gentle echo and room sound.
Stereo make_music();

}  // namespace synth
