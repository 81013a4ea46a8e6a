// Music, the join click and the save chime. Sound that cannot be played is silently skipped.
#include "shell/sound.h"

#include "kit/kit.h"
#include "state/game_state.h"

namespace game {

kit::Sound gmusic_snd, gclick_snd, gmagic_snd;
kit::Channel gmusic_chn = 0;
const float gmusic_vol = 1.0f;

namespace {

void play_effect(kit::Sound& sound, const char* path) {
  if (gsound == 0) return;
  if (!sound) sound = kit::LoadSound(gdata + path);
  kit::PlaySound(sound);
}

}  // namespace

void music_start() {
  if (gsound == 0) return;
  if (!gmusic_snd) gmusic_snd = kit::LoadSound(gdata + "sounds/music.ogg");
  if (gmusic_chn == 0 || !kit::ChannelPlaying(gmusic_chn)) gmusic_chn = kit::PlaySound(gmusic_snd);
  kit::SetChannelVolume(gmusic_chn, gmusic_vol);
}

void music_stop() {
  if (gmusic_chn != 0 && kit::ChannelPlaying(gmusic_chn)) kit::StopChannel(gmusic_chn);
}

void click() { play_effect(gclick_snd, "sounds/click.wav"); }

void magic() { play_effect(gmagic_snd, "sounds/magic.wav"); }

}  // namespace game
