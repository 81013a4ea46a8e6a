// Music, the join click and the save chime.
#pragma once

#include "kit/kit.h"

namespace game {

extern kit::Sound gmusic_snd, gclick_snd, gmagic_snd;
extern kit::Channel gmusic_chn;
extern const float gmusic_vol;

void music_start();
void music_stop();
void click();
void magic();

}  // namespace game
